/*
 * Connects the application to the framework in three areas: start-up and exit, pen input, and
 * popup menus. The pen calls fetch a record from the framework's global function of the same
 * purpose, and toDevice then rewrites its locations in place, scaled by the screen under the pen.
 * The menu calls load or fill a menu, trim it and hand it to the context-menu manager. A start-up
 * error left in AppBase's public fields is shown when ExitInstance runs.
 */
#include "common/app/app_base.h"

#include "common/error/ladder.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"

#include "afx/app/report.h"
#include "afx/dock/docking.h"
#include "afx/res/resources.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/menu.h"

#include <QMenu>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Kestrova {

UiAppEx::UiAppEx()
{
    m_pszAppName = QString::fromStdU16String(key_Celvane_Title);
    ErrorLadder::installDispatchReportHook();
    // The layer's last-resort reports go to the per-user log beside the
    // start-up report.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME takes over: HOME=/home/u gives
    // /home/u/.local/share as the base. With neither usable, base stays empty and no log path is
    // set here.
    const char* home = std::getenv("HOME");
    QString base;
    if (xdg && *xdg == '/')
        base = QString::fromLocal8Bit(xdg);
    else if (home && *home)
        base = QString::fromLocal8Bit(home) + QStringLiteral("/.local/share");
    if (!base.isEmpty())
        AfxSetReportLogPath(base + QStringLiteral("/Kestrova/") + QString::fromStdU16String(key_Celvane_AppData) +
                            QStringLiteral("/Celvane.log"));
}

bool UiAppEx::OnIdle(long count)
{
    // The base does its idle work, but its answer is dropped: false asks for no further idle pass,
    // even where the base wants one.
    CWinAppEx::OnIdle(count);
    return false;
}

int UiAppEx::ExitInstance() { return CWinAppEx::ExitInstance(); }

namespace {

qreal screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->physicalDotsPerInch() : 96.0;
}

// The screen under a point (the primary one off every screen). The last
// answer is tried first: a pen's samples follow each other on one screen.
const QScreen* screenOf(CPoint screenPoint)
{
    // QPointer turns null when its screen object is destroyed, so a display that was unplugged is
    // looked up anew and not reached through a dangling pointer.
    static QPointer<QScreen> last;
    const QPoint at(screenPoint.x, screenPoint.y);
    if (last && last->geometry().contains(at))
        return last;
    QScreen* screen = QGuiApplication::screenAt(at);
    if (screen)
        last = screen;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The framework's state in device pixels and with HIMETRIC locations.
void toDevice(POINTER_PEN_INFO& info, const QScreen* screen)
{
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    info.ptPixelLocation = {int(std::lround(info.ptPixelLocation.x * ratio)),
                            int(std::lround(info.ptPixelLocation.y * ratio))};
    // HIMETRIC is computed from the exact logical position, not from the pixels rounded above, and
    // without the ratio, since himetricOf expects logical pixels.
    info.ptHimetricLocation = UiAppEx::himetricOf(info.screenX, info.screenY);
    info.pressure = std::min<UINT>(info.pressure, 1024);
}

} // namespace

CPoint UiAppEx::himetricOf(CPoint screen) { return himetricOf(double(screen.x), double(screen.y)); }

CPoint UiAppEx::himetricOf(double screenX, double screenY)
{
    // An inch is 2540 HIMETRIC units. At 96 dpi a pixel is about 26.46 units, so x = 100 gives
    // 2646. The lower limit of 1 dpi prevents a division by zero. The primary screen's density
    // serves for points on other screens too, which keeps the whole desktop on one scale.
    const qreal perPixel = 2540.0 / std::max<qreal>(1.0, screenDpi());
    return {int(std::lround(screenX * perPixel)), int(std::lround(screenY * perPixel))};
}

bool UiAppEx::GetPointerType(UINT pointerId, POINTER_INPUT_TYPE* type)
{
    // The record is fetched just to learn whether the framework knows this id as a pen; for
    // another id the call fails and type stays untouched.
    POINTER_PEN_INFO info;
    if (!type || !::GetPointerPenInfo(pointerId, &info))
        return false;
    *type = PT_PEN;
    return true;
}

bool UiAppEx::GetPointerPenInfo(UINT pointerId, POINTER_PEN_INFO* info)
{
    if (!info || !::GetPointerPenInfo(pointerId, info))
        return false;
    // toDevice multiplies the pixel location in place, so it must run once per fetched record; a
    // second pass would scale it again.
    toDevice(*info, screenOf(info->ptScreenLocation));
    return true;
}

bool UiAppEx::GetPointerPenInfoHistory(UINT pointerId, UINT* count, POINTER_PEN_INFO* infos)
{
    if (!count)
        return false;
    // The framework call may write its own number into count, so the caller's capacity is saved
    // first. The loop runs to the smaller of the two and stays inside the array. A null infos
    // skips the conversion.
    const UINT room = *count;
    if (!::GetPointerPenInfoHistory(pointerId, count, infos))
        return false;
    if (infos)
        for (UINT i = 0; i < std::min(room, *count); ++i)
            toDevice(infos[i], screenOf(infos[i].ptScreenLocation));
    return true;
}

bool UiAppEx::GetPointerDeviceRects(RECT* deviceRect, RECT* displayRect)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !deviceRect || !displayRect)
        return false;
    // QRect::right() is left + width - 1, hence the + 1 on the far edges: a desktop 1920 wide
    // starting at 0 has right() 1919, and with a ratio of 2 its display edge is 3840.
    const QRect g = screen->virtualGeometry();
    const qreal ratio = screen->devicePixelRatio();
    *displayRect = {int(g.left() * ratio), int(g.top() * ratio), int(std::lround((g.right() + 1) * ratio)),
                    int(std::lround((g.bottom() + 1) * ratio))};
    const CPoint topLeft = himetricOf({g.left(), g.top()}), bottomRight = himetricOf({g.right() + 1, g.bottom() + 1});
    *deviceRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return true;
}

int AppBase::ExitInstance()
{
    if (!hasStartupError())
        return UiAppEx::ExitInstance();
    QString text;
    if (startupErrorId != 0)
        text = LoadStringToWstr(startupErrorId);
    if (!startupErrorText.isEmpty()) {
        if (!text.isEmpty())
            text += u'\n';
        text += startupErrorText;
    }
    AfxShowMessageBox(text, QString::fromStdU16String(key_Celvane_Title), MB_OK | MB_ICONERROR);
    // The base still gets its shutdown call, but its exit code gives way to 1 so that the refused
    // start is seen by whoever launched the program.
    UiAppEx::ExitInstance();
    return 1;
}

AppBase::PopupMenuHook AppBase::setPopupMenuHook(PopupMenuHook hook)
{
    return CContextMenuManager::setHook(std::move(hook));
}

bool AppBase::IsTrackPopupMenu() { return CContextMenuManager::IsTracking(); }

UINT AppBase::TrackPopupMenu(CMenu& menu, CPoint screen, CWnd* window, UINT flags)
{
    constexpr UINT TPM_RETURNCMD = 0x0100;
    return CContextMenuManager::TrackPopupMenu(menu, screen, window, (flags & TPM_RETURNCMD) != 0);
}

UINT AppBase::ShowPopupMenu(UINT menuId, CPoint screen, CWnd* window, UINT flags)
{
    constexpr UINT TPM_RETURNCMD = 0x0100;
    return AfxGetContextMenuManager().ShowPopupMenu(menuId, screen.x, screen.y, window, (flags & TPM_RETURNCMD) != 0);
}

void AppBase::applyTabMenuAllowedItems(CMenu& menu, UINT allowed)
{
    struct Rule {
        UINT command;
        UINT bit;
    };
    // Bits 4 and 8 govern two commands apiece. With allowed = 5, the commands 36626, 36629 and
    // 36630 are deleted, while 36625, 36627 and 36628 stay.
    static constexpr Rule rules[] = {{36625, 1}, {36626, 2}, {36627, 4}, {36628, 4}, {36629, 8}, {36630, 8}};
    for (const Rule& r : rules)
        if (!(allowed & r.bit))
            menu.DeleteMenu(r.command, MF_BYCOMMAND);
}

void AppBase::applyTabMenuFlags(CMenu& menu, const MDITabMenuFlags& flags)
{
    // sortable[i] belongs to command 36634 + i, so the array must keep the order of the command
    // ids. Refused items are grayed here, not deleted, and stay visible.
    for (UINT i = 0; i < 6; ++i)
        if (!flags.sortable[i])
            menu.EnableMenuItem(36634 + i, MF_BYCOMMAND | MF_GRAYED);
    if (!flags.moreThanOneTab)
        for (UINT id : {36624u, 36631u, 36632u})
            menu.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
}

bool AppBase::OnShowMDITabContextMenu(CPoint screen, UINT allowedItems, bool droppedTab, const MDITabMenuFlags& flags,
                                      CWnd* window)
{
    std::unique_ptr<CMenu> menu = AfxLoadMenu(droppedTab ? 299 : 298);
    if (!menu)
        return true;
    // shown refers into the loaded menu, so the unique_ptr has to live until TrackPopupMenu has
    // returned.
    CMenu* popup = menu->GetMenuItemCount() > 0 ? menu->GetSubMenu(0) : nullptr;
    CMenu& shown = popup ? *popup : *menu;
    applyTabMenuAllowedItems(shown, allowedItems);
    applyTabMenuFlags(shown, flags);
    TrackPopupMenu(shown, screen, window, 0);
    return true;
}

bool AppBase::OnShowPanelMenu(CPoint screen, const CDockingManager& docking, CWnd* window)
{
    CMenu menu;
    docking.fillPaneMenu(menu);
    // False tells the caller that nothing was shown; the tab menu above answers true even when its
    // menu is not found.
    if (menu.GetMenuItemCount() == 0)
        return false;
    TrackPopupMenu(menu, screen, window, 0);
    return true;
}

} // namespace Kestrova

/*
 * Hosts one colour list window and the access to the list it shows, and keeps the list window as
 * large as the tab. Create makes the widget, OnCreate the list window inside it, and LoadFile then
 * opens or creates the palette through the shared access. The created flag is true between a
 * successful OnCreate and OnDestroy; most calls to the list window test it and give an empty
 * answer outside that time. To close a tab, call CloseList before the window is destroyed.
 */
#include "pane/dockable/palette/palettetabview.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/font.h"
#include "common/strings/string_table.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/colordatas.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\palette\\palettetabview";
constexpr unsigned idLoadFailed = 6135;
} // namespace

// Members in construction order: the list window goes before the access
// that holds its list.
struct PaletteTabViewPrivate {
    // The list window is built from access, and members are initialised in the order of their
    // declaration, so access has to stay above listWnd.
    explicit PaletteTabViewPrivate(ColorDatas& registry) : access(registry), listWnd(access) {}
    bool created = false;
    ColorDataAccess access;
    ColorDataWnd listWnd;
};

PaletteTabView::PaletteTabView(ColorDatas& registry) : d_(std::make_unique<PaletteTabViewPrivate>(registry)) {}

// A base destructor can no longer reach this class's OnDestroy, so a list window that still exists
// is destroyed here, while d_ and its access are alive.
PaletteTabView::~PaletteTabView()
{
    if (d_->listWnd.GetSafeHwnd() != nullHwnd)
        d_->listWnd.DestroyWindow();
}

bool PaletteTabView::Create(CWnd* tabWnd)
{
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        auto* widget = new QWidget(tabWnd && tabWnd->widget() ? tabWnd->widget() : nullptr);
        widget->setObjectName(QStringLiteral("PaletteTabView"));
        made = CreateEx(widget, tabWnd, idView);
        // Qt keeps a child hidden when its parent is already visible, so the new view has to be
        // shown explicitly.
        if (made)
            widget->show();
    });
    return made;
}

int PaletteTabView::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1 || !d_)
        return -1;
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        widget()->setFont(OS::Font::g_panel);
        if (!d_->listWnd.Create(this, idListWnd))
            return;
        // OnSize ignores sizes that arrive before created is set, so the first geometry is given
        // here.
        d_->listWnd.widget()->setGeometry(widget()->rect());
        d_->created = true;
        result = 0;
    });
    return result;
}

void PaletteTabView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A size can arrive while the list window is not there yet, or is already gone.
    if (!d_->created)
        return;
    d_->listWnd.widget()->setGeometry(0, 0, cx, cy);
}

void PaletteTabView::OnDestroy()
{
    // The list window goes before its parent, and created is cleared before the base class runs,
    // so later calls stop at the flag.
    if (d_->listWnd.GetSafeHwnd() != nullHwnd)
        d_->listWnd.DestroyWindow();
    d_->created = false;
    CWnd::OnDestroy();
}

bool PaletteTabView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    return d_->created && d_->listWnd.OnCmdMsg(id, code, extra, info);
}

// A missing path goes to OpenNew, a folder or other special file is refused, and a regular file
// goes to Open, which can fill in why. The result is true only after the label is set. failure is
// written when the file is refused, even with an empty text; an error caught by the box leaves it
// as it was.
bool PaletteTabView::LoadFile(const fos::wpath_class& path, bool tell, QString* failure, const fos::wpath_class& within)
{
    bool loaded = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, path.toQString()}, [&] {
        // One box says why the file did not open, after 6135.
        bool opened = false;
        QString why;
        if (!fos::exists(path))
            opened = d_->access.OpenNew(path, within);
        else if (!fos::is_regular(path))
            why = LoadStringToWstr(IDS_NOT_A_REGULAR_FILE);
        else
            opened = d_->access.Open(path, &why, within);
        if (!opened) {
            if (failure)
                *failure = why.trimmed();
            if (tell) {
                const QString text = LoadStringToWstr(idLoadFailed);
                // OpenNew gives no reason, so a file that cannot be created shows message 6135
                // alone; otherwise the reason follows on its own line.
                ShowPathAndMessageBox(path.toQString(), why.isEmpty() ? text : text + u'\n' + why.trimmed(), MB_OK);
            }
            return;
        }
        d_->listWnd.SetLabel(path.filename().toQString());
        loaded = true;
    });
    return loaded;
}

void PaletteTabView::CloseList()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->access.Close(); });
}

bool PaletteTabView::GetState(fos::wpath_class& path, PaletteTabState& state) const
{
    return d_->created && d_->listWnd.GetState(path, state);
}

void PaletteTabView::SetState(const PaletteTabState& state)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->listWnd.SetState(state); });
}

// Read from the access and not from the list window, so it needs no created test.
fos::wpath_class PaletteTabView::GetListPath() const { return d_->access.current().path; }

const QString& PaletteTabView::GetColorName(std::uint32_t color, bool currentGroup) const
{
    return d_->access.current().LookUpName(color, currentGroup);
}

ColorDataWnd* PaletteTabView::FindDropTarget(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list)
{
    return d_->created ? d_->listWnd.FindDropTarget(screenPoint, groupIndex, list) : nullptr;
}

int PaletteTabView::HelpHitTest(QPoint screenPoint) const
{
    return d_->created ? d_->listWnd.HelpHitTest(screenPoint) : 0;
}

// While this is true the tab window neither refreshes the list nor enables its refresh command.
bool PaletteTabView::IsListBusy() const { return d_->access.current().busy; }

void PaletteTabView::Refresh()
{
    if (d_->created)
        d_->listWnd.Refresh();
}

// Rebuilds a Windows wheel message as a Qt event for the list's viewport, where Qt's item views
// take their wheel input. A turn of 120 with MK_CONTROL becomes an angle delta of (0, 120) with
// the Control modifier. The result is 0 when there is no list to send to and 1 once the event was
// sent, whether or not the list used it.
LRESULT PaletteTabView::ForwardDefault(UINT flags, short delta, QPoint screenPoint)
{
    if (!d_->created)
        return 0;
    QAbstractItemView* view = d_->listWnd.items().view();
    QWidget* target = view ? view->viewport() : nullptr;
    if (!target)
        return 0;
    // The event carries both positions: the one within the viewport and the one on the screen.
    const QPoint local = target->mapFromGlobal(screenPoint);
    Qt::MouseButtons buttons;
    if (flags & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (flags & MK_RBUTTON)
        buttons |= Qt::RightButton;
    if (flags & MK_MBUTTON)
        buttons |= Qt::MiddleButton;
    Qt::KeyboardModifiers modifiers;
    if (flags & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (flags & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    // A wheel event that the program sends is delivered to its receiver
    // only: Qt hands on to parents only the wheel events it received.
    QWheelEvent event(QPointF(local), QPointF(screenPoint), QPoint(), QPoint(0, delta), buttons, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent returns after the event was handled, so an event on the stack is enough.
    QApplication::sendEvent(target, &event);
    return 1;
}

bool PaletteTabView::isCreated() const { return d_->created; }
ColorDataWnd& PaletteTabView::listWnd() const { return d_->listWnd; }

} // namespace Kestrova

/*
 * Hosts one cut tab window as the whole content of a docking pane and passes nearly every request
 * on to it. The constructor builds the tab window object, and OnCreate then makes its window and
 * moves it into the pane's client widget; until that is done the height questions answer 0.
 * Heights are the tab strip's plus the list window's, and the list window calls back through
 * needChanged when its need changes. Commands are tried on the pane first and on the tab window
 * after it.
 */
#include "pane/dockable/cut/cutpanel.h"

#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cuttabview.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"
#include "pane/dockable/menu_track_flags.h"
#include "resource_ids.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/cut/cell_data.h"
#include "common/error/ladder.h"
#include "main/celvane_app.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\cut\\cutpanel";
ErrorSite site(int line) { return {sourceName, line, {}, {}}; }
constexpr unsigned buttonsHeld = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
} // namespace

CutPanel::CutPanel(CutPath* cutPath, BuildPanelData* buildData)
    : PanelBase(nullptr), tabWnd_(std::make_unique<CutTabWnd>(cutPath, buildData))
{
    // The list's builds of selected cels start the application's build.
    CutDataWnd::handOverBuild = [](bool update, const CellData& cels) {
        theApp.StartBuildCut(update, cels, false, false);
    };
}

CutPanel::~CutPanel()
{
    // handOverBuild is one static shared by the whole class, so it is cleared here and no list
    // window can call it while the pane is being taken down.
    CutDataWnd::handOverBuild = nullptr;
    // The window is destroyed while the CutTabWnd object is still complete, so its overridden
    // handlers can run; inside the destructor that reset starts, virtual calls would no longer
    // reach a derived class.
    if (tabWnd_ && tabWnd_->GetSafeHwnd() != nullHwnd)
        tabWnd_->DestroyWindow();
    tabWnd_.reset();
}

unsigned CutPanel::GetDockSideStyle() const { return GetMenuTrackFlags(); }

int CutPanel::OnCreate(CREATESTRUCT* cs)
{
    // -1 refuses the creation. It stays the result after an early return or an error caught by the
    // ladder box, and only the last step turns it into 0.
    int result = -1;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (PanelBase::OnCreate(cs) == -1 || !tabWnd_)
            return;
        if (!tabWnd_->CreateInPane(this))
            return;
        // ListWidth measures against this client widget, so the tab window has to be its child.
        tabWnd_->widget()->setParent(clientWidget());
        tabWnd_->widget()->show();
        // The list window lives inside tabWnd_, which this pane owns, so the captured pane
        // outlasts the callback.
        tabWnd_->d().view.listWindow().needChanged = [this] { UpdateNeededHeight(); };
        result = 0;
    });
    return result;
}

QWidget* CutPanel::KeyboardTarget() const
{
    const CutTabWndPrivate& p = tabWnd_->d();
    // With no active tab the kind is -1, which the lower bound turns away; the colour and palette
    // pages fall to the upper bound.
    const int kind = p.ActivePageKind();
    if (!p.cutOpen() || kind < CutTabWndPrivate::lineKind || kind > CutTabWndPrivate::celKind)
        return nullptr;
    return p.view.listWindow().list().view();
}

void CutPanel::RefreshPanel()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        PanelBase::RefreshPanel();
        tabWnd_->RefreshPages();
    });
}

bool CutPanel::LoadBarImages(const IconDLL& icons) { return tabWnd_->LoadToolBars(icons); }

void CutPanel::ClearBarImages() { tabWnd_->ClearToolBarImages(); }

ErrorSite CutPanel::GetToolBarSite(bool) const { return site(__LINE__); }

void CutPanel::RestoreState() { tabWnd_->RestoreLastCut(); }
void CutPanel::SaveState() { tabWnd_->SaveState(); }

void CutPanel::Redraw(bool erase)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        tabWnd_->RedrawActivePage(erase);
        PanelBase::Redraw(erase);
    });
}

void CutPanel::RecalcPanelLayout()
{
    // The fill row is added once. Later calls must leave it, or each recalculation would add the
    // same tab window again.
    if (layout().rowCount() > 0)
        return;
    AddLayoutRow(singleRow(tabWnd_.get(), LayoutRow::Fill, 0));
}

int CutPanel::StripHeight() const
{
    // The strip's own least height (the pages stand outside its stack).
    return std::max(0, tabWnd_->widget()->minimumSizeHint().height());
}

int CutPanel::GetLeastHeight() const
{
    if (!tabWnd_ || tabWnd_->GetSafeHwnd() == nullHwnd)
        return 0;
    // The floor takes the list's NeededHeight and the need its FullHeight, both at the same width.
    // With a strip of 24 and a NeededHeight of 60 the floor is 84.
    return StripHeight() + tabWnd_->d().view.listWindow().NeededHeight(ListWidth());
}

int CutPanel::GetNeededHeight() const
{
    if (!tabWnd_ || tabWnd_->GetSafeHwnd() == nullHwnd)
        return 0;
    return StripHeight() + tabWnd_->d().view.listWindow().FullHeight(ListWidth());
}

int CutPanel::ListWidth() const
{
    // The list window as wide as the pane's content less the tab window's
    // frames (the rows inside take their whole width): the windows inside
    // keep the width they last had while hidden for lack of room.
    CRect area;
    // A tab window 300 wide with a page area of 296 has frames of 4, so in a client 250 wide the
    // list counts as 246. With no client widget the result is simply the page area's width.
    tabWnd_->GetWndArea(area);
    const int frames = tabWnd_->widget()->width() - area.Width();
    const QWidget* client = clientWidget();
    return (client ? client->width() : tabWnd_->widget()->width()) - frames;
}

bool CutPanel::TakesExtraHeight() const
{
    // A list serves more height while it has more rows than its need shows;
    // the need counts every row at the pane's width, so no height past it
    // shows more, whatever height the pane has now.
    return false;
}

CSize CutPanel::GetMinSize() const
{
    // Only the height's floor is dropped, and only while docked; the width, and both sizes of a
    // floating or not yet created pane, stay as the base gives them.
    CSize size = PanelBase::GetMinSize();
    if (GetSafeHwnd() != nullHwnd && !IsFloating())
        size.cy = 0;
    return size;
}

bool CutPanel::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The pane's own map answers first, so the cel commands listed in it end here; the cut,
    // recent-cut and page commands go on to the tab window, which is asked only once it has a
    // window.
    if (PanelBase::OnCmdMsg(id, code, extra, info))
        return true;
    return tabWnd_ && tabWnd_->GetSafeHwnd() != nullHwnd && tabWnd_->OnCmdMsg(id, code, extra, info);
}

bool CutPanel::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    bool handled = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // A turn without movement or with a mouse button held is left unhandled.
        if (delta == 0 || (flags & buttonsHeld) != 0)
            return;
        const QWidget* dock = dockWidget();
        const QPoint at(point.x, point.y);
        // The point is in screen coordinates, so the dock widget's corner is mapped to the screen
        // before the test; a turn outside the pane returns false.
        if (!dock || !QRect(dock->mapToGlobal(QPoint(0, 0)), dock->size()).contains(at))
            return;
        handled = tabWnd_->ForwardMouseWheel(flags, delta, at) != 0;
    });
    return handled;
}

fos::wpath_class CutPanel::GetCutPath() const { return tabWnd_->GetCutDir(); }

void CutPanel::OpenCut(const fos::wpath_class& folder)
{
    if (!folder.empty())
        tabWnd_->OpenCutAndRepaint(folder);
}

void CutPanel::SelectFile(const fos::wpath_class& file) { tabWnd_->SelectFileAndRepaint(file); }
bool CutPanel::OpenDroppedPalette(const fos::wpath_class& path) { return tabWnd_->OpenDroppedPalette(path); }
bool CutPanel::OpenDroppedImage(const fos::wpath_class& path) { return tabWnd_->OpenDroppedImage(path); }
void CutPanel::CloseCut() { tabWnd_->CloseCut(); }
void CutPanel::DestroyThumbnailWindow() { tabWnd_->DestroyThumbnailWindow(); }
void CutPanel::SaveBuildOptions() { tabWnd_->SaveBuildOptions(); }
void CutPanel::Refresh() { tabWnd_->Refresh(); }
int CutPanel::HelpIdAt(QPoint screenPoint) const { return tabWnd_->HelpIdAt(screenPoint); }
bool CutPanel::IsPaletteTabActive() const { return tabWnd_->IsPaletteTabActive(); }
bool CutPanel::IsColourTabActive() const { return tabWnd_->IsColourTabActive(); }
// The bar is a member of the reference panel inside the tab window: the caller does not own the
// pointer, which is good only as long as tabWnd_ lives.
PanelToolBar* CutPanel::colorToolBar() const { return &tabWnd_->d().referencePanel.toolBar(); }
bool CutPanel::DrawCaughtColors(QPainter* painter, const CMFCToolBarButton* button, const CRect& rect)
{
    return tabWnd_->DrawCaughtColors(painter, button, rect);
}
QString CutPanel::GetColorText(unsigned index) const { return tabWnd_->GetColorText(index); }

const QString& CutPanel::GetColorName(std::uint32_t color, bool currentGroup) const
{
    return tabWnd_->GetColorName(color, currentGroup);
}

ColorDataWnd* CutPanel::FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list)
{
    return tabWnd_->FindColorEntry(screenPoint, groupIndex, list);
}

// These five call the view directly and skip command routing, so they act the same whichever page
// is active.
void CutPanel::OnBuildCels() { tabWnd_->d().view.OnBuildAllCels(); }
void CutPanel::OnUpdateCels() { tabWnd_->d().view.OnUpdateAllCels(); }
void CutPanel::OnDeleteCels() { tabWnd_->d().view.OnDeleteAllCels(); }
void CutPanel::OnUpdateBuildCels(CCmdUI* ui) { tabWnd_->d().view.OnUpdateBuildAllCels(ui); }
void CutPanel::OnUpdateDeleteCels(CCmdUI* ui) { tabWnd_->d().view.OnUpdateDeleteAllCels(ui); }

const MessageMap* CutPanel::GetThisMessageMap()
{
    // The range entry gives both build commands one update handler, which needs ID_BUILD_ALL to
    // stay below ID_BUILD_UPDATE_ALL. An id not found here is looked up in the PanelBase map.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CutPanel::OnBuildCels>(ID_BUILD_ALL),
        onCommand<&CutPanel::OnUpdateCels>(ID_BUILD_UPDATE_ALL),
        onCommand<&CutPanel::OnDeleteCels>(ID_BUILD_DELETE_CELS),
        onUpdateRange<&CutPanel::OnUpdateBuildCels>(ID_BUILD_ALL, ID_BUILD_UPDATE_ALL),
        onUpdate<&CutPanel::OnUpdateDeleteCels>(ID_BUILD_DELETE_CELS),
        onUpdate<&CutPanel::OnUpdateMenuButton>(ID_CUT_PANE_MENU),
    };
    static constexpr MessageMap map{&PanelBase::GetThisMessageMap, entries};
    return &map;
}

void CutPanel::OnUpdateMenuButton(CCmdUI* ui) { ui->Enable(true); }

} // namespace Kestrova

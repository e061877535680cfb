/*
 * Fills one page with the cut list window and forwards most calls to it. Create makes a plain
 * widget, OnCreate makes the list window inside it and sets the created flag, and the owner must
 * then call ResetLayout, which adds the row that places the list. Sizing, command routing,
 * deletion and the wheel wait for the created flag. Building and updating go straight to the
 * application, while deletion goes through the list window.
 */
#include "pane/dockable/cut/cuttabview.h"

#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/wnd/row_layout.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/cut/cell_data.h"
#include "common/error/ladder.h"
#include "common/fos/wpath.h"
#include "common/os/font.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\cut\\cuttabview";
ErrorSite site(int line) { return {sourceName, line, {}, {}}; }
} // namespace

struct CutTabView::Private {
    Private(CutTabView* owner, CutData* model) : cut(model), layout(owner), listWindow(model) {}
    CutData* cut;
    RowLayout layout;
    CutDataWnd listWindow;
    // Turns true only once the list window has been made, so messages that come during creation,
    // or after it failed, do not reach a list without a window.
    bool created = false;
};

CutTabView::CutTabView(CutData* cut) : d_(std::make_unique<Private>(this, cut)) {}

CutTabView::~CutTabView() = default;

bool CutTabView::Create(CWnd* parent)
{
    bool made = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setWindowTitle(QStringLiteral("CutTabView"));
        // No background of its own: the list window covers the view.
        widget->setAutoFillBackground(false);
        made = CreateEx(widget, parent, idWindow);
        if (made)
            widget->show();
    });
    return made;
}

int CutTabView::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1 || !d_)
        return -1;
    int result = -1;
    RunInErrorLadderBox(site(__LINE__), [&] {
        widget()->setFont(OS::Font::g_panel);
        if (!d_->listWindow.Create(this))
            return;
        d_->created = true;
        result = 0;
    });
    return result;
}

void CutTabView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // Size messages can come while the page is still being created, before there is a list window
    // to fit.
    if (d_ && d_->created)
        d_->layout.FitToOwner();
}

bool CutTabView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The view's own map comes first, which keeps the three commands on all cels here; other ids
    // fall through to the list window.
    if (CWnd::OnCmdMsg(id, code, extra, info))
        return true;
    return d_ && d_->created && d_->listWindow.OnCmdMsg(id, code, extra, info);
}

// The two build commands work on the application's current cut, every cel.
void CutTabView::OnBuildAllCels() { theApp.StartBuildCut(false, CellData(), false, false); }
// The first argument alone separates the two commands, false to build and true to update. The
// empty CellData names no cels, unlike the list's own hand-over, which passes the selected ones.
void CutTabView::OnUpdateAllCels() { theApp.StartBuildCut(true, CellData(), false, false); }

void CutTabView::OnDeleteAllCels()
{
    // The list's handler is called directly. Sending the id through this view's OnCmdMsg would
    // find it in the view's own map and lead straight back here.
    if (d_->created)
        d_->listWindow.OnCommandId(ID_BUILD_DELETE_CELS);
}

void CutTabView::OnUpdateBuildAllCels(CCmdUI* ui) { ui->Enable(d_->cut && d_->cut->IsUsable()); }

void CutTabView::OnUpdateDeleteAllCels(CCmdUI* ui)
{
    // A usable cut without cel images has nothing to delete, hence the further condition compared
    // with building.
    ui->Enable(d_->cut && d_->cut->IsUsable() && d_->cut->hasCelFiles);
}

void CutTabView::ResetLayout()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // This runs again at each refresh of the pane, so the old row is cleared first or the list
        // would be placed twice. The fit comes last, to give the new row its rectangle without
        // waiting for a size message.
        d_->layout.Clear();
        d_->layout.AddRow(singleRow(&d_->listWindow, LayoutRow::Fill, 0));
        d_->layout.FitToOwner();
    });
}

void CutTabView::Redraw(bool erase)
{
    if (widget())
        widget()->update();
    // The rows paint in the list's own viewport, which an update of this
    // page leaves as it was.
    if (QAbstractItemView* rows = d_->listWindow.list().view())
        rows->viewport()->update();
    d_->layout.Invalidate(erase);
}

void CutTabView::ClearToolbarImages()
{
    RunInErrorLadderBox(site(__LINE__), [&] { d_->listWindow.ClearToolbarImages(); });
}

bool CutTabView::ReloadToolbars(const IconDLL& icons)
{
    // Stays false when an error stops the reload, so the tab window's chain of loads ends at this
    // page.
    bool loaded = false;
    RunInErrorLadderBox(site(__LINE__), [&] { loaded = d_->listWindow.ReloadToolbars(icons); });
    return loaded;
}

int CutTabView::HelpHitTest(QPoint screenPoint) const { return d_->listWindow.HelpHitTest(screenPoint); }
void CutTabView::RefreshList() { d_->listWindow.Refresh({}); }
void CutTabView::ShowListed() { d_->listWindow.ShowListed(); }
bool CutTabView::Reload() { return d_->listWindow.Reload(); }
void CutTabView::RefreshRowStates() { d_->listWindow.RefreshRowStates(); }
void CutTabView::SetImageKind(int kind) { d_->listWindow.SetImageKind(kind); }
void CutTabView::SelectFile(const fos::wpath_class& fileName) { d_->listWindow.SelectFile(fileName); }

void CutTabView::SaveScrollPos()
{
    RunInErrorLadderBox(site(__LINE__), [&] { d_->listWindow.SaveScrollPos(); });
}

void CutTabView::RestoreScrollPos() { d_->listWindow.RestoreScrollPos(); }

bool CutTabView::PassWheelToList(UINT flags, short delta, QPoint screenPoint)
{
    // False tells the caller that the wheel was not delivered, because the list or its viewport
    // does not exist yet.
    if (!d_->created)
        return false;
    QAbstractItemView* view = d_->listWindow.list().view();
    QWidget* target = view ? view->viewport() : nullptr;
    if (!target)
        return false;
    // Shift and Control are carried over from the flags; mouse buttons are not, and the event
    // reports none.
    Qt::KeyboardModifiers modifiers;
    if (flags & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (flags & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    // Sent to the list's viewport itself: Qt hands on to parents only the
    // wheel events it received.
    QWheelEvent event(QPointF(target->mapFromGlobal(screenPoint)), QPointF(screenPoint), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the event can live on the stack. The result says
    // only that the turn was delivered, not that the list scrolled: a list already at its end
    // gives true as well.
    QApplication::sendEvent(target, &event);
    return true;
}

CutDataWnd& CutTabView::listWindow() const { return d_->listWindow; }
const RowLayout& CutTabView::layout() const { return d_->layout; }

const MessageMap* CutTabView::GetThisMessageMap()
{
    // The pane's map holds the same ids and calls the same handlers, so a command that comes
    // through the pane is taken there; this map answers routing that enters at the tab window or
    // at the view.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CutTabView::OnBuildAllCels>(ID_BUILD_ALL),
        onCommand<&CutTabView::OnUpdateAllCels>(ID_BUILD_UPDATE_ALL),
        onCommand<&CutTabView::OnDeleteAllCels>(ID_BUILD_DELETE_CELS),
        onUpdateRange<&CutTabView::OnUpdateBuildAllCels>(ID_BUILD_ALL, ID_BUILD_UPDATE_ALL),
        onUpdate<&CutTabView::OnUpdateDeleteAllCels>(ID_BUILD_DELETE_CELS),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova

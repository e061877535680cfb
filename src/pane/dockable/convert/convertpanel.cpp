#include "pane/dockable/convert/convertpanel.h"

#include "pane/dockable/convert/convertdatawnd.h"
#include "pane/dockable/convert/converttabview.h"
#include "pane/dockable/convert/converttabwnd.h"

#include "common/app/app_base.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/property/convert_panel.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

#include <QAction>
#include <QDockWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\convert\\convertpanel";

int kindIndex(int kind) { return kind == 0 || kind == 2 ? kind : 1; }
} // namespace

// Destroyed in reverse: the tab window first, then the bar.
struct ConvertPanelPrivate {
    ConvertPanelPrivate(CutPath* cut, int k)
        : kind(k), toolBar(kindIndex(k) == 0   ? IDR_COLOR_SEARCH_BAR
                           : kindIndex(k) == 2 ? IDR_COLOR_EXTRACT_BAR
                                               : IDR_COLOR_REPLACE_BAR,
                           kindIndex(k) == 0   ? 4586u
                           : kindIndex(k) == 2 ? 4589u
                                               : 4587u,
                           3194, IDR_CONVERT_MENU),
          tabWnd(cut, &kind)
    {
    }
    int kind;
    PanelToolBar toolBar;
    ConvertTabWnd tabWnd;
    // The front table's floor and need, tab strip included, as the rows
    // were built for.
    int tableLeast = -1, tableFull = -1;
    // The stored tables wait for the pane's first show or first use.
    bool tablesPending = false;
};

ConvertPanel::ConvertPanel(CutPath* cut, int kind)
    : PanelBase(&Property::convertPanelsSection().dockable), d_(std::make_unique<ConvertPanelPrivate>(cut, kind))
{
}

ConvertPanel::~ConvertPanel() = default;

UINT ConvertPanel::GetPanelId() const { return IDS_CONVERT_TAB_FIND + UINT(kindIndex(d_->kind)); }
UINT ConvertPanel::GetToggleCommandId() const { return ID_VIEW_COLOR_SEARCH_PANE + UINT(kindIndex(d_->kind)); }
UINT ConvertPanel::GetMenuId() const
{
    return d_->tabWnd.GetSafeHwnd() != nullHwnd && !d_->tablesPending ? d_->tabWnd.GetMenuId() : IDR_CONTEXT_CONVERT;
}

int ConvertPanel::OnCreate(CREATESTRUCT* cs)
{
    if (PanelBase::OnCreate(cs) == -1 || !d_)
        return -1;
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (QWidget* w = widget())
            w->setFont(OS::Font::g_panel);
        if (!d_->toolBar.Create(this))
            return;
        // The button that takes the view's colours shows its text.
        CMFCToolBar& bar = d_->toolBar;
        if (const int index = bar.CommandToIndex(ID_CONVERT_COLORS_FROM_VIEW); index > 0)
            if (CMFCToolBarButton* button = bar.GetButton(index)) {
                button->m_strText = LoadStringToWstr(IDS_CONVERT_FROM_PAINT);
                button->m_bText = true;
                if (QAction* action = button->action()) {
                    action->setText(button->m_strText);
                    if (auto* tool = qobject_cast<QToolButton*>(d_->toolBar.toolBar()->widgetForAction(action)))
                        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                }
            }
        if (!d_->tabWnd.Create(this))
            return;
        d_->tabWnd.widget()->setParent(clientWidget());
        // A front table of another floor or need lays the pane out anew,
        // and that its column.
        d_->tabWnd.needChanged = [this] { AdjustLayout(); };
        result = 0;
    });
    return result;
}

void ConvertPanel::OnShowWindow(bool show, UINT status)
{
    PanelBase::OnShowWindow(show, status);
    if (show)
        tabWnd();
}

void ConvertPanel::OnDestroy()
{
    DestroyChildWindows({&d_->tabWnd, &d_->toolBar});
    PanelBase::OnDestroy();
}

void ConvertPanel::RefreshPanel()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        PanelBase::RefreshPanel();
        ShowChildWindows({&d_->toolBar, &d_->tabWnd}, {&d_->toolBar});
    });
}

std::vector<PanelToolBar*> ConvertPanel::GetToolBars() { return {&d_->toolBar}; }

bool ConvertPanel::LoadBarImages(const IconDLL& icons)
{
    return PanelBase::LoadBarImages(icons) && d_->tabWnd.LoadToolBar(icons);
}

void ConvertPanel::ClearBarImages()
{
    PanelBase::ClearBarImages();
    d_->tabWnd.ClearToolBarImages();
}

ErrorSite ConvertPanel::GetToolBarSite(bool) const { return {sourceName, __LINE__, {}, {}}; }

void ConvertPanel::RestoreState()
{
    // Tables built already, or a pane that shows, are restored at once: a
    // restore put off would leave their changes unasked for.
    const QWidget* w = widget();
    d_->tablesPending = true;
    if (!d_->tabWnd.views().empty() || (w && w->isVisible()))
        tabWnd();
}

void ConvertPanel::SaveState()
{
    if (!d_->tablesPending)
        d_->tabWnd.SaveState();
}

void ConvertPanel::Redraw(bool erase)
{
    d_->tabWnd.Redraw(erase);
    PanelBase::Redraw(erase);
}

std::pair<int, int> ConvertPanel::tableHeights() const
{
    // The front table's blocks under the tab strip: its floor and the
    // height at which its lists show every line, at the width the table
    // takes in the pane's client as it is now (the tab window fills the
    // client's width, its frames around the table's).
    if (d_->tabWnd.GetSafeHwnd() == nullHwnd)
        return {0, 0};
    ConvertTabView* view = tabWnd().activeView();
    if (!view)
        return {0, 0};
    ConvertDataWnd& table = view->editor();
    int width = -1;
    const QWidget* client = clientWidget();
    const QWidget* tabs = d_->tabWnd.widget();
    // A tab window placed empty (its row hidden, or not laid out yet) has
    // no frames to read, and a table wider than its window kept the width
    // of an older layout (a hidden pane lays its pages out once shown):
    // read so, the table would answer at the client's width and its own
    // together, as it never stands where the pane is laid out.
    if (client && tabs && table.widget()) {
        const int frames = tabs->width() > 0 ? std::max(0, tabs->width() - table.widget()->width()) : 0;
        width = std::max(0, client->width() - frames);
    }
    const int strip = TabStripHeight(d_->tabWnd);
    return {strip + table.LeastHeight(width), strip + table.FullHeight(width)};
}

int ConvertPanel::barRowHeight() const
{
    const QToolBar* t = d_->toolBar.toolBar();
    return (t ? t->sizeHint().height() : 0) + 1;
}

int ConvertPanel::GetLeastHeight() const { return barRowHeight() + tableHeights().first; }

int ConvertPanel::GetNeededHeight() const
{
    const auto [least, full] = tableHeights();
    return barRowHeight() + std::max(least, full);
}

void ConvertPanel::RecalcPanelLayout()
{
    const auto [least, full] = tableHeights();
    if (layout().rowCount() > 0 && least == d_->tableLeast && full == d_->tableFull)
        return;
    d_->tableLeast = least;
    d_->tableFull = full;
    ClearLayout();
    // The bar with the pane's menu first; the tab window below it shows
    // its table whole or not at all, and more height shows more lines.
    AddLayoutRow(ranked(singleRow(&d_->toolBar, LayoutRow::Top, barRowHeight()), 0, true));
    AddLayoutRow(ranked(fillRow(&d_->tabWnd, least, full), 1, least > 0));
}

// Its need shows every line of its lists, so no more height shows more.
bool ConvertPanel::TakesExtraHeight() const { return false; }

bool ConvertPanel::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The bar's menu button: the pane menu under the button.
    if (id == ID_CONVERT_PANE_MENU)
        return OnMenuButtonCmdMsg(d_->toolBar, IDR_CONVERT_MENU, code, extra, info);
    if (PanelBase::OnCmdMsg(id, code, extra, info))
        return true;
    // A command builds the tables; an update of a pane not built yet
    // answers from the tab window alone.
    if (d_->tabWnd.GetSafeHwnd() == nullHwnd)
        return false;
    return (code == CN_COMMAND ? tabWnd() : d_->tabWnd).OnCmdMsg(id, code, extra, info);
}

void ConvertPanel::ShowPaneMenu(UINT menuId, CPoint screen) { AppBase::ShowPopupMenu(menuId, screen, this, 0); }

bool ConvertPanel::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    bool handled = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (IsPaneWheelTurn(flags, delta, point))
            handled = tabWnd().OnPanelMouseWheel(flags, delta, point);
    });
    return handled;
}

int ConvertPanel::HelpIdFromPoint(QPoint screenPoint) const
{
    return d_->tabWnd.GetSafeHwnd() != nullHwnd && !d_->tablesPending ? d_->tabWnd.HelpIdFromPoint(screenPoint) : 0;
}

bool ConvertPanel::OpenTableFile(const fos::wpath_class& path) { return tabWnd().OpenTableFile(path); }

void ConvertPanel::SaveAllTables()
{
    if (d_->tabWnd.GetSafeHwnd() != nullHwnd && !d_->tablesPending)
        d_->tabWnd.SaveAllTables();
}

bool ConvertPanel::CanClose()
{
    return d_->tabWnd.GetSafeHwnd() == nullHwnd || d_->tablesPending || d_->tabWnd.QuerySaveAllTabs();
}

void ConvertPanel::RefreshTables()
{
    if (d_->tabWnd.GetSafeHwnd() != nullHwnd && !d_->tablesPending)
        d_->tabWnd.RefreshTables();
}

void ConvertPanel::ReloadTables()
{
    if (d_->tabWnd.GetSafeHwnd() != nullHwnd && !d_->tablesPending)
        d_->tabWnd.OnCutChanged();
}

void ConvertPanel::TakePickedColor(std::uint32_t color)
{
    if (!d_->tablesPending)
        d_->tabWnd.AddPickedColor(&color);
}

int ConvertPanel::kind() const { return d_->kind; }

ConvertTabWnd& ConvertPanel::tabWnd() const
{
    if (d_->tablesPending && d_->tabWnd.GetSafeHwnd() != nullHwnd) {
        d_->tablesPending = false;
        d_->tabWnd.RestoreState();
    }
    return d_->tabWnd;
}

bool ConvertPanel::tablesBuilt() const { return !d_->tablesPending; }
PanelToolBar& ConvertPanel::toolBar() const { return d_->toolBar; }

} // namespace Kestrova

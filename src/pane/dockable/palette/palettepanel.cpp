/*
 * Builds one dockable pane from two toolbars and a tab window, and lays out their rows by the
 * pane's width and the front tab's heights. Commands the base class does not take, wheel turns,
 * help points and colour questions go on to the tab window, which answers from its active view.
 * The windows are made in OnCreate and taken down in OnDestroy, while the objects behind them live
 * in PalettePanelPrivate until the destructor. Restoring tabs, opening a file, closing all tabs
 * and redrawing each ask for a new layout, since the front tab may have changed.
 */
#include "pane/dockable/palette/palettepanel.h"

#include "common/app/app_base.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "common/property/palette_panel.h"
#include "pane/dockable/palette/colordatawnd.h"
#include "pane/dockable/palette/palettetabview.h"
#include "pane/dockable/palette/palettetabwnd.h"
#include "resource_ids.h"

#include <QDockWidget>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <array>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\palette\\palettepanel";

// The const_cast is there because toolBar() is called on a const bar; nothing is changed through
// it. Without a toolbar the result is a default QSize, whose width and height are -1, not 0.
QSize fixedSizeOf(const PanelToolBar& bar)
{
    const QToolBar* t = const_cast<PanelToolBar&>(bar).toolBar();
    return t ? t->sizeHint() : QSize();
}
} // namespace

// Destroyed in reverse: the tab window first, then the bars.
struct PalettePanelPrivate {
    PalettePanelPrivate(Property::PalettePanelSection& s, UINT panel, UINT toggle, ColorDatas* registry)
        : section(s), panelId(panel), toggleCommandId(toggle), tabWnd(s, registry)
    {
    }
    // Held by reference, so the section must outlive the pane.
    Property::PalettePanelSection& section;
    UINT panelId;
    UINT toggleCommandId;
    PanelToolBar upperBar{IDR_PALETTE_BAR, 4576, 3269, IDR_PALETTE_MENU};
    PanelToolBar lowerBar{IDR_PALETTE_VIEW_BAR, 4577, 3270, 0};
    PaletteTabWnd tabWnd;
    int layoutMode = -1;
    // The two heights of the last layout, in pixels with the tab strip included. RecalcPanelLayout
    // compares them with new ones to see whether the rows must be rebuilt.
    int listLeast = 0;
    int listFull = 0;
};

Property::PalettePanelSection& PalettePanel::section(int index)
{
    // Static, because the settings keep pointers to these sections and registerSections compares
    // addresses. An index out of range is clamped: -1 gives the first section, 7 the fifth.
    static std::array<Property::PalettePanelSection, panelCount> sections{
        Property::PalettePanelSection(QStringLiteral("PalettePanel1")),
        Property::PalettePanelSection(QStringLiteral("PalettePanel2")),
        Property::PalettePanelSection(QStringLiteral("PalettePanel3")),
        Property::PalettePanelSection(QStringLiteral("PalettePanel4")),
        Property::PalettePanelSection(QStringLiteral("PalettePanel5")),
    };
    return sections[std::size_t(std::clamp(index, 0, int(panelCount) - 1))];
}

// Can be called again without harm: a section whose address is already among the joined ones is
// not added twice.
void PalettePanel::registerSections()
{
    const auto& joined = Property::theProp.sections();
    for (int i = 0; i < int(panelCount); ++i)
        if (std::find(joined.begin(), joined.end(), &section(i)) == joined.end())
            Property::theProp.addSection(section(i));
}

PalettePanel::PalettePanel(Property::PalettePanelSection& section, UINT panelId, UINT toggleCommandId,
                           ColorDatas* registry)
    : PanelBase(nullptr), d_(std::make_unique<PalettePanelPrivate>(section, panelId, toggleCommandId, registry))
{
}

PalettePanel::~PalettePanel() = default;

UINT PalettePanel::GetPanelId() const { return d_->panelId; }
UINT PalettePanel::GetToggleCommandId() const { return d_->toggleCommandId; }

int PalettePanel::OnCreate(CREATESTRUCT* cs)
{
    if (PanelBase::OnCreate(cs) == -1 || !d_)
        return -1;
    // Set to 0 as the last step, so a child that cannot be created, or an error caught by the box,
    // leaves -1 and the creation fails.
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!d_->upperBar.Create(this) || !d_->lowerBar.Create(this) || !d_->tabWnd.Create(this))
            return;
        // The tab window is created on the pane but has to sit in the client widget, whose width
        // RecalcPanelLayout measures.
        d_->tabWnd.widget()->setParent(clientWidget());
        result = 0;
    });
    return result;
}

void PalettePanel::OnDestroy()
{
    // The tab window goes first and the upper bar last, the reverse of their creation, and all
    // three before the base class tears down the pane itself.
    DestroyChildWindows({&d_->tabWnd, &d_->lowerBar, &d_->upperBar});
    PanelBase::OnDestroy();
}

void PalettePanel::RefreshPanel()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        PanelBase::RefreshPanel();
        ShowChildWindows({&d_->upperBar, &d_->tabWnd, &d_->lowerBar}, {&d_->upperBar, &d_->lowerBar});
    });
}

std::vector<PanelToolBar*> PalettePanel::GetToolBars() { return {&d_->upperBar, &d_->lowerBar}; }

ErrorSite PalettePanel::GetToolBarSite(bool) const { return {sourceName, __LINE__, {}, {}}; }

// The front tab's lines decide the pane's heights: a change of tabs lays
// the rows out again.
void PalettePanel::RestoreState()
{
    d_->tabWnd.RestoreState();
    AdjustLayout();
}
void PalettePanel::SaveState() { d_->tabWnd.SaveState(); }

void PalettePanel::Redraw(bool erase)
{
    d_->tabWnd.Invalidate(erase);
    AdjustLayout();
    PanelBase::Redraw(erase);
}

// Chooses one or two bar rows, works out the height range of the tab window and rebuilds the rows
// if any of these changed.
void PalettePanel::RecalcPanelLayout()
{
    const QWidget* client = clientWidget();
    if (!client)
        return;
    const int width = client->width();
    const QSize upper = fixedSizeOf(d_->upperBar);
    const QSize lower = fixedSizeOf(d_->lowerBar);
    // One row needs the lower bar to be strictly narrower than what the upper bar leaves. With a
    // client 400 wide and an upper bar of 120, a lower bar of 279 gives mode 1 and one of 280
    // gives mode 0.
    const int mode = lower.width() < width - upper.width() ? 1 : 0;
    // The colours of the front tab: its rows with one line, and every line.
    int least = 0, full = 0;
    if (const PaletteTabView* view = d_->tabWnd.activeView()) {
        const int strip = TabStripHeight(d_->tabWnd);
        least = strip + view->listWnd().LeastHeight();
        full = strip + view->listWnd().FullHeight();
    }
    // Rebuilding is skipped when the rows would come out the same. The row count is tested too, so
    // an empty layout is filled even if the stored values match.
    if (layout().rowCount() > 0 && mode == d_->layoutMode && least == d_->listLeast && full == d_->listFull)
        return;
    d_->layoutMode = mode;
    d_->listLeast = least;
    d_->listFull = full;
    ClearLayout();
    // In the order the user needs them: the bar with the pane's menu, a
    // line of colours, the view bar below them.
    if (mode == 1) {
        AddLayoutRow(ranked(
            severalRow({&d_->upperBar, &d_->lowerBar}, LayoutRow::FixedThenRest, upper.height(), {upper.width()}), 0,
            true));
    } else {
        AddLayoutRow(ranked(singleRow(&d_->upperBar, LayoutRow::Top, upper.height()), 0, true));
        AddLayoutRow(ranked(singleRow(&d_->lowerBar, LayoutRow::Bottom, lower.height()), 2));
    }
    // Added last but ranked 1, between the upper bar at 0 and a separate lower bar at 2. Without a
    // front tab both heights are 0 and the last argument is false.
    AddLayoutRow(ranked(fillRow(&d_->tabWnd, least, full), 1, least > 0));
}

bool PalettePanel::TakesExtraHeight() const
{
    // Its need shows every line of the front tab: more height serves only a
    // list whose columns scroll sideways. What it was given last does not
    // count, so the answer holds at every height.
    const PaletteTabView* view = d_->tabWnd.GetSafeHwnd() != nullHwnd ? d_->tabWnd.activeView() : nullptr;
    return view && view->listWnd().ShowsMoreWithMoreHeight();
}

bool PalettePanel::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The upper bar's menu button: the pane menu under the button.
    if (id == ID_PALETTE_PANE_MENU)
        return OnMenuButtonCmdMsg(d_->upperBar, IDR_PALETTE_MENU, code, extra, info);
    if (PanelBase::OnCmdMsg(id, code, extra, info))
        return true;
    // The tab window comes after the base class, and only once it has a window; it offers the
    // command to its active view before its own handlers.
    return d_->tabWnd.GetSafeHwnd() != nullHwnd && d_->tabWnd.OnCmdMsg(id, code, extra, info);
}

void PalettePanel::ShowPaneMenu(UINT menuId, CPoint screen) { AppBase::ShowPopupMenu(menuId, screen, this, 0); }

// True means the turn was passed to a colour list, whether or not the list scrolled. A turn that
// is not the pane's, or a pane without an active view, gives false.
bool PalettePanel::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    bool handled = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (IsPaneWheelTurn(flags, delta, point))
            handled = d_->tabWnd.ForwardMouseWheel(flags, delta, QPoint(point.x, point.y)) != 0;
    });
    return handled;
}

const QString& PalettePanel::GetColorName(std::uint32_t color, bool currentGroup) const
{
    return d_->tabWnd.GetColorName(color, currentGroup);
}

ColorDataWnd* PalettePanel::FindColorEntry(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list)
{
    return d_->tabWnd.FindDropTarget(screenPoint, groupIndex, list);
}

// The tab window is asked first and the bars after it; 0 means that none of them has help for the
// point. A bar answers with 0x10000 plus its own number.
int PalettePanel::HelpIdFromPoint(QPoint screenPoint) const
{
    if (const int id = d_->tabWnd.HelpHitTest(screenPoint); id != 0)
        return id;
    for (PanelToolBar* bar : {&d_->upperBar, &d_->lowerBar})
        if (widgetScreenRect(bar->toolBar()).contains(screenPoint))
            return int(0x10000 + bar->GetIDW());
    return 0;
}

bool PalettePanel::OpenPaletteFile(const fos::wpath_class& path)
{
    const bool opened = d_->tabWnd.OpenFile(path);
    // Done after a refused file as well: the result says whether the tab opened, not whether the
    // layout was refreshed.
    AdjustLayout();
    return opened;
}

void PalettePanel::CloseAllTabs()
{
    d_->tabWnd.CloseAllTabs();
    AdjustLayout();
}

// These accessors are const but hand out changeable objects, because constness of the pane does
// not reach through the d_ pointer.
PaletteTabWnd& PalettePanel::tabWnd() const { return d_->tabWnd; }
PanelToolBar& PalettePanel::upperBar() const { return d_->upperBar; }
PanelToolBar& PalettePanel::lowerBar() const { return d_->lowerBar; }
int PalettePanel::layoutMode() const { return d_->layoutMode; }

} // namespace Kestrova

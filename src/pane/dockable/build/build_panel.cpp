// The build pane: construction, creation of its child windows, its layout,
// the overrides of the pane base and its window handling (timers, the
// background with the divider grips, the divider drag, the wheel, the
// settings combo and the list notifications).
#include "pane/dockable/build/build_panel.h"

#include "common/app/app_base.h"

#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/frame_settings.h"
#include "common/strings/string_table.h"
#include "dialog/build/build_options.h"
#include "frame_window/icon_dll.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/build/build_panel_private.h"
#include "pane/dockable/build/build_panel_settings.h"
#include "pane/dockable/menu_track_flags.h"
#include "pane/dockable/wnd/splitter_grips.h"
#include "resource_ids.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/res/resources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

#include <algorithm>

namespace Kestrova {

namespace {

// Name under which the error ladder and the failed steps of CreateChildren are logged; together
// with the line number it marks the place of the failure.
constexpr const char* sourceName = "src\\pane\\dockable\\build\\BuildPanel";

ErrorSite site(int line) { return ErrorSite{sourceName, line, QString(), QString()}; }

// Takes the size hint and not the current size, so the result does not depend on an earlier
// layout. A bar without a widget gives 0 by 0, which LayoutNeeds reads as "not created yet" and
// replaces by the height that follows from the icon size.
CSize fixedSize(const PanelToolBar& bar)
{
    if (QToolBar* t = bar.toolBar()) {
        const QSize s = t->sizeHint();
        return CSize(s.width(), s.height());
    }
    return CSize(0, 0);
}

// A window without a widget is skipped, so LayOutWithoutSettings can pass windows whose creation
// has not happened.
void showWindow(CWnd& wnd, bool show)
{
    if (QWidget* w = wnd.widget())
        w->setVisible(show);
}

// The widget's rectangle in screen coordinates. A hidden or missing widget gives a null rectangle,
// which contains no point, so the wheel and menu hit tests pass over it without a check of their
// own.
QRect screenRect(const CWnd& wnd)
{
    const QWidget* w = wnd.widget();
    return w && w->isVisible() ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}

// QRect's right and bottom name the last pixel inside, while CRect's lie one past it, hence the
// two additions. QRect(10, 20, 100, 50) has right 109 and bottom 69 and becomes CRect(10, 20, 110,
// 70), again 100 wide and 50 high.
CRect toCRect(const QRect& r) { return r.isNull() ? CRect() : CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }

// The pane's client area reports the divider presses and moves.
class DividerWatch : public QObject {
public:
    // The parent given to QObject owns the filter, while d_ is a plain reference: the private part
    // has to outlive the events of the client widget.
    DividerWatch(BuildPanelPrivate& d, QObject* parent) : QObject(parent), d_(d) {}

protected:
    // Returning true keeps the event from the client widget itself. The flag starts false and is
    // set inside the ladder, so an event whose handling fails is passed on. Presses and releases
    // count for the left button alone; moves go through with or without a button, as they also
    // drive the hover cursor.
    bool eventFilter(QObject*, QEvent* event) override
    {
        bool consumed = false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton)
                RunInErrorLadderBox(site(__LINE__), [&] { consumed = d_.BeginDividerDrag(point(e)); });
            break;
        }
        case QEvent::MouseMove:
            RunInErrorLadderBox(site(__LINE__),
                                [&] { consumed = d_.MouseMoved(point(static_cast<QMouseEvent*>(event))); });
            break;
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton)
                RunInErrorLadderBox(site(__LINE__), [&] { consumed = d_.EndDividerDrag(point(e)); });
            break;
        }
        default: break;
        }
        return consumed;
    }

private:
    // The position is relative to the widget the filter sits on, the pane's client widget. The
    // divider rectangles are kept in the same coordinates, so no mapping is needed.
    static CPoint point(const QMouseEvent* e)
    {
        const QPoint p = e->position().toPoint();
        return CPoint{p.x(), p.y()};
    }
    BuildPanelPrivate& d_;
};

} // namespace

// Static, hence shared by every instance of the private part and kept when a pane is destroyed and
// created again.
fos::wpath_class BuildPanelPrivate::lastSettingsPath;
int BuildPanelPrivate::lastColorListKind = -1;
// Two thirds serves until a pane is constructed; the constructor then replaces it with the share
// for the panel font's point size. Both grids read it in OnSize.
double BuildPanelPrivate::nameColumnShare = 2.0 / 3.0;

// ------------------------------------------------------------ the grid

bool PropertyGridCtrl::Create(CWnd* parent, UINT id, QWidget* host)
{
    if (!CMFCPropertyGridCtrl::Create(parent, id, host))
        return false;
    // A one-pixel frame in the shadow colour around the grid.
    QWidget* box = widget();
    // The margin keeps the grid's inner widgets off the outermost pixel, where the frame is drawn.
    // Without it they would cover the frame.
    if (auto* layout = box->layout())
        layout->setContentsMargins(1, 1, 1, 1);
    struct FramePainter : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Returning true replaces the box's own painting by the frame. The widgets inside it
            // are not affected, since they receive paint events of their own.
            if (event->type() == QEvent::Paint) {
                auto* w = static_cast<QWidget*>(watched);
                QPainter painter(w);
                painter.setPen(w->palette().color(QPalette::Dark));
                // A one-pixel pen draws a rectangle's right and bottom lines one pixel beyond its
                // size, so it is made one smaller. In a box of 100 by 50 the rectangle is 99 by 49
                // and its lines fall on columns 0 and 99 and rows 0 and 49.
                painter.drawRect(w->rect().adjusted(0, 0, -1, -1));
                return true;
            }
            return false;
        }
    };
    // The box is the painter's parent and deletes it, so nothing else has to keep the pointer.
    box->installEventFilter(new FramePainter(box));
    return true;
}

// Keeps the split between the name and value columns while the grid changes width. The open editor
// is ended before the column moves under it, and AdjustLayout comes last because it has to see the
// new column width. Without a widget the method leaves previousWidth as it was.
void PropertyGridCtrl::OnSize(UINT type, int cx, int cy)
{
    CMFCPropertyGridCtrl::OnSize(type, cx, cy);
    if (!widget())
        return;
    EndEditItem(true);
    // With a former width and a name column the new column is worked out from both, so a split the
    // user has moved is carried over. At the first size previousWidth is still 0; the zeros then
    // leave the new width and the share as the basis.
    const int width =
        GetLeftColumnWidth() > 0 && previousWidth > 0
            ? ResizedNameColumn(GetLeftColumnWidth(), previousWidth, cx, BuildPanelPrivate::nameColumnShare)
            : ResizedNameColumn(0, 0, cx, BuildPanelPrivate::nameColumnShare);
    // Stored after the calculation above, which needs the width from before this change.
    previousWidth = cx;
    SetLeftColumnWidth(width);
    AdjustLayout();
}

// ------------------------------------------------------ the private part

BuildPanelPrivate::BuildPanelPrivate(BuildPanel* owner_, BuildPanelData* data_)
    : owner(owner_), data(data_), layerModel(owner_, data_), selectModel(owner_, data_), convertModel(owner_, data_),
      arrowText(LoadStringToWstr(IDS_BUILD_ARROW)), convertLabelText(LoadStringToWstr(IDS_BUILD_REPLACE_COLOR)),
      selectLabelText(LoadStringToWstr(IDS_BUILD_RANGE_COLOR)),
      targetPrefixText(LoadStringToWstr(IDS_BUILD_TARGET_CELS)),
      readOnlySuffixText(LoadStringToWstr(IDS_READ_ONLY_SUFFIX)),
      metrics(BuildPanelMetrics::Initial(OS::Font::g_panelPoint, OS::dpiMulX(), OS::dpiMulY())), headerRows(owner_),
      settingsRows(owner_), layerRows(owner_), effectGridRows(owner_), colorRows(owner_), colorGridRows(owner_)
{
    // Set in the constructor, before CreateChildren makes the grids, so their first OnSize already
    // uses the share that belongs to the font.
    nameColumnShare = NameColumnShare(OS::Font::g_panelPoint);
    // Relies on the string ids of the alignments being consecutive from IDS_TOP_LEFT on, in the
    // order of the array. An id inserted among them would shift the names after it.
    for (unsigned k = 0; k < alignmentNames.size(); ++k)
        alignmentNames[k] = LoadStringToWstr(IDS_TOP_LEFT + k);
}

BuildPanelPrivate::~BuildPanelPrivate() = default;

// Returns 0 when every window exists and -1 at the first failure, which OnCreate passes on to end
// the pane's creation. Windows made before the failure stay as they are. On the way the measured
// texts widen the metrics, so the first layout already knows the widths of the loaded strings.
int BuildPanelPrivate::CreateChildren()
{
    QWidget* host = owner ? owner->clientWidget() : nullptr;
    if (!host)
        return -1;
    // Each step that fails is logged with its line and ends the creation.
    auto failed = [](bool ok, int line) { return !IsTrueFunc(ok, sourceName, line); };
    // A cursor loaded from the resources has the bitmap shape; any other shape means that the load
    // did not deliver it.
    splitCursor = AfxLoadCursor(IDC_SPLIT_UP_DOWN);
    if (failed(splitCursor.shape() == Qt::BitmapCursor, __LINE__))
        return -1;
    const QFont& font = OS::Font::g_panel;
    host->setFont(font);
    const QFontMetrics measure(font);
    // Moves a control's widget into the client widget. Qt hides a widget when its parent changes,
    // so show() has to come after setParent; without it the control would exist but stay
    // invisible.
    auto adopt = [&](CWnd& wnd) {
        if (QWidget* w = wnd.widget()) {
            w->setParent(host);
            w->setFont(font);
            w->show();
        }
    };

    if (failed(mainToolBar.Create(owner), __LINE__))
        return -1;
    if (CMFCToolBar* bar = &mainToolBar; bar->CommandToIndex(ID_BUILD_AND_OPEN_CEL_IMAGE) > 0)
        if (CMFCToolBarButton* button = bar->GetButton(bar->CommandToIndex(ID_BUILD_AND_OPEN_CEL_IMAGE))) {
            // The caption is put into both the button record and its action, since the action is
            // what the Qt toolbar displays. The style is changed on this one tool button, so the
            // bar's other buttons keep the style they have.
            button->m_strText = LoadStringToWstr(IDS_BUILD_UPDATE_CEL);
            button->m_bText = true;
            if (QAction* action = button->action()) {
                action->setText(button->m_strText);
                if (auto* tool = qobject_cast<QToolButton*>(mainToolBar.toolBar()->widgetForAction(action)))
                    tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
        }
    // These two bars share their rows with labels and combos. Their margins are removed because
    // the layout adds its own gap, metrics.barGap, to the size hint.
    for (PanelToolBar* bar : {&layerToolBar, &colorToolBar}) {
        if (failed(bar->Create(owner), __LINE__))
            return -1;
        if (QToolBar* t = bar->toolBar())
            t->setContentsMargins(0, 0, 0, 0);
    }
    colorSwatch = std::make_unique<D2DSpoitColorWnd>();
    if (failed(colorSwatch->Create(owner, 3141), __LINE__))
        return -1;
    adopt(*colorSwatch);
    // The title row shows the swatch's caption (the cut's name) and its
    // value whole.
    metrics.titleHeight = std::max(metrics.titleHeight, D2DSpoitColorWnd::TextsHeight());

    // The table drives the creation of the five labels. A text of 0 creates the label empty, as
    // for targetLabel.
    const struct {
        BaseStatic& label;
        UINT id;
        UINT text;
    } labels[] = {{openCutLabel, 3155, 13575},
                  {targetLabel, 3155, 0},
                  {readOnlyLabel, 3156, 13571},
                  {kindLabel, 3153, IDS_BUILD_EFFECT_LAYERS},
                  {colorListLabel, 3154, IDS_BUILD_RANGE_COLOR}};
    for (const auto& l : labels) {
        if (failed(l.label.Create(l.text ? LoadStringToWstr(l.text) : QString(), owner, l.id, host), __LINE__))
            return -1;
        l.label.widget()->setFont(font);
    }
    const QString kindText = LoadStringToWstr(IDS_BUILD_EFFECT_LAYERS),
                  colorText = LoadStringToWstr(IDS_BUILD_RANGE_COLOR);
    // The metrics can only grow here: a caption longer than the initial width widens its label, a
    // shorter one leaves the initial width. With 70 as the start, a text of 92 gives 92 and a text
    // of 55 keeps 70. ChooseKindRowForm later picks the row form from these widths.
    metrics.kindLabelWidth = std::max(metrics.kindLabelWidth, measure.horizontalAdvance(kindText));
    metrics.colorLabelWidth = std::max(metrics.colorLabelWidth, measure.horizontalAdvance(colorText));
    metrics.labelHeight = std::max(metrics.labelHeight, measure.height());

    const QString buttonText = LoadStringToWstr(IDS_BUILD_BASIC_SETTINGS_ELLIPSIS);
    // The padding is 8 pixels times the whole part of the scale factor. A text 60 pixels wide at
    // factor 2 needs 60 + 16 = 76, which is used if it exceeds the initial button width.
    metrics.buttonWidth = std::max(metrics.buttonWidth, measure.horizontalAdvance(buttonText) + 8 * int(OS::dpiMulX()));
    metrics.buttonHeight = std::max(metrics.buttonHeight, measure.height() + 8 * int(OS::dpiMulY()));
    basicSettingsButton = CButton::make(CButton::Style::Push, buttonText, owner, ID_BUILD_BASIC_SETTINGS);
    // Covers both a null pointer from make and a button whose window was not created.
    if (failed(basicSettingsButton && basicSettingsButton->GetSafeHwnd() != nullHwnd, __LINE__))
        return -1;
    basicSettingsButton->SetOwner(owner);
    adopt(*basicSettingsButton);

    if (failed(settingsCombo.Create(owner, 3142, false), __LINE__))
        return -1;
    adopt(settingsCombo);
    // Read after adopt has set the panel font, because the hint depends on it. Here the measured
    // height replaces the initial one instead of being compared with it.
    metrics.comboHeight = settingsCombo.widget()->sizeHint().height();
    if (failed(kindCombo.Create(owner, 3143, false), __LINE__))
        return -1;
    adopt(kindCombo);
    // Pairs of caption id and effect kind in the order of the combo. The index is not the kind:
    // index 0 holds kind 2 and index 5 holds kind 1. The kind therefore travels as item data, and
    // code that wants it has to ask SelectedEffectKind and not use the index.
    const std::pair<UINT, int> kinds[] = {{13586, 2}, {13587, 3}, {13588, 4}, {13589, 5}, {13590, 6}, {13585, 1}};
    const int clientHeight = kindCombo.widget()->sizeHint().height();
    for (const auto& [text, kind] : kinds) {
        const QString caption = LoadStringToWstr(text);
        const int index = kindCombo.AddString(caption);
        kindCombo.SetItemData(index, std::uintptr_t(kind));
        // The combo's height is added to the caption's width as room for the drop-down part. A
        // caption of 90 in a combo 24 high asks for 114; the widest of the captions decides.
        metrics.kindComboWidth = std::max(metrics.kindComboWidth, measure.horizontalAdvance(caption) + clientHeight);
    }
    // Selects kind 2, the same kind SelectedEffectKind falls back to while there is no combo or no
    // selection.
    kindCombo.SetCurSel(0);

    // The ids 3144 and 3145 are what the message map and the notification handlers compare with.
    // They have to be changed together.
    for (auto [list, id] : {std::pair{&layerList, 3144}, std::pair{&colorList, 3145}}) {
        if (failed(list->Create(owner, id, 0), __LINE__))
            return -1;
        adopt(*list);
        list->SetOwner(owner);
    }
    const bool description = Property::buildPanelSection().descriptionShown.get();
    for (auto [grid, id] : {std::pair{&effectGrid, 3146u}, std::pair{&colorGrid, 3147u}}) {
        if (failed(grid->Create(owner, id, host), __LINE__))
            return -1;
        grid->widget()->setFont(font);
        grid->EnableHeaderCtrl(false, QStringLiteral("Property"), QStringLiteral("Value"));
        grid->EnableDescriptionArea(description);
        grid->SetOwner(owner);
        grid->widget()->show();
    }
    // Installed last, when the windows a divider drag lays out again exist. The client widget is
    // the filter's parent and removes it.
    host->installEventFilter(new DividerWatch(*this, host));
    // Without tracking, Qt sends moves only while a button is held, and the split cursor would not
    // appear on hovering over a divider.
    host->setMouseTracking(true);
    return 0;
}

// ------------------------------------------------------------ layout

int BuildPanelPrivate::GetColumnCount(CRect& rect) const
{
    // Hands back the client area less 2 pixels on the left and right, but counts columns from the
    // full width, which is why 4 is added again. A client 300 wide gives a rectangle of 296 and a
    // count for 300. The count is not capped here; callers limit it to 4, the number of blocks.
    rect = RowLayout::clientRectOf(*owner);
    rect.left += 2;
    rect.right -= 2;
    return BuildColumnCount(rect.Width() + 4, metrics.columnWidth);
}

// The dividers lie on the bare client area and belong to no row layout, so they are updated
// separately. Empty entries stand for dividers not shown at present.
void BuildPanelPrivate::InvalidateAll(bool erase)
{
    for (RowLayout* rows : {&headerRows, &settingsRows, &layerRows, &effectGridRows, &colorRows, &colorGridRows})
        rows->Invalidate(erase);
    if (QWidget* client = owner->clientWidget())
        for (const CRect& d : dividers)
            if (!d.IsRectEmpty())
                client->update(QRect(d.left, d.top, d.Width(), d.Height()));
}

namespace {
// One whole line of a list: a tile inside the frames of its window and its
// view (a label's line before it knows its tiles).
int ListLine(const ColorListCtrl& list, int labelLine)
{
    // A frame takes its width at the top and at the bottom, hence the factor 2. With a box frame
    // of 1, a view frame of 1 and tiles 30 high, the line is 4 + 30 = 34.
    int frame = 0;
    if (list.GetSafeHwnd() != nullHwnd) {
        const auto* box = qobject_cast<const QFrame*>(list.widget());
        const QAbstractItemView* view = list.view();
        frame = 2 * ((box ? box->frameWidth() : 0) + (view ? view->frameWidth() : 0));
    }
    return frame + (list.tileHeight > 0 ? list.tileHeight : labelLine);
}

// A grid with every row a user reaches (those not hidden under a closed
// group), 0 without properties.
int GridFullHeight(const PropertyGridCtrl& grid)
{
    // The tree is looked up among the grid's child widgets, so a grid without a window counts as
    // one without properties.
    const QTreeWidget* tree = grid.widget() ? grid.widget()->findChild<QTreeWidget*>() : nullptr;
    if (!tree || grid.GetPropertyCount() == 0)
        return 0;
    // The rows a user reaches: those not hidden under a closed group.
    int rows = 0;
    // The iterator's constructor wants a non-const tree; the loop only reads from it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        // An item counts if it is not hidden itself and every ancestor is both expanded and not
        // hidden. A closed group with five properties adds 1, the same group opened adds 6.
        bool open = !(*it)->isHidden();
        for (const QTreeWidgetItem* up = (*it)->parent(); open && up; up = up->parent())
            open = up->isExpanded() && !up->isHidden();
        rows += open;
    }
    return grid.HeightForRows(std::max(rows, 1));
}
} // namespace

// Takes the header and the settings off the top of the client area and gives the remainder to the
// four blocks. The returns inside the ladder leave only the lambda, so the pane's needed height is
// reported to its side on those paths too.
void BuildPanelPrivate::RecalcLayout()
{
    // The lists fit their tiles as they are placed: tiles of a new height
    // change the rows' needs, so the blocks are placed once more.
    const int layerTile = layerList.tileHeight, colorTile = colorList.tileHeight;
    RunInErrorLadderBox(site(__LINE__), [&] {
        QWidget* client = owner->clientWidget();
        // Sizes can arrive before CreateChildren has finished; until these windows exist there is
        // nothing to place.
        if (!client || !layerList.widget() || !colorSwatch)
            return;
        // Every block moves in one batch, so the pane repaints once (the
        // row layouts leave the updates alone while they are off).
        const UpdatesOff batch(client);
        CRect area;
        const int columns = GetColumnCount(area);
        const CSize mainBar = fixedSize(mainToolBar);
        const bool hasSettings = data && data->options() && data->options()->HasSelectedSettings();
        if (!hasSettings) {
            LayOutWithoutSettings(area, mainBar.cy);
            return;
        }
        const int columnCount = std::min(columns, 4);
        // The width is derived from the capped count. In a very wide pane the four columns share
        // the whole width instead of leaving room for a fifth.
        const int columnWidth = BuildColumnWidth(area.Width(), columnCount);
        // The header, then the settings, each whole where it fits in what
        // the rows before it left, else hidden and its height left to the
        // rows after it.
        const int headerHeight = LayOutHeader(area, columnCount, mainBar);
        if (area.top + headerHeight <= area.bottom) {
            area.top += headerHeight;
        } else if (columnCount == 1 && area.top + mainBar.cy <= area.bottom) {
            // A pane its column collapses shows its toolbar alone, and
            // nothing after the header that does not fit.
            headerRows.SetRect(CRect(area.left, area.top, area.right, area.top + mainBar.cy));
            // Using up the area makes the settings below fail their test and gives the blocks no
            // height.
            area.top = area.bottom;
        } else {
            headerRows.HideRows();
        }
        // The toolbar's width is passed on so that the settings can line up with the header above
        // when there are several columns.
        const int settingsHeight = LayOutSettings(area, columnCount, mainBar.cx);
        if (area.top + settingsHeight <= area.bottom)
            area.top += settingsHeight;
        else
            settingsRows.HideRows();
        // The layer and colour rows are rebuilt at every pass because their form depends on the
        // column width. The two grid rows have one form, so they are added once and kept.
        LayOutLayerBlock(columnWidth);
        if (effectGridRows.rowCount() == 0)
            effectGridRows.AddRow(singleRow(&effectGrid, LayoutRow::Fill, 0));
        LayOutColorBlock(columnWidth);
        if (colorGridRows.rowCount() == 0)
            colorGridRows.AddRow(singleRow(&colorGrid, LayoutRow::Fill, 0));
        // Brings back what LayOutWithoutSettings hid. It has to precede PlaceBlocks, which decides
        // anew what is shown.
        for (RowLayout* rows : {&layerRows, &effectGridRows, &colorRows, &colorGridRows})
            rows->ShowHidden();
        // Leaves 2 pixels below the blocks, the same 2 that NeedAndFloor and WholeHeights count.
        // The maximum keeps the height at 0 when nothing is left.
        area.bottom = std::max(area.top, area.bottom - 2);
        // Cleared first because PlaceBlocks writes only the dividers it shows; an old rectangle
        // would otherwise still be drawn and still react to the mouse.
        dividers = {};
        contentHeight = area.bottom - area.top;
        PlaceBlocks(area, columnCount, columnWidth);
        if (layerList.tileHeight != layerTile || colorList.tileHeight != colorTile)
            PlaceBlocks(area, columnCount, columnWidth);
        InvalidateAll(true);
        mainToolBar.Invalidate(true);
    });
    // The side leaves the pane what its new rows need.
    if (owner->GetSafeHwnd() != nullHwnd)
        owner->UpdateNeededHeight();
}

// The form without selected settings: the toolbar and, in the space of two more toolbars, the
// label. That adds up to three toolbar heights, for example 26 + 52 = 78, which is the need
// NeedAndFloor reports for this state.
void BuildPanelPrivate::LayOutWithoutSettings(const CRect& area, int toolBarHeight)
{
    showWindow(openCutLabel, true);
    showWindow(*colorSwatch, false);
    headerRows.Clear();
    headerRows.AddRow(singleRow(&mainToolBar, LayoutRow::Top, toolBarHeight));
    headerRows.AddRow(singleRow(&openCutLabel, LayoutRow::Top, 2 * toolBarHeight));
    if (QWidget* client = owner->clientWidget())
        client->update(QRect(area.left, area.top, area.Width(), area.Height()));
    // Each row whole where it fits in the height given, else hidden: a
    // pane kept near its caption shows no strip of its toolbar.
    headerRows.SetRect(
        CRect(area.left, area.top, area.right, area.top + std::clamp(area.Height(), 0, 3 * toolBarHeight)));
    mainToolBar.Invalidate(true);
    dividers = {};
    // A content height of 0 switches the divider drag off: BeginDividerDrag, MouseMoved and
    // TrackDivider test for it.
    contentHeight = 0;
    for (RowLayout* rows : {&settingsRows, &layerRows, &effectGridRows, &colorRows, &colorGridRows}) {
        rows->SetRect(CRect());
        rows->HideVisible();
    }
    // Windows not yet in any row (before the first layout with
    // settings) are hidden as well.
    for (CWnd* w : std::initializer_list<CWnd*>{&targetLabel, &readOnlyLabel, &kindLabel, &colorListLabel,
                                                basicSettingsButton.get(), &settingsCombo, &kindCombo, &layerToolBar,
                                                &colorToolBar, &layerList, &colorList, &effectGrid, &colorGrid})
        if (w)
            showWindow(*w, false);
}

// In one column the swatch stands below the toolbar and the heights add up; otherwise they stand
// side by side and the larger decides. A title of 40 and a toolbar of 26 give 66 or 40.
// LayOutHeader places with this value and NeedAndFloor reports with it, so the form and the height
// have to be changed together.
int BuildPanelPrivate::HeaderHeight(int columnCount, int toolBarHeight) const
{
    // Beside the toolbar the swatch keeps its texts' height as well.
    return columnCount == 1 ? metrics.titleHeight + toolBarHeight : std::max(toolBarHeight, metrics.titleHeight);
}

// One column puts the target label below the combo, several columns put it beside the combo. Data
// that cannot be edited adds one more label line. With a label of 16 and a combo of 24 this gives
// 40 or 24, and for read-only data 56 or 40.
int BuildPanelPrivate::SettingsHeight(int columnCount) const
{
    const int height = columnCount == 1 ? metrics.labelHeight + metrics.comboHeight : metrics.comboHeight;
    return data && !data->IsEditable() ? height + metrics.labelHeight : height;
}

// First the height that shows every line, then the least height the pane accepts: the rows above
// the blocks plus the layer block with one list line. Without selected settings the least is 0.
// Both depend on the present width through the column count.
std::pair<int, int> BuildPanelPrivate::NeedAndFloor() const
{
    const CSize mainBar = fixedSize(mainToolBar);
    if (!data || !data->options() || !data->options()->HasSelectedSettings())
        return {3 * mainBar.cy, 0};
    CRect area;
    const int columnCount = std::min(GetColumnCount(area), 4);
    // The rows above the blocks, the layer block's fixed rows and first
    // line, and the 2 pixels below the blocks.
    const int blocksTop = HeaderHeight(columnCount, mainBar.cy) + SettingsHeight(columnCount);
    const BlockHeights full = owner->FullBlockHeights();
    // A divider stands only between two blocks that show rows.
    const int showing = int(full.layer > 0) + int(full.effectGrid > 0) + int(full.color > 0) + int(full.colorGrid > 0);
    // Dividers stand between showing blocks, so three of them add two thicknesses. The maximum
    // covers the case in which no block shows a row.
    const int everyLine = blocksTop + full.layer + full.effectGrid + full.color + full.colorGrid +
                          std::max(0, showing - 1) * dividerThickness + 2;
    // The first line of each block is secured by LeastLayoutHeight even where the full heights add
    // up to less. The minimum below then keeps the least from exceeding the need.
    const int need = std::max(owner->LeastLayoutHeight(), everyLine);
    return {need, std::min(need, blocksTop + owner->LayoutNeeds(1, 1).blocks.layer + 2)};
}

// Lists the pane heights at which one more whole row appears. It tries each height from the floor
// to the need and keeps those where the stack uses more than before. If 150 to 169 use 48 and 170
// uses 68, the list starts 150, 170. With several columns, or without settings, the list is empty.
std::vector<int> BuildPanelPrivate::WholeHeights() const
{
    const auto [need, floor] = NeedAndFloor();
    const CSize mainBar = fixedSize(mainToolBar);
    CRect area;
    const int columnCount = std::min(GetColumnCount(area), 4);
    if (columnCount != 1 || !data || !data->options() || !data->options()->HasSelectedSettings())
        return {};
    // The rows above the blocks and the 2 pixels below them, as laid out.
    const int above = HeaderHeight(columnCount, mainBar.cy) + SettingsHeight(columnCount);
    // The rules are fetched once for the whole loop, as they do not depend on the height that is
    // tried.
    const StackRules rules = BlockRules();
    std::vector<int> wholes;
    // Starting at -1 makes the floor the first entry even if the stack uses nothing there.
    int most = -1;
    for (int height = floor; height <= need; ++height) {
        const int used = StackedHeight(rules, std::max(0, height - above - 2));
        if (used > most) {
            wholes.push_back(height);
            most = used;
        }
    }
    return wholes;
}

// The heights below the floor at which the pane still ends on a whole row: the toolbar, the
// header, the header with the settings. They follow the steps by which RecalcLayout gives up rows.
// With a toolbar of 26, a header of 66 and settings of 40 they are 26, 66 and 106, the last one
// only if the floor lies above it.
std::vector<int> BuildPanelPrivate::FirstHeights() const
{
    const int floor = NeedAndFloor().second;
    if (!data || !data->options() || !data->options()->HasSelectedSettings())
        return {};
    const CSize mainBar = fixedSize(mainToolBar);
    CRect area;
    const int columnCount = std::min(GetColumnCount(area), 4);
    const int header = HeaderHeight(columnCount, mainBar.cy);
    std::vector<int> firsts;
    // In several columns the first two values are the same; the comparison with the last entry
    // drops the repetition and keeps the list rising.
    for (const int height : {columnCount == 1 ? mainBar.cy : header, header, header + SettingsHeight(columnCount)})
        if (height > 0 && height < floor && (firsts.empty() || height > firsts.back()))
            firsts.push_back(height);
    return firsts;
}

// Swaps the label of the state without settings for the swatch and builds the row form for the
// column count. It returns the height the header needs whether or not the area has it; the caller
// compares and hides.
int BuildPanelPrivate::LayOutHeader(const CRect& area, int columnCount, const CSize& toolBar)
{
    showWindow(openCutLabel, false);
    showWindow(*colorSwatch, true);
    headerRows.Clear();
    if (columnCount == 1) {
        headerRows.AddRow(singleRow(&mainToolBar, LayoutRow::Top, toolBar.cy));
        headerRows.AddRow(singleRow(colorSwatch.get(), LayoutRow::Top, metrics.titleHeight));
    } else {
        headerRows.AddRow(singleRow(&mainToolBar, LayoutRow::Left, toolBar.cx));
        headerRows.AddRow(singleRow(colorSwatch.get(), LayoutRow::Fill, 0));
    }
    const int rowHeight = HeaderHeight(columnCount, toolBar.cy);
    headerRows.SetRect(CRect(area.left, area.top, area.right, area.top + rowHeight));
    return rowHeight;
}

// Expects data to be present: RecalcLayout calls it only after finding selected settings. As with
// the header, the height is returned without a test against the area. The Fill row is added last
// in both forms, after the rows that have a size of their own.
int BuildPanelPrivate::LayOutSettings(const CRect& area, int columnCount, int toolBarWidth)
{
    const int labelHeight = metrics.labelHeight, comboHeight = metrics.comboHeight;
    const int buttonWidth = metrics.buttonWidth;
    settingsRows.ShowHidden();
    settingsRows.Clear();
    const bool readOnly = !data->IsEditable();
    showWindow(readOnlyLabel, readOnly);
    if (columnCount == 1) {
        settingsRows.AddRow(singleRow(&targetLabel, LayoutRow::Bottom, labelHeight));
        if (readOnly)
            settingsRows.AddRow(singleRow(&readOnlyLabel, LayoutRow::Bottom, labelHeight));
        settingsRows.AddRow(
            singleRow(basicSettingsButton.get(), LayoutRow::Right, buttonWidth, 0, std::uint32_t(comboHeight)));
        settingsRows.AddRow(singleRow(&settingsCombo, LayoutRow::Fill, 0));
    } else {
        if (readOnly)
            settingsRows.AddRow(singleRow(&readOnlyLabel, LayoutRow::Bottom, labelHeight));
        // The combo and the button together are as wide as the toolbar above. With a toolbar of
        // 240 and a button of 90 the combo gets 150, and the target label starts at 240, where the
        // swatch starts in the header.
        settingsRows.AddRow(
            singleRow(&settingsCombo, LayoutRow::Left, toolBarWidth - buttonWidth, 0, std::uint32_t(comboHeight)));
        settingsRows.AddRow(singleRow(basicSettingsButton.get(), LayoutRow::Left, buttonWidth));
        settingsRows.AddRow(singleRow(&targetLabel, LayoutRow::Fill, 0));
    }
    const int settingsHeight = SettingsHeight(columnCount);
    settingsRows.SetRect(CRect(area.left, area.top, area.right, area.top + settingsHeight));
    // Windows hidden while no settings were shown come back.
    settingsRows.ShowHidden();
    return settingsHeight;
}

// LayoutNeeds works out the height of these rows from the same four widths and the same gap. A row
// added or changed here has to be followed there and in KindRowsHeight, or the block heights would
// no longer match whole lines.
void BuildPanelPrivate::LayOutLayerBlock(int columnWidth)
{
    const int labelWidth = metrics.kindLabelWidth, comboWidth = metrics.kindComboWidth;
    layerRows.Clear();
    const CSize layerBar = fixedSize(layerToolBar);
    const int barWidth = layerBar.cx + metrics.barGap.cx, barHeight = layerBar.cy + metrics.barGap.cy;
    switch (ChooseKindRowForm(labelWidth, comboWidth, barWidth, columnWidth)) {
    case KindRowForm::OneRow:
        layerRows.AddRow(severalRow({&kindLabel, &kindCombo, &layerToolBar}, LayoutRow::FixedFromLeft, barHeight,
                                    {labelWidth, comboWidth}));
        break;
    case KindRowForm::LabelAbove:
        layerRows.AddRow(singleRow(&kindLabel, LayoutRow::Top, metrics.labelHeight));
        layerRows.AddRow(severalRow({&kindCombo, &layerToolBar}, LayoutRow::RestThenFixed, barHeight, {barWidth}));
        break;
    case KindRowForm::ToolBarBelow:
        layerRows.AddRow(severalRow({&kindLabel, &kindCombo}, LayoutRow::FixedThenRest, barHeight, {labelWidth}));
        layerRows.AddRow(singleRow(&layerToolBar, LayoutRow::Top, barHeight));
        break;
    case KindRowForm::Stacked:
        layerRows.AddRow(singleRow(&kindLabel, LayoutRow::Top, metrics.labelHeight));
        layerRows.AddRow(singleRow(&kindCombo, LayoutRow::Top, metrics.comboHeight));
        layerRows.AddRow(singleRow(&layerToolBar, LayoutRow::Top, barHeight));
        break;
    }
    // The list shows whole lines or none (its kind rows then stand alone).
    layerRows.AddRow(fillRow(&layerList, ListLine(layerList, metrics.labelHeight + 4)));
}

void BuildPanelPrivate::LayOutColorBlock(int columnWidth)
{
    colorRows.Clear();
    const CSize colorBar = fixedSize(colorToolBar);
    const int barWidth = colorBar.cx + metrics.barGap.cx, barHeight = colorBar.cy + metrics.barGap.cy;
    // The comparison is strict, as in LayoutNeeds. A label of 80 and a bar of 110 share one row in
    // a column of 191 but not in one of 190.
    if (metrics.colorLabelWidth + barWidth < columnWidth) {
        colorRows.AddRow(severalRow({&colorListLabel, &colorToolBar}, LayoutRow::RestThenFixed, barHeight, {barWidth}));
    } else {
        colorRows.AddRow(singleRow(&colorListLabel, LayoutRow::Top, metrics.labelHeight));
        colorRows.AddRow(singleRow(&colorToolBar, LayoutRow::Top, barHeight));
    }
    colorRows.AddRow(fillRow(&colorList, ListLine(colorList, metrics.labelHeight + 4)));
}

// Collects in one place what the stacking needs to know: ratios, least and preferred heights, full
// heights and row sizes. The figures follow the current tile heights, grid contents and column
// width, so a result must not be kept across a layout.
BuildPanelPrivate::StackRules BuildPanelPrivate::BlockRules() const
{
    StackRules r;
    const Property::BuildPanelSection& section = Property::buildPanelSection();
    // Three ratios for four blocks: the last block takes what the others leave.
    r.ratios = {section.layerRatio.get(), section.effectGridRatio.get(), section.colorRatio.get()};
    // The lists take their lines before the grids (the empty boxes while
    // no effect is chosen) get more than one line each.
    r.lists = owner->LayoutNeeds(BuildPanel::preferredListLines, 1).blocks;
    r.least = owner->LayoutNeeds(1, 1).blocks;
    // Each block shows its lines whole: the lists' fixed rows and frames
    // and their tiles, the grids' frames and notes and their rows.
    r.fixedRows = owner->LayoutNeeds(0, 1).blocks;
    // A grid without properties (no effect or colour chosen) shows no
    // empty box: its room goes to the others.
    const auto gridRows = [](const PropertyGridCtrl& grid) {
        if (grid.GetPropertyCount() == 0)
            return WholeRows{0, 0, true};
        // The height for no rows is the grid's fixed part, and the step to one row is the height
        // of a row. Heights of 20 and 42 give a base of 20 and rows of 22. A base of 0 means that
        // the grid cannot be measured yet, and the default entry is used.
        const int base = grid.HeightForRows(0);
        return base > 0 ? WholeRows{base, grid.HeightForRows(1) - base, false, false, GridFullHeight(grid)}
                        : WholeRows{};
    };
    // The layer block's kind combo and toolbar show by themselves where
    // its first line does not fit; no block grows past its every line.
    r.full = owner->FullBlockHeights();
    // The order of the entries is the block index used throughout: layer list, effect grid, colour
    // list, colour grid.
    r.rows = {WholeRows{r.fixedRows.layer, layerList.tileHeight, false, true, r.full.layer}, gridRows(effectGrid),
              WholeRows{r.fixedRows.color, colorList.tileHeight, false, false, r.full.color}, gridRows(colorGrid)};
    return r;
}

// Fills heights for the blocks from first on; those before it stay 0, as they have columns of
// their own. The steps build on each other: shares by ratio, then the lists' first claim, then the
// surplus passed on, and at the end the cut to whole rows.
void BuildPanelPrivate::StackHeights(const StackRules& r, int first, int height, int (&heights)[4]) const
{
    int heightLeft = height;
    for (int block = 0; block < 4; ++block)
        heights[block] = 0;
    for (int block = first; block < 4; ++block) {
        heights[block] = heightLeft;
        if (block < 3) {
            // A ratio applies to the height still left. For 400 pixels, ratios of 0.5 and dividers
            // of 4, the first block gets 200 and leaves 196, the second 98 and leaves 94, the
            // third 47, and the last the remaining 43. Blocks and three dividers make 400 again.
            heights[block] = int(float(heightLeft) * r.ratios[std::size_t(block)]);
            heightLeft -= heights[block] + dividerThickness;
        }
    }
    ListsBeforeGrids(heights, first, r.lists, r.least);
    // A block that has more than its every line gives the rest to the
    // blocks below that show less than theirs.
    GiveBeyondFull(heights, first, r.full);
    // Rows are drawn whole or not at all; what no block can take stays
    // empty below the last one. Where the chosen layer has no colour
    // list, its block holds an empty line and a disabled bar only: it
    // comes after the effect grid's rows, the properties of that layer.
    if (first <= 1 && colorList.dataInterface == nullptr && !r.rows[1].nothing) {
        // The colour block's share goes to the effect grid, and the block is marked as having
        // nothing, so that the rows are cut as if it were absent. It comes back below if enough
        // height remains.
        heights[1] += heights[2];
        heights[2] = 0;
        std::array<WholeRows, 4> gridFirst = r.rows;
        gridFirst[2].nothing = true;
        const int left = WholeRowBlocks(heights, first, gridFirst, dividerThickness);
        // The colour block must not appear before the layer block shows its first line. With first
        // above 0 the layer block has its own column and does not compete for this height.
        const bool layerShows = first > 0 || heights[0] >= r.fixedRows.layer + layerList.tileHeight;
        const bool above = std::any_of(heights + first, heights + 2, [](int h) { return h > 0; });
        // If a block above shows rows, a divider is needed as well, so its thickness comes off
        // before the rest is cut to whole rows. A result of 0 keeps the colour block hidden.
        const int line = WholeHeight(left - (above ? dividerThickness : 0), r.rows[2]);
        if (layerShows && line > 0)
            heights[2] = line;
    } else {
        WholeRowBlocks(heights, first, r.rows, dividerThickness);
    }
}

// The height the stack really uses within the height offered, dividers included. Blocks of 100,
// 60, 0 and 40 with dividers of 4 use 200 + 2 * 4 = 208. WholeHeights watches this value for its
// steps.
int BuildPanelPrivate::StackedHeight(const StackRules& r, int height) const
{
    int heights[4];
    StackHeights(r, 0, height, heights);
    int used = 0, shown = 0;
    for (const int h : heights) {
        used += h;
        shown += h > 0;
    }
    return used + std::max(0, shown - 1) * dividerThickness;
}

// Gives the leading blocks a column each and stacks the others in the last column. Every call sets
// the rectangles of all four blocks, so a second call simply replaces the first.
void BuildPanelPrivate::PlaceBlocks(const CRect& area, int columnCount, int columnWidth)
{
    // The blocks; a ratio applies to the height left at its place.
    auto placeLayer = [&](const CRect& rect) {
        layerRows.SetRect(rect);
        layerList.FitTileSize();
    };
    auto placeColor = [&](const CRect& rect) {
        colorRows.SetRect(rect);
        colorList.FitTileSize();
    };
    // Stacks from the given block on in the strip [stripLeft, stripRight)
    // from the area's top.
    const int top = area.top, bottom = area.bottom;
    // Fetched at each call, so that the second pass of RecalcLayout works with the tile heights
    // the first one produced.
    const StackRules rules = BlockRules();
    const std::array<WholeRows, 4>& wholeRows = rules.rows;
    auto stackFrom = [&](int first, int stripLeft, int stripRight) {
        int heights[4] = {};
        StackHeights(rules, first, bottom - top, heights);
        // A divider stands below a block that shows rows where another
        // such block follows; it moves that block's ratio.
        int blockTop = top, shownAbove = -1;
        for (int block = first; block < 4; ++block) {
            const int blockHeight = heights[block];
            // The index kept in shownAbove is that of the last block with rows, not of the block
            // directly before. If the effect grid is hidden between the two lists, the divider
            // between them is number 0 and moves the layer ratio.
            if (blockHeight > 0 && shownAbove >= 0) {
                dividers[std::size_t(shownAbove)] = CRect(stripLeft, blockTop, stripRight, blockTop + dividerThickness);
                blockTop += dividerThickness;
            }
            // A block without height still gets its empty rectangle, which replaces the one from
            // the layout before.
            const CRect rect(stripLeft, blockTop, stripRight, blockTop + blockHeight);
            switch (block) {
            case 0: placeLayer(rect); break;
            case 1: effectGridRows.SetRect(rect); break;
            case 2: placeColor(rect); break;
            default: colorGridRows.SetRect(rect); break;
            }
            blockTop += blockHeight;
            if (blockHeight > 0)
                shownAbove = block;
        }
    };
    // The right edges of the first three columns, 2 pixels apart. A block
    // of a column of its own shows its lines whole from the top.
    const int firstRight = area.left + columnWidth, secondRight = firstRight + 2 + columnWidth,
              thirdRight = secondRight + 2 + columnWidth;
    const auto column = [&](int block, int left, int right) {
        return CRect(left, top, right, top + WholeHeight(bottom - top, wholeRows[std::size_t(block)]));
    };
    // With a left edge of 2 and columns of 200, the columns begin at 2, 204, 406 and 608. The last
    // one runs to the area's right edge and so takes the pixels left over by the division. Blocks
    // in columns of their own have no divider; in two columns the first possible one is number 1.
    switch (columnCount) {
    case 1: stackFrom(0, area.left, area.right); break;
    case 2:
        placeLayer(column(0, area.left, firstRight));
        stackFrom(1, firstRight + 2, area.right);
        break;
    case 3:
        placeLayer(column(0, area.left, firstRight));
        effectGridRows.SetRect(column(1, firstRight + 2, secondRight));
        stackFrom(2, secondRight + 2, area.right);
        break;
    default:
        placeLayer(column(0, area.left, firstRight));
        effectGridRows.SetRect(column(1, firstRight + 2, secondRight));
        placeColor(column(2, secondRight + 2, thirdRight));
        colorGridRows.SetRect(column(3, thirdRight + 2, area.right));
        break;
    }
}

// -------------------------------------------------------- window handling

void BuildPanelPrivate::RestartTimer(UINT_PTR id, UINT period)
{
    owner->KillTimer(id);
    owner->SetTimer(id, period);
    if (id == BuildPanelTimer::Save)
        savePending = true;
}

// Returns true for the pane's own timers, and BuildPanel::OnTimer then kills the id, which makes
// them fire once. A case may start other timers, as LayersChanged starts RefreshColors, but
// restarting its own id here would be undone by that kill.
bool BuildPanelPrivate::OnTimer(UINT_PTR id)
{
    using namespace BuildPanelTimer;
    switch (id) {
    case RefreshLayers: RefreshLayerList(true); return true;
    case RefreshColors: RefreshColorList(true); return true;
    // An edit in the grid first rebuilds the layer list around the selection and refreshes it,
    // then leaves the second refresh to another timer 20 ms later. ColorGridEdited does the same
    // for the colour list.
    case EffectGridEdited:
        ReloadLayerListKeepingSelection();
        RefreshLayerList(false);
        RestartTimer(RefreshLayers, 20);
        return true;
    case LayersChanged:
        RefreshLayerList(false);
        RestartTimer(RefreshColors, 20);
        return true;
    case ColorGridEdited:
        ReloadColorListKeepingSelection();
        RefreshColorList(false);
        RestartTimer(RefreshColors, 20);
        return true;
    case ColorsChanged: RefreshColorList(false); return true;
    case Save: SaveNow(false); return true;
    case RewriteVersions:
        // Waits for a visible pane, and does not come back by itself.
        owner->KillTimer(RewriteVersions);
        if (owner->IsWindowVisible() && owner->IsWindowEnabled() && data && data->options()) {
            data->options()->ReportSettingsVersions();
            SaveNow(true);
        }
        return true;
    default: return false;
    }
}

// The child rows are taken out of the clip before the fill, so the background does not flicker
// through them. The grips come after the fill, which would otherwise paint over them.
void BuildPanelPrivate::PaintBackground(QPainter& painter)
{
    for (RowLayout* rows : {&headerRows, &settingsRows, &layerRows, &effectGridRows, &colorRows, &colorGridRows})
        rows->ExcludeFromClip(painter);
    QWidget* client = owner->clientWidget();
    if (!client)
        return;
    const QPalette& palette = client->palette();
    const QColor face = palette.color(QPalette::Window);
    // Packs the colour with red in the lowest byte, as in a Windows COLORREF. Red 240, green 200
    // and blue 16 give 0x0010C8F0.
    const std::uint32_t word =
        std::uint32_t(face.red()) | std::uint32_t(face.green()) << 8 | std::uint32_t(face.blue()) << 16;
    for (PanelToolBar* bar : {&layerToolBar, &colorToolBar})
        if (bar->backColor != word) {
            bar->backColor = word;
            if (QToolBar* t = bar->toolBar())
                t->update();
        }
    for (BaseStatic* label : {&openCutLabel, &targetLabel, &readOnlyLabel, &kindLabel, &colorListLabel})
        label->SetBackColor(word);
    painter.fillRect(client->rect(), face);
    DrawSplitterGrips(painter, palette, dividers);
}

// Gives the divider's index, which is also the index of the ratio it moves, or -1 if the point is
// on none.
int BuildPanelPrivate::DividerAt(CPoint point) const
{
    for (int i = 0; i < 3; ++i)
        if (dividers[std::size_t(i)].PtInRect(point.x, point.y))
            return i;
    return -1;
}

// dragDivider is both the state and the index: -1 means no drag. A press during a drag, or while
// there are no blocks, is refused, and a press beside the dividers leaves the state at -1.
bool BuildPanelPrivate::BeginDividerDrag(CPoint point)
{
    if (contentHeight <= 0 || dragDivider >= 0)
        return false;
    dragDivider = DividerAt(point);
    if (dragDivider < 0)
        return false;
    owner->SetCapture();
    if (QWidget* client = owner->clientWidget()) {
        // With the mouse grabbed, moves and the release arrive even when the pointer leaves the
        // pane. EndDividerDrag has to release it again, or other widgets would get no mouse input.
        client->grabMouse();
        client->setCursor(splitCursor);
    }
    return true;
}

bool BuildPanelPrivate::MouseMoved(CPoint point)
{
    QWidget* client = owner->clientWidget();
    // Without a drag a move just sets the cursor. The return value is true over a divider, so the
    // client widget does not handle that move as well.
    if (dragDivider < 0 || contentHeight <= 0) {
        const bool over = contentHeight > 0 && DividerAt(point) >= 0;
        if (client) {
            if (over)
                client->setCursor(splitCursor);
            else
                client->unsetCursor();
        }
        return over;
    }
    TrackDivider(point);
    return true;
}

bool BuildPanelPrivate::EndDividerDrag(CPoint point)
{
    if (dragDivider < 0)
        return false;
    // The place of the release is applied while dragDivider still names the divider; after the
    // reset TrackDivider would return at once.
    TrackDivider(point);
    dragDivider = -1;
    CWnd::ReleaseCapture();
    if (QWidget* client = owner->clientWidget())
        client->releaseMouse();
    return true;
}

// Turns the pointer's height into a new ratio for the dragged divider, stores it in the settings
// and lays out again. The layout reads the ratios back from the settings through BlockRules, so
// the stored value is the single source.
void BuildPanelPrivate::TrackDivider(CPoint point)
{
    const int k = dragDivider;
    if (k < 0 || k > 2 || contentHeight <= 0)
        return;
    Property::BuildPanelSection& prop = Property::buildPanelSection();
    Property::DataMinMaxT<float>* items[3] = {&prop.layerRatio, &prop.effectGridRatio, &prop.colorRatio};
    // The three values are read before the one is written, so the calculation works on the ratios
    // that belong to the divider positions on the screen.
    const std::array<float, 3> ratios = {items[0]->get(), items[1]->get(), items[2]->get()};
    // The item keeps the ratio within its limits.
    items[k]->set(DraggedRatio(k, dividers, point.y, contentHeight, ratios, dividerThickness));
    RecalcLayout();
    // repaint() draws at once instead of waiting for the event loop, so the grips keep up with the
    // pointer.
    if (QWidget* client = owner->clientWidget())
        client->repaint();
}

// True if the notification says that the current row is no longer selected. With current row 3, a
// change of row 3 from selected to unselected counts, the same change of row 5 does not. The
// record is read as an NMLISTVIEW, so the method suits the item-changed notifications alone.
bool BuildPanelPrivate::IsLostCurrentRow(const NMHDR* header, UINT listId, int currentRow) const
{
    if (!header || header->idFrom != listId)
        return false;
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
    return info->uChanged != 0 && info->uNewState != info->uOldState && info->iItem == currentRow &&
           !(info->uNewState & LVIS_SELECTED);
}

// Gives the list the keyboard focus unless it has it, and starts the given timer. The refresh
// itself runs later from OnTimer and not inside the list's notification.
void BuildPanelPrivate::ListNeedsRefresh(ColorListCtrl& list, UINT_PTR id, UINT period)
{
    if (QAbstractItemView* v = list.view(); v && !v->hasFocus())
        v->setFocus(Qt::OtherFocusReason);
    RestartTimer(id, period);
}

// ------------------------------------------------------------ the pane

IMPLEMENT_DYNAMIC(BuildPanel, PanelBase)

BuildPanel::BuildPanel(BuildPanelData* data) : PanelBase(&Property::buildPanelSection().dockable)
{
    // Owned by the pane and deleted in its destructor. The data pointer is handed on to the
    // private part.
    d_ = new BuildPanelPrivate(this, data);
}

BuildPanel::~BuildPanel()
{
    // A change that waited for its save is written now (the pane can go
    // without its window being destroyed first).
    if (d_->savePending)
        d_->SaveNow(false);
    delete d_;
}

const MessageMap* BuildPanel::GetThisMessageMap()
{
    // The list entries repeat the control ids given in CreateChildren. The settings combo is not
    // in the table; OnCommand picks out its selection change by id 3142.
    static constexpr MessageMapEntry entries[] = {
        onNotify<&BuildPanel::OnLayerListClick>(NM_CLICK, 3144),
        onNotify<&BuildPanel::OnColorListClick>(NM_CLICK, 3145),
        onNotify<&BuildPanel::OnLayerListDblClk>(NM_DBLCLK, 3144),
        onNotify<&BuildPanel::OnColorListDblClk>(NM_DBLCLK, 3145),
        onNotify<&BuildPanel::OnLayerListItemChanged>(LVN_ITEMCHANGED, 3144),
        onNotify<&BuildPanel::OnColorListItemChanged>(LVN_ITEMCHANGED, 3145),
        onMessage<&BuildPanel::OnPropertyChanged>(AFX_WM_PROPERTY_CHANGED),
        onCommand<&BuildPanel::OnOptionDialog>(ID_BUILD_SETTINGS),
        onUpdate<&BuildPanel::OnUpdateOptionDialog>(ID_BUILD_SETTINGS),
        onUpdate<&BuildPanel::OnUpdateMenuButton>(ID_BUILD_PANE_MENU),
        onCommand<&BuildPanel::OnBasicSettings>(ID_BUILD_BASIC_SETTINGS),
        onUpdate<&BuildPanel::OnUpdateBasicSettings>(ID_BUILD_BASIC_SETTINGS),
        onCommand<&BuildPanel::OnUndo>(ID_BUILD_PANE_UNDO),
        onUpdate<&BuildPanel::OnUpdateUndo>(ID_BUILD_PANE_UNDO),
        onCommand<&BuildPanel::OnRedo>(ID_BUILD_PANE_REDO),
        onUpdate<&BuildPanel::OnUpdateRedo>(ID_BUILD_PANE_REDO),
        onCommand<&BuildPanel::OnLayerAdd>(ID_BUILD_EFFECT_ADD),
        onUpdate<&BuildPanel::OnUpdateLayerAdd>(ID_BUILD_EFFECT_ADD),
        onCommand<&BuildPanel::OnLayerDelete>(ID_BUILD_EFFECT_DELETE),
        onUpdate<&BuildPanel::OnUpdateLayerDelete>(ID_BUILD_EFFECT_DELETE),
        onCommand<&BuildPanel::OnLayerUp>(ID_BUILD_EFFECT_UP),
        onUpdate<&BuildPanel::OnUpdateLayerUp>(ID_BUILD_EFFECT_UP),
        onCommand<&BuildPanel::OnLayerDown>(ID_BUILD_EFFECT_DOWN),
        onUpdate<&BuildPanel::OnUpdateLayerDown>(ID_BUILD_EFFECT_DOWN),
        onCommand<&BuildPanel::OnLayerBucket>(ID_BUILD_EFFECT_BUCKET),
        onUpdate<&BuildPanel::OnUpdateLayerBucket>(ID_BUILD_EFFECT_BUCKET),
        onCommand<&BuildPanel::OnColorAdd>(ID_BUILD_SUB_ADD),
        onUpdate<&BuildPanel::OnUpdateColorAdd>(ID_BUILD_SUB_ADD),
        onCommand<&BuildPanel::OnColorDelete>(ID_BUILD_SUB_DELETE),
        onUpdate<&BuildPanel::OnUpdateColorDelete>(ID_BUILD_SUB_DELETE),
        onCommand<&BuildPanel::OnColorUp>(ID_BUILD_SUB_UP),
        onUpdate<&BuildPanel::OnUpdateColorUp>(ID_BUILD_SUB_UP),
        onCommand<&BuildPanel::OnColorDown>(ID_BUILD_SUB_DOWN),
        onUpdate<&BuildPanel::OnUpdateColorDown>(ID_BUILD_SUB_DOWN),
        onCommand<&BuildPanel::OnColorBucket>(ID_BUILD_SUB_BUCKET),
        onUpdate<&BuildPanel::OnUpdateColorBucket>(ID_BUILD_SUB_BUCKET),
        onCommandRange<&BuildPanel::OnCutPaneCelCommand>(ID_BUILD_ALL, ID_BUILD_DELETE_CELS),
        onUpdateRange<&BuildPanel::OnUpdateCutPaneCelCommand>(ID_BUILD_ALL, ID_BUILD_DELETE_CELS),
        onCommand<&BuildPanel::OnBuildAndOpenCel>(ID_BUILD_AND_OPEN_CEL_IMAGE),
        onUpdate<&BuildPanel::OnUpdateBuildAndOpenCel>(ID_BUILD_AND_OPEN_CEL_IMAGE),
        onCommand<&BuildPanel::OnToggleDescription>(ID_BUILD_HIDE_TABLE_NOTES),
        onUpdate<&BuildPanel::OnUpdateToggleDescription>(ID_BUILD_HIDE_TABLE_NOTES),
    };
    // Messages without an entry here go on to the base's map.
    static constexpr MessageMap map{&PanelBase::GetThisMessageMap, entries};
    return &map;
}

int BuildPanel::OnCreate(CREATESTRUCT* cs)
{
    // Starts as a failure, so an error caught by the ladder or a failed base creation ends in -1
    // without further code.
    int result = -1;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (PanelBase::OnCreate(cs) == -1 || !d_)
            return;
        result = d_->CreateChildren();
    });
    return result;
}

void BuildPanel::OnDestroy()
{
    // A waiting save is written while the child windows still exist.
    if (d_->savePending)
        d_->SaveNow(false);
    // The children go before the pane's widget takes their widgets along.
    BuildPanelPrivate& d = *d_;
    for (CWnd* child : std::initializer_list<CWnd*>{
             &d.layerList, &d.colorList, &d.effectGrid, &d.colorGrid, &d.settingsCombo, &d.kindCombo, &d.openCutLabel,
             &d.targetLabel, &d.readOnlyLabel, &d.kindLabel, &d.colorListLabel, d.basicSettingsButton.get(),
             d.colorSwatch.get(), &d.layerToolBar, &d.colorToolBar, &d.mainToolBar})
        if (child && child->GetSafeHwnd() != nullHwnd)
            child->DestroyWindow();
    PanelBase::OnDestroy();
}

// The needed and the least height come from one calculation, of which each getter takes its half.
// Both are worked out anew at every call and follow the present width.
int BuildPanel::GetNeededHeight() const { return d_ ? d_->NeedAndFloor().first : 0; }

int BuildPanel::GetLeastHeight() const { return d_ ? d_->NeedAndFloor().second : 0; }

// Its need shows every line of every block, so no more height shows more:
// a block below its every line is served by the pane's need, not by what
// the column has beyond it.
bool BuildPanel::TakesExtraHeight() const { return false; }

std::vector<int> BuildPanel::GetWholeHeights() const { return d_ ? d_->WholeHeights() : std::vector<int>(); }

std::vector<int> BuildPanel::GetFirstHeights() const { return d_ ? d_->FirstHeights() : std::vector<int>(); }

BlockHeights BuildPanel::FullBlockHeights() const
{
    // The difference between the two results is one list line, which stands in for the tile height
    // until a list knows its own.
    const BlockHeights fixedRows = LayoutNeeds(0, 1).blocks, oneLine = LayoutNeeds(1, 1).blocks;
    const auto list = [](const ColorListCtrl& l, int fixed, int line) {
        // With fixed rows of 50 and a first line ending at 80 the tile counts as 30, so a list of
        // four rows needs 50 + 4 * 30 = 170. An empty list, or one without a window, is counted
        // with one row.
        const int tile = l.tileHeight > 0 ? l.tileHeight : line - fixed;
        const QAbstractItemView* view = l.GetSafeHwnd() != nullHwnd ? l.view() : nullptr;
        const int rows = view && view->model() ? view->model()->rowCount() : 1;
        return fixed + std::max(1, rows) * tile;
    };
    BlockHeights b;
    b.layer = list(d_->layerList, fixedRows.layer, oneLine.layer);
    b.effectGrid = GridFullHeight(d_->effectGrid);
    b.color = list(d_->colorList, fixedRows.color, oneLine.color);
    b.colorGrid = GridFullHeight(d_->colorGrid);
    return b;
}

void BuildPanel::OnLayoutDone()
{
    // The class library's layout hook: every size or docking change.
    d_->RecalcLayout();
}

CSize BuildPanel::GetDefaultSize() const
{
    const CSize base = PanelBase::GetDefaultSize();
    // The layout can raise the base's default height but does not lower it; the width is the
    // base's.
    return CSize{base.cx, std::max(base.cy, LayoutHeight())};
}

// Height of each block for the given number of list and grid lines, plus the fixed rows around the
// blocks. Callers use it in three ways: 0 list lines for the fixed part, 1 for the least, and the
// preferred numbers for the default size.
BuildPanel::RowNeeds BuildPanel::LayoutNeeds(int listLines, int gridLines) const
{
    const BuildPanelMetrics& m = d_->metrics;
    // The toolbars' buttons at the icon size in use; a line of a list one
    // of its tiles inside the list's frame; a grid as high as it is with
    // its lines whole (its notes below them where shown), before it has a
    // window a label with its padding per line.
    const int bar = IconDLL(Property::frameSettings().panelIconSize.get()).buttonSize.cy + m.barGap.cy;
    const int line = m.labelHeight + 4;
    // One tile height for both lists, the largest known, so the estimate holds for whichever list
    // has the higher tiles. The label line is the lower limit and serves alone before the lists
    // have measured any.
    const int tile = std::max({line, d_->layerList.tileHeight, d_->colorList.tileHeight});
    // The frames of the list's window and of its view.
    int listFrame = 0;
    for (const ColorListCtrl* list : {&d_->layerList, &d_->colorList}) {
        if (list->GetSafeHwnd() == nullHwnd)
            continue;
        const auto* box = qobject_cast<const QFrame*>(list->widget());
        const QAbstractItemView* view = list->view();
        listFrame = std::max(listFrame, 2 * ((box ? box->frameWidth() : 0) + (view ? view->frameWidth() : 0)));
    }
    const auto gridHeight = [line](const PropertyGridCtrl& grid, int lines) {
        const int height = grid.HeightForRows(lines);
        return height > 0 ? height : lines * line;
    };
    // The rows above each list in the form the pane's column gives them
    // (LayOutLayerBlock, LayOutColorBlock): a narrow column stacks the kind
    // label, its combo and the toolbar.
    // Before the pane has a window it is one column of the narrowest width.
    int columnWidth = m.columnWidth;
    if (clientWidget()) {
        CRect area;
        const int columns = d_->GetColumnCount(area);
        columnWidth = BuildColumnWidth(area.Width(), std::min(columns, 4));
    }
    const CSize layerBar = fixedSize(d_->layerToolBar), colorBar = fixedSize(d_->colorToolBar);
    // A bar without a size hint falls back on the height its buttons will have, so the needs come
    // out sensibly before the toolbars are created.
    const int layerBarHeight = layerBar.cy > 0 ? layerBar.cy + m.barGap.cy : bar;
    const int colorBarHeight = colorBar.cy > 0 ? colorBar.cy + m.barGap.cy : bar;
    // The same choice as in LayOutLayerBlock, and the line below the same as in LayOutColorBlock.
    const KindRowForm kindForm =
        ChooseKindRowForm(m.kindLabelWidth, m.kindComboWidth, layerBar.cx + m.barGap.cx, columnWidth);
    const bool colorOneRow = m.colorLabelWidth + colorBar.cx + m.barGap.cx < columnWidth;
    RowNeeds needs;
    needs.blocks.layer =
        KindRowsHeight(kindForm, m.labelHeight, m.comboHeight, layerBarHeight) + listLines * tile + listFrame;
    needs.blocks.effectGrid = gridHeight(d_->effectGrid, gridLines);
    needs.blocks.color = ColorRowsHeight(colorOneRow, m.labelHeight, colorBarHeight) + listLines * tile + listFrame;
    // The colour grid gets one line fewer than the effect grid but at least one: 5 lines asked for
    // give 4, and 1 gives 1.
    needs.blocks.colorGrid = gridHeight(d_->colorGrid, std::max(1, gridLines - 1));
    needs.fixed = bar + m.titleHeight + m.labelHeight + std::max(m.comboHeight, m.buttonHeight) + 2;
    return needs;
}

// The preferred height: the blocks at their preferred lines, enlarged as far as the stored ratios
// require for each block to get its share, plus the fixed rows.
int BuildPanel::LayoutHeight() const
{
    const Property::BuildPanelSection& section = Property::buildPanelSection();
    const RowNeeds needs = LayoutNeeds(preferredListLines, preferredGridLines);
    return needs.fixed + NeededBlockHeight(needs.blocks, section.layerRatio.get(), section.effectGridRatio.get(),
                                           section.colorRatio.get(), d_->dividerThickness);
}

int BuildPanel::LeastLayoutHeight() const
{
    // Each block's fixed rows and a line of its list or grid: the lists
    // take their lines before the ratios share the rest (FitBlocks).
    const RowNeeds needs = LayoutNeeds(1, 1);
    const BlockHeights& b = needs.blocks;
    // Four blocks in one stack have three dividers between them.
    return needs.fixed + b.layer + b.effectGrid + b.color + b.colorGrid + 3 * d_->dividerThickness;
}

void BuildPanel::PaintBackground(QPainter& painter)
{
    // If the pane's own painting fails, the base paints the background, so the area does not stay
    // undrawn.
    if (!RunInErrorLadderBox(site(__LINE__), [&] { d_->PaintBackground(painter); }))
        PanelBase::PaintBackground(painter);
}

UINT BuildPanel::GetMenuId() const
{
    UINT id = 0;
    RunInErrorLadderBox(site(__LINE__), [&] {
        // The pointer and both list rectangles are in screen coordinates. A hidden list has an
        // empty rectangle and cannot be hit. On an error the id stays 0.
        const QPoint p = QCursor::pos();
        id = BuildPaneMenuAt(CPoint{p.x(), p.y()}, toCRect(screenRect(d_->layerList)),
                             toCRect(screenRect(d_->colorList)));
    });
    return id;
}

void BuildPanel::ShowPaneMenu(UINT menuId, CPoint screen)
{
    // The pane's menus take their states from the pane and send it their
    // commands, as its menu button's does: the frame's routing does not
    // reach a pane whose child has the keyboard.
    AppBase::ShowPopupMenu(menuId, screen, this, 0);
}

void BuildPanel::RefreshPanel()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        PanelBase::RefreshPanel();
        ShowWindow(true);
    });
}

std::vector<PanelToolBar*> BuildPanel::GetToolBars()
{
    return {&d_->mainToolBar, &d_->layerToolBar, &d_->colorToolBar};
}

// Drops the two row sets whose form depends on the toolbars' sizes. The next RecalcLayout builds
// both again from the new size hints.
void BuildPanel::ResetLayoutForToolBars()
{
    d_->layerRows.Clear();
    d_->colorRows.Clear();
}

ErrorSite BuildPanel::GetToolBarSite(bool) const { return site(__LINE__); }

void BuildPanel::Redraw(bool erase) { d_->InvalidateAll(erase); }

unsigned BuildPanel::GetMenuTrackFlags() const { return Kestrova::GetMenuTrackFlags(); }

// The timer is killed after its handler has run, which turns the repeating timer into a single
// shot. Ids the private part does not know go to the base and keep running.
void BuildPanel::OnTimer(UINT_PTR id)
{
    bool handled = false;
    RunInErrorLadderBox(site(__LINE__), [&] { handled = d_->OnTimer(id); });
    if (handled)
        KillTimer(id);
    else
        PanelBase::OnTimer(id);
}

// Sends the wheel to the list under the pointer, even if another window has the focus. A turn with
// a mouse button held is left alone, and so is one whose point lies outside the pane or over
// neither list.
bool BuildPanel::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    bool handled = false;
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (delta == 0 || (flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
            return;
        if (QApplication::mouseButtons() != Qt::NoButton)
            return;
        const QPoint p(point.x, point.y);
        if (!screenRect(*this).contains(p))
            return;
        for (ColorListCtrl* list : {&d_->layerList, &d_->colorList}) {
            if (!screenRect(*list).contains(p))
                continue;
            QAbstractItemView* v = list->view();
            if (!v)
                return;
            QWidget* port = v->viewport();
            const QPointF local = port->mapFromGlobal(QPointF(p));
            // The position is given both in the viewport's own coordinates and on the screen. The
            // turn goes into the angle delta, in which 120 is one notch of a usual wheel; the
            // pixel delta stays empty.
            QWheelEvent wheel(local, QPointF(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                              QApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &wheel);
            handled = wheel.isAccepted();
            return;
        }
    });
    return handled;
}

// The settings combo's selection change is handled before the base sees the command; other codes
// of the same combo still go to the base.
bool BuildPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam), code = commandCode(wParam);
    if (id == 3142 && code == CBN_SELCHANGE) {
        OnSettingsComboChange();
        return true;
    }
    return PanelBase::OnCommand(wParam, lParam);
}

void BuildPanel::OnSettingsComboChange()
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        BuildPanelData* data = d_->data;
        // A selection that is not accepted changes nothing. Otherwise the layout comes before the
        // refresh, because the new settings may add or remove the read-only line and so move the
        // rows that are filled next.
        if (data && data->SelectSettings(d_->settingsCombo.GetCurSel())) {
            // The steps hold the previous file's effects: undone into this
            // file they would replace its own.
            data->history().Clear();
            d_->RecalcLayout();
            d_->RefreshKeepingSelection();
        }
    });
}

void BuildPanel::OnLayerListClick(NMHDR* header, LRESULT* result)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Notifications that arrive while the list is being filled come from the program and not
        // from the user, and would start refreshes in the middle of the fill.
        if (!header || !result || header->idFrom != 3144 || d_->layerList.filling)
            return;
        if (QAbstractItemView* v = d_->layerList.view(); v && !v->hasFocus())
            v->setFocus(Qt::OtherFocusReason);
        // The list decides whether the click changed something. If so, LayersChanged refreshes the
        // layers and then starts the colour refresh; if not, RefreshLayers is enough. Either way
        // the work waits for a timer, so it runs after the list has finished with the click.
        if (d_->layerList.OnClick(header, result))
            d_->RestartTimer(BuildPanelTimer::LayersChanged, 10);
        else
            d_->RestartTimer(BuildPanelTimer::RefreshLayers, 20);
    });
}

void BuildPanel::OnColorListClick(NMHDR* header, LRESULT* result)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!header || !result || header->idFrom != 3145 || d_->colorList.filling)
            return;
        if (QAbstractItemView* v = d_->colorList.view(); v && !v->hasFocus())
            v->setFocus(Qt::OtherFocusReason);
        // The same split as for the layer list, but ColorsChanged ends the chain, as no other list
        // depends on the colours.
        if (d_->colorList.OnClick(header, result))
            d_->RestartTimer(BuildPanelTimer::ColorsChanged, 10);
        else
            d_->RestartTimer(BuildPanelTimer::RefreshColors, 20);
    });
}

void BuildPanel::OnLayerListItemChanged(NMHDR* header, LRESULT* result)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        // Selecting another row makes the current one lose its selection, which is what is caught
        // here, also when the keyboard did it.
        if (result && !d_->layerList.filling && d_->IsLostCurrentRow(header, 3144, d_->currentLayerRow))
            d_->ListNeedsRefresh(d_->layerList, BuildPanelTimer::LayersChanged, 10);
    });
}

void BuildPanel::OnColorListItemChanged(NMHDR* header, LRESULT* result)
{
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (result && !d_->colorList.filling && d_->IsLostCurrentRow(header, 3145, d_->currentColorRow))
            d_->ListNeedsRefresh(d_->colorList, BuildPanelTimer::ColorsChanged, 10);
    });
}

// A double click reaches the pane as a bare record without a state
// change: nothing in it can name a row that lost its selection, so it
// starts no refresh (the click before it has started one already).
void BuildPanel::OnLayerListDblClk(NMHDR*, LRESULT*) {}

void BuildPanel::OnColorListDblClk(NMHDR*, LRESULT*) {}

int BuildPanel::SelectedEffectKind() const
{
    // Kind 2 is that of the combo's first entry, so the answer before the combo exists agrees with
    // the one right after its creation. The kind is taken from the item data, since the entries
    // are not in the order of their kinds.
    int kind = 2;
    RunInErrorLadderBox(site(__LINE__), [&] {
        const int index = d_->kindCombo.GetSafeHwnd() != nullHwnd ? d_->kindCombo.GetCurSel() : -1;
        if (index >= 0)
            kind = int(d_->kindCombo.GetItemData(index));
    });
    return kind;
}

void BuildPanel::OnUpdateMenuButton(CCmdUI* cmdUI) { cmdUI->Enable(true); }

} // namespace Kestrova

// What the docking's files share: the properties a dock carries, the
// pane's caption bar, the side columns as the solver sees them, and the
// watches each file installs. Not part of the layer's interface.
#pragma once

#include "afx/dock/column_layout.h"
#include "afx/dock/docking.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace DockPrivate {

// The content height a docked pane's minimum keeps (-1: its floor's), set
// by its column's last layout: below its floor only while the column
// cannot hold every floor, so that Qt never lays a dock over its neighbour.
constexpr const char* contentFloorName = "celvaneContentFloor";
// The height the user chose for a pane at its side: a separator dragged
// there, or the drop that docked it there. It stays over hiding and
// showing and over a restart, until the pane floats or docks elsewhere.
constexpr const char* chosenName = "celvaneChosenHeight";
// The height the column's last layout gave a pane, so that a separator
// drag is told from it.
constexpr const char* laidName = "celvaneLaidHeight";
// The floor, full height and picture state the column's last layout used.
constexpr const char* laidNeedName = "celvaneLaidNeed";
// Set while a pane is laid out at another width only to read its floor and
// full height there (a drop place): what it answers then changes neither
// its minimum nor its column's layout.
constexpr const char* measuredName = "celvaneMeasured";
// When the user last placed a pane (dropped it or showed it), counted up
// through a run and kept over a restart: the pane its column placed last
// opens first while the column cannot hold every floor.
constexpr const char* placedName = "celvanePlaced";
// The content width a docked pane may keep (-1: its whole minimum), set
// while the window cannot hold both sides' columns at their widths.
constexpr const char* squeezedWidthName = "celvaneSqueezedWidth";
// The width a pane showed docked (its side column's, or its own in a line
// at the top or bottom) in a restored layout, given back whenever the
// window is wide enough (a window shown smaller first squeezes the columns,
// and the dock area hands what they gave up to the client area once the
// window grows), until the user changes the layout.
constexpr const char* restoredWidthName = "celvaneRestoredWidth";
// Set on a group's front pane while its caption drags the whole group: the
// drop place reckons the group as the one item that leaves its slot and
// docks, every tab and the strip with it.
constexpr const char* movesGroupName = "celvaneMovesGroup";
// Set on a group's front pane by a drop that moves the whole group: the
// widths (by dock name) the drop gave the sides' columns, which the other
// tabs restore once they have left their slot. Read after the front pane's
// drop, the widths would be those the dock area squeezed into the room
// the other tabs still held.
constexpr const char* dropWidthsName = "celvaneDropWidths";
// Set on a group's front pane by a drop that moves the whole group into a
// side column: the heights (by dock name, strips with them) the drop asked
// the lines at the top and bottom for, which they take back once the other
// tabs have left their slot. Until then that slot stands in the column
// beside the new group, whose strip adds to the column's minimums, and the
// dock area takes what those lack from the lines.
constexpr const char* dropLinesName = "celvaneDropLines";

// Whether more height serves a pane, as it says; an empty picture holds
// what no pane uses rather than leave it in a pane that shows nothing more.
inline ColumnItem::Extra extraOf(const CDockablePane& pane)
{
    if (pane.TakesExtraHeight())
        return ColumnItem::Extra::Serves;
    return pane.IsPictureEmpty() ? ColumnItem::Extra::Holds : ColumnItem::Extra::None;
}

// What the column's layout reads of a pane, to tell when it changed.
inline QString needKey(const CDockablePane& pane)
{
    QString key =
        QStringLiteral("%1:%2:%3").arg(pane.GetLeastHeight()).arg(pane.GetNeededHeight()).arg(int(extraOf(pane)));
    // Whole heights that change lay the column out as a changed need does.
    for (const int whole : pane.GetWholeHeights())
        key += u',' + QString::number(whole);
    if (const std::vector<int> firsts = pane.GetFirstHeights(); !firsts.empty()) {
        key += u';';
        for (const int first : firsts)
            key += u',' + QString::number(first);
    }
    return key;
}

// The need keys a pane's column laid it out at since the event loop last
// waited for events: a need change back to one of them comes from the
// heights the column gave, and laying the column out for it again would
// give and take back the same room without end.
void noteLaidKey(QDockWidget* dock, const QString& key);
bool laidBeforeInThisSettle(const QDockWidget* dock, const QString& key);

inline Qt::DockWidgetArea areaOf(unsigned align)
{
    if (align & CBRS_ALIGN_LEFT)
        return Qt::LeftDockWidgetArea;
    if (align & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    if (align & CBRS_ALIGN_TOP)
        return Qt::TopDockWidgetArea;
    if (align & CBRS_ALIGN_BOTTOM)
        return Qt::BottomDockWidgetArea;
    return Qt::NoDockWidgetArea;
}

inline unsigned alignOf(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return CBRS_ALIGN_LEFT;
    case Qt::RightDockWidgetArea: return CBRS_ALIGN_RIGHT;
    case Qt::TopDockWidgetArea: return CBRS_ALIGN_TOP;
    case Qt::BottomDockWidgetArea: return CBRS_ALIGN_BOTTOM;
    default: return 0;
    }
}

inline Qt::DockWidgetAreas areasOf(unsigned align)
{
    Qt::DockWidgetAreas areas;
    for (unsigned side :
         {unsigned(CBRS_ALIGN_LEFT), unsigned(CBRS_ALIGN_RIGHT), unsigned(CBRS_ALIGN_TOP), unsigned(CBRS_ALIGN_BOTTOM)})
        if (align & side)
            areas |= areaOf(side);
    return areas;
}

inline CDockablePane* paneOf(QDockWidget* dock) { return DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock)); }

inline QMainWindow* mainOf(const CDockablePane* pane) { return pane->frame() ? pane->frame()->mainWindow() : nullptr; }

// The main window the pane docks in: its frame's, or the inner one of the
// floating frame that holds it; null while auto-hidden.
inline QMainWindow* hostOf(const CDockablePane* pane)
{
    return pane->GetSafeHwnd() != nullHwnd ? qobject_cast<QMainWindow*>(pane->dockWidget()->parentWidget()) : nullptr;
}

const QString groupCaptionName = QStringLiteral("GroupCaption");

const QString captionName = QStringLiteral("PaneCaption");

// The caption bar of a pane, docked or floating: its name and a close
// button. It is the layer's own bar, never a window manager's title, so a
// pane keeps its caption wherever it stands (Qt leaves the title of a
// floating dock to the window manager, and there may be none). Mouse
// presses that its button does not take go on to the dock, whose drag
// watch moves the pane by them. In a group whose caption does not take the
// tab's name it is a lower bar (named GroupCaption).
class PaneCaption : public QWidget {
public:
    explicit PaneCaption(QDockWidget* dock) : QWidget(dock), dock_(dock)
    {
        auto* row = new QHBoxLayout(this);
        const int margin = style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock);
        row->setContentsMargins(margin + 2, 0, 2, 0);
        row->setSpacing(2);
        text_ = new QLabel(dock->windowTitle(), this);
        text_->setObjectName(QStringLiteral("caption"));
        // A long name is cut at the pane's edge; it never widens the pane.
        text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text_, 1);
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("close"));
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, dock));
        close_->setVisible(dock->features() & QDockWidget::DockWidgetClosable);
        row->addWidget(close_);
        QObject::connect(close_, &QToolButton::clicked, dock, [dock] { dock->close(); });
        QObject::connect(dock, &QDockWidget::windowTitleChanged, text_, &QLabel::setText);
        QObject::connect(dock, &QDockWidget::featuresChanged, close_,
                         [button = close_](QDockWidget::DockWidgetFeatures features) {
                             button->setVisible(features & QDockWidget::DockWidgetClosable);
                         });
        setHeight(fullHeight(), false);
    }
    // The full height, as Qt's own dock title has it: the name's line or
    // the title button (the style's small icon in its margins), whichever
    // is higher, in the style's title margins.
    int fullHeight() const
    {
        const QStyle* look = dock_->style();
        const int margin = look->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock_);
        const int side = look->pixelMetric(QStyle::PM_SmallIconSize, nullptr, close_);
        const QSize icon = close_->icon().actualSize(QSize(side, side));
        const int button = 2 * look->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, close_) +
                           std::max(icon.width(), icon.height());
        return std::max(button + 2, dock_->fontMetrics().height() + 2 * margin);
    }
    // The dock lays its title out at the hint's height.
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), height_}; }
    QSize minimumSizeHint() const override { return {0, height_}; }
    // A bar height high; grouped, a group's lower bar, never lower than
    // the name's line: every caption shows its name in the dock's font.
    void setHeight(int height, bool grouped)
    {
        setObjectName(grouped ? groupCaptionName : captionName);
        if (grouped)
            height = std::max(height, dock_->fontMetrics().height() + 2);
        height_ = height;
        setFixedHeight(height);
        close_->setFixedSize(std::max(1, height - 2), std::max(1, height - 2));
        text_->setFont(dock_->font());
    }

private:
    QDockWidget* dock_;
    QLabel* text_;
    QToolButton* close_;
    int height_ = 0;
};

// One item of a side column: a pane, or the panes of a group (its tab strip
// below them), the front one in the column's place.
struct ColumnSlot {
    std::vector<std::pair<QDockWidget*, CDockablePane*>> tabs;
    QDockWidget* front = nullptr;
    int strip = 0;
    ColumnItem item;
    // Where it stands now: its tab in the window (a dragged front tab left
    // out of the item too) and its group's strip.
    QRect place;
};

// One place of a line at the top or bottom: a pane, or the panes of a group
// (its tab strip below them), its standing tab in the line's place. A group
// has one height, which the dock area gives it through its standing tab,
// the strip with it; the heights chosen for its tabs count as one, the
// highest (the tabs behind the standing one keep sizes the group no longer
// has).
struct LinePlace {
    QDockWidget* standing = nullptr;
    std::vector<QDockWidget*> tabs;
    int strip = 0;
    // The content height chosen for it (its strip excluded), 0: none.
    int chosen = 0;
};

// A column of a side: its items top to bottom, its top and the height they
// share (separators excluded).
struct SideColumn {
    std::vector<ColumnSlot> entries;
    int top = 0;
    int room = 0;
    int left = 0;
};

// Captions (captions.cpp): a dock's caption bar, its own at full height
// again, its full height; the captions of a host's panes and groups
// refreshed now or once after the events that moved them.
PaneCaption* captionOf(const QDockWidget* dock);
void restoreCaption(QDockWidget* dock);
int standardCaptionHeight(QDockWidget* dock);
void refreshCaptions(QMainWindow* host);
void scheduleCaptions(CFrameWnd* frame);

// Tab groups (tabbed_pane.cpp): the tab bars of a host watched for drags
// of their tabs and given the front tab's close button.
void watchTabBars(QMainWindow* host);
// The strips Qt's dock area leaves shown with no tabs hidden again.
void watchEmptyStrips(QMainWindow* host);
void placeTabCloseButton(QTabBar* bar);

// The caption drag and the tab drag (caption_drag.cpp).
void watchCaptionDrag(QDockWidget* dock, CDockablePane& pane);
void watchTabDrag(QTabBar* bar);

// Floating frames (floating.cpp): a floating pane's maximise and restore.
void watchFloatingFrame(QDockWidget* dock, CDockablePane& pane);

// Side columns (side_columns.cpp).
std::vector<std::pair<QDockWidget*, CDockablePane*>> panesAtSide(QMainWindow* main, Qt::DockWidgetArea area);
int separatorOf(const QMainWindow* main);
QTabBar* tabBarOf(QMainWindow* main, const QDockWidget* dock);
// The height of the tab strip shown under dock's group; 0 where none shows.
int shownStripHeight(QMainWindow* main, const QDockWidget* dock);
// What a column stands at with every pane at its caption (a group's
// strip with it): the captions and the separators between them.
int captionsHeight(const SideColumn& column, int separator);
// The area a drag of own leaves: none for a floating pane.
Qt::DockWidgetArea areaLeftBy(QMainWindow* main, QDockWidget* own);
// The tab of pane's group that stands in main's window (a pane of no group
// stands for itself), or null while none does: Qt lays a group's tabs
// behind its front one outside the window, and a hidden tab keeps the
// place it had. Every count of a group by its place in the window (its
// column, its place in a line) asks this, so that they all agree.
QDockWidget* standingTabOf(QMainWindow* main, const CDockablePane& pane);
int chosenOf(const QDockWidget* dock);
int placedOf(const QDockWidget* dock);
// Marks dock as the pane the user placed last (stamp: a restored one).
void markPlaced(QDockWidget* dock, int stamp = 0);
ColumnItem itemOf(const CDockablePane& pane);
// The pane's item as it answers laid out width wide (read only).
ColumnItem itemAtWidth(const CDockablePane& pane, int width);
// The widths the other panes of own's line at the top or bottom take once
// own has left it, as the dock area widens them (none where own leaves a
// tab of its group there).
std::map<const QDockWidget*, int> widthsAfterLeaving(QMainWindow* main, QDockWidget* own);
// A slot as an item of its column, each of its tabs answering through
// answer (itemOf, or its answers at another width).
ColumnItem slotItem(const ColumnSlot& slot, const std::function<ColumnItem(const CDockablePane&)>& answer);
std::vector<SideColumn> columnsAt(QMainWindow* main, Qt::DockWidgetArea area, const QDockWidget* leaveOut = nullptr);
std::vector<ColumnItem> itemsOf(const SideColumn& column);
// Whether own is dragged with its whole group (movesGroupName), and whether
// dock leaves its place with own: own itself, or a tab of own's group then.
bool movesGroup(const QDockWidget* own);
bool movesWith(const QDockWidget* dock, const QDockWidget* own);
// The tabs that move with own (own alone unless it moves its group), own
// first, then the others shown, in their group's order.
std::vector<std::pair<QDockWidget*, CDockablePane*>> movingTabs(QDockWidget* own);
// height: the side's as the layout is about to give it (-1: the client
// area's now).
void applySide(QMainWindow* main, Qt::DockWidgetArea area, int height = -1);
void applyWidths(QMainWindow* main);
// The width that side columns, columns of them, share while the window
// cannot hold them at their least widths: the window's, less the separators
// and the client area's least width (applyWidths; a drop place reckons the
// shares in it too).
int sideColumnsRoom(const QMainWindow* main, std::size_t columns);
// The restored widths of main's side columns forgotten: the user changed
// the layout before the window could give them back.
void forgetRestoredWidths(QMainWindow* main);
// The places of the lines at main's top and bottom.
std::vector<LinePlace> linePlacesOf(QMainWindow* main);
// The line a place stands in: its side and its top.
std::pair<int, int> lineOf(QMainWindow* main, const LinePlace& place);
// The height each line of places is chosen at, by side and top: the least
// its places chose, a group's tab strip with its choice (a pane whose
// choice is lower holds the line there).
std::map<std::pair<int, int>, int> lineChoices(QMainWindow* main, const std::vector<LinePlace>& places);
void applyLines(QMainWindow* main);
// The lines at the top and bottom as they stand taken as the shares their
// layout gives them: the next one leaves them so while nothing it reads
// has changed.
void noteLinesLaid(QMainWindow* main);
// Whether the lines stand as their last layout left them (noteLinesLaid).
bool linesStandAsLaid(QMainWindow* main);
// The greatest height at which each pane of a line shows everything, each
// place at the width given, its group's strip with it; 0 where more
// height serves one of them.
int usableLineHeight(const std::vector<std::pair<const LinePlace*, int>>& places);
// The side columns in the corners a line at side spans (those under or
// over its lines): the most one of them (leaveOut left out) lacks for its
// floors, 0 or less where each holds them; noColumnsLack with none.
inline constexpr int noColumnsLack = -(1 << 20);
int cornerColumnsLack(QMainWindow* main, Qt::DockWidgetArea side, const QDockWidget* leaveOut);
std::vector<SideColumn> cornerColumns(QMainWindow* main, unsigned align, const QDockWidget* own);
// The widths, the lines and the side columns of main laid out at once.
void applySides(QMainWindow* main);
// The side panes' minimums down to their captions, so that the lines at the
// top and bottom can take the client row's room; their columns' next
// layout (applySide) gives them back.
void sidePanesGiveWay(QMainWindow* main);
// The lines at the top and bottom that the side panes' minimums hold below
// their chosen heights take them, the side columns laid out again.
void releaseHeldLines(QMainWindow* main);
// The height the lines at the top and bottom have at most in the window:
// what the bars, the status bar and the client row at its least (the
// client area's least height, each side column's captions, leaveOut left
// out of them) leave them, a line leaveOut held alone among it.
int roomForLines(QMainWindow* main, const QDockWidget* leaveOut);
// How much lines of the floors given (each with its side) lack in the
// window, their separators counted: 0 or less where they fit.
int linesLack(QMainWindow* main, const std::vector<std::pair<int, int>>& sidesAndFloors, const QDockWidget* leaveOut);
// Levels the lines of a window too low for their floors (ColumnLayout::LevelLines).
void fitLinesToWindow(QMainWindow* main);
void shareSidesLater(QMainWindow* main);
void watchSideShares(QMainWindow* main);
// The size a docked pane floats at from its place, its floating frame's
// border in it: a pane of a line at the top or bottom is as wide as the
// line gives it, and floats as wide as it stands in a side column;
// elsewhere it keeps its docked size; either grows to its floating minimum
// and stays inside the work area. The picture a drag shows has this size.
QSize floatingSizeOf(const CDockablePane& pane, QSize docked);
// The border of a floating frame of panes, on each side.
inline constexpr int floatingBorder = 3;

// The bands a drag shows beside its drop place over the panes the drop
// leaves below their floors (DropPlace::collapsed), each where that pane
// will stand, with its caption's text: windows of their own, as the drop
// place is, so that the dragged pane's window never hides them.
class CollapsedMarks {
public:
    CollapsedMarks() = default;
    CollapsedMarks(const CollapsedMarks&) = delete;
    CollapsedMarks& operator=(const CollapsedMarks&) = delete;
    ~CollapsedMarks() { clear(); }
    // The places in main's coordinates; none hides every band.
    void show(const QWidget* main, const std::vector<DropPlace::Collapsed>& places);
    void clear();

private:
    std::vector<QPointer<QWidget>> bands_;
};

} // namespace DockPrivate

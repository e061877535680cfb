// Dragging palette entries from one colour list window onto another. The
// drag is the program's own: the source window captures the mouse, a
// frameless window that lets the mouse through shows the entries' colours
// at the pointer, and the main frame names the colour list window under it.
// A drop takes the target's edit and, for a move, the source's before
// either list changes, so a refused edit leaves both as they were; both
// windows then refill the other windows of their files.
#include "pane/dockable/palette/colordatawnd.h"

#include "afx/res/resources.h"
#include "common/error/ladder.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "pane/dockable/palette/colordata.h"
#include "resource_ids.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\palette\\colordatawnd";
constexpr UINT moveCursor = IDC_DRAG_MOVE;
constexpr UINT copyCursor = IDC_DRAG_COPY;
constexpr UINT noDropCursor = IDC_NO_DROP;
constexpr UINT cancelButtons = MK_RBUTTON | MK_MBUTTON;

// The static is built on the first call and handed out by reference, so setDropTargetFinder can
// exchange it in place. The default finder gives no target while there is no main frame.
ColorDataWnd::DropTargetFinder& dropTargetFinder()
{
    static ColorDataWnd::DropTargetFinder finder = [](QPoint point, std::int32_t group, const ColorData* list) {
        const MainFrame* frame = GetMainFrame();
        return frame ? frame->FindColorEntry(point, group, list) : nullptr;
    };
    return finder;
}

bool ctrlDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

// A null widget gives an empty rectangle, which contains no point, so callers then treat the
// pointer as outside the list.
QRect screenRectOf(const QWidget* w) { return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect(); }

// Starts the drag when the left button moves a drag distance away from
// its press over a selected entry.
class DragStartWatch : public QObject {
public:
    DragStartWatch(QObject* parent, ColorDataWnd& wnd) : QObject(parent), wnd_(wnd) {}

protected:
    // A press arms the watch, a release disarms it, and the first move far enough away hands over
    // to OnBeginDrag.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A press of another button disarms the watch, so a drag needs the left button to be
            // the last one pressed.
            pressed_ = mouse->button() == Qt::LeftButton;
            press_ = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressed_ = false;
        } else if (event->type() == QEvent::MouseMove && pressed_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both axes: with a drag distance of 10, a move of 6 across
            // and 4 down starts the drag, 5 and 4 does not.
            if ((mouse->buttons() & Qt::LeftButton) &&
                (mouse->position().toPoint() - press_).manhattanLength() >= QApplication::startDragDistance()) {
                // Disarmed before the call, so one press makes one attempt, even when nothing is
                // selected.
                pressed_ = false;
                wnd_.OnBeginDrag();
                // The move is swallowed only if a drag really began; otherwise the view still gets
                // it.
                return wnd_.dragging;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ColorDataWnd& wnd_;
    bool pressed_ = false;
    QPoint press_;
};
} // namespace

ColorDataWnd::DropTargetFinder ColorDataWnd::setDropTargetFinder(DropTargetFinder finder)
{
    // Hands back the previous finder so the caller can restore it. An empty finder is allowed:
    // findDropTarget then finds nothing.
    return std::exchange(dropTargetFinder(), std::move(finder));
}

void ColorDataWnd::installDragStart()
{
    // The viewport owns the filter, which goes away with it. Each call adds another filter, so
    // call this once per view.
    if (QAbstractItemView* v = items().view())
        v->viewport()->installEventFilter(new DragStartWatch(v->viewport(), *this));
}

QWidget* ColorDataWnd::dragImageWindow() const { return dragImage_.get(); }

ColorDataWnd* ColorDataWnd::findDropTarget(QPoint screenPoint) const
{
    const DropTargetFinder& finder = dropTargetFinder();
    return finder ? finder(screenPoint, groupIndex, &list()) : nullptr;
}

void ColorDataWnd::OnBeginDrag()
{
    if (items().GetSelectedCount() > 0)
        BeginDrag();
}

void ColorDataWnd::BeginDrag()
{
    // A second start during a drag would replace the image and start position of the running one.
    if (dragging || !isListOpen())
        return;
    ColorDragImage picture;
    // No drag state has been touched yet, so a failure here needs no undoing.
    if (!list().MakeDragImage(picture, groupIndex, items().GetSelectedItemData()))
        return;
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                       picture.width * 4, QImage::Format_ARGB32);
    auto* label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    // The image only borrows the pixels of picture, which ends with this function, so copy() takes
    // its own.
    label->setPixmap(QPixmap::fromImage(image.copy()));
    label->resize(picture.width, picture.height);
    dragImage_.reset(label);
    // With the mouse captured, moves and the release reach this window even when the pointer is
    // over another one.
    SetCapture();
    dragging = true;
    dragStart_ = QCursor::pos();
    label->move(dragStart_);
    label->show();
    showDragCursor(moveCursor);
    SetTimer(dragTimerId, dragTimerPeriod);
}

void ColorDataWnd::showDragCursor(UINT id)
{
    dragCursor = id;
    if (QWidget* w = widget())
        w->setCursor(AfxLoadCursor(id));
}

void ColorDataWnd::DragMove(UINT flags, QPoint clientPoint)
{
    // Catches a right or middle button held during the move; EndDrag sees the same flags and drops
    // nothing.
    if (flags & cancelButtons) {
        EndDrag(flags, clientPoint);
        return;
    }
    const QPoint screen = widget()->mapToGlobal(clientPoint);
    if (dragImage_)
        dragImage_->move(screen);
    // The window's own list never counts as a target, and testing it first spares the search.
    if (!screenRectOf(items().widget()).contains(screen) && findDropTarget(screen)) {
        // Must be cleared before SetDragCursor, which does nothing while it is set.
        overNoTarget = false;
        SetDragCursor((flags & MK_CONTROL) != 0);
        return;
    }
    showDragCursor(noDropCursor);
    overNoTarget = true;
}

void ColorDataWnd::SetDragCursor(bool copy)
{
    // The timer also comes through here, so without this test a tick would replace the no-drop
    // cursor.
    if (!overNoTarget)
        showDragCursor(copy ? copyCursor : moveCursor);
}

void ColorDataWnd::OnTimer(UINT_PTR id)
{
    if (id != dragTimerId) {
        BaseDataWnd::OnTimer(id);
        return;
    }
    if (MainFrame::routingCommand)
        return;
    // Polls the Ctrl key, because pressing or releasing it without moving the mouse sends no mouse
    // move to update the cursor.
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (dragging)
            SetDragCursor(ctrlDown());
    });
}

// Both a drop and a cancel end here. The drag state, timer, capture and image are cleared first,
// so the drop below runs with the drag already over.
void ColorDataWnd::EndDrag(UINT flags, QPoint clientPoint)
{
    dragging = false;
    KillTimer(dragTimerId);
    ReleaseCapture();
    dragImage_.reset();
    if (QWidget* w = widget())
        w->unsetCursor();
    dragCursor = 0;
    if (flags & cancelButtons)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const QPoint screen = widget()->mapToGlobal(clientPoint);
        if (screenRectOf(items().widget()).contains(screen))
            return;
        ColorDataWnd* target = findDropTarget(screen);
        if (!target || target == this)
            return;
        const bool move = (flags & MK_CONTROL) == 0;
        ColorData& source = list();
        ColorData& destination = target->list();
        // Two windows can show the same list; one edit and one save then serve both.
        const bool sameList = &source == &destination;
        RecordState(false);
        // Read once up front, because the copy and the later delete must work on the same entries
        // and the refills change the selection.
        const std::vector<std::int32_t> entries = items().GetSelectedItemData();
        // Both files are held before either list changes.
        bool targetLocked = false;
        if (!destination.BeginEdit(targetLocked))
            return;
        bool sourceLocked = false;
        // A copy leaves the source alone and needs no edit on it. If the source refuses, the
        // target's edit is given back before leaving.
        if (move && !sameList && !source.BeginEdit(sourceLocked)) {
            destination.EndEdit(targetLocked);
            return;
        }
        bool dropped = false;
        // Kept apart from groupIndex, which ClampGroupIndex may change before the comparison
        // below.
        const std::int32_t sourceGroup = groupIndex;
        // Tells later whether the move removed a group. With four groups, source 1 and target 3,
        // losing group 1 leaves three and the target's index becomes 2.
        const std::size_t groupsBefore = source.groups.size();
        RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
            if (!target->AcceptDrop(&source, sourceGroup, entries))
                return;
            // Set before a copy returns, so that a copy also gets the saving and refilling below.
            dropped = true;
            if (!move)
                return;
            // Deleting comes after AcceptDrop, which still has to read the entries from the
            // source.
            source.DeleteEntries(sourceGroup, entries);
            source.ClampGroupIndex(groupIndex);
            // A group emptied by the move is gone: the target's group moves
            // up when it came after it in the same list.
            if (sameList && source.groups.size() < groupsBefore && target->groupIndex > sourceGroup)
                --target->groupIndex;
        });
        if (move && !sameList)
            source.EndEdit(sourceLocked);
        destination.EndEdit(targetLocked);
        if (!dropped)
            return;
        // Within one list AcceptDrop leaves recording and saving to this function, so this also
        // saves the added entries.
        source.SaveIfModified();
        RecordState(true);
        Rebuild({});
        // AcceptDrop refilled the target before the delete and the index shift, so it is filled
        // again with its selection kept.
        if (sameList)
            target->Rebuild(target->items().GetItemsByState(LVIS_SELECTED));
        NotifyChanged();
        if (!sameList)
            target->NotifyChanged();
    });
}

bool ColorDataWnd::AcceptDrop(ColorData* sourceList, std::int32_t sourceGroup, const std::vector<std::int32_t>& entries)
{
    bool accepted = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        ColorData& data = list();
        const bool other = sourceList != &data;
        bool locked = false;
        // EndDrag already holds an edit on this list; this one nests inside it and is ended with
        // its own flag.
        if (!data.BeginEdit(locked))
            return;
        if (other)
            RecordState(false);
        std::vector<std::int32_t> added;
        const bool copied = data.CopyEntriesFrom(groupIndex, added, sourceList, sourceGroup, entries);
        data.EndEdit(locked);
        if (!copied)
            return;
        if (other) {
            RecordState(true);
            data.SaveIfModified();
        }
        std::map<std::int32_t, UINT> selection;
        // Selects just the new entries, by the indices CopyEntriesFrom reported, so the user sees
        // what arrived.
        for (const std::int32_t entry : added)
            selection.emplace(entry, LVIS_SELECTED);
        Rebuild(selection);
        accepted = true;
    });
    return accepted;
}

void ColorDataWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (dragging)
        DragMove(flags, QPoint(point.x, point.y));
    else
        BaseDataWnd::OnMouseMove(flags, point);
}

void ColorDataWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (dragging)
        EndDrag(flags, QPoint(point.x, point.y));
    else
        BaseDataWnd::OnLButtonUp(flags, point);
}

// A right or middle press cancels a drag where the move would.
void ColorDataWnd::OnRButtonDown(UINT flags, CPoint point)
{
    if (dragging)
        EndDrag(flags | MK_RBUTTON, QPoint(point.x, point.y));
    else
        BaseDataWnd::OnRButtonDown(flags, point);
}

void ColorDataWnd::OnMButtonDown(UINT flags, CPoint point)
{
    // The button's flag is added so that EndDrag takes its cancel path whatever flags came with
    // the message.
    if (dragging)
        EndDrag(flags | MK_MBUTTON, QPoint(point.x, point.y));
    else
        BaseDataWnd::OnMButtonDown(flags, point);
}

} // namespace Kestrova

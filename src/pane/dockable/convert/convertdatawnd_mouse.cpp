// The table window under the pointer: splitter drags, the wheel and the child or menu at a point.
#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "afx/dlg/controls.h"
#include "common/property/convert_panel.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
// Turns pointer positions into splitter drags, list scrolling, and the menu or child control at a
// screen point. A drag starts in OnLButtonDown, which stores the bar's index in m_dragSplitter and
// takes the capture; each move then goes through dragTo, and OnLButtonUp applies the last position
// and undoes the drag state. The wheel goes to the list under the pointer, with the unused part of
// a turn kept between calls. Hit tests compare screen rectangles, and a window without a widget
// has an empty one that contains no point.
QRect screenRectOf(const CWnd* wnd)
{
    const QWidget* w = wnd ? wnd->widget() : nullptr;
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}
} // namespace

int ConvertDataWnd::GetPopupMenuId(QPoint screenPoint) const
{
    if (screenRectOf(&m_tableList).contains(screenPoint))
        return IDR_CONTEXT_CONVERT_TABLE;
    if (screenRectOf(&m_celNameList).contains(screenPoint))
        return IDR_CONTEXT_CONVERT_CEL_NAME;
    if (screenRectOf(&m_celNumberList).contains(screenPoint))
        return IDR_CONTEXT_CONVERT_CEL_NUMBER;
    return IDR_CONTEXT_CONVERT;
}

// Returns the control's ID with bit 16 set, so that a hit differs from the 0 for no hit even if
// the ID itself is 0: ID 5 comes back as 0x10005. Hidden children are passed over, and where
// rectangles overlap the earlier entry wins.
unsigned ConvertDataWnd::HitTestChild(QPoint screenPoint) const
{
    const CWnd* children[] = {&m_labelTable,
                              &m_labelTarget,
                              &m_labelCut,
                              &m_cutFolder,
                              &m_labelCelNames,
                              &m_labelCelNumbers,
                              &m_labelBorder,
                              &m_targetCombo,
                              &m_borderCombo,
                              &m_tableList,
                              &m_celNameList,
                              &m_celNumberList,
                              &m_toolBar,
                              m_colorInfo.get(),
                              m_outputCheck.get(),
                              m_saveCloseCheck.get(),
                              m_previewCheck.get(),
                              m_findPrevButton.get(),
                              m_findNextButton.get(),
                              m_applyButton.get(),
                              m_applyAllButton.get()};
    for (const CWnd* child : children)
        if (child && child->widget() && child->widget()->isVisible() && screenRectOf(child).contains(screenPoint))
            return unsigned(child->GetDlgCtrlID()) | 0x10000u;
    return 0;
}

void ConvertDataWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (widget() && m_splitHeight > 0 && m_dragSplitter < 0) {
        m_dragSplitter = HitTestSplitter(point);
        if (m_dragSplitter >= 0) {
            SetCapture();
            widget()->setCursor(m_splitCursor);
            // The target combo stops repainting during the drag. dragLocked_ notes that this was
            // done, so OnLButtonUp turns updates on again only after a drag that turned them off.
            if (QWidget* combo = m_targetCombo.widget()) {
                combo->setUpdatesEnabled(false);
                dragLocked_ = true;
            }
            return;
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

// Moves the dragged bar's middle to the pointer. Callers must make sure that m_dragSplitter is not
// negative and m_splitHeight is above zero, since one is an index and the other a divisor.
void ConvertDataWnd::dragTo(CPoint point)
{
    const CRect& r = m_splitterRects[std::size_t(m_dragSplitter)];
    const int middle = (r.top + r.bottom) / 2;
    // d is positive when the pointer is above the bar's middle. With H 400, a split of 0.5, the
    // middle at 200 and the pointer at 180, d is 20 and the new split is (200 - 20) / 400 = 0.45.
    const float d = float(middle - point.y);
    const float H = float(m_splitHeight);
    Property::ConvertPanelSection& section = *m_data->section;
    const float s0 = section.firstSplit.get(), s1 = section.secondSplit.get();
    if (m_dragSplitter == 0) {
        section.firstSplit.set(
            std::clamp((H * s0 - d) / H, section.firstSplit.minimum(), section.firstSplit.maximum()));
    } else {
        // The second split is a share of the height left below the first bar, or of the full
        // height when that bar is absent. With H 400, a first split of 0.5 and a bar 8 high, H1 is
        // 192.
        const float H1 = m_splitterRects[0].IsRectEmpty() ? H : H - (H * s0 + float(m_splitterHeight));
        // In a window too low for both areas the bar stays.
        if (H1 <= 0.0f)
            return;
        m_data->SetSecondSplit((H1 * s1 - d) / H1);
    }
    RecalcLayout();
    UpdateWindow();
}

void ConvertDataWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_splitHeight > 0 && m_dragSplitter >= 0) {
        dragTo(point);
        return;
    }
    if (HitTestSplitter(point) >= 0) {
        widget()->setCursor(m_splitCursor);
        return;
    }
    if (widget())
        widget()->unsetCursor();
    CWnd::OnMouseMove(flags, point);
}

void ConvertDataWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_dragSplitter < 0) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    // The release point counts as a last move and has to be applied while m_dragSplitter still
    // names the bar. If the height has dropped to zero, the drag just ends.
    if (m_splitHeight > 0)
        dragTo(point);
    if (dragLocked_ && m_targetCombo.widget())
        m_targetCombo.widget()->setUpdatesEnabled(true);
    dragLocked_ = false;
    m_dragSplitter = -1;
    ReleaseCapture();
}

bool ConvertDataWnd::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (delta == 0 || (flags & 0x13) != 0)
        return false;
    for (ListCtrl* list : {static_cast<ListCtrl*>(&m_tableList), &m_celNameList, &m_celNumberList}) {
        if (!list->widget() || !screenRectOf(list).contains(QPoint(point.x, point.y)))
            continue;
        QAbstractItemView* v = list->view();
        if (!v)
            return false;
        // As the list would scroll for the wheel itself: three lines a
        // notch of 120, so one line for every 40 units. The units left over
        // wait for the next turn over the same list in the same direction.
        constexpr int unitsPerLine = 120 / 3;
        // A small turn adds up: two deltas of 30 give no line and then one, with 20 left over.
        // Changing list or direction drops the rest, so it cannot delay or add to the new
        // movement.
        if (list != wheelList_ || (wheelRemainder_ < 0) != (delta < 0))
            wheelRemainder_ = 0;
        wheelList_ = list;
        wheelRemainder_ += delta;
        // Division rounds toward zero, so the rest keeps the sign of the turn: -50 gives -1 line
        // and leaves -10.
        const int lines = wheelRemainder_ / unitsPerLine;
        wheelRemainder_ -= lines * unitsPerLine;
        QScrollBar* bar = v->verticalScrollBar();
        // A positive delta scrolls up, hence the subtraction. The step is at least 1 so that the
        // list still moves if its scroll bar reports a step of 0.
        bar->setValue(bar->value() - lines * std::max(1, bar->singleStep()));
        return true;
    }
    return false;
}

} // namespace Kestrova

#include "time_sheet/time_sheet_view.h"

#include "common/error/ladder.h"
#include "time_sheet/time_sheet_document.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
constexpr const char* sourceName = "src\\time_sheet\\TimeSheetView";
} // namespace

IMPLEMENT_DYNCREATE(TimeSheetView, CView)
IMPLEMENT_DYNCREATE(TimeSheetFrame, CChildFrame)

TimeSheetView::TimeSheetView() = default;

TimeSheetView::~TimeSheetView() = default;

TimeSheetDocument* TimeSheetView::GetTimeSheetDocument() const
{
    return dynamic_cast<TimeSheetDocument*>(GetDocument());
}

void TimeSheetView::FocusEditor()
{
    if (editor_ && editor_->widget())
        editor_->widget()->setFocus(Qt::OtherFocusReason);
}

int TimeSheetView::OnCreate(CREATESTRUCT* cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!GetTimeSheetDocument())
            return;
        editor_ = std::make_unique<TimeSheetEditor>(this);
        if (!editor_->Create(this)) {
            editor_.reset();
            return;
        }
        widget()->setAutoFillBackground(true);
        result = 0;
    });
    return result;
}

void TimeSheetView::OnDestroy()
{
    if (editor_) {
        editor_->DestroyWindow();
        editor_.reset();
    }
    CView::OnDestroy();
}

void TimeSheetView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    LayoutEditor();
}

void TimeSheetView::LayoutEditor()
{
    QWidget* area = widget();
    if (!editor_ || !editor_->widget() || !area)
        return;
    // The editor is as wide as its grid and a vertical scroll bar, at most
    // the whole view; the view's own background shows beside it.
    const TimeSheetDocument* document = GetTimeSheetDocument();
    const int layers = document ? document->sheet().layerCount() : 0;
    const int grid = TimeSheetEditor::FrameColumnWidth + layers * TimeSheetEditor::ColumnWidth +
                     area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    editor_->widget()->setGeometry(0, 0, std::min(grid, area->width()), area->height());
}

void TimeSheetView::OnSetFocus(CWnd* oldFocus)
{
    CView::OnSetFocus(oldFocus);
    FocusEditor();
}

void TimeSheetView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (editor_)
        editor_->OnSheetUpdate(21);
}

void TimeSheetView::OnUpdate(CView* /*sender*/, LPARAM hint, CObject* /*hintObject*/)
{
    LayoutEditor();
    if (editor_)
        editor_->OnSheetUpdate(hint);
}

bool TimeSheetView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (editor_ && editor_->OnCmdMsg(id, code, extra, info))
        return true;
    return CView::OnCmdMsg(id, code, extra, info);
}

} // namespace Kestrova

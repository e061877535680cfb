#include "document_view/tsview.h"

#include "time_sheet/time_sheet_view.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(TsView, TolmiView)

TsView::TsView() = default;

TsView::~TsView() = default;

TimeSheetView* TsView::sheetView() const
{
    auto* frame = dynamic_cast<TimeSheetFrame*>(GetParentFrame());
    return frame ? frame->sheetView() : nullptr;
}

bool TsView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (TimeSheetView* sheet = sheetView(); sheet && sheet->OnCmdMsg(id, code, extra, info))
        return true;
    return TolmiView::OnCmdMsg(id, code, extra, info);
}

void TsView::OnInitialUpdate()
{
    TolmiView::OnInitialUpdate();
    SIMD::PointF centre(-1.0f, -1.0f);
    float scale = 0.0f;
    FirstShow(centre, scale);
    ShowWindow(true);
}

} // namespace Kestrova

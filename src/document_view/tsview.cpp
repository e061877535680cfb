#include "document_view/tsview.h"

#include "afx/cmd/message_map.h"
#include "afx/d2d/render_target.h"
#include "afx/d2d/window_render.h"
#include "d2d/d2dresource/d2dview.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiviewprivate.h"
#include "time_sheet/time_sheet_view.h"

#include <algorithm>
#include <vector>

namespace Kestrova {

IMPLEMENT_DYNCREATE(TsView, TolmiView)

const MessageMap* TsView::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onMessage<&TsView::OnDrawPreview>(AFX_WM_DRAW2D),
    };
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

TsView::TsView() = default;

TsView::~TsView() = default;

TimeSheetView* TsView::sheetView() const
{
    auto* frame = dynamic_cast<TimeSheetFrame*>(GetParentFrame());
    return frame ? frame->sheetView() : nullptr;
}

bool TsView::HasFrameImages() const
{
    const TolmiDocument* document = GetTolmiDocument();
    if (!document)
        return false;
    std::vector<fos::wpath_class> paths;
    document->viewData.GetImagePaths(paths);
    return std::any_of(paths.begin(), paths.end(), [](const fos::wpath_class& p) { return !p.empty(); });
}

bool TsView::ShowsPicture() const { return GetPrivate() && !GetPrivate()->notInitialized && HasFrameImages(); }

bool TsView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if (TimeSheetView* sheet = sheetView(); sheet && sheet->OnCmdMsg(id, code, extra, info))
        return true;
    return TolmiView::OnCmdMsg(id, code, extra, info);
}

void TsView::FitFirstPicture()
{
    if (!GetPrivate() || !GetPrivate()->notInitialized || !HasFrameImages())
        return;
    SIMD::PointF centre(-1.0f, -1.0f);
    float scale = 0.0f;
    FirstShow(centre, scale);
}

void TsView::OnInitialUpdate()
{
    TolmiView::OnInitialUpdate();
    FitFirstPicture();
    ShowWindow(true);
}

void TsView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    TolmiView::OnUpdate(sender, hint, hintObject);
    // 20: the frame picture's images changed.
    if (hint == 20)
        FitFirstPicture();
    Invalidate(false);
}

LRESULT TsView::OnDrawPreview(WPARAM wParam, LPARAM lParam)
{
    if (ShowsPicture())
        return OnDraw2D(wParam, lParam);
    if (auto* target = reinterpret_cast<CRenderTarget*>(lParam))
        target->Clear(D2D1::ColorF(0.5f, 0.5f, 0.5f));
    return 1;
}

} // namespace Kestrova

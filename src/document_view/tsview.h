// TsView: the frame preview of a time sheet, an image view (TolmiView) over
// the sheet document's view data, which holds the images of the current
// frame. Until the sheet shows a frame picture the preview is a plain
// background (the image engine has nothing to fit); the first picture
// fits it. Commands go to the sheet's view first, so the sheet's keys and
// menu commands work while the preview has the focus; the image view's own
// (zoom, hand) answer what the sheet does not.
#pragma once

#include "document_view/tolmiview.h"

namespace Kestrova {

class TimeSheetView;

class TsView : public TolmiView {
    DECLARE_DYNCREATE(TsView)
public:
    TsView();
    ~TsView() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // The sheet view of the same frame; none outside a time sheet frame.
    TimeSheetView* sheetView() const;
    // The document's view data holds an image of the current frame.
    bool HasFrameImages() const;
    // The engine is fitted and there is a frame picture to draw.
    bool ShowsPicture() const;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

private:
    LRESULT OnDrawPreview(WPARAM wParam, LPARAM lParam);
    // Fits the engine to the view data once it holds an image.
    void FitFirstPicture();
};

} // namespace Kestrova

// TsView: the frame preview of a time sheet, an image view (TolmiView) over
// the sheet document's view data, which holds the images of the current
// frame. Commands go to the sheet's view first, so the sheet's keys and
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

    // The sheet view of the same frame; none outside a time sheet frame.
    TimeSheetView* sheetView() const;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    // An image view waits hidden for its first activation; the preview
    // shows at once beside its sheet, fitted to the frame picture.
    void OnInitialUpdate() override;
};

} // namespace Kestrova

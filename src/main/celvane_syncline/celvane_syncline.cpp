// The line add (command ID_OPEN_LINE_ON_PAINT_IMAGE): the lines of the current cel's line image
// carried into its paint image. The line image's line pixels (every packed
// value but 0) become the transfer region; the paint view paints them with
// the dialog's line colour and gives the erase colour to the old
// line-colour pixels outside them, as one undo step.
#include "main/celvane_app.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/fos/wpath.h"
#include "common/property/frame_settings.h"
#include "common/ui/ready_dialogs.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/paintview.h"
#include "document_view/tolmidocument.h"
#include "frame_window/mainframe.h"
#include "main/open_view_kinds.h"
#include "resource_ids.h"

#include "afx/doc/view.h"
#include "afx/draw/rgn.h"

namespace Kestrova {

namespace {

constexpr const char* synclineSource = "src\\main\\celvane_syncline";

// Set while a line add runs: a second start is ignored.
bool lineTransferRunning = false;

MainFrame* frameWithWindow()
{
    MainFrame* frame = GetMainFrame();
    return frame && frame->GetSafeHwnd() != nullHwnd ? frame : nullptr;
}

bool holdsArea(const CRgn& region)
{
    RECT box{};
    return region.GetSafeHandle() != nullptr && region.GetRgnBox(&box) > NULLREGION && !IsRectEmpty(&box);
}

TolmiDocument* documentOf(TolmiView* view)
{
    CView* shown = ViewKinds::asView(view);
    return shown ? dynamic_cast<TolmiDocument*>(shown->GetDocument()) : nullptr;
}

} // namespace

void CCelvaneApp::RunLineTransfer()
{
    if (lineTransferRunning)
        return;
    lineTransferRunning = true;
    TransferLineToPaint();
    lineTransferRunning = false;
    NotifyCutFilesChanged();
}

TolmiView* CCelvaneApp::ActivateOpenImageView(const fos::wpath_class& path)
{
    TolmiView* result = nullptr;
    RunInErrorLadderBox({synclineSource, __LINE__, {}, {}}, [&] {
        MainFrame* frame = frameWithWindow();
        if (path.empty() || !frame)
            return;
        TolmiView* view = FindOpenImageView(path);
        CView* shown = ViewKinds::asView(view);
        if (!shown)
            return;
        if (CFrameWnd* child = shown->GetParentFrame())
            frame->MDIActivate(child);
        result = view;
    });
    return result;
}

void CCelvaneApp::TransferLineToPaint()
{
    RunInErrorLadderBox({synclineSource, __LINE__, {}, {}}, [&] {
        MainFrame* frame = frameWithWindow();
        CMDIChildWndEx* child = frame ? frame->MDIGetActive() : nullptr;
        TolmiView* view = ViewKinds::imageView(child ? child->GetActiveView() : nullptr);
        TolmiDocument* document = documentOf(view);
        if (!document)
            return;
        const fos::wpath_class paintPath = document->GetPaintPath();
        if (paintPath.empty() || !fos::is_regular(fos::status(paintPath)))
            return;
        const fos::wpath_class filePath = document->GetFilePath();
        const fos::wpath_class linePath = document->GetLinePath();

        // The views switch below; in single-view mode that closes this image,
        // so a modified one is saved first.
        const Property::FrameSection& settings = Property::frameSettings();
        const bool singleView = settings.sdiMode.get();
        if (singleView && document->IsModified()) {
            if (!settings.sdiAutoSave.get() && ShowMessageBox(IDS_SDI_CLOSE_IMAGE_QUESTION, MB_YESNO) != IDYES)
                return;
            if (!document->OnSaveDocument(filePath.toQString()))
                return;
        }
        // The same file is the same path exactly: "A.png" and "a.png" are two.
        if (filePath != linePath) {
            frame->SendMessage(WM_COMMAND, ID_OPEN_LINE_IMAGE, 0);
            view = ActivateOpenImageView(linePath);
            document = documentOf(view);
            if (!document)
                return;
        }

        LineAddDlg dialog;
        if (dialog.DoModal() != IDOK)
            return;
        WaitCursor wait;
        ViewBitmap& line = document->currentSet().image;
        if (!line.HasBitmap())
            return;
        // The user's selection is kept aside (not in single-view mode, where
        // the line image closes) and does not limit the transfer.
        CRgn kept;
        if (!singleView)
            line.GetSelectionRegion(kept, true);
        // Every pixel but bare paper (the packed value 0) holds some line.
        line.SelectRegionExcept(0u, RegionWholeMinusNew);
        CRgn transfer;
        line.GetSelectionRegion(transfer, true);
        if (holdsArea(kept))
            line.CombineSelection(kept, RegionReplace);
        if (!holdsArea(transfer))
            return;
        frame->SendMessage(WM_COMMAND, ID_OPEN_PAINT_IMAGE, 0);
        if (PaintView* paint = ViewKinds::paintView(ViewKinds::asView(ActivateOpenImageView(paintPath))))
            paint->TransferLines(transfer, dialog.lineColor, dialog.eraseColor);
    });
}

} // namespace Kestrova

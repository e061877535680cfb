// The file messages of workers and file commands: a file is released before
// it is rewritten, shown again after it was written, dropped unsaved, or
// followed to its new path. Paths compare exactly; a path no document or
// image set holds changes nothing.
#include "main/celvane_app.h"

#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdatacontext.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "frame_window/mainframe.h"
#include "main/open_view_kinds.h"

#include "afx/doc/view.h"

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\celvane_files";

MainFrame* frameWithWindow()
{
    MainFrame* frame = GetMainFrame();
    return frame && frame->GetSafeHwnd() != nullHwnd ? frame : nullptr;
}

// The view's child frame comes to the front and the view makes its tool
// again over the new pixels; false when the view has no frame.
bool activateAndRecreateTool(MainFrame& frame, TolmiView* view)
{
    CView* shown = ViewKinds::asView(view);
    CFrameWnd* child = shown ? shown->GetParentFrame() : nullptr;
    if (!child)
        return false;
    frame.MDIActivate(child);
    view->RecreateTool();
    return true;
}

} // namespace

void CCelvaneApp::ReleaseImageFileHandle(const fos::wpath_class& path)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { D2DViewBitmap::ReleaseFileLockOfPath(path); });
}

void CCelvaneApp::ReloadAndShowFile(const fos::wpath_class& path)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        MainFrame* frame = frameWithWindow();
        if (!frame || path.empty())
            return;
        D2DViewDataContext::ReloadImage(path);
        if (FindOpenDocument(path)) {
            if (TolmiView* view = FindOpenImageView(path); view && activateAndRecreateTool(*frame, view))
                return;
        }
        if (openWrittenFiles && !FindOpenDocument(path))
            OpenImageDocument(path);
    });
}

void CCelvaneApp::DiscardOpenFile(const fos::wpath_class& path)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!path.empty() && FindOpenDocument(path))
            DiscardDocumentOfFile(path);
    });
}

void CCelvaneApp::RenameOpenFile(const fos::wpath_class& oldPath, const fos::wpath_class& newPath)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        MainFrame* frame = frameWithWindow();
        if (!frame || oldPath.empty() || newPath.empty())
            return;
        TolmiDocument* document = FindOpenDocument(oldPath);
        if (!document)
            return;
        // A failed load reports itself and leaves the document on its old
        // path.
        if (!document->viewData.ReopenImage(newPath))
            return;
        document->SetTitle(QString());
        if (TolmiView* view = FindOpenImageView(newPath))
            activateAndRecreateTool(*frame, view);
    });
}

} // namespace Kestrova

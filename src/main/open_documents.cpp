// The application's open-document services: which files are open, the
// document or view of a file, the views that may be edited, and saving or
// closing documents in bulk. Every walk takes the templates in the order
// start-up added them (line, paint, cel, reference image, time sheet) and
// each template's documents in its order. A file is the same file only
// when its path is the same (Linux file systems tell case apart).
#include "main/celvane_app.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "document_view/tolmidocument.h"
#include "frame_window/mainframe.h"
#include "main/open_view_kinds.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/doc_template.h"
#include "afx/doc/document.h"
#include "afx/doc/view.h"
#include "resource_ids.h"

#include <set>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\celvane_file";

MainFrame* frameWithWindow()
{
    MainFrame* frame = GetMainFrame();
    return frame && frame->GetSafeHwnd() != nullHwnd ? frame : nullptr;
}

// Every document, templates in order; the walk may close the document it
// is given (the lists are copies).
template <class Visit>
void forEachDocument(const CDocManager* manager, Visit&& visit)
{
    if (!manager)
        return;
    for (CDocTemplate* docTemplate : std::vector<CDocTemplate*>(manager->templates()))
        for (CDocument* document : docTemplate->documents())
            if (!visit(document))
                return;
}

bool isWritable(const TolmiDocument& document)
{
    const fos::wpath_class& path = document.GetFilePath();
    return !path.empty() && fos::is_regular(path) && !File::isReadOnly(path);
}

bool isWritableDocument(CDocument* document)
{
    auto* image = dynamic_cast<TolmiDocument*>(document);
    return image && isWritable(*image);
}

} // namespace

TolmiDocument* CCelvaneApp::FindOpenDocument(const fos::wpath_class& path) const
{
    TolmiDocument* found = nullptr;
    if (path.empty())
        return nullptr;
    forEachDocument(m_pDocManager, [&](CDocument* document) {
        auto* image = dynamic_cast<TolmiDocument*>(document);
        if (image && image->GetFilePath() == path)
            found = image;
        return found == nullptr;
    });
    return found;
}

TolmiView* CCelvaneApp::GetViewOfDocument(CDocument* document) const
{
    if (!document || document->views().empty())
        return nullptr;
    return ViewKinds::imageView(document->views().front());
}

TolmiView* CCelvaneApp::FindOpenImageView(const fos::wpath_class& path) const
{
    return GetViewOfDocument(FindOpenDocument(path));
}

CView* CCelvaneApp::FindOpenViewOfClass(const fos::wpath_class& path, const CRuntimeClass* viewClass) const
{
    CView* view = ViewKinds::asView(FindOpenImageView(path));
    return view && viewClass && view->IsKindOf(viewClass) ? view : nullptr;
}

PaintView* CCelvaneApp::FindOpenPaintView(const fos::wpath_class& path) const
{
    return ViewKinds::paintView(FindOpenViewOfClass(path, ViewKinds::paintView()));
}

PaintView* CCelvaneApp::GetActivePaintView(bool writableOnly) const
{
    MainFrame* frame = frameWithWindow();
    CMDIChildWndEx* child = frame ? frame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    PaintView* paint = ViewKinds::paintView(view);
    if (!paint || !dynamic_cast<TolmiDocument*>(view->GetDocument()))
        return nullptr;
    return !writableOnly || isWritableDocument(view->GetDocument()) ? paint : nullptr;
}

namespace {

// The editable views of the tab groups' tabs (a document in two tabs is
// listed twice), else the first view of every writable document.
template <class View>
bool collectEditable(const CDocManager* manager, std::vector<View*>& views, View* (*cast)(CView*),
                     const CCelvaneApp& app)
{
    views.clear();
    MainFrame* frame = frameWithWindow();
    if (!frame)
        return false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        std::vector<CView*> tabViews;
        frame->CollectTabViews(tabViews);
        if (!tabViews.empty()) {
            for (CView* view : tabViews)
                if (View* editable = cast(view); editable && isWritableDocument(view->GetDocument()))
                    views.push_back(editable);
            return;
        }
        forEachDocument(manager, [&](CDocument* document) {
            if (auto* image = dynamic_cast<TolmiDocument*>(document)) {
                CView* view = ViewKinds::asView(app.GetViewOfDocument(image));
                if (View* editable = view ? cast(view) : nullptr; editable && isWritable(*image))
                    views.push_back(editable);
            }
            return true;
        });
    });
    return !views.empty();
}

} // namespace

bool CCelvaneApp::CollectEditableImageViews(std::vector<TolmiView*>& views)
{
    return collectEditable<TolmiView>(m_pDocManager, views, &ViewKinds::imageView, *this);
}

bool CCelvaneApp::CollectEditablePaintViews(std::vector<PaintView*>& views)
{
    return collectEditable<PaintView>(m_pDocManager, views, &ViewKinds::paintView, *this);
}

bool CCelvaneApp::IsFileModified(const fos::wpath_class& path) const
{
    TolmiDocument* document = FindOpenDocument(path);
    return document && document->IsModified();
}

bool CCelvaneApp::AnyDocumentModified() const
{
    bool modified = false;
    forEachDocument(m_pDocManager, [&](CDocument* document) {
        modified = document->IsModified();
        return !modified;
    });
    return modified;
}

bool CCelvaneApp::AnyDocumentOpen() const
{
    bool open = false;
    forEachDocument(m_pDocManager, [&](CDocument*) {
        open = true;
        return false;
    });
    return open;
}

int CCelvaneApp::IsViewFrameHidden(const CMDIChildWndEx* frame) const
{
    MainFrame* main = frameWithWindow();
    return main && frame && main->IsChildFrameHidden(frame) ? 1 : 0;
}

void CCelvaneApp::CloseDocumentOfFile(const fos::wpath_class& path)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (TolmiDocument* document = FindOpenDocument(path); document && document->SaveModified())
            document->OnCloseDocument();
    });
}

void CCelvaneApp::CloseDocumentsOfFiles(const std::vector<fos::wpath_class>& paths)
{
    if (paths.empty())
        return;
    if (paths.size() == 1) {
        CloseDocumentOfFile(paths.front());
        return;
    }
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        WaitCursor wait;
        // The documents without changes go first, without a question.
        std::set<QString> closed;
        for (const fos::wpath_class& path : paths)
            if (TolmiDocument* document = FindOpenDocument(path); document && !document->IsModified()) {
                document->OnCloseDocument();
                closed.insert(path.toQString());
            }
        for (const fos::wpath_class& path : paths) {
            if (closed.count(path.toQString()))
                continue;
            TolmiDocument* document = FindOpenDocument(path);
            if (!document)
                continue;
            if (!document->SaveModified())
                return;
            document->OnCloseDocument();
        }
    });
}

bool CCelvaneApp::CloseOtherDocuments(CDocument* keep)
{
    bool answer = true;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        WaitCursor wait;
        forEachDocument(m_pDocManager, [&](CDocument* document) {
            if (document != keep && !document->IsModified())
                document->OnCloseDocument();
            return true;
        });
        forEachDocument(m_pDocManager, [&](CDocument* document) {
            if (document == keep)
                return true;
            if (!document->SaveModified()) {
                answer = false;
                return false;
            }
            document->OnCloseDocument();
            return true;
        });
    });
    return answer;
}

int CCelvaneApp::CloseOthersOfActive()
{
    const int count = GetOpenDocumentCount();
    if (count < 2)
        return count;
    MainFrame* frame = frameWithWindow();
    CMDIChildWndEx* child = frame ? frame->MDIGetActive() : nullptr;
    CDocument* document = child ? child->GetActiveDocument() : nullptr;
    return document ? int(CloseOtherDocuments(document)) : 0;
}

void CCelvaneApp::SaveAllDocuments()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        WaitCursor wait;
        forEachDocument(m_pDocManager, [&](CDocument* document) {
            if (document->IsModified())
                document->DoFileSave(); // a failed save does not stop the walk
            return true;
        });
        if (MainFrame* frame = frameWithWindow())
            frame->ShowModifiedMarks();
    });
}

void CCelvaneApp::SaveAndCloseDocumentOfFile(const fos::wpath_class& path)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        TolmiDocument* document = FindOpenDocument(path);
        if (!document)
            return;
        if (document->IsModified())
            document->DoFileSave();
        CloseDocumentOfFile(path);
    });
}

void CCelvaneApp::DiscardDocumentOfFile(const fos::wpath_class& path)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (TolmiDocument* document = FindOpenDocument(path)) {
            document->SetModifiedFlag(false);
            document->OnCloseDocument();
        }
    });
}

void CCelvaneApp::ClearModifiedFlags()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        WaitCursor wait;
        forEachDocument(m_pDocManager, [&](CDocument* document) {
            if (document->IsModified())
                document->SetModifiedFlag(false);
            return true;
        });
    });
}

int CCelvaneApp::PrepareDocumentsForJob(int& closeAll)
{
    if (busy != 0)
        return 0;
    if (!AnyDocumentOpen())
        return 1;
    if (closeAll) {
        if (ShowMessageBox(IDS_CLOSE_ALL_QUESTION, MB_YESNO) != IDYES)
            return 0;
        if (AnyDocumentModified())
            SaveAllDocuments();
        return CloseOtherDocuments(nullptr) ? 1 : 0;
    }
    if (AnyDocumentModified()) {
        if (ShowMessageBox(IDS_SAVE_ALL_QUESTION, MB_YESNO) != IDYES)
            return 0;
        SaveAllDocuments();
    }
    return 1;
}

bool CCelvaneApp::SaveAllModified()
{
    if (!frameWithWindow())
        return false;
    if (busy != 0) {
        ShowMessageBox(IDS_BUSY_AT_EXIT, MB_OK);
        return false;
    }
    // Images first, then the palettes whose edits could not be written.
    return AppBase::SaveAllModified() && colorDatas.SaveModifiedAtExit();
}

} // namespace Kestrova

/*
 * Ties a document, a frame and a view class to one resource id and builds open documents from
 * them. OpenDocumentFile creates and lists the document, makes its frame, fills the contents and
 * only then runs the first update of the views. Template and document hold plain pointers to each
 * other, which AddDocument, RemoveDocument and both destructors keep in step.
 */
#include "afx/doc/doc_template.h"

#include "afx/app/winapp.h"
#include "afx/frame/frame_wnd.h"
#include "afx/res/resources.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT id, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(id), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass),
      m_strDocStrings(AfxLoadString(id))
{
}

CMenu* CDocTemplate::GetSharedMenu() const
{
    // The flag is set before loading, so a resource without a menu is tried once and not again at
    // each call.
    if (!std::exchange(menuLoaded_, true))
        m_hMenuShared = AfxLoadMenu(m_nIDResource);
    return m_hMenuShared.get();
}

CDocTemplate::~CDocTemplate() = default;

bool CDocTemplate::GetDocString(QString& text, DocStringIndex index) const
{
    // The cast needs both DocStringIndex enums to list the same fields in the same order.
    text = DocRules::docString(m_strDocStrings, static_cast<DocRules::DocStringIndex>(index));
    return !text.isEmpty();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const QString& path, CDocument*& match)
{
    match = nullptr;
    for (CDocument* document : documents()) {
        // The comparison resolves links, so a path that reaches an open file through a link finds
        // its document too.
        if (AfxComparePath(document->GetPathName(), path)) {
            match = document;
            return yesAlreadyOpen;
        }
    }
    QString ext;
    if (GetDocString(ext, filterExt) && DocRules::matchesFilterExtension(path, ext))
        return yesAttemptNative;
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    auto* document = DynamicDowncast<CDocument>(m_pDocClass->CreateObject());
    if (!document)
        return nullptr;
    // The call is virtual, so CMultiDocTemplate also lists the document. From here on the
    // document's destructor takes it off again through RemoveDocument.
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    if (!m_pFrameClass)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = DynamicDowncast<CFrameWnd>(object);
    if (!frame) {
        // The class made something that is no frame; nobody else holds the object, so it is
        // deleted here.
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = document;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CWinApp* app = AfxGetApp();
    CWnd* parent = app ? app->m_pMainWnd : nullptr;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, parent, &context))
        return nullptr; // a frame that failed to load has destroyed (and deleted) itself
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, bool makeVisible)
{
    frame->InitialUpdateFrame(document, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* document) { document->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* document)
{
    if (document->m_pDocTemplate == this)
        document->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments(bool)
{
    // documents() answers a copy of the list, so a document that deletes itself while closing, and
    // so leaves docList_, does not upset the loop.
    for (CDocument* document : documents())
        document->OnCloseDocument();
}

bool CDocTemplate::SaveAllModified()
{
    // The first refusal ends the round; documents asked before it may already have been saved.
    for (CDocument* document : documents())
        if (!document->SaveModified())
            return false;
    return true;
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents can outlive the template. Clearing their pointer keeps their destructors from
    // calling RemoveDocument on a template that is gone.
    for (CDocument* document : std::vector<CDocument*>(docList_))
        document->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* document)
{
    CDocTemplate::AddDocument(document);
    docList_.push_back(document);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    // The base writes to the document, so this must run while its members still live, as it does
    // when called from the body of CDocument's destructor.
    CDocTemplate::RemoveDocument(document);
    docList_.erase(std::remove(docList_.begin(), docList_.end(), document), docList_.end());
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    // A position is the index plus one, stored as a pointer and never dereferenced, which leaves
    // null free to mean the end.
    return docList_.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    // Documents removed during a walk can leave the position past the end; the walk then stops
    // instead of reading outside the list.
    if (index == 0 || index > docList_.size()) {
        position = nullptr;
        return nullptr;
    }
    // With two documents, position 1 yields docList_[0] and becomes 2, which yields docList_[1]
    // and becomes null.
    position = index < docList_.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return docList_[index - 1];
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    QString title;
    if (!GetDocString(title, docName) || title.isEmpty())
        title = QStringLiteral("無題");
    // The counter holds the last number given and is raised first: from 0, a document name "Doc"
    // gives "Doc1". A number is used up even when the new document then fails.
    document->SetTitle(title + QString::number(++m_nUntitledCount));
}

void CMultiDocTemplate::destroyFailed(CFrameWnd* frame, CDocument* document)
{
    // The last view leaving closes an auto-deleting document; one that is
    // still listed afterwards (no view, or not auto-deleting) goes here.
    frame->DestroyWindow();
    // Only the pointer is looked up, since the document may be deleted already; its destructor has
    // then taken it off the list.
    if (std::find(docList_.begin(), docList_.end(), document) != docList_.end())
        delete document;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path, bool addToRecent, bool makeVisible)
{
    CDocument* document = CreateNewDocument();
    if (!document) {
        AfxMessageBox(QStringLiteral("新しいドキュメントを作成できませんでした。"), MB_ICONERROR | MB_OK);
        return nullptr;
    }
    // Were the flag left on, a failing frame that drops the last view would close and delete the
    // document, and the lines below would use it after its end.
    const bool autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = false; // the frame's failure must not take the document with it yet
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    document->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(QStringLiteral("ドキュメントのウィンドウを作成できませんでした。"), MB_ICONERROR | MB_OK);
        delete document;
        return nullptr;
    }
    if (path.isEmpty()) {
        SetDefaultTitle(document);
        if (!makeVisible)
            document->m_bEmbedded = true;
        if (!document->OnNewDocument()) {
            destroyFailed(frame, document);
            return nullptr;
        }
    } else {
        if (!document->OnOpenDocument(path)) {
            destroyFailed(frame, document);
            return nullptr;
        }
        // The path is taken only after a successful load, because OnOpenDocument does not set it.
        document->SetPathName(path, addToRecent);
    }
    // This comes last so that the views first update from contents, title and path that are
    // complete.
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

/*
 * Keeps the list of document templates and routes opening, saving and closing through it. Opening
 * a path collects each template's confidence, lets DocRules choose, and then either activates the
 * document already open or passes the path to the chosen template. The documents themselves are
 * held by the templates, so counting, saving and closing loop over the list.
 */
#include "afx/doc/doc_manager.h"

#include "afx/app/winapp.h"
#include "afx/doc/view.h"
#include "afx/frame/frame_wnd.h"

#include <QFileInfo>

CDocManager::~CDocManager()
{
    for (CDocTemplate* docTemplate : templates_)
        delete docTemplate;
}

// A null template is ignored. Add a template only once, because the destructor deletes every
// entry.
void CDocManager::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate)
        templates_.push_back(docTemplate);
}

// A POSITION here is a one-based index stored as a pointer, so that null can mean the end. With
// two templates the walk goes 1, 2, null.
POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return templates_.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& position) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    if (index == 0 || index > templates_.size()) {
        position = nullptr;
        return nullptr;
    }
    position = index < templates_.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return templates_[index - 1];
}

CDocument* CDocManager::OpenDocumentFile(const QString& path, bool addToRecent)
{
    if (path.isEmpty())
        return nullptr;
    const QString full = AfxFullPath(path);
    std::vector<int> confidences;
    std::vector<CDocument*> matches;
    for (CDocTemplate* docTemplate : templates_) {
        CDocument* match = nullptr;
        confidences.push_back(docTemplate->MatchDocType(full, match));
        matches.push_back(match);
        // An open document ends the search. Both lists may then be shorter than templates_, but
        // their indexes still match it.
        if (confidences.back() == CDocTemplate::yesAlreadyOpen)
            break;
    }
    const int best = DocRules::bestTemplate(confidences);
    if (best < 0) {
        AfxMessageBox(QStringLiteral("「%1」を開けません: この種類のファイルを扱うドキュメントがありません。")
                          .arg(QFileInfo(full).fileName()),
                      MB_ICONERROR | MB_OK);
        return nullptr;
    }
    if (CDocument* open = matches[best]) {
        // Already open: bring its frame forward.
        POSITION position = open->GetFirstViewPosition();
        if (CView* view = open->GetNextView(position)) {
            if (CFrameWnd* frame = view->GetParentFrame()) {
                frame->ActivateFrame();
                // The view's frame may sit inside another frame, which then has to come forward as
                // well.
                if (CFrameWnd* top = frame->GetParentFrame(); top && top != frame)
                    top->ActivateFrame();
            }
        }
        return open;
    }
    return templates_[best]->OpenDocumentFile(full, addToRecent);
}

void CDocManager::OnFileNew()
{
    // An empty path asks the template for a new document; without templates nothing happens.
    if (!templates_.empty())
        templates_.front()->OpenDocumentFile(QString());
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    for (CDocTemplate* docTemplate : templates_)
        count += static_cast<int>(docTemplate->documents().size());
    return count;
}

// Stops at the first template that answers false, so later ones are not asked, while what earlier
// ones saved stays saved.
bool CDocManager::SaveAllModified()
{
    for (CDocTemplate* docTemplate : templates_)
        if (!docTemplate->SaveAllModified())
            return false;
    return true;
}

void CDocManager::CloseAllDocuments(bool endSession)
{
    for (CDocTemplate* docTemplate : templates_)
        docTemplate->CloseAllDocuments(endSession);
}

/*
 * Holds a document's views, path and modified flag, and runs opening, saving and closing. Save
 * commands pass through DoFileSave and DoSave to OnSaveDocument, which writes through Serialize.
 * The save question belongs to SaveModified and has to come before OnCloseDocument, which closes
 * without asking. An auto-deleting document closes when its last view leaves and then deletes
 * itself, so code that removes views or closes must not touch it afterwards.
 */
#include "afx/doc/document.h"

#include "afx/app/report.h"
#include "afx/app/winapp.h"
#include "afx/cmd/message_map.h"
#include "afx/doc/doc_template.h"
#include "afx/doc/view.h"
#include "afx/file/archive.h"
#include "afx/file/file.h"
#include "afx/frame/frame_wnd.h"

#include "os/file/file_access.h"
#include "os/text/file_name.h"

#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

AfxFileNameHook& fileNameHook()
{
    // Being local to the function, the hook is built at first use and is ready even for callers
    // that run during static initialization.
    static AfxFileNameHook hook;
    return hook;
}

} // namespace

AfxFileNameHook AfxSetFileNameHook(AfxFileNameHook hook)
{
    // The old hook is handed back so that the caller can install it again later; setting an empty
    // one brings back the dialog.
    AfxFileNameHook previous = std::move(fileNameHook());
    fileNameHook() = std::move(hook);
    return previous;
}

QString AfxPromptFileName(const QString& suggested, CDocTemplate* docTemplate)
{
    // The hook goes before the display check, so it also answers where no dialog could be shown.
    if (fileNameHook())
        return fileNameHook()(suggested, docTemplate);
    if (!AfxHasDisplay())
        return QString();
    QString filter;
    if (docTemplate) {
        QString name, ext;
        docTemplate->GetDocString(name, CDocTemplate::filterName);
        docTemplate->GetDocString(ext, CDocTemplate::filterExt);
        QStringList patterns;
        // Stars are taken out and one is put in front, so ".png;*.tif" with the name "Images"
        // gives "Images (*.png *.tif)".
        for (QString one : ext.split(u';', Qt::SkipEmptyParts))
            patterns << u'*' + one.remove(u'*').trimmed();
        if (!patterns.isEmpty())
            filter = name + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return QFileDialog::getSaveFileName(nullptr, QString(), suggested, filter);
}

const MessageMap* CDocument::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CDocument::OnFileClose>(57602),
        onCommand<&CDocument::OnFileSave>(57603),
        onCommand<&CDocument::OnFileSaveAs>(57604),
    };
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

CDocument::~CDocument()
{
    // An auto-deleting document that closes is reported twice, once by OnCloseDocument and once
    // here.
    if (CWinApp* app = AfxGetApp())
        app->DocumentClosed(this);
    // The pointers are cleared directly. RemoveView would run OnChangedViewList, which could start
    // a close, and a second delete, inside the destructor.
    for (CView* view : views_)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const QString& path, bool addToRecent)
{
    m_strPathName = AfxFullPath(path);
    SetTitle(QFileInfo(m_strPathName).fileName());
    if (addToRecent)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* view)
{
    // A view added twice stays listed once, so it gets each update once.
    if (std::find(views_.begin(), views_.end(), view) != views_.end())
        return;
    views_.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    const auto at = std::find(views_.begin(), views_.end(), view);
    if (at == views_.end())
        return;
    views_.erase(at);
    view->m_pDocument = nullptr;
    // This call must stay last: with no view left it can delete the document.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return views_.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CView* CDocument::GetNextView(POSITION& position) const
{
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    if (index == 0 || index > views_.size()) {
        position = nullptr;
        return nullptr;
    }
    // Positions are the index plus one, as in CMultiDocTemplate::GetNextDoc; null ends the walk.
    position = index < views_.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return views_[index - 1];
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    const std::vector<CView*> views = views_; // a view may leave while it updates
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames;
    // Several views can share a frame, so each frame is collected once, in the order of its first
    // view.
    for (CView* view : views_)
        if (CFrameWnd* frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    int number = 1;
    for (CFrameWnd* frame : frames) {
        // A single frame gets 0 and so no number in its title. Views in frames A, A, B give A
        // number 1 and B number 2.
        frame->m_nWindow = frames.size() > 1 ? number++ : 0;
        frame->OnUpdateFrameTitle(true);
    }
}

void CDocument::OnChangedViewList()
{
    // While OnCloseDocument is taking the views away, closing_ keeps the last one from starting a
    // second close here.
    if (views_.empty() && m_bAutoDelete && !closing_) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    // The path is cleared directly because SetPathName would also replace the title, which
    // OpenDocumentFile has just set.
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    CFileException error;
    CFile file;
    // The file is opened before the old contents are dropped, so a file that cannot be opened
    // leaves the document as it was.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, &error, false);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true); // modified while loading: a failure leaves no clean-looking document
    try {
        // The archive lives inside the try block, so on an exception it is gone before the handler
        // aborts the file it works on.
        CArchive archive(&file, CArchive::load);
        Serialize(archive);
        archive.Close();
    } catch (CException* e) {
        file.Abort();
        // Whatever was read before the failure is thrown away, so no half-loaded contents stay
        // behind.
        DeleteContents();
        ReportSaveLoadException(path, e, false);
        e->Delete();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    CFileException error;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        ReportSaveLoadException(path, &error, true);
        return false;
    }
    try {
        CArchive archive(&file, CArchive::store);
        Serialize(archive);
        // Both closes stand inside the try block, so an exception from either counts as a failed
        // save and the document stays modified.
        archive.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ReportSaveLoadException(path, e, true);
        e->Delete();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

// A document class overrides this to read or write its data; the base transfers nothing.
void CDocument::Serialize(CArchive&) {}

void CDocument::OnCloseDocument()
{
    // Destroying a frame below can lead back here; the inner call returns and the outer one
    // finishes the work.
    if (closing_)
        return;
    closing_ = true;
    const bool autoDelete = m_bAutoDelete;
    // Destroying the frames takes the views with them.
    while (!views_.empty()) {
        CView* view = views_.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // Each pass must shorten the list or the loop would not end. The view may be deleted by
        // now, so only its pointer is compared before RemoveView is called on one still listed.
        if (!views_.empty() && views_.front() == view)
            RemoveView(view); // a view that stayed alive still leaves the document
    }
    // The contents go after the views have left, so no attached view is left to show an emptied
    // document.
    DeleteContents();
    // A document that is not auto-deleting lives on and can be closed again later.
    closing_ = false;
    if (CWinApp* app = AfxGetApp())
        app->DocumentClosed(this);
    // Nothing after this may use a member.
    if (autoDelete)
        delete this;
}

void CDocument::ReportSaveLoadException(const QString& path, CException* exception, bool saving)
{
    QString reason;
    if (exception)
        exception->GetErrorMessage(reason);
    // An empty path, or one that ends in a separator, has no file name; the title stands in for
    // it.
    const QString name = QFileInfo(path).fileName().isEmpty() ? m_strTitle : QFileInfo(path).fileName();
    QString text = saving ? QStringLiteral("ドキュメント「%1」を保存できませんでした。").arg(name)
                          : QStringLiteral("ドキュメント「%1」を開けませんでした。").arg(name);
    if (!reason.isEmpty())
        text += u'\n' + reason;
    AfxMessageBox(text, MB_ICONERROR | MB_OK);
}

int AfxAskToSaveChanges(const QString& name)
{
    return AfxMessageBox(QStringLiteral("%1 への変更を保存しますか?").arg(name), MB_YESNOCANCEL | MB_ICONWARNING);
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    // The question names the file, else the title, else the template's document name.
    QString name = m_strPathName.isEmpty() ? m_strTitle : QFileInfo(m_strPathName).fileName();
    if (name.isEmpty() && m_pDocTemplate)
        m_pDocTemplate->GetDocString(name, CDocTemplate::docName);
    switch (AfxAskToSaveChanges(name)) {
    // A save that fails or is cancelled in the name dialog answers false, so the caller does not
    // go on to close and lose the changes.
    case IDYES: return DoFileSave();
    case IDNO: return true;
    default: return false;
    }
}

bool CDocument::DoFileSave()
{
    const QFileInfo info(m_strPathName);
    // An existing file that cannot be written leads to the name question. A file that has vanished
    // since is simply written again under the same path.
    if (m_strPathName.isEmpty() || (info.exists() && !info.isWritable()))
        return DoSave(QString());
    return DoSave(m_strPathName);
}

bool CDocument::DoSave(const QString& path, bool replace)
{
    QString target = path;
    if (target.isEmpty()) {
        QString suggested = m_strPathName;
        if (suggested.isEmpty()) {
            suggested = m_strTitle;
            QString ext;
            // With the filter ".png;.tif" the title "Doc1" is suggested as "Doc1.png", while
            // "Doc1.TIF" matches already and stays as it is.
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.isEmpty() &&
                !DocRules::matchesFilterExtension(suggested, ext))
                suggested += ext.section(u';', 0, 0).remove(u'*');
        }
        target = AfxPromptFileName(suggested, m_pDocTemplate);
        if (target.isEmpty())
            return false;
    }
    // This has to be asked before saving, since the save itself may create the file.
    const bool existed = QFileInfo::exists(target);
    if (!OnSaveDocument(target)) {
        // A file this save made and could not fill is removed, in the
        // folder the user chose, and only a regular file: whatever else has
        // taken the name since stays. An existing one is left as the
        // failed save left it.
        if (path.isEmpty() && !existed) {
            const std::string native =
                Kestrova::OS::Text::encodeFileName(QFileInfo(target).absoluteFilePath()).toStdString();
            // The failed save has been reported already, so a failure to remove the file is passed
            // over in silence.
            try {
                Kestrova::OS::removeFileWithin(
                    native, Kestrova::OS::Bound::held(std::filesystem::path(native).parent_path().string()));
            } catch (const Kestrova::OS::FileError&) {
            }
        }
        return false;
    }
    // Without replace the document keeps its old path and title; with it, the new path also enters
    // the recent-file list.
    if (replace)
        SetPathName(target);
    return true;
}

bool CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Closing one of several frames loses nothing, so the save question waits for the last frame.
    for (CView* view : views_)
        if (CFrameWnd* other = view->GetParentFrame(); other && other != frame)
            return true; // another frame still shows the document
    return SaveModified();
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // The document may have deleted itself when this returns, so nothing follows.
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(QString()); }

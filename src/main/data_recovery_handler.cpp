/*
 * Writes recovery copies of changed image documents and, after a restart, reopens the listed
 * documents and loads the chosen copies into them. One map leads from a document to its list name,
 * a second from that name to the path of its copy, where an empty path means listed without a
 * copy. changeTimes_ holds the change time at the last copy, so an unchanged document is not
 * written twice. ReopenPreviousDocuments has to run before RestoreAutosavedDocuments, which finds
 * its targets in the name-to-document map the former fills and empties that map at its end.
 */
#include "main/data_recovery_handler.h"

#include "common/file/file.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "document_view/tolmidocument.h"
#include "frame_window/splash_wnd.h"
#include "main/celvane_app.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/doc_template.h"
#include "afx/doc/document.h"
#include "afx/wnd/wnd.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include "resource_ids.h"
#include <sys/stat.h>

namespace Kestrova {

namespace {

// The template that takes a never-saved document's name best (none when
// no template takes it).
CDocTemplate* bestTemplateFor(const QString& name)
{
    // Only a strictly higher confidence replaces the best so far: on a tie the earlier template
    // stays, and one that answers noAttempt is not chosen.
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestConfidence = CDocTemplate::noAttempt;
    if (theApp.m_pDocManager)
        for (CDocTemplate* docTemplate : theApp.m_pDocManager->templates()) {
            CDocument* match = nullptr;
            const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(name, match);
            if (confidence > bestConfidence) {
                bestConfidence = confidence;
                best = docTemplate;
            }
        }
    return best;
}

// The name without its extension (a leading '.' is no extension).
QString withoutExtension(const QString& name)
{
    // "a.b.png" gives "a.b"; ".png" has its dot at 0 and a name without a dot gives -1, so both
    // come back whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

void showProgress(int& counter, int total)
{
    ShowSplashProgress(LoadStringToWstr(IDS_READING_EARLIER_FILES), counter, total);
}

} // namespace

DataRecoveryHandler::~DataRecoveryHandler() = default;

QString DataRecoveryHandler::ValidFileName(const QString& name) const { return File::toValidFileName(name); }

bool DataRecoveryHandler::Initialize()
{
    if (SupportsAutosave()) {
        const QString folder = Property::theProp.setUpData.GetAutoSaveDir().toQString();
        if (folder.isEmpty())
            return false;
        // The copies hold the user's work: the folder is the user's alone.
        if (!QDir().mkpath(folder)) {
            qWarning().noquote() << "autosave folder:" << folder << ": cannot be made";
            return false;
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        SetAutosavePath(folder);
    }
    // The test for 0 keeps a repeated call from starting a second timer. The interval is at least
    // one second: a setting of 200 becomes 1000 milliseconds.
    if ((m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_AUTOSAVE_AT_INTERVAL) != 0 && m_nTimerID == 0)
        m_nTimerID = SetTimer(nullHwnd, 0, UINT(std::max(m_nAutosaveInterval, 1000)), AutosaveTimerProc);
    return true;
}

bool DataRecoveryHandler::AutosaveDocumentInfo(CDocument* document, bool keepModified)
{
    auto* tolmi = dynamic_cast<TolmiDocument*>(document);
    if (!SupportsAutosave() || !tolmi)
        return false;
    QString name = m_mapDocumentPtrToDocName.value(document);
    // Saved under another path since: the entry of the old path goes, or its
    // copy of this picture would be offered for that other file.
    if (!name.isEmpty() && !document->GetPathName().isEmpty() && name != document->GetPathName()) {
        // This forgets the change time too, so a document that is still modified gets a fresh copy
        // under its new name below.
        RemoveDocumentInfo(document);
        name.clear();
    }
    // A document without a list name cannot be recorded; that counts as success, not as a failed
    // copy.
    if (name.isEmpty()) {
        name = GetDocumentListName(document);
        if (name.isEmpty())
            return true;
        m_mapDocumentPtrToDocName.insert(document, name);
    }
    // Looked up only now, because the branch for a changed path above may have removed the entry.
    const auto stored = changeTimes_.constFind(document);
    if (tolmi->IsModified()) {
        const std::int64_t changeTime = tolmi->GetChangeTime();
        if (stored != changeTimes_.cend() && *stored == changeTime)
            return true;
        // The name is listed with an empty path before the copy is written, so a document whose
        // first copy fails is still in the list.
        const QString previous = m_mapDocNameToAutosaveName.value(name);
        if (!m_mapDocNameToAutosaveName.contains(name))
            m_mapDocNameToAutosaveName.insert(name, QString());
        const QString copy = GenerateAutosaveFileName(name);
        if (copy.isEmpty() || !tolmi->SaveRecoveryCopy(fos::wpath_class(copy))) {
            // The change time stays unstored, so the next autosave tries
            // again; the previous copy is kept meanwhile.
            if (!copy.isEmpty())
                DeleteAutosavedFile(copy);
            qWarning().noquote() << "autosave:" << name << ": the copy was not written";
            return false;
        }
        changeTimes_.insert(document, changeTime);
        m_mapDocNameToAutosaveName.insert(name, copy);
        // The map already names the new copy when the old one goes. Were both names equal, the
        // deletion would take the copy just written.
        if (!previous.isEmpty() && previous != copy)
            DeleteAutosavedFile(previous);
        if (!theApp.recoveryRunning)
            tolmi->SetModifiedFlag(keepModified);
    } else {
        // The entry stays with an empty path instead of being removed: the document is still
        // reopened after a restart, but no copy is offered for it.
        const QString previous = m_mapDocNameToAutosaveName.value(name);
        m_mapDocNameToAutosaveName.insert(name, QString());
        if (!previous.isEmpty())
            DeleteAutosavedFile(previous);
        changeTimes_.remove(document);
    }
    return true;
}

bool DataRecoveryHandler::AutosaveAllDocumentInfo()
{
    if (!SupportsAutosave())
        return true;
    // Closed documents left the list when they closed (RemoveDocumentInfo).
    bool all = true;
    // The call stands to the left of &&, so a failure does not keep the later documents from being
    // saved. The template list is copied first, which keeps the loop valid should the list change
    // meanwhile.
    if (theApp.m_pDocManager)
        for (CDocTemplate* docTemplate : std::vector<CDocTemplate*>(theApp.m_pDocManager->templates()))
            for (CDocument* document : docTemplate->documents())
                all = AutosaveDocumentInfo(document, true) && all;
    return all;
}

void DataRecoveryHandler::RemoveDocumentInfo(CDocument* document)
{
    // Done in both cases: the key is a pointer, and a later document at the same address could
    // otherwise pass for one already copied.
    changeTimes_.remove(document);
    if (!theApp.recoveryRunning) {
        CDataRecoveryHandler::RemoveDocumentInfo(document);
        return;
    }
    // The exit after recovery closes every document: the list the recovery
    // wrote names them with their copies, which the next start offers.
    m_mapDocumentPtrToDocName.remove(document);
    m_mapDocumentPtrToDocTitle.remove(document);
}

bool DataRecoveryHandler::ReopenPreviousDocuments()
{
    m_mapDocNameToDocumentPtr.clear();
    m_bRestoringPreviousOpenDocs = true;
    bool opened = false;
    if ((m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_REOPEN_PREVIOUS_FILES) != 0) {
        const int total = int(m_mapDocNameToAutosaveName.size());
        SetSplashSecondStepCount(total);
        int counter = 0;
        for (auto it = m_mapDocNameToAutosaveName.cbegin(); it != m_mapDocNameToAutosaveName.cend(); ++it) {
            showProgress(counter, total);
            const QString& name = it.key();
            CDocument* document = nullptr;
            // A name without ':', '/' or '\' is no path but the title of a never-saved document:
            // "Cel1" becomes a new document, "/cuts/a.png" is opened as a file.
            if (!name.contains(QLatin1Char(':')) && !name.contains(QLatin1Char('/')) &&
                !name.contains(QLatin1Char('\\'))) {
                if (CDocTemplate* docTemplate = bestTemplateFor(name)) {
                    document = docTemplate->OpenDocumentFile(QString(), false, true);
                    if (document)
                        document->SetTitle(withoutExtension(name));
                }
            } else {
                document = theApp.OpenDocumentFile(name, true);
            }
            // A failed open is recorded as null; the restore then finds no document to load into
            // and leaves the copy and its entry alone.
            m_mapDocNameToDocumentPtr.insert(name, document);
            opened = opened || document != nullptr;
        }
    }
    m_bRestoringPreviousOpenDocs = false;
    return opened;
}

bool DataRecoveryHandler::RestoreAutosavedDocuments()
{
    m_mapDocNameToRestoreBool.clear();
    m_bRestoringPreviousOpenDocs = true;
    constexpr unsigned both = AFX_RESTART_MANAGER_REOPEN_PREVIOUS_FILES | AFX_RESTART_MANAGER_RESTORE_AUTOSAVED_FILES;
    bool anyCopy = false;
    for (const QString& copy : std::as_const(m_mapDocNameToAutosaveName))
        anyCopy = anyCopy || IsAutosavedFile(copy);
    // Copies are loaded only into reopened documents, hence both flags are needed; without an
    // existing copy the user is not asked.
    if ((m_dwRestartManagerSupportFlags & both) == both && anyCopy) {
        ShowSplashWindow(false);
        QueryRestoreAutosavedDocuments();
        ShowSplashWindow(true);
        const int total = int(m_mapDocNameToAutosaveName.size());
        int counter = 0;
        for (auto it = m_mapDocNameToAutosaveName.begin(); it != m_mapDocNameToAutosaveName.end(); ++it) {
            showProgress(counter, total);
            if (!IsAutosavedFile(it.value()))
                continue;
            // A name without an answer counts as declined, so its copy is deleted below.
            if (m_mapDocNameToRestoreBool.value(it.key(), false)) {
                auto* document = dynamic_cast<TolmiDocument*>(m_mapDocNameToDocumentPtr.value(it.key()));
                if (document && document->RestoreRecoveryCopy(fos::wpath_class(it.value()))) {
                    // The restored picture is not yet in the document's own file, hence the
                    // modified flag. The title is reset before the maps below take the list name
                    // and title.
                    document->SetModifiedFlag(true);
                    document->SetTitle(QString());
                    m_mapDocumentPtrToDocName.insert(document, GetDocumentListName(document));
                    m_mapDocumentPtrToDocTitle.insert(document, document->GetTitle());
                    // Read after the load and the flag, so that the next autosave does not write
                    // the same picture again until it changes.
                    changeTimes_.insert(document, document->GetChangeTime());
                }
            } else {
                DeleteAutosavedFile(it.value());
                // Only the path is emptied; the name stays listed.
                it.value().clear();
            }
        }
    }
    m_mapDocNameToRestoreBool.clear();
    // The pointers serve this one restore; kept longer, they could outlive their documents.
    m_mapDocNameToDocumentPtr.clear();
    m_bRestoringPreviousOpenDocs = false;
    return true;
}

void AutosaveTimerProc(HWND, UINT, UINT_PTR, unsigned) { theApp.RequestIdleAutosave(); }

} // namespace Kestrova

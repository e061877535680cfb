/*
 * Keeps a map from document names to autosave copies, mirrors it in a list file and manages the
 * copies on disk. SaveOpenDocumentList writes the map and ReadOpenDocumentList rebuilds it, after
 * which QueryRestoreAutosavedDocuments can ask about the copies that still exist. The autosave
 * folder must be set before copies or the list can be used, and the list needs the restart
 * identifier too. ProcessIdleSave runs the autosave first and the list second. Copies are deleted
 * through DeleteAutosavedFile, which relies on IsAutosavedFile to refuse other paths.
 */
#include "afx/app/data_recovery.h"

#include "afx/app/winapp.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/document.h"
#include "afx/wnd/wnd.h"
#include "os/file/file_access.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QtDebug>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One question is shared by all handlers and built on first use. While it is empty,
// QueryRestoreAutosavedDocuments shows a message box instead.
CDataRecoveryHandler::RestoreQuestion& restoreQuestion()
{
    static CDataRecoveryHandler::RestoreQuestion question;
    return question;
}

// A list of a few hundred documents stays far below this.
constexpr std::size_t maxListBytes = 1 << 20;
constexpr char listHeader[] = "[OpenDocuments]";

// Percent-encoding keeps "=" and line breaks out of the list's values, so a name such as "a=b" is
// stored as "a%3Db" and the reader can split on both characters.
QByteArray encode(const QString& text) { return QUrl::toPercentEncoding(text); }
QString decode(const QByteArray& text) { return QUrl::fromPercentEncoding(text); }

// Everything but a regular file (lstat: a link is not followed).
bool isRegularFile(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

CDataRecoveryHandler::CDataRecoveryHandler(unsigned restartManagerSupportFlags, int autosaveIntervalMilliseconds)
    : m_dwRestartManagerSupportFlags(restartManagerSupportFlags), m_nAutosaveInterval(autosaveIntervalMilliseconds)
{
}

CDataRecoveryHandler::~CDataRecoveryHandler()
{
    // Zero means that no timer is held.
    if (m_nTimerID != 0)
        KillTimer(nullHwnd, UINT_PTR(m_nTimerID));
}

bool CDataRecoveryHandler::SupportsAutosave() const
{
    return (m_dwRestartManagerSupportFlags &
            (AFX_RESTART_MANAGER_AUTOSAVE_AT_RESTART | AFX_RESTART_MANAGER_AUTOSAVE_AT_INTERVAL)) != 0;
}

bool CDataRecoveryHandler::Initialize() { return true; }

// The base saves nothing and answers false, so AutosaveAllDocumentInfo also fails for any open
// document until a derived class overrides this.
bool CDataRecoveryHandler::AutosaveDocumentInfo(CDocument*, bool) { return false; }

bool CDataRecoveryHandler::AutosaveAllDocumentInfo()
{
    // With neither autosave flag set there is nothing to do, which counts as success.
    if (!SupportsAutosave())
        return true;
    // The call below stands to the left of "&&", so one failed document does not keep the later
    // ones from being saved. The loop runs over a copy of the template list, which stays valid if
    // an override changes the manager's list.
    bool all = true;
    if (CWinApp* app = AfxGetApp(); app && app->m_pDocManager)
        for (CDocTemplate* docTemplate : std::vector<CDocTemplate*>(app->m_pDocManager->templates()))
            for (CDocument* document : docTemplate->documents())
                all = AutosaveDocumentInfo(document, true) && all;
    return all;
}

bool CDataRecoveryHandler::ReopenPreviousDocuments() { return false; }

bool CDataRecoveryHandler::RestoreAutosavedDocuments() { return true; }

void CDataRecoveryHandler::RemoveDocumentInfo(CDocument* document)
{
    // The name stays as a key and only the pointer is cleared, so no entry refers to the closed
    // document any longer.
    for (CDocument*& reopened : m_mapDocNameToDocumentPtr)
        if (reopened == document)
            reopened = nullptr;
    m_mapDocumentPtrToDocTitle.remove(document);
    const auto found = m_mapDocumentPtrToDocName.constFind(document);
    if (found == m_mapDocumentPtrToDocName.cend())
        return;
    // Copied before the erase, which ends the life of the entry that found points to.
    const QString name = *found;
    m_mapDocumentPtrToDocName.erase(found);
    // Copies are kept per name, not per document: while a second open document has this name, the
    // copy must stay.
    for (const QString& other : std::as_const(m_mapDocumentPtrToDocName))
        if (other == name)
            return;
    // take yields an empty string when the name has no copy, and DeleteAutosavedFile refuses that.
    // The list file itself changes only at the next SaveOpenDocumentList.
    DeleteAutosavedFile(m_mapDocNameToAutosaveName.take(name));
}

void CDataRecoveryHandler::SetAutosavePath(const QString& folder)
{
    // Stored absolute and cleaned because IsAutosavedFile compares it as text. An empty folder
    // stays empty, which turns the file operations off; QDir would take it for the current
    // directory.
    m_strAutosavePath = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString CDataRecoveryHandler::GetOpenDocumentListPath() const
{
    // The identifier becomes part of a file name: only the characters of
    // the restart identifier's form are taken.
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f-]{1,64}$"));
    if (m_strAutosavePath.isEmpty() || !form.match(m_strRestartIdentifier).hasMatch())
        return {};
    return m_strAutosavePath + QStringLiteral("/OpenDocuments-") + m_strRestartIdentifier + QStringLiteral(".ini");
}

QString CDataRecoveryHandler::GetDocumentListName(CDocument* document) const
{
    if (!document)
        return {};
    return document->GetPathName().isEmpty() ? document->GetTitle() : document->GetPathName();
}

QString CDataRecoveryHandler::ValidFileName(const QString& name) const
{
    QString valid = name;
    // "a/b" becomes "a_b" and null characters are dropped. A result that is empty or names a
    // directory entry, "." or "..", becomes "_".
    valid.replace(QLatin1Char('/'), QLatin1Char('_')).remove(QChar());
    return valid.isEmpty() || valid == QStringLiteral(".") || valid == QStringLiteral("..") ? QStringLiteral("_")
                                                                                            : valid;
}

QString CDataRecoveryHandler::GenerateAutosaveFileName(const QString& documentName) const
{
    if (m_strAutosavePath.isEmpty() || documentName.isEmpty())
        return {};
    // The copy keeps the document's extension, which says how it is written.
    const QFileInfo info(documentName);
    // "report.v2.txt" splits into "report.v2" and "txt". A name such as ".profile" has an empty
    // base name, so the whole name becomes the stem and no suffix is added.
    const QString stem = ValidFileName(info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName());
    const QString suffix = info.completeBaseName().isEmpty() || info.suffix().isEmpty()
                               ? QString()
                               : QLatin1Char('.') + ValidFileName(info.suffix());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stem.left(160) + QStringLiteral("~autosave-") +
                             QString::number(QRandomGenerator::global()->generate(), 16) + suffix.left(32);
        const QString path = m_strAutosavePath + QLatin1Char('/') + name;
        // O_EXCL makes the check and the creation one step, so two callers cannot be given the
        // same file. The empty file stays behind to hold the name.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a name already taken is worth another random number; any other error would most
        // likely repeat, so it ends the search.
        if (errno != EEXIST) {
            qWarning().noquote() << "autosave:" << path << ":" << qt_error_string(errno);
            return {};
        }
    }
    return {};
}

bool CDataRecoveryHandler::IsAutosavedFile(const QString& path) const
{
    if (m_strAutosavePath.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo info(path);
    // The path must already be in clean form and its direct parent must be the folder: with
    // "/a/save" set, "/a/save/sub/x" and "/a/save/../x" are both refused. An empty copy entry
    // fails earlier.
    return info.isAbsolute() && QDir::cleanPath(info.absolutePath()) == m_strAutosavePath &&
           QDir::cleanPath(path) == path && isRegularFile(path);
}

bool CDataRecoveryHandler::DeleteAutosavedFile(const QString& autosavedFile)
{
    if (!IsAutosavedFile(autosavedFile))
        return false;
    return ::unlink(QFile::encodeName(autosavedFile).constData()) == 0;
}

void CDataRecoveryHandler::RemoveAutosavedFilesAndList()
{
    for (const QString& copy : std::as_const(m_mapDocNameToAutosaveName))
        DeleteAutosavedFile(copy);
    m_mapDocNameToAutosaveName.clear();
    // The list is not in the map, so it is removed separately, and only if it is a regular file.
    if (const QString listPath = GetOpenDocumentListPath(); !listPath.isEmpty() && isRegularFile(listPath))
        ::unlink(QFile::encodeName(listPath).constData());
}

bool CDataRecoveryHandler::SaveOpenDocumentList()
{
    const QString listPath = GetOpenDocumentListPath();
    if (listPath.isEmpty())
        return false;
    // Autosave copies are stored by file name alone: a list read back can
    // only name files in this folder.
    QByteArray text = QByteArray(listHeader) + '\n';
    // Entries are numbered from 1, so after the loop index is also the number of entries written
    // as the count.
    int index = 0;
    for (auto it = m_mapDocNameToAutosaveName.cbegin(); it != m_mapDocNameToAutosaveName.cend(); ++it) {
        ++index;
        text += "name" + QByteArray::number(index) + '=' + encode(it.key()) + '\n';
        text += "autosave" + QByteArray::number(index) + '=' +
                encode(it.value().isEmpty() ? QString() : QFileInfo(it.value()).fileName()) + '\n';
    }
    // The count comes last, so a list cut off before it is rejected by ReadOpenDocumentList as
    // damaged.
    text += "count=" + QByteArray::number(index) + '\n';
    return WritePrivateFile(listPath, text);
}

bool CDataRecoveryHandler::WritePrivateFile(const QString& path, const QByteArray& text)
{
    const QByteArray name = QFile::encodeName(path);
    // A failure here is not reported: a file that already exists gives EEXIST and is simply
    // replaced below.
    if (const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    try {
        Kestrova::OS::AtomicReplace file(name.toStdString(), Kestrova::OS::AtomicReplace::Links::ReplaceLink,
                                         Kestrova::OS::Bound::usersOwnFile());
        file.write(text.constData(), std::size_t(text.size()));
        file.commit();
        return true;
    } catch (const Kestrova::OS::FileError& error) {
        qWarning().noquote() << "recovery:" << error.what();
        return false;
    }
}

bool CDataRecoveryHandler::ReadOpenDocumentList()
{
    // Cleared before anything can fail, so no early return leaves entries of a former list.
    m_mapDocNameToAutosaveName.clear();
    const QString listPath = GetOpenDocumentListPath();
    if (listPath.isEmpty())
        return false;
    QByteArray text;
    try {
        const std::string read = Kestrova::OS::readFileBounded(QFile::encodeName(listPath).toStdString(), maxListBytes);
        text = QByteArray(read.data(), qsizetype(read.size()));
    } catch (const Kestrova::OS::FileError& error) {
        // A missing list is an ordinary case and is not logged.
        if (error.error() != ENOENT)
            qWarning().noquote() << "open-document list:" << error.what();
        return false;
    }
    const auto damaged = [&](const char* reason) {
        qWarning().noquote() << "open-document list:" << listPath << ":" << reason;
        m_mapDocNameToAutosaveName.clear();
        return false;
    };
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.front() != listHeader)
        return damaged("no header");
    QMap<QByteArray, QByteArray> values;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const qsizetype equals = lines[i].indexOf('=');
        // Refuses both a line without "=" (-1) and one with nothing before it (0).
        if (equals <= 0)
            return damaged("a line without a key");
        values.insert(lines[i].left(equals), lines[i].mid(equals + 1));
    }
    bool countOk = false;
    // A missing count reads as an empty value, which toInt rejects through countOk.
    const int count = values.value("count").toInt(&countOk);
    if (!countOk || count < 0 || count > 100000)
        return damaged("no count");
    // Entries gather in a local map and are taken over only when all of them have passed, so a
    // damaged list is never half used.
    QMap<QString, QString> read;
    for (int index = 1; index <= count; ++index) {
        const QByteArray number = QByteArray::number(index);
        if (!values.contains("name" + number) || !values.contains("autosave" + number))
            return damaged("an entry is missing");
        const QString name = decode(values.value("name" + number));
        const QString copy = decode(values.value("autosave" + number));
        if (name.isEmpty())
            return damaged("an empty document name");
        // Checked after decoding, since "%2F" turns into a slash only there. An empty copy passes
        // and means that the document has none.
        if (copy.contains(QLatin1Char('/')) || copy.contains(QChar()) || copy == QStringLiteral(".") ||
            copy == QStringLiteral(".."))
            return damaged("a copy outside the autosave folder");
        read.insert(name, copy.isEmpty() ? QString() : m_strAutosavePath + QLatin1Char('/') + copy);
    }
    m_mapDocNameToAutosaveName = read;
    return true;
}

CDataRecoveryHandler::RestoreQuestion CDataRecoveryHandler::setRestoreQuestion(RestoreQuestion question)
{
    // The former question is returned so that the caller can put it back.
    return std::exchange(restoreQuestion(), std::move(question));
}

void CDataRecoveryHandler::QueryRestoreAutosavedDocuments()
{
    m_mapDocNameToRestoreBool.clear();
    QStringList names;
    // Documents without a copy on disk are left out of the question and get no entry in the answer
    // map.
    for (auto it = m_mapDocNameToAutosaveName.cbegin(); it != m_mapDocNameToAutosaveName.cend(); ++it)
        if (IsAutosavedFile(it.value()))
            names << it.key();
    if (names.isEmpty())
        return;
    if (const RestoreQuestion& question = restoreQuestion()) {
        const QMap<QString, bool> answers = question(names);
        // A name missing from the answers counts as not to be restored.
        for (const QString& name : names)
            m_mapDocNameToRestoreBool.insert(name, answers.value(name, false));
        return;
    }
    const QString text = QStringLiteral("次の文書は保存される前にプログラムが終了しました。\n\n%1\n\n"
                                        "自動保存されたコピーを復元しますか？")
                             .arg(names.join(QLatin1Char('\n')));
    // The box gives a single answer, which applies to all the names.
    const bool restore = AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    for (const QString& name : names)
        m_mapDocNameToRestoreBool.insert(name, restore);
}

bool CDataRecoveryHandler::ProcessIdleSave()
{
    if (!m_bSaveDocumentInfoOnIdle)
        return false;
    // Cleared before the work, so a request made during the autosave survives for the next idle
    // pass.
    m_bSaveDocumentInfoOnIdle = false;
    AutosaveAllDocumentInfo();
    // Written after the autosave so that it records any copies the overrides have just entered in
    // the map. Failures of either step do not change the answer, which only says that something
    // ran.
    SaveOpenDocumentList();
    return true;
}

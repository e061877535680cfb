// CDataRecoveryHandler: the class library's restart and recovery support;
// stands on no Qt class. It keeps the list of open documents in a file per
// restart identifier in the autosave folder, names autosave copies in that
// folder (each created exclusively, readable by the user alone), asks which
// copies to restore, and runs the autosave of every document when the idle
// loop asks for it. What a copy holds is the application's, through the
// virtual operations.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class CDocument;

// The support flags of the application's m_dwRestartManagerSupportFlags.
constexpr unsigned AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;
constexpr unsigned AFX_RESTART_MANAGER_SUPPORT_RECOVERY = 0x02;
constexpr unsigned AFX_RESTART_MANAGER_AUTOSAVE_AT_RESTART = 0x04;
constexpr unsigned AFX_RESTART_MANAGER_AUTOSAVE_AT_INTERVAL = 0x08;
constexpr unsigned AFX_RESTART_MANAGER_REOPEN_PREVIOUS_FILES = 0x10;
constexpr unsigned AFX_RESTART_MANAGER_RESTORE_AUTOSAVED_FILES = 0x20;
constexpr unsigned AFX_RESTART_MANAGER_SUPPORT_ALL = 0x3F;

class CDataRecoveryHandler {
public:
    CDataRecoveryHandler(unsigned restartManagerSupportFlags, int autosaveIntervalMilliseconds);
    virtual ~CDataRecoveryHandler();
    CDataRecoveryHandler(const CDataRecoveryHandler&) = delete;
    CDataRecoveryHandler& operator=(const CDataRecoveryHandler&) = delete;

    virtual bool Initialize();
    virtual bool AutosaveDocumentInfo(CDocument* document, bool keepModified = true);
    virtual bool AutosaveAllDocumentInfo();
    virtual bool ReopenPreviousDocuments();
    virtual bool RestoreAutosavedDocuments();
    // Forgets a closed document: its entries go at once (its address may
    // be taken by the next document), and with them its copy and its place
    // in the list, unless another open document has the same name.
    virtual void RemoveDocumentInfo(CDocument* document);

    // The list of open documents (name and autosave copy) under the restart
    // identifier; false when it cannot be written.
    bool SaveOpenDocumentList();
    // Fills the name-to-autosave map from the list of the restart
    // identifier. A missing list answers false; a damaged one, or one that
    // names a copy outside the autosave folder, answers false too and is
    // logged, and the map stays empty.
    bool ReadOpenDocumentList();
    // The list file of the restart identifier; empty when the identifier or
    // the folder is unusable.
    QString GetOpenDocumentListPath() const;
    // The document's path, or its title when it was never saved.
    QString GetDocumentListName(CDocument* document) const;
    // A new empty file in the autosave folder named after the list name
    // (created here exclusively, mode 0600, so no other file is ever
    // written); the full path, empty when none could be made.
    QString GenerateAutosaveFileName(const QString& documentName) const;
    // Deletes an autosave copy; a path outside the autosave folder, or
    // anything there but a regular file, is left alone.
    bool DeleteAutosavedFile(const QString& autosavedFile);
    // Deletes every autosave copy of the maps and the list (a clean end).
    void RemoveAutosavedFilesAndList();
    // Replaces the file with the text, readable by the user alone (a new
    // file is made with mode 0600 first, so the replacement keeps it);
    // false, logged, when that fails.
    static bool WritePrivateFile(const QString& path, const QByteArray& text);
    // Whether the path names a regular file directly in the autosave folder.
    bool IsAutosavedFile(const QString& path) const;
    // Asks the user which documents of the name-to-autosave map with an
    // existing copy are to be restored; fills the name-to-restore map.
    void QueryRestoreAutosavedDocuments();

    // The question of QueryRestoreAutosavedDocuments (tests answer it): the
    // document names in, true per name to restore.
    using RestoreQuestion = std::function<QMap<QString, bool>(const QStringList& names)>;
    static RestoreQuestion setRestoreQuestion(RestoreQuestion question);

    // The idle loop's part: when requested, every document is autosaved and
    // the list written; true when something ran.
    bool ProcessIdleSave();

    void SetAutosavePath(const QString& folder);
    const QString& GetAutosavePath() const { return m_strAutosavePath; }
    void SetRestartIdentifier(const QString& identifier) { m_strRestartIdentifier = identifier; }
    const QString& GetRestartIdentifier() const { return m_strRestartIdentifier; }
    void SetSaveDocumentInfoOnIdle(bool save) { m_bSaveDocumentInfoOnIdle = save; }
    bool GetSaveDocumentInfoOnIdle() const { return m_bSaveDocumentInfoOnIdle; }
    void SetShutdownByRestartManager(bool shutdown) { m_bShutdownByRestartManager = shutdown; }
    bool GetShutdownByRestartManager() const { return m_bShutdownByRestartManager; }
    bool GetRestoringPreviousOpenDocs() const { return m_bRestoringPreviousOpenDocs; }
    // Whether the list read back (or kept) names no document at all.
    bool ListsNoDocument() const { return m_mapDocNameToAutosaveName.isEmpty(); }
    unsigned GetRestartManagerSupportFlags() const { return m_dwRestartManagerSupportFlags; }
    int GetAutosaveInterval() const { return m_nAutosaveInterval; }

    bool SupportsAutosave() const;

protected:
    // The name an autosave copy is derived from, made fit for a file name.
    virtual QString ValidFileName(const QString& name) const;

    unsigned m_dwRestartManagerSupportFlags;
    int m_nAutosaveInterval;
    QString m_strAutosavePath;
    QString m_strRestartIdentifier;
    bool m_bSaveDocumentInfoOnIdle = false;
    bool m_bShutdownByRestartManager = false;
    bool m_bRestoringPreviousOpenDocs = false;
    unsigned long long m_nTimerID = 0;

    QMap<QString, QString> m_mapDocNameToAutosaveName;
    QMap<QString, CDocument*> m_mapDocNameToDocumentPtr;
    QMap<QString, bool> m_mapDocNameToRestoreBool;
    QMap<CDocument*, QString> m_mapDocumentPtrToDocName;
    QMap<CDocument*, QString> m_mapDocumentPtrToDocTitle;
};

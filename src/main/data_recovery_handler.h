// The application's autosave: copies of the changed documents in the
// autosave folder of the settings, written only when a document changed
// since its last copy, and given back to the documents after a restart.
#pragma once

#include "afx/app/data_recovery.h"
#include "afx/wnd/wnd.h"

#include <QHash>

#include <cstdint>

namespace Kestrova {

class DataRecoveryHandler : public CDataRecoveryHandler {
public:
    using CDataRecoveryHandler::CDataRecoveryHandler;
    ~DataRecoveryHandler() override;

    // The autosave folder of the settings; its timer when autosaving at an
    // interval. False without a folder.
    bool Initialize() override;
    // Writes a copy of a modified document that changed since its last
    // copy, under a new name (the previous copy goes once the new one is
    // written); drops the copy of a document that is no longer modified.
    // False when the document is no image document or its copy failed.
    bool AutosaveDocumentInfo(CDocument* document, bool keepModified = true) override;
    bool AutosaveAllDocumentInfo() override;
    // Opens the documents of the list read from the previous run: files by
    // their path, never-saved ones as new documents of their kind. True
    // when at least one opened.
    bool ReopenPreviousDocuments() override;
    // Offers the existing copies and loads those the user takes into the
    // reopened documents; declined copies are deleted.
    bool RestoreAutosavedDocuments() override;
    // The closed document's stored change time goes with its entries; once
    // recovery began its copy and list entry stay for the next start.
    void RemoveDocumentInfo(CDocument* document) override;

    // The change time of the document at its last written copy (tests).
    bool HasStoredChangeTime(CDocument* document) const { return changeTimes_.contains(document); }
    QString AutosaveNameOf(const QString& documentName) const { return m_mapDocNameToAutosaveName.value(documentName); }
    bool ListsDocument(const QString& documentName) const { return m_mapDocNameToAutosaveName.contains(documentName); }

protected:
    QString ValidFileName(const QString& name) const override;

private:
    // The document's change time at its last written copy.
    QHash<CDocument*, std::int64_t> changeTimes_;
};

// The window-less autosave timer's procedure: asks for the save of the
// document information at the next idle time.
void AutosaveTimerProc(HWND, UINT, UINT_PTR, unsigned);

} // namespace Kestrova

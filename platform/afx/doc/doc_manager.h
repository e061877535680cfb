// CDocManager: the application's document templates; stands on no Qt class.
// It adds opening by path: every template is asked its confidence in the
// order the templates were added, the best wins (the first on a tie), and a
// file that is already open activates its frame instead of opening twice;
// the open-document count, save all and close all.
#pragma once

#include "afx/doc/doc_template.h"

#include <memory>
#include <vector>

class CDocManager {
public:
    CDocManager() = default;
    virtual ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // Takes the template (owned from now on); kept in added order.
    virtual void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& position) const;
    const std::vector<CDocTemplate*>& templates() const { return templates_; }

    virtual CDocument* OpenDocumentFile(const QString& path, bool addToRecent = true);
    // A new document of the first template.
    virtual void OnFileNew();
    virtual int GetOpenDocumentCount() const;
    virtual bool SaveAllModified();
    virtual void CloseAllDocuments(bool endSession);

private:
    std::vector<CDocTemplate*> templates_;
};

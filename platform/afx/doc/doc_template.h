// CDocTemplate, CMultiDocTemplate: a kind of document with its document,
// frame and view classes; stand on no Qt class. They add the template's
// "\n"-separated strings (window title, document name, file-new name,
// filter name, filter extension, file type id and name), the confidence
// that a path belongs to the template (MatchDocType, 0 to 5), and opening:
// a new document in a new frame whose view is made by class; a failed open
// destroys the frame and the document. The menu of the template's resource
// is the one an MDI frame shows while a child of the template is active.
#pragma once

#include "afx/doc/doc_rules.h"
#include "afx/doc/document.h"
#include "afx/wnd/menu.h"

#include <QString>

#include <memory>
#include <vector>

class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    enum Confidence {
        noAttempt = 0,
        maybeAttemptForeign = 1,
        maybeAttemptNative = 2,
        yesAttemptForeign = 3,
        yesAttemptNative = 4,
        yesAlreadyOpen = 5,
    };

    // The strings come from string resource id (see m_strDocStrings).
    CDocTemplate(UINT id, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    ~CDocTemplate() override;

    virtual bool GetDocString(QString& text, DocStringIndex index) const;

    // Already open (5) when one of its documents has the path; native (4)
    // when the filter extension matches; else foreign (3). match is that
    // open document or nullptr.
    virtual Confidence MatchDocType(const QString& path, CDocument*& match);

    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, bool makeVisible = true);
    // An empty path makes a new document.
    virtual CDocument* OpenDocumentFile(const QString& path, bool addToRecent = true, bool makeVisible = true) = 0;
    virtual void SetDefaultTitle(CDocument* document) = 0;

    virtual void AddDocument(CDocument* document);
    virtual void RemoveDocument(CDocument* document);
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& position) const = 0;
    virtual std::vector<CDocument*> documents() const = 0;
    virtual void CloseAllDocuments(bool endSession);
    virtual bool SaveAllModified();

    UINT GetResourceID() const { return m_nIDResource; }
    const CRuntimeClass* GetDocClass() const { return m_pDocClass; }
    const CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }
    const CRuntimeClass* GetViewClass() const { return m_pViewClass; }
    // The menu of the template's resource, loaded when first asked for (a
    // template whose documents never show makes no menu); nullptr when the
    // resource has none.
    CMenu* GetSharedMenu() const;

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    // windowTitle\ndocName\nfileNewName\nfilterName\nfilterExt\nregFileTypeId\nregFileTypeName
    QString m_strDocStrings;

private:
    mutable std::unique_ptr<CMenu> m_hMenuShared;
    mutable bool menuLoaded_ = false;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
    ~CMultiDocTemplate() override;

    CDocument* OpenDocumentFile(const QString& path, bool addToRecent = true, bool makeVisible = true) override;
    void SetDefaultTitle(CDocument* document) override;
    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& position) const override;
    std::vector<CDocument*> documents() const override { return docList_; }

    // The number of the next untitled document.
    UINT m_nUntitledCount = 0;

private:
    void destroyFailed(CFrameWnd* frame, CDocument* document);
    std::vector<CDocument*> docList_;
};

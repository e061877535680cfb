// CDocument: a document with its views; stands on no Qt class (a command
// target). It adds the framework's document life: the modified flag, the
// list of views with UpdateAllViews and its hints, the path and title that
// number the frames (":1", ":2" when a document shows in several), open and
// save through CArchive with Serialize, the save question (SaveModified),
// DoSave with its replace flag, and closing, which destroys the frames;
// closing and destruction tell the application (DocumentClosed).
#pragma once

#include "afx/cmd/cmd_target.h"

#include <QString>

#include <functional>
#include <vector>

class CArchive;
class CException;
class CDocTemplate;
class CFrameWnd;
class CView;

// A place in a list walked with GetFirst...Position / GetNext...; null at
// the end.
struct PositionTag;
using POSITION = PositionTag*;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // The full path; the title becomes its file name; addToRecent adds it to
    // the application's recent-file list.
    virtual void SetPathName(const QString& path, bool addToRecent = true);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual bool IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;
    const std::vector<CView*>& views() const { return views_; }
    // OnUpdate of every view but the sender, with the hint.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    // Numbers the frames that show this document and retitles them.
    virtual void UpdateFrameCounts();

    // Life of the document's contents.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& archive);
    virtual void OnChangedViewList();

    // The save question for a modified document (Yes saves, No goes on
    // without saving, Cancel answers false).
    virtual bool SaveModified();
    // Saves to path, or asks for a name when path is empty; with replace the
    // document takes the new path. False when cancelled or failed.
    virtual bool DoSave(const QString& path, bool replace = true);
    virtual bool DoFileSave();
    virtual bool CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* /*frame*/) {}
    // A message for a failed open or save (the exception, when one).
    virtual void ReportSaveLoadException(const QString& path, CException* exception, bool saving);

    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    QString m_strTitle;
    QString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    bool m_bModified = false;
    bool m_bAutoDelete = true;
    bool m_bEmbedded = false;

private:
    std::vector<CView*> views_;
    bool closing_ = false;
};

// The name chooser used by DoSave when a document has no path: answers the
// chosen path, or an empty text when cancelled. Tests install one; the
// default shows Qt's file dialog, or answers empty without a display.
using AfxFileNameHook = std::function<QString(const QString& suggested, CDocTemplate* docTemplate)>;
AfxFileNameHook AfxSetFileNameHook(AfxFileNameHook hook);
QString AfxPromptFileName(const QString& suggested, CDocTemplate* docTemplate);

// The save question of a modified document named name (its file name):
// IDYES, IDNO or IDCANCEL. Whatever else holds unsaved work at exit asks
// the same.
int AfxAskToSaveChanges(const QString& name);

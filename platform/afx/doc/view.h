// CView: a view of a document; stands on a QWidget (the window's widget,
// widget()). It adds the document link (GetDocument), the update calls
// (OnInitialUpdate, OnUpdate with the sender's hint), its frame
// (GetParentFrame) and the routing of commands: its own map, then its
// document's.
#pragma once

#include "afx/wnd/wnd.h"

class CDC;
class CDocument;
class CDocTemplate;
class CFrameWnd;

// What a frame needs to build its view.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    // Makes the view's widget (a plain QWidget unless CreateViewWidget
    // answers another) inside parent and joins the context's document.
    bool Create(QWidget* parent, CWnd* parentWnd, UINT id, CCreateContext* context);
    virtual QWidget* CreateViewWidget(QWidget* parent);

    // The class library's device-context drawing of the view (a printout,
    // a copy of its picture): nothing here.
    virtual void OnDraw(CDC* /*dc*/) {}
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(bool /*activate*/, CView* /*activated*/, CView* /*deactivated*/) {}
    virtual void OnActivateFrame(UINT /*state*/, CFrameWnd* /*frame*/) {}

    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void OnDestroy() override;
    // A view lives on the heap and ends with its window.
    void PostNcDestroy() override { delete this; }

    CDocument* m_pDocument = nullptr;
};

#include "afx/doc/view.h"

#include "afx/cmd/command_route.h"
#include "afx/doc/document.h"
#include "afx/frame/frame_wnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (auto* frame = DynamicDowncast<CFrameWnd>(parent))
            return frame;
    return nullptr;
}

QWidget* CView::CreateViewWidget(QWidget* parent) { return new QWidget(parent); }

bool CView::Create(QWidget* parent, CWnd* parentWnd, UINT id, CCreateContext* context)
{
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    QWidget* w = CreateViewWidget(parent);
    if (!CreateEx(w, parentWnd, id)) {
        if (m_pDocument)
            m_pDocument->RemoveView(this);
        return false;
    }
    return true;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(true); }

bool CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    return ViewRoute{*this, m_pDocument}.route(id, code, extra, info);
}

void CView::OnDestroy()
{
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, false);
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

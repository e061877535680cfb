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

namespace {

// Compares pointers only: the view may be gone.
bool documentListsView(const CDocument& document, const CView* view)
{
    POSITION position = document.GetFirstViewPosition();
    while (position != nullptr)
        if (document.GetNextView(position) == view)
            return true;
    return false;
}

} // namespace

bool CView::Create(QWidget* parent, CWnd* parentWnd, UINT id, CCreateContext* context)
{
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    CDocument* const document = m_pDocument;
    QWidget* w = CreateViewWidget(parent);
    if (!CreateEx(w, parentWnd, id)) {
        // A failed creation destroys the window, and an auto-deleting view
        // with it, whose destructor has already left the document: only a
        // view the document still lists is alive to be taken off it.
        if (document && documentListsView(*document, this))
            document->RemoveView(this);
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

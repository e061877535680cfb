// The image view engine: construction, destruction, the load and save
// hooks, the message panel, tool requests, edit state, wheel, mouse moves
// and the pen events offered to the owner window.
#include "document_view/tolmiviewprivate.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/render_target.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/product/messages.h"
#include "common/property/main.h"
#include "common/property/navigator_panel.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewmessage.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "document_view/tool/spoit_tool.h"
#include "document_view/tool/toolobject.h"
#include "frame_window/bar_groups.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/toolbar/optionbar.h"
#include "pane/toolbar/toolbox.h"
#include "resource_ids.h"

#include <QCursor>
#include <QWidget>

namespace Kestrova {

namespace {

constexpr const char* engineSource = "src\\document_view\\tolmiviewprivate";

template <class Body>
QString guardedText(int line, const ErrorSite& base, Body&& body)
{
    QString text;
    try {
        body();
    } catch (...) {
        ErrorSite site = base;
        site.line = line;
        ErrorLadder::reportCurrent(text, site);
    }
    return text;
}

template <class Body>
QString guardedText(int line, Body&& body)
{
    return guardedText(line, ErrorSite{engineSource, line, QString(), QString()}, std::forward<Body>(body));
}

// The copy of the shown (converted) pixels that a save during a preview
// keeps aside, one per image set: with several views of one set the first
// view's hook swaps and the others find the keep taken.
std::map<const D2DViewBitmap*, ViewBitmap>& saveKeeps()
{
    static std::map<const D2DViewBitmap*, ViewBitmap> keeps;
    return keeps;
}

} // namespace

int TolmiViewPrivate::liveEngineCount = 0;
std::vector<TolmiViewPrivate*> TolmiViewPrivate::registeredWindows;

TolmiViewPrivate::TolmiViewPrivate(TolmiView* owner, D2DViewData* data)
    : D2DEditView(owner, data, true), ownerView(owner), document(owner != nullptr ? owner->GetTolmiDocument() : nullptr)
{
    if (MainFrame* frame = GetMainFrame()) {
        toolBox = frame->GetToolBox();
        optionBar = frame->GetOptionBar();
    }
}

TolmiViewPrivate::~TolmiViewPrivate() = default;

CDocument* TolmiViewPrivate::GetDocument() { return document; }
CDocument* TolmiViewPrivate::GetImageDocument() { return document; }

bool TolmiViewPrivate::OnCreate()
{
    ++liveEngineCount;
    return true;
}

NavigatorPanel* TolmiViewPrivate::boundNavigator() const
{
    NavigatorPanel* pane = mainFrame != nullptr ? mainFrame->GetNavigatorPanel() : nullptr;
    return pane != nullptr && pane->boundView() == this ? pane : nullptr;
}

void TolmiViewPrivate::OnDestroy()
{
    const QString text = guardedText(__LINE__, [&] {
        // The navigator never keeps an engine that is going; it lays itself
        // out for no picture only when no image view is left (another one
        // binds it next, at its picture's shape).
        if (NavigatorPanel* pane = boundNavigator()) {
            pane->UpdateFromView(nullptr);
            if (liveEngineCount <= 1) {
                pane->UpdateZoom();
                pane->AdjustLayout();
            }
        }
        liveEngineCount = std::max(liveEngineCount - 1, 0);
        if (liveEngineCount > 0)
            return;
        auto& options = Property::theProp.toolOptions;
        options.setCanvas(options.canvas.get());
        const Property::FrameSection& settings = Property::frameSettings();
        if (toolBox != nullptr)
            toolBox->UpdateFromTool(nullptr, ToolBoxGroupsOf(settings));
        if (optionBar != nullptr)
            optionBar->UpdateFromTool(nullptr, OptionBarGroupsOf(settings));
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd != nullptr)
            app->m_pMainWnd->PostMessage(WM_COMMAND, ID_CLEAR_REMOVED_TABS, 0);
    });
    // A destroyed engine never stays registered, whatever failed above.
    std::erase(registeredWindows, this);
    theErrDlg.Append(idOpDestroyView, text);
    D2DEditView::OnDestroy();
}

// ---- Load and save hooks ----

bool TolmiViewPrivate::IsPreviewOn() const
{
    const D2DViewBitmap& set = currentSet();
    return set.replacePreview || set.extractPreview;
}

void TolmiViewPrivate::EndPreview() { currentSet().EndPreview(); }

void TolmiViewPrivate::OnOptions()
{
    // The tool goes before the preview ends: the preview's end would hand
    // the tool back through a posted command, which the sheet's own loop
    // would run while the sheet is up.
    DeleteTool();
    if (IsPreviewOn())
        EndPreview();
    NavigatorPanel* pane = mainFrame != nullptr ? mainFrame->GetNavigatorPanel() : nullptr;
    if (pane != nullptr && isActive)
        pane->UpdateFromView(nullptr);
    if (mainFrame != nullptr)
        mainFrame->ShowPropertySheet();
    CreateTool();
    Invalidate();
    if (pane != nullptr) {
        if (isActive)
            pane->UpdateFromView(this);
        pane->RepaintZoomSlider();
    }
}

void TolmiViewPrivate::OnImageLoading()
{
    if (IsPreviewOn())
        EndPreview();
    // The navigator lets go of the image that is being replaced.
    if (NavigatorPanel* pane = boundNavigator(); pane && isActive)
        pane->UpdateFromView(nullptr);
}

void TolmiViewPrivate::OnImageLoaded(const bool& succeeded)
{
    if (!succeeded || !isActive || mainFrame == nullptr)
        return;
    if (NavigatorPanel* pane = mainFrame->GetNavigatorPanel())
        pane->UpdateFromView(this);
}

void TolmiViewPrivate::OnImageSaving()
{
    if (!IsPreviewOn())
        return;
    D2DViewBitmap& set = currentSet();
    ViewBitmap& keep = saveKeeps()[&set];
    if (keep.HasBitmap() || !set.image.HasBitmap())
        return;
    // Only pixels move: the selection and the mask of the image stay the
    // user's (the copies keep the target's selection).
    keep.CopyFrom(set.image, false);
    if (set.workImage.HasBitmap())
        set.image.CopyFrom(set.workImage, false);
}

void TolmiViewPrivate::OnImageSaved(const bool&)
{
    D2DViewBitmap& set = currentSet();
    const auto found = saveKeeps().find(&set);
    if (found == saveKeeps().end())
        return;
    if (IsPreviewOn() && found->second.HasBitmap())
        set.image.CopyFrom(found->second, false);
    saveKeeps().erase(found);
}

void TolmiViewPrivate::OnImageSavingAs() { OnImageSaving(); }
void TolmiViewPrivate::OnImageSavedAs(const bool& succeeded) { OnImageSaved(succeeded); }

// ---- Painting ----

bool TolmiViewPrivate::TransferToGpu(CRenderTarget* target)
{
    // What this transfer brings to the device, for the navigator. A paint
    // that changes nothing the navigator shows leaves it alone: rewriting
    // its zoom text would undo what the user is typing there.
    const bool selectionChanged = selectDisplayDirty;
    const bool maskChanged = maskDisplayDirty;
    const bool navigatorNews = selectionChanged || maskChanged || scaledData.layoutDirty || scaledBitmapDirty ||
                               fullBitmapDirty || !fullBitmap || !fullBitmap->IsValid();
    if (!D2DEditView::TransferToGpu(target))
        return false;
    if (NavigatorPanel* pane = boundNavigator(); pane && isActive && navigatorNews) {
        if (selectionChanged)
            pane->DropSelectionOutline();
        if (maskChanged)
            pane->DropMaskOutline();
        if (!(hovering && Property::navigatorPanelSection().loupeShown.get()))
            pane->UpdateViewFrame();
        // The navigator and the slider repaint with this frame: a window
        // cannot be repainted at once while another of its top window paints.
        if (pane->GetSafeHwnd() != nullHwnd)
            pane->UpdateZoom();
    }
    const QString text = guardedText(__LINE__, [&] {
        const D2DViewBitmap& set = currentSet();
        if (!viewData->isCompose_ && set.readOnly && !messagePanel) {
            unsigned title = IDS_VIEW_ONLY_TITLE;
            unsigned body =
                ShownKind() <= D2DViewBitmap::KindPaint ? IDS_VIEW_CHECKED_CEL_TEXT : IDS_VIEW_NOT_EDITABLE_TEXT;
            if (set.replacePreview) {
                title = IDS_REPLACE_PREVIEW_TITLE;
                body = IDS_REPLACE_PREVIEW_TEXT;
            } else if (set.extractPreview) {
                title = IDS_EXTRACT_PREVIEW_TITLE;
                body = IDS_EXTRACT_PREVIEW_TEXT;
            }
            messagePanel = std::make_unique<D2DViewMessage>(target, &scaledData, title, body);
        }
        if (messagePanel)
            messagePanel->UpdateLayout();
    });
    if (text.isEmpty())
        return true;
    ReloadBitmaps();
    AddError(idOpTransferToGpu, text, false);
    return false;
}

bool TolmiViewPrivate::OnDraw2D(CRenderTarget* target)
{
    if (!D2DEditView::OnDraw2D(target))
        return false;
    const QString text = guardedText(__LINE__, [&] {
        if (messagePanel)
            messagePanel->Draw(target);
    });
    if (text.isEmpty())
        return true;
    AddError(idOpShowOnGpu, text, false);
    DrawErrorMessages(target, false);
    return false;
}

void TolmiViewPrivate::ReleaseDeviceBitmaps()
{
    messagePanel.reset();
    D2DEditView::ReleaseDeviceBitmaps();
}

// ---- Tools and edit state ----

void TolmiViewPrivate::CreateTool()
{
    if (isActive && IsPreviewOn()) {
        // During a preview a selection tool stays; anything else gives way
        // to the eyedropper, which fills the conversion pane's table.
        if (!HasSelectionTool())
            SelectSpoitTool();
        return;
    }
    D2DEditView::CreateTool();
}

void TolmiViewPrivate::SelectSpoitTool()
{
    if (!isActive)
        return;
    WaitCursor wait;
    QString text;
    RunInErrorLadder(text, site(__LINE__), [&] {
        D2DViewBitmap& set = currentSet();
        auto* tool = new SpoitTool(this, viewData, &set.maskRegion);
        tool->replacePreview = set.replacePreview;
        tool->extractPreview = set.extractPreview;
        // Remembered during a preview only, so that the eyedropper stays the
        // tool while the conversion table is being filled.
        SetTool(tool, ID_TOOL_SPOIT, set.replacePreview || set.extractPreview);
    });
    AddError(idOpToolButton, text, true);
}

void TolmiViewPrivate::OnFullBitmapUpdated()
{
    if (NavigatorPanel* pane = boundNavigator(); pane && isActive && pane->GetSafeHwnd() != nullHwnd)
        pane->RebuildPicture();
}

void TolmiViewPrivate::OnHover(const SIMD::PointF& point)
{
    NavigatorPanel* pane = boundNavigator();
    if (!pane || !isActive)
        return;
    // The loupe while the pointer is over the view, else the frame.
    if (hovering && Property::navigatorPanelSection().loupeShown.get())
        pane->ShowLoupe(point);
    else
        pane->UpdateViewFrame();
}

bool TolmiViewPrivate::SetEditState(const bool& state)
{
    if (!D2DEditView::SetEditState(state))
        return false;
    const QString text = guardedText(__LINE__, [&] {
        // The cut panel shows the file of the view being edited (an image
        // outside a cut marks nothing).
        if (state && document != nullptr && currentSet().kind != D2DViewBitmap::KindOther)
            theApp.MarkFileInCutPanel(document);
        if (mainFrame != nullptr)
            if (NavigatorPanel* pane = mainFrame->GetNavigatorPanel()) {
                if (state)
                    pane->UpdateFromView(this);
                else if (pane->boundView() == this)
                    pane->UpdateFromView(nullptr);
            }
        if (state) {
            if (toolBox != nullptr)
                toolBox->UpdateColorButtons();
            if (optionBar != nullptr)
                optionBar->UpdateColorButtons();
            UpdateToolBars();
        } else if (IsPreviewOn())
            EndPreview();
    });
    if (text.isEmpty())
        return true;
    AddError(idOpEditState, text, true);
    return false;
}

// ---- Tool bars ----

ToolBoxView TolmiViewPrivate::toolBoxView() const
{
    ToolBoxView v;
    v.composing = viewData->isCompose_;
    const D2DViewBitmap& set = currentSet();
    v.imageKind = set.kind;
    const ToolObject* current = tool();
    v.toolKind = current != nullptr ? int(current->GetToolKind()) : 0;
    v.hasSelectionRegion = set.image.selection.GetSafeHandle() != nullptr;
    v.composingCanPaste =
        HasClipboardImage() || CanPasteImage() || IsClipboardSameSize() || HasClipboardRegion() || CanPasteSelection();
    v.canPaste = IsClipboardSameSize() || theApp.clipboardRegion != nullptr;
    v.hasSelectedColors = !set.image.selectedColors.empty();
    return v;
}

OptionBarView TolmiViewPrivate::optionBarView() const
{
    OptionBarView v;
    const ToolObject* current = tool();
    v.hasTool = current != nullptr;
    if (current != nullptr) {
        v.toolKind = int(current->GetToolKind());
        v.toolCommand = current->toolCommand;
        v.isPenTool = current->IsPenTool();
    }
    // A time sheet's preview: its own button groups, whatever its images.
    v.timeSheet = viewData->isCompose_;
    const D2DViewBitmap& set = currentSet();
    // Line, paint, anything else.
    v.imageKind = set.kind == 0 || set.kind == 1 ? set.kind : 2;
    v.undoEnabled = IsUndoEnabled();
    v.hasUndoHistory = HasUndoHistory();
    v.penInput = penInput();
    v.pasteMode = set.pasteMode;
    v.hasSelectionRegion = set.image.selection.GetSafeHandle() != nullptr;
    v.canCopy = HasClipboardImage() || CanPasteImage();
    v.canPaste = IsClipboardSameSize() || HasClipboardRegion() || CanPasteSelection();
    v.maskMode = set.image.maskMode;
    return v;
}

bool TolmiViewPrivate::PaintFinishColor() { return paintColorMode(ID_FINISH_COLOR); }
bool TolmiViewPrivate::PaintTraceColor() { return paintColorMode(ID_TRACE_COLOR); }
bool TolmiViewPrivate::PaintTransparent() { return paintColorMode(ID_TRANSPARENT_COLOR); }
void TolmiViewPrivate::OnUpdatePaintFinishColor(CCmdUI* cmdUI) { onUpdatePaintColorMode(cmdUI, ID_FINISH_COLOR); }
void TolmiViewPrivate::OnUpdatePaintTraceColor(CCmdUI* cmdUI) { onUpdatePaintColorMode(cmdUI, ID_TRACE_COLOR); }
void TolmiViewPrivate::OnUpdatePaintTransparent(CCmdUI* cmdUI) { onUpdatePaintColorMode(cmdUI, ID_TRANSPARENT_COLOR); }

bool TolmiViewPrivate::paintColorMode(int command)
{
    const ToolObject* current = tool();
    if (current != nullptr && current->GetToolKind() == ToolKinds::PaintEraser)
        return true;
    // A bar takes the command only with the cursor over it: the button
    // was pressed there.
    const QPoint cursor = QCursor::pos();
    const auto take = [&](ColorSelectBar* bar) {
        if (bar == nullptr)
            return false;
        switch (command) {
        case ID_FINISH_COLOR: return bar->OnFinishColorCommand(cursor);
        case ID_TRACE_COLOR: return bar->OnTraceColorCommand(cursor);
        default: return bar->OnTransparentCommand(cursor);
        }
    };
    if (!take(toolBox) && !take(optionBar))
        return false;
    UpdateToolBars();
    if (command == ID_TRANSPARENT_COLOR)
        SetBackgroundColor();
    else if (command == ID_TRACE_COLOR)
        InvalidateAll();
    else
        RefreshPaintColor();
    RecreateTool();
    return true;
}

void TolmiViewPrivate::onUpdatePaintColorMode(CCmdUI* cmdUI, int command)
{
    const ToolObject* current = tool();
    const bool eraser = current != nullptr && current->GetToolKind() == ToolKinds::PaintEraser;
    if (currentSet().pasteMode || (eraser && command != ID_TRANSPARENT_COLOR)) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    if (eraser) {
        cmdUI->Enable(true);
        cmdUI->SetCheck(0);
        return;
    }
    if (toolBox == nullptr) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    switch (command) {
    case ID_FINISH_COLOR: toolBox->OnUpdateFinishColor(cmdUI); break;
    case ID_TRACE_COLOR: toolBox->OnUpdateTraceColor(cmdUI); break;
    default: toolBox->OnUpdateTransparent(cmdUI); break;
    }
}

void TolmiViewPrivate::UpdateToolBars()
{
    if (!isActive)
        return;
    QString collected;
    const QString text = guardedText(__LINE__, [&] {
        const Property::FrameSection& settings = Property::frameSettings();
        if (toolBox != nullptr) {
            const ToolBoxView view = toolBoxView();
            toolBox->UpdateFromTool(&view, ToolBoxGroupsOf(settings));
            if (toolBox->HasErrorText())
                collected += toolBox->TakeErrorText();
        }
        if (optionBar != nullptr) {
            const OptionBarView view = optionBarView();
            optionBar->UpdateFromTool(&view, OptionBarGroupsOf(settings));
            if (optionBar->HasErrorText())
                collected += optionBar->TakeErrorText();
        }
    });
    AddError(idOpToolBars, collected + text, true);
}

// ---- Input ----

bool TolmiViewPrivate::OnMouseWheel(const std::uint32_t& flags, const std::int16_t& delta, const CPoint& screenPoint)
{
    if (hasNewErrors)
        return true;
    if (D2DEditView::OnMouseWheel(flags, delta, screenPoint))
        return true;
    bool taken = false;
    const QString text = guardedText(__LINE__, [&] {
        const QWidget* widget = ownerWnd != nullptr ? ownerWnd->widget() : nullptr;
        if (widget == nullptr)
            return;
        // The whole window: the client area and the scroll bars over it.
        const QRect whole(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        if (!whole.contains(screenPoint.x, screenPoint.y))
            return;
        taken = true;
        const float scale = scaledData.ClampScale(scaledData.ZoomByWheel(scaledData.scale, flags, delta));
        if (scale != scaledData.scale)
            SetScale(scaledData.scrollPos, scale, false, true);
    });
    if (text.isEmpty())
        return taken;
    AddError(idOpMouseWheel, text, true);
    return true;
}

bool TolmiViewPrivate::OnMouseMove(const CPoint& point)
{
    if (!D2DEditView::OnMouseMove(point))
        return false;
    const QString text = guardedText(__LINE__, [&] {
        if (messagePanel && messagePanel->OnMouseMove(point.x, point.y))
            Invalidate();
    });
    if (text.isEmpty())
        return true;
    AddError(idOpMouseMove, text, true);
    return false;
}

void TolmiViewPrivate::OnPenDown(const SIMD::PointerSample& sample, const bool& eraser)
{
    SIMD::PointF point = currentWindowPoint;
    if (forwardPen && ownerView != nullptr && ownerView->OnViewPenDown(point))
        return;
    D2DEditView::OnPenDown(sample, eraser);
}

void TolmiViewPrivate::OnPenMove(std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    SIMD::PointF point = currentWindowPoint;
    if (forwardPen && ownerView != nullptr && ownerView->OnViewPenMove(point))
        return; // the batch goes with the event
    D2DEditView::OnPenMove(std::move(batch));
}

void TolmiViewPrivate::OnPenUp(std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    SIMD::PointF point = currentWindowPoint;
    if (forwardPen && ownerView != nullptr && ownerView->OnViewPenUp(point))
        return;
    D2DEditView::OnPenUp(std::move(batch));
}

void TolmiViewPrivate::OnPenDoubleClick()
{
    SIMD::PointF point = currentWindowPoint;
    if (forwardPen && ownerView != nullptr && ownerView->OnViewPenDoubleClick(point))
        return;
    D2DEditView::OnPenDoubleClick();
}

} // namespace Kestrova

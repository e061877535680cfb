// The editing layer: hover overlay, paste mode, image states 3 to 7, the
// frame activation under the pointer, the fill colour and the commands of
// the transfer paste and the paste controls.
#include "d2d/d2dresource/d2deditview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/geometry.h"
#include "afx/d2d/render_target.h"
#include "afx/doc/view.h"
#include "afx/frame/mdi.h"
#include "afx/wnd/wnd.h"
#include "common/app/app_base.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/property/main.h"
#include "d2d/color_brush_set.h"
#include "d2d/d2d_brush.h"
#include "d2d/d2dresource/d2dpastemode.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewselect.h"
#include "document_view/tool/toolobject.h"
#include "frame_window/mainframe.h"
#include "lib/simd/image/class/pen/pen_thread.h"
#include "os/types/hresult.h"

#include <cstring>

namespace Kestrova {

namespace {

constexpr const char* editSource = "src/d2d/d2dresource/d2deditview";
constexpr int vkEscape = 27;

// The overlay's colours: positions in the view's colour set.
enum : std::size_t {
    // These values index the brush set directly, so they must follow the order in which that set
    // holds its colours. The gaps are positions this overlay doesn't draw with.
    whiteBrush = 0,
    redBrush = 1,
    blueBrush = 3,
    yellowBrush = 6,
    halfWhiteBrush = 8,
    halfBlackBrush = 9
};

// A tool counts when its kind shares at least one bit with RegionFamily. Null gives false, so
// callers pass tool() without a test of their own.
bool isSelectionTool(const ToolObject* tool)
{
    return tool != nullptr && (tool->GetToolKind() & ToolKinds::RegionFamily) != 0;
}

// Runs body in the catch ladder; the text of a failure.
template <class Body>
QString guardedText(int line, Body&& body)
{
    // The body can fail in two ways: by writing to this text or by throwing, in which case the
    // handler reports into the same text. Callers therefore test only for an empty result. The
    // line is the caller's, so a caught exception is located at the call, not at the statement
    // that threw.
    QString text;
    try {
        body(text);
    } catch (...) {
        ErrorLadder::reportCurrent(text, ErrorSite{editSource, line, QString(), QString()});
    }
    return text;
}

// A closed circle of four cubic arcs.
void addCircle(CD2DGeometrySink& sink, const SIMD::PointF& centre, float radius)
{
    // The control distance of a quarter circle.
    constexpr float k = 0.5522847498f;
    // For a radius of 10, c is about 5.52: the first arc runs from (x+10, y) through the controls
    // (x+10, y+5.52) and (x+5.52, y+10) to (x, y+10). The other three mirror it, each starting
    // where the last one ended.
    const float x = centre.x(), y = centre.y(), r = radius, c = radius * k;
    sink.BeginFigure({x + r, y}, D2D1_FIGURE_BEGIN_HOLLOW);
    sink.AddBezier({{x + r, y + c}, {x + c, y + r}, {x, y + r}});
    sink.AddBezier({{x - c, y + r}, {x - r, y + c}, {x - r, y}});
    sink.AddBezier({{x - r, y - c}, {x - c, y - r}, {x, y - r}});
    sink.AddBezier({{x + c, y - r}, {x + r, y - c}, {x + r, y}});
    sink.EndFigure(D2D1_FIGURE_END_CLOSED);
}

} // namespace

D2DEditView::D2DEditView(CWnd* owner, D2DViewData* data, const bool& scrollBarsShown)
    : D2DToolView(owner, data, scrollBarsShown)
{
}

D2DEditView::~D2DEditView() = default;

ToolObject* D2DEditView::tool() const { return currentTool; }
bool D2DEditView::penInput() const { return penInRange; }
bool D2DEditView::HasSelectionTool() const { return isSelectionTool(tool()); }

// The base count, plus 8 while a writable set has no valid paste bitmap. A read-only set never
// adds the 8.
std::uint32_t D2DEditView::CountDisplayResources()
{
    std::uint32_t count = D2DToolView::CountDisplayResources();
    if (!currentSet().readOnly && !(pasteBitmap && pasteBitmap->IsValid()))
        count += 8;
    return count;
}

// The tests run from strongest to weakest: a paste layer wins over the tool mode. A writable line
// image in transparent mode gives 6 with a paste layer and 4 without one. A read-only set gets
// past the first test only with a selection tool, and then never yields 6 or 7.
std::int32_t D2DEditView::GetImageState() const
{
    const std::int32_t kind = ShownKind();
    const D2DViewBitmap& set = currentSet();
    if (kind == D2DViewBitmap::KindOther || (set.readOnly && !isSelectionTool(tool())))
        return 3;
    const std::int32_t mode = Property::theProp.toolOptions.mode.get();
    if (kind == D2DViewBitmap::KindLine) {
        if (!set.readOnly && set.HasPasteLayer())
            return 6;
        return mode == Property::ToolOptionsSection::ModeTransparent ? 4 : 0;
    }
    if (kind == D2DViewBitmap::KindPaint) {
        if (!set.readOnly && set.HasPasteLayer())
            return 7;
        return mode == Property::ToolOptionsSection::ModeTraceLine ? 5 : 1;
    }
    return kind;
}

// ---- Transfer and drawing ----

void D2DEditView::updateBrushCircle()
{
    // Needs a tool: the pointer isn't tested here, and TransferToGpu calls this only after
    // overlayVisible has proved it non-null.
    const ToolKind kind = tool()->GetToolKind();
    if ((kind & ToolKinds::PenFamily) == 0) {
        // Zero switches the circle off in drawOverlay. It also differs from the diameter of a real
        // pen, so the next pen tool gets its sizes computed afresh.
        circleDiameter = 0.0f;
        return;
    }
    const auto& options = Property::theProp.toolOptions;
    const float diameter =
        kind == ToolKinds::PaintPencil ? options.pencilDiameter.get() : float(options.penWidth.get());
    const float scale = scaledData.scale;
    if (scale == circleScale && diameter == circleDiameter)
        return;
    circleScale = scale;
    circleDiameter = diameter;
    circleRadius = diameter * 0.5f;
    // Widths are in image units because the circle is drawn under imageToClient. Dividing by the
    // scale cancels the zoom: at scale 4 the widths are 0.25 and 0.75, which come out as 1 and 3
    // client pixels. The radius isn't divided, since the circle has to grow with the image.
    innerCircleWidth = 1.0f / scale;
    outerCircleWidth = 3.0f * innerCircleWidth;
}

// Turns the tool's region into rectangles and those into one outline, which is kept from transfer
// to transfer. If the tool has no shape or a step fails, both the outline and its remembered
// rectangles are dropped, so drawOverlay finds nothing stale to draw.
void D2DEditView::updateShapeOutline(CRenderTarget* target, QString& errorText)
{
    CRgn region;
    bool built = false;
    if ((tool()->GetToolKind() & 0xF0FF000u) != 0 && tool()->MakeShapeRegion(region)) {
        if (!outlineGeometry)
            outlineGeometry = std::make_unique<D2DPathGeometry>(target);
        D2DPathGeometry rectangles(target);
        RGNDATA* data = nullptr;
        HRESULT hr = RegionToRectList(data, region, errorText);
        // The outline is traced again only when the rectangles changed.
        bool same = false;
        if (SUCCEEDED(hr)) {
            const std::size_t bytes = std::size_t(data->rdh.nCount) * sizeof(RECT);
            // The sizes must match before memcmp runs, or it could read past the end of the
            // shorter buffer. Three rectangles, for example, are 48 bytes on both sides.
            same = outlineGeometry->IsValid() && outlineRects.size() == bytes &&
                   std::memcmp(outlineRects.data(), data->Buffer, bytes) == 0;
            if (!same) {
                // Remembered before the paths are built, so a failure further on has to clear it
                // again. Otherwise the next transfer could take an unfinished outline for a
                // current one.
                outlineRects.assign(data->Buffer, data->Buffer + bytes);
                hr = BuildPathFromRegionData(target, rectangles, data, errorText);
            }
        }
        // Released only now because the comparison, the copy and the path building all read the
        // buffer.
        FreeRectList(data, errorText);
        // The outline of the union of the region's rectangles.
        if (SUCCEEDED(hr) && !same) {
            const D2D1_MATRIX_3X2_F identity = D2D1::IdentityMatrix();
            hr = BuildOutlinePath(target, *outlineGeometry, rectangles, identity, 0.25f, errorText);
        }
        if (FAILED(hr))
            outlineRects.clear();
        if (IsSucceededFuncAddMsg(hr, errorText, editSource, __LINE__)) {
            // Set even when the old outline is reused: the zoom can change while the rectangles
            // stay the same.
            outlineWidth = 1.0f / scaledData.scale;
            built = true;
        }
    }
    if (!built) {
        outlineGeometry.reset();
        outlineRects.clear();
    }
}

bool D2DEditView::TransferToGpu(CRenderTarget* target)
{
    // Read before the base transfer runs, so that it holds the state this transfer started from.
    // It is passed on to the paste mode's update below.
    const bool force = scaledData.layoutDirty || scaledBitmapDirty;
    if (!D2DToolView::TransferToGpu(target))
        return false;
    const QString text = guardedText(__LINE__, [&](QString& error) {
        // Decided once per transfer; OnDraw2D and HasEditPath then rely on it without testing the
        // pointer again.
        overlayVisible = tool() != nullptr && isActive && hovering;
        if (overlayVisible) {
            updateBrushCircle();
            updateShapeOutline(target, error);
        }
        if (!error.isEmpty())
            return;
        D2DViewBitmap& set = currentSet();
        if (set.pasteMode) {
            if (pasteMode) {
                // The set is building a new pasted image: build the bitmaps anew.
                if (set.updatingViews)
                    pasteMode->ReleaseBitmaps();
            } else {
                // The paste mode is given the addresses of members of this view, so it must not
                // outlive them. It is created on the first transfer after the set enters paste
                // mode, not by the paste command itself.
                pasteMode = std::make_unique<D2DPasteMode>(target, viewData, &pasteBitmap, &scaledData, &blackMask);
            }
            QString pasteText;
            // A paste failure is recorded but kept out of the outer text. The transfer still
            // returns true and the image is still drawn.
            if (!pasteMode->Update(target, force, pasteText, gpuMemoryShortage))
                AddError(idOpTransferToGpu, pasteText, false);
        } else {
            pasteMode.reset();
        }
    });
    if (text.isEmpty())
        return true;
    ReloadBitmaps();
    AddError(idOpTransferToGpu, text, false);
    return false;
}

void D2DEditView::drawOverlay(CRenderTarget* target, QString& errorText)
{
    // The caller's transform is put back at the end. guardedText catches what the drawing throws,
    // so the restore is reached after a failure too.
    const D2D1_MATRIX_3X2_F kept = target->GetTransform();
    target->SetTransform(scaledData.imageToClient);
    errorText += guardedText(__LINE__, [&](QString&) {
        ColorBrushSet& colours = *brushes;
        if (circleDiameter > 0.0f) {
            CD2DPathGeometry circle(target);
            {
                // The inner block ends the sink's life before the geometry is drawn. Direct2D
                // can't draw a path whose sink is still open.
                CD2DGeometrySink sink(circle);
                addCircle(sink, tool()->currentImagePoint, circleRadius);
                sink.Close();
            }
            // The wide stroke goes first and the narrow one on top of it. With widths of 3 and 1
            // pixels, one pixel of white stays visible on each side of the black, so the circle
            // shows on dark and light images alike.
            target->DrawGeometry(&circle, &colours[halfWhiteBrush], outerCircleWidth);
            target->DrawGeometry(&circle, &colours[halfBlackBrush], innerCircleWidth);
        }
        if (outlineGeometry)
            DrawEditPath(target, colours, outlineWidth);
    });
    target->SetTransform(kept);
}

bool D2DEditView::HasEditPath() const
{
    return overlayVisible && tool() != nullptr && outlineGeometry && outlineGeometry->GetFigureCount() > 0;
}

// Expects the image transform to be set already and the width in image units, as drawOverlay
// provides them. Only the antialias mode is changed here, and it is restored at the end.
void D2DEditView::DrawEditPath(CRenderTarget* target, ColorBrushSet& colours, float width)
{
    ToolObject* current = tool();
    if (current == nullptr || !outlineGeometry)
        return;
    const D2D1_ANTIALIAS_MODE keptMode = target->GetAntialiasMode();
    target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    // The dashes of the selection display's current phase.
    const D2DStrokeStyle* dashes =
        selectDisplay ? selectDisplay->strokeStyles[std::size_t(selectDisplay->phase & 3)].get() : nullptr;
    // The outline is stroked twice: a solid base, then dashes whose gaps let the base show. White
    // and blue are the normal pair; yellow and red mark a selection tool in paste mode, which also
    // gets no fill.
    std::size_t base = whiteBrush;
    std::size_t dash = blueBrush;
    if (currentSet().pasteMode && isSelectionTool(current)) {
        base = yellowBrush;
        dash = redBrush;
    } else if (!current->IsOutlinePreview()) {
        if (current->penInverted) {
            target->FillGeometry(outlineGeometry.get(), &colours[halfWhiteBrush]);
        } else {
            D2DSolidColorBrush fill(target, D2D1::ColorF(fillColor[0], fillColor[1], fillColor[2], fillColor[3]));
            target->FillGeometry(outlineGeometry.get(), &fill);
        }
    }
    target->DrawGeometry(outlineGeometry.get(), &colours[base], width);
    // The phase is masked to 0..3, so phase 6 picks style 2. Without a selection display, dashes
    // is null.
    target->DrawGeometry(outlineGeometry.get(), &colours[dash], width, dashes);
    target->SetAntialiasMode(keptMode);
}

bool D2DEditView::OnDraw2D(CRenderTarget* target)
{
    if (!D2DToolView::OnDraw2D(target))
        return false;
    QString text;
    // The overlay is drawn before the paste mode, which therefore lies on top. If the overlay
    // fails, the paste isn't drawn and the error messages are shown instead.
    if (overlayVisible)
        drawOverlay(target, text);
    if (text.isEmpty() && pasteMode) {
        text = guardedText(__LINE__, [&](QString&) { pasteMode->Draw(target); });
    }
    if (text.isEmpty())
        return true;
    AddError(idOpShowOnGpu, text, false);
    DrawErrorMessages(target, false);
    return false;
}

void D2DEditView::ReleaseDeviceBitmaps()
{
    // The paste mode goes first because it holds a pointer to pasteBitmap.
    pasteMode.reset();
    pasteBitmap.reset();
    D2DToolView::ReleaseDeviceBitmaps();
}

// ---- Keys, edit state, colours, pointer ----

bool D2DEditView::PreTranslateMessage(MSG* msg)
{
    if (D2DToolView::PreTranslateMessage(msg))
        return true;
    bool consumed = false;
    const QString text = guardedText(__LINE__, [&](QString&) {
        // Esc ends the paste mode whenever the set is in it, with or
        // without a tool: the paste must never be left without a way out.
        if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == WPARAM(vkEscape) &&
            currentSet().pasteMode) {
            currentSet().CommitPendingToolEdit();
            consumed = true;
        }
    });
    if (text.isEmpty())
        return consumed;
    // A failed key handler still reports the message as consumed, so it isn't processed further.
    AddError(idOpPreTranslate, text, true);
    return true;
}

bool D2DEditView::SetEditState(const bool& state)
{
    bool result = false;
    const QString text = guardedText(__LINE__, [&](QString&) {
        // Read before the base call, which may change isActive. The pending edit is committed only
        // on a real change from active to inactive.
        const bool wasActive = isActive;
        result = D2DToolView::SetEditState(state);
        if (result && wasActive && !state)
            currentSet().CommitPendingToolEdit();
    });
    if (result && text.isEmpty())
        return true;
    // Reached when the base refuses the change as well as when something throws. Either way the
    // view is left without a tool.
    DeleteTool();
    UpdateToolBars();
    AddError(idOpEditState, text, true);
    return false;
}

bool D2DEditView::SetPaintColor(const SIMD::Bgr24u& colour)
{
    if (!isActive)
        return false;
    ToolObject* current = tool();
    // With the eraser, the chosen colour becomes the select colour and the paint colour stays as
    // it is.
    if (current != nullptr && current->GetToolKind() == ToolKinds::PaintEraser)
        return Property::theProp.toolOptions.setSelect(colour);
    if (!D2DToolView::SetPaintColor(colour))
        return false;
    // Fetched again because the base call has run in between.
    current = tool();
    if (current != nullptr && current->GetToolKind() == ToolKinds::PaintPencil)
        SIMD::updatePencilImages();
    return true;
}

void D2DEditView::RefreshPaintColor()
{
    const QString text = guardedText(__LINE__, [&](QString&) {
        const SIMD::Bgr24u paint = Property::theProp.toolOptions.paint.get();
        // A colour field that holds no colour fills black.
        const bool none = !paint.isColor();
        const float alpha = ShownKind() == D2DViewBitmap::KindLine ? 0.2f : 0.5f;
        // Bytes become 0..1 fractions: red 255, green 128, blue 0 gives 1.0, 0.502 and 0.0.
        // DrawEditPath fills the shape preview with this colour.
        fillColor = {none ? 0.0f : paint.red() / 255.0f, none ? 0.0f : paint.green() / 255.0f,
                     none ? 0.0f : paint.blue() / 255.0f, alpha};
        ToolObject* current = tool();
        if (current != nullptr && current->GetToolKind() == ToolKinds::PaintEraser && maskDisplay) {
            const SIMD::Bgr24u select = Property::theProp.toolOptions.select.get();
            // Packed as opaque alpha, red, green, blue from the top byte down: red 0x12, green
            // 0x34, blue 0x56 gives 0xFF123456.
            maskDisplay->SetColors(0xFF000000u | std::uint32_t(select.red()) << 16 |
                                   std::uint32_t(select.green()) << 8 | select.blue());
        }
        InvalidateAll();
    });
    AddError(idOpRefreshPaintColor, text, true);
}

bool D2DEditView::ActivateFrameOnHover()
{
    if (!Property::theProp.mainSection.autoActivateView.get() || mainFrame == nullptr || ownerWnd == nullptr)
        return false;
    const CView* view = DynamicDowncast<CView>(ownerWnd);
    CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
    // Skipping the frame that is already active keeps repeated calls from activating it again.
    // True means that the active frame has really changed.
    if (frame == nullptr || mainFrame->MDIGetActive() == frame)
        return false;
    mainFrame->MDIActivate(frame);
    return true;
}

bool D2DEditView::OnMouseMove(const CPoint& point)
{
    if (!D2DToolView::OnMouseMove(point))
        return false;
    bool result = true;
    const QString text = guardedText(__LINE__, [&](QString&) {
        // Two different things share a name: the set's flag says that a paste is running, while
        // the view's object exists only after a transfer has created it. Moves that arrive before
        // then are ignored.
        if (HasTool() && currentSet().pasteMode && pasteMode && pasteMode->OnMouseMove(point))
            Invalidate();
    });
    if (text.isEmpty())
        return result;
    AddError(idOpMouseMove, text, true);
    return false;
}

// ---- Commands of the transfer paste and the paste controls ----

void D2DEditView::OnPasteTransfer()
{
    ToolObject* current = tool();
    // The command tests its conditions itself and does nothing when one fails; it doesn't rely on
    // the menu state.
    if (!CanPasteTransfer() || !errors.empty() || current == nullptr)
        return;
    const ToolKind kind = current->GetToolKind();
    if (kind == ToolKinds::PaintEraser || kind == ToolKinds::MaskTool)
        return;
    currentSet().EnterPasteMode();
    UpdateToolBars();
}

void D2DEditView::OnUpdatePasteTransfer(CCmdUI* cmdUI)
{
    ToolObject* current = tool();
    const ToolKind kind = current != nullptr ? current->GetToolKind() : 0;
    // No tool, the eraser and the mask tool disable the command, the same three cases in which
    // OnPasteTransfer returns without pasting.
    if (current == nullptr || kind == ToolKinds::PaintEraser || kind == ToolKinds::MaskTool) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    currentSet().CheckPastable();
    cmdUI->SetCheck(0);
    cmdUI->Enable(CanPasteTransfer());
}

void D2DEditView::OnPasteContent()
{
    if (currentSet().pasteMode)
        currentSet().UpdatePasteMode();
}

void D2DEditView::OnPasteTransparency()
{
    D2DViewBitmap& set = currentSet();
    if (set.pasteMode)
        set.SetPasteOpacity(Property::theProp.toolOptions.pasteOpacity.get());
}

// The same commit that Esc and leaving the edit state perform.
void D2DEditView::OnEndPasteMode() { currentSet().CommitPendingToolEdit(); }

void D2DEditView::OnUpdateSolidBrush(CCmdUI* cmdUI)
{
    if (currentSet().readOnly) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    // The counterpart of OnUpdateTracePen: in a writable set the mode enables exactly one of the
    // two. The check mark follows the current tool, whether or not the command is enabled.
    cmdUI->Enable(Property::theProp.toolOptions.mode.get() != Property::ToolOptionsSection::ModeTraceLine);
    cmdUI->SetCheck(tool() != nullptr && tool()->GetToolKind() == ToolKinds::PaintSolidBrush ? 1 : 0);
}

void D2DEditView::OnUpdateTracePen(CCmdUI* cmdUI)
{
    if (currentSet().readOnly) {
        OnUpdateDisabled(cmdUI);
        return;
    }
    cmdUI->Enable(Property::theProp.toolOptions.mode.get() == Property::ToolOptionsSection::ModeTraceLine);
    cmdUI->SetCheck(tool() != nullptr && tool()->GetToolKind() == ToolKinds::PaintTracePen ? 1 : 0);
}

} // namespace Kestrova

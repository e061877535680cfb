// D2DEditView: the editing layer of an image view's engine, over the tool
// layer. It draws the hover overlay (the outline of the region a shape or
// selection tool is drawing, and a circle of the brush size for the pens),
// floats the pasted image while the image set is in paste mode (Esc ends
// it), reports the editing variants 3 to 7 of the image state, activates
// the frame under the pointer, and keeps the view's fill colour in step
// with the paint colour.
//
// It also hands the image views' edit commands and their update requests
// to the current tool through one routing frame: the routines below are the
// rows of the lists D2DEDITVIEW_TOOL_COMMANDS, D2DEDITVIEW_TOOL_UPDATES and
// D2DEDITVIEW_OPTION_UPDATES (routine, command id, reported line). A
// routine without a current tool does nothing (a command) or disables and
// unchecks its item (an update); a throwing tool operation becomes one
// report in the error window under 6895, naming the image's title and path
// and the routine's line.
#pragma once

#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dtoolview.h"
#include "lib/image/img_base.h"
#include "os/types/bgr24u.h"
#include "resource_ids.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CRenderTarget;

namespace Kestrova {

class D2DPasteMode;
class D2DPathGeometry;
class ColorBrushSet;

// Operation-name id of the fill colour's refresh.
enum : unsigned { idOpRefreshPaintColor = 6804 };

// The edit commands the tool carries out: routine (named after the tool
// operation it calls), command id, reported line.
#define D2DEDITVIEW_TOOL_COMMANDS(X)                                                                                   \
    X(OnEditUndo, ID_EDIT_UNDO, 123)                                                                                   \
    X(OnEditRedo, ID_EDIT_REDO, 124)                                                                                   \
    X(OnEditCut, ID_EDIT_CUT, 126)                                                                                     \
    X(OnEditCopy, ID_EDIT_COPY, 127)                                                                                   \
    X(OnEditCopySelection, ID_EDIT_COPY_SELECTION, 128)                                                                \
    X(OnEditPaste, ID_EDIT_PASTE, 129)                                                                                 \
    X(OnEditPasteSelection, ID_EDIT_PASTE_SELECTION, 130)                                                              \
    X(OnPasteModeComposite, ID_PASTE_MODE_COMPOSITE, 131)                                                              \
    X(OnPasteModeReplace, ID_PASTE_MODE_REPLACE, 132)                                                                  \
    X(OnClearClipboard, ID_EDIT_CLEAR_CLIPBOARD, 133)                                                                  \
    X(OnMaskOn, ID_MASK_ON, 152)                                                                                       \
    X(OnMaskInvert, ID_MASK_INVERT, 153)                                                                               \
    X(OnMaskOff, ID_MASK_OFF, 154)                                                                                     \
    X(OnProtectAllTraceColors, ID_PROTECT_TRACE_ALL, 156)                                                              \
    X(OnReleaseAllTraceColors, ID_RELEASE_TRACE_ALL, 157)                                                              \
    X(OnReleaseUserColorProtection, ID_RELEASE_USER_COLOR_PROTECTION, 158)                                             \
    X(OnSelectionOn, ID_SELECTION_ON, 170)                                                                             \
    X(OnSelectionOff, ID_SELECTION_OFF, 171)                                                                           \
    X(OnSelectAll, ID_SELECT_ALL, 172)                                                                                 \
    X(OnSelectionInvert, ID_SELECTION_INVERT, 173)                                                                     \
    X(OnSelectionRelease, ID_SELECTION_RELEASE, 174)                                                                   \
    X(OnSelectionGrow, ID_SELECTION_GROW, 175)                                                                         \
    X(OnSelectionShrink, ID_SELECTION_SHRINK, 176)                                                                     \
    X(OnSelectionGrowShrink, ID_SELECTION_GROW_SHRINK, 177)                                                            \
    X(OnSelectModeNew, ID_SELECT_MODE_NEW, 178)                                                                        \
    X(OnSelectModeAdd, ID_SELECT_MODE_ADD, 179)                                                                        \
    X(OnSelectModeSubtract, ID_SELECT_MODE_SUBTRACT, 180)                                                              \
    X(OnSelectModeOutside, ID_SELECT_MODE_OUTSIDE, 181)                                                                \
    X(OnSelectModeIntersect, ID_SELECT_MODE_INTERSECT, 182)                                                            \
    X(OnSelectModeXor, ID_SELECT_MODE_XOR, 183)

// The update routines that ask the tool: routine, command id, reported
// line, and whether an edit-protected image set disables the item before
// the tool is asked.
#define D2DEDITVIEW_TOOL_UPDATES(X)                                                                                    \
    X(OnUpdateEditUndo, ID_EDIT_UNDO, 134, false)                                                                      \
    X(OnUpdateEditRedo, ID_EDIT_REDO, 135, false)                                                                      \
    X(OnUpdateEditCut, ID_EDIT_CUT, 137, false)                                                                        \
    X(OnUpdateEditCopy, ID_EDIT_COPY, 138, false)                                                                      \
    X(OnUpdateEditCopySelection, ID_EDIT_COPY_SELECTION, 139, false)                                                   \
    X(OnUpdateEditPaste, ID_EDIT_PASTE, 140, false)                                                                    \
    X(OnUpdateEditPasteSelection, ID_EDIT_PASTE_SELECTION, 141, false)                                                 \
    X(OnUpdatePasteModeComposite, ID_PASTE_MODE_COMPOSITE, 142, false)                                                 \
    X(OnUpdatePasteModeReplace, ID_PASTE_MODE_REPLACE, 143, false)                                                     \
    X(OnUpdateClearClipboard, ID_EDIT_CLEAR_CLIPBOARD, 144, false)                                                     \
    X(OnUpdateMaskOn, ID_MASK_ON, 159, true)                                                                           \
    X(OnUpdateMaskInvert, ID_MASK_INVERT, 160, true)                                                                   \
    X(OnUpdateMaskOff, ID_MASK_OFF, 161, true)                                                                         \
    X(OnUpdateProtectAllTraceColors, ID_PROTECT_TRACE_ALL, 163, true)                                                  \
    X(OnUpdateReleaseAllTraceColors, ID_RELEASE_TRACE_ALL, 164, true)                                                  \
    X(OnUpdateReleaseUserColorProtection, ID_RELEASE_USER_COLOR_PROTECTION, 165, true)                                 \
    X(OnUpdateSelectionOn, ID_SELECTION_ON, 184, false)                                                                \
    X(OnUpdateSelectionOff, ID_SELECTION_OFF, 185, false)                                                              \
    X(OnUpdateSelectAll, ID_SELECT_ALL, 186, false)                                                                    \
    X(OnUpdateSelectionInvert, ID_SELECTION_INVERT, 187, false)                                                        \
    X(OnUpdateSelectionRelease, ID_SELECTION_RELEASE, 188, false)                                                      \
    X(OnUpdateSelectionGrow, ID_SELECTION_GROW, 189, false)                                                            \
    X(OnUpdateSelectionShrink, ID_SELECTION_SHRINK, 190, false)                                                        \
    X(OnUpdateSelectionGrowShrink, ID_SELECTION_GROW_SHRINK, 191, false)                                               \
    X(OnUpdateSelectModeNew, ID_SELECT_MODE_NEW, 192, false)                                                           \
    X(OnUpdateSelectModeAdd, ID_SELECT_MODE_ADD, 193, false)                                                           \
    X(OnUpdateSelectModeSubtract, ID_SELECT_MODE_SUBTRACT, 194, false)                                                 \
    X(OnUpdateSelectModeOutside, ID_SELECT_MODE_OUTSIDE, 195, false)                                                   \
    X(OnUpdateSelectModeIntersect, ID_SELECT_MODE_INTERSECT, 196, false)                                               \
    X(OnUpdateSelectModeXor, ID_SELECT_MODE_XOR, 197, false)

// The option-bar controls whose enabled state the view works out itself
// (no check mark): routine, control id, reported line.
#define D2DEDITVIEW_OPTION_UPDATES(X)                                                                                  \
    X(OnUpdatePenWidth, ID_BRUSH_WIDTH, 212)                                                                           \
    X(OnUpdateTracePenWidth, ID_TRACE_PEN_WIDTH, 213)                                                                  \
    X(OnUpdatePressure, ID_PRESSURE, 216)                                                                              \
    X(OnUpdateChangeColorPixels, ID_CHANGE_COLOR_PIXELS, 217)                                                          \
    X(OnUpdateChangeColorMode, ID_CHANGE_COLOR_MODE, 218)                                                              \
    X(OnUpdatePasteContent, ID_PASTE_MATERIAL, 219)                                                                    \
    X(OnUpdatePasteTransparency, ID_PASTE_TRANSPARENCY, 220)                                                           \
    X(OnUpdateEndPasteMode, ID_PASTE_END, 221)

class D2DEditView : public D2DToolView {
public:
    D2DEditView(CWnd* ownerWnd, D2DViewData* viewData, const bool& showScrollBars);
    ~D2DEditView() override;

    // ---- Operations of the lower layers replaced here ----
    std::uint32_t CountDisplayResources() override;
    bool TransferToGpu(CRenderTarget* target) override;
    bool OnDraw2D(CRenderTarget* target) override;
    bool PreTranslateMessage(MSG* msg) override;
    std::int32_t GetImageState() const override;
    bool SetEditState(const bool& state) override;
    void RefreshPaintColor() override;
    void ReleaseDeviceBitmaps() override;
    // The eraser takes the colour as its selection colour; the pencil
    // rebuilds its stamps after the base stored it.
    bool SetPaintColor(const SIMD::Bgr24u& colour) override;
    // Activates the frame of the view under the pointer (the hover
    // activation setting); true when it did.
    bool ActivateFrameOnHover() override;
    bool OnMouseMove(const CPoint& point) override;

    // ---- Edit commands and their updates, through the routing frame ----
#define D2DEDITVIEW_DECLARE_COMMAND(name, id, line) void name();
    D2DEDITVIEW_TOOL_COMMANDS(D2DEDITVIEW_DECLARE_COMMAND)
#undef D2DEDITVIEW_DECLARE_COMMAND
#define D2DEDITVIEW_DECLARE_UPDATE(name, id, line, ...) void name(CCmdUI* cmdUI);
    D2DEDITVIEW_TOOL_UPDATES(D2DEDITVIEW_DECLARE_UPDATE)
    D2DEDITVIEW_OPTION_UPDATES(D2DEDITVIEW_DECLARE_UPDATE)
#undef D2DEDITVIEW_DECLARE_UPDATE
    // ID_EDIT_CLEAR_UNDO: the tool switches the undo setting, then the view makes its
    // tool anew; answers whether a tool was there to run it (else the
    // command goes on to the main frame's own handler).
    bool OnEditNoUndo();
    // ID_PROTECT_TRACE_RED to ID_PROTECT_TRACE_BLACK: one routine for the seven trace colours.
    void OnProtectTraceColor(const SIMD::Bgr24u& colour);
    void OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u& colour);

    // The colour-conversion panel's previews on the current image set.
    void ApplyReplacePreview(const std::map<PaletteColor, PaletteColor>& table);
    void ApplyExtractPreview(const std::set<PaletteColor>& colours, const std::int32_t& width);

    // ---- Commands of the option bar and of the transfer paste ----
    // ID_EDIT_PASTE_TRANSFER: paste in transfer mode.
    void OnPasteTransfer();
    void OnUpdatePasteTransfer(CCmdUI* cmdUI);
    // ID_PASTE_MATERIAL, ID_PASTE_TRANSPARENCY: the paste layer takes the material and the opacity of
    // the tool options (paste mode only); ID_PASTE_END ends the paste mode.
    void OnPasteContent();
    void OnPasteTransparency();
    void OnEndPasteMode();
    // ID_TOOL_SOLID_BRUSH and ID_TOOL_COLOR_PENCIL on paint images.
    void OnUpdateSolidBrush(CCmdUI* cmdUI);
    void OnUpdateTracePen(CCmdUI* cmdUI);

    // ---- Members ----
    // The pasted image on the device, made by the paste mode, which holds
    // a pointer to this member.
    std::unique_ptr<D2DBmp32> pasteBitmap;
    // Exists while the image set is in paste mode.
    std::unique_ptr<D2DPasteMode> pasteMode;
    // The outline of the region the current tool is drawing, and the
    // region's rectangles it was traced from (an unchanged region keeps it).
    std::unique_ptr<D2DPathGeometry> outlineGeometry;
    std::vector<char> outlineRects;
    bool overlayVisible = false;
    // Stroke widths are in image units: 1 / scale is one window pixel.
    float outlineWidth = 1.0f;
    // Red, green, blue, alpha of the outline's fill.
    std::array<float, 4> fillColor{0x1E / 255.0f, 0x90 / 255.0f, 0xFF / 255.0f, 0.5f};
    // The brush circle, computed for circleScale; a diameter of 0 draws none.
    float circleScale = 0.0f;
    float circleDiameter = 0.0f;
    float circleRadius = 0.0f;
    float outerCircleWidth = 0.0f;
    float innerCircleWidth = 0.0f;

    // The outline of the region the current tool is drawing is shown: it
    // has a figure and the pointer works over the view.
    bool HasEditPath() const;
    // Draws that outline aliased under the target's current transform with
    // brushes of colours at width (image units): an outline, the selection
    // display's dashes over it and, for a tool without outline preview, its
    // fill. The views draw it so, and the navigator over its own picture.
    void DrawEditPath(CRenderTarget* target, ColorBrushSet& colours, float width);

    // The current tool, or null.
    ToolObject* tool() const;
    // The current tool is a region selection tool.
    bool HasSelectionTool() const;
    // The pointer that last reached the view is a pen.
    bool penInput() const;

    // Reported lines of the routines outside the lists.
    static constexpr int editNoUndoLine = 125;
    static constexpr int protectTraceColorLine = 155;
    static constexpr int updateProtectTraceColorLine = 162;

private:
    // The routing frame: call runs in the catch ladder, whose report names
    // the current image set (looked up at the moment of the report) and
    // line; the text then goes to the error window under 6895, where an
    // empty text adds nothing.
    template <class Call>
    void runInFrame(int line, Call&& call);
    ErrorSite routingSite(int line) const;
    // A command: nothing without a tool.
    template <class Call>
    void routeToTool(int line, Call&& call);
    // A tool-asking update: disabled and unchecked without a tool, and for
    // a protected row while the set is edit-protected.
    template <class Call>
    void routeUpdate(CCmdUI* cmdUI, bool protectedRow, int line, Call&& call);
    // An option update: the rule's answer enables the control.
    template <class Rule>
    void routeOption(CCmdUI* cmdUI, int line, Rule&& rule);

    // The hover overlay's parts.
    void updateBrushCircle();
    void updateShapeOutline(CRenderTarget* target, QString& errorText);
    void drawOverlay(CRenderTarget* target, QString& errorText);
};

} // namespace Kestrova

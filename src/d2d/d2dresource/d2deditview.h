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
    X(OnEditUndo, 57643, 123)                                                                                          \
    X(OnEditRedo, 57644, 124)                                                                                          \
    X(OnEditCut, 57635, 126)                                                                                           \
    X(OnEditCopy, 57634, 127)                                                                                          \
    X(OnEditCopySelection, 32821, 128)                                                                                 \
    X(OnEditPaste, 57637, 129)                                                                                         \
    X(OnEditPasteSelection, 32824, 130)                                                                                \
    X(OnPasteModeComposite, 32825, 131)                                                                                \
    X(OnPasteModeReplace, 32826, 132)                                                                                  \
    X(OnClearClipboard, 32827, 133)                                                                                    \
    X(OnMaskOn, 32896, 152)                                                                                            \
    X(OnMaskInvert, 32897, 153)                                                                                        \
    X(OnMaskOff, 32898, 154)                                                                                           \
    X(OnProtectAllTraceColors, 32906, 156)                                                                             \
    X(OnReleaseAllTraceColors, 32907, 157)                                                                             \
    X(OnReleaseUserColorProtection, 32908, 158)                                                                        \
    X(OnSelectionOn, 32928, 170)                                                                                       \
    X(OnSelectionOff, 32929, 171)                                                                                      \
    X(OnSelectAll, 32930, 172)                                                                                         \
    X(OnSelectionInvert, 32931, 173)                                                                                   \
    X(OnSelectionRelease, 32932, 174)                                                                                  \
    X(OnSelectionGrow, 32933, 175)                                                                                     \
    X(OnSelectionShrink, 32934, 176)                                                                                   \
    X(OnSelectionGrowShrink, 32935, 177)                                                                               \
    X(OnSelectModeNew, 32936, 178)                                                                                     \
    X(OnSelectModeAdd, 32937, 179)                                                                                     \
    X(OnSelectModeSubtract, 32938, 180)                                                                                \
    X(OnSelectModeOutside, 32939, 181)                                                                                 \
    X(OnSelectModeIntersect, 32940, 182)                                                                               \
    X(OnSelectModeXor, 32941, 183)

// The update routines that ask the tool: routine, command id, reported
// line, and whether an edit-protected image set disables the item before
// the tool is asked.
#define D2DEDITVIEW_TOOL_UPDATES(X)                                                                                    \
    X(OnUpdateEditUndo, 57643, 134, false)                                                                             \
    X(OnUpdateEditRedo, 57644, 135, false)                                                                             \
    X(OnUpdateEditCut, 57635, 137, false)                                                                              \
    X(OnUpdateEditCopy, 57634, 138, false)                                                                             \
    X(OnUpdateEditCopySelection, 32821, 139, false)                                                                    \
    X(OnUpdateEditPaste, 57637, 140, false)                                                                            \
    X(OnUpdateEditPasteSelection, 32824, 141, false)                                                                   \
    X(OnUpdatePasteModeComposite, 32825, 142, false)                                                                   \
    X(OnUpdatePasteModeReplace, 32826, 143, false)                                                                     \
    X(OnUpdateClearClipboard, 32827, 144, false)                                                                       \
    X(OnUpdateMaskOn, 32896, 159, true)                                                                                \
    X(OnUpdateMaskInvert, 32897, 160, true)                                                                            \
    X(OnUpdateMaskOff, 32898, 161, true)                                                                               \
    X(OnUpdateProtectAllTraceColors, 32906, 163, true)                                                                 \
    X(OnUpdateReleaseAllTraceColors, 32907, 164, true)                                                                 \
    X(OnUpdateReleaseUserColorProtection, 32908, 165, true)                                                            \
    X(OnUpdateSelectionOn, 32928, 184, false)                                                                          \
    X(OnUpdateSelectionOff, 32929, 185, false)                                                                         \
    X(OnUpdateSelectAll, 32930, 186, false)                                                                            \
    X(OnUpdateSelectionInvert, 32931, 187, false)                                                                      \
    X(OnUpdateSelectionRelease, 32932, 188, false)                                                                     \
    X(OnUpdateSelectionGrow, 32933, 189, false)                                                                        \
    X(OnUpdateSelectionShrink, 32934, 190, false)                                                                      \
    X(OnUpdateSelectionGrowShrink, 32935, 191, false)                                                                  \
    X(OnUpdateSelectModeNew, 32936, 192, false)                                                                        \
    X(OnUpdateSelectModeAdd, 32937, 193, false)                                                                        \
    X(OnUpdateSelectModeSubtract, 32938, 194, false)                                                                   \
    X(OnUpdateSelectModeOutside, 32939, 195, false)                                                                    \
    X(OnUpdateSelectModeIntersect, 32940, 196, false)                                                                  \
    X(OnUpdateSelectModeXor, 32941, 197, false)

// The option-bar controls whose enabled state the view works out itself
// (no check mark): routine, control id, reported line.
#define D2DEDITVIEW_OPTION_UPDATES(X)                                                                                  \
    X(OnUpdatePenWidth, 36641, 212)                                                                                    \
    X(OnUpdateTracePenWidth, 36642, 213)                                                                               \
    X(OnUpdatePressure, 36645, 216)                                                                                    \
    X(OnUpdateChangeColorPixels, 36646, 217)                                                                           \
    X(OnUpdateChangeColorMode, 36647, 218)                                                                             \
    X(OnUpdatePasteContent, 36648, 219)                                                                                \
    X(OnUpdatePasteTransparency, 36649, 220)                                                                           \
    X(OnUpdateEndPasteMode, 36650, 221)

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
    // 32818: the tool switches the undo setting, then the view makes its
    // tool anew; answers whether a tool was there to run it (else the
    // command goes on to the main frame's own handler).
    bool OnEditNoUndo();
    // 32899 to 32905: one routine for the seven trace colours.
    void OnProtectTraceColor(const SIMD::Bgr24u& colour);
    void OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u& colour);

    // The colour-conversion panel's previews on the current image set.
    void ApplyReplacePreview(const std::map<PaletteColor, PaletteColor>& table);
    void ApplyExtractPreview(const std::set<PaletteColor>& colours, const std::int32_t& width);

    // ---- Commands of the option bar and of the transfer paste ----
    // 32823: paste in transfer mode.
    void OnPasteTransfer();
    void OnUpdatePasteTransfer(CCmdUI* cmdUI);
    // 36648, 36649: the paste layer takes the material and the opacity of
    // the tool options (paste mode only); 36650 ends the paste mode.
    void OnPasteContent();
    void OnPasteTransparency();
    void OnEndPasteMode();
    // 32855 and 32854 on paint images.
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
    void drawOutline(CRenderTarget* target, ColorBrushSet& colours);
};

} // namespace Kestrova

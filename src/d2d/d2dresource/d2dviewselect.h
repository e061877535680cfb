// D2DViewSelect: one area of the current image (the selection or the mask)
// shown over a view. The area, a region or a rectangle list in image
// pixels, becomes the outline path (the union of its rectangles without
// inner edges); the display path is that outline at the zoom scale, clipped
// one pixel inside the scaled image. It is painted as marching ants (a solid
// base line with dashes that move a quarter period per phase), a plain
// outline or a filled area, through one client-sized bitmap per phase
// (D2DScaledSelectBitmap), so a repaint is one bitmap draw. Widened lines
// are kept as meshes, built only while the mouse is not captured.
//
// Rebuilds: a new area rebuilds both paths; a zoom change the display path;
// either, or a change of look, drops the phase bitmaps; a scroll or a change
// of capture state rebuilds only the phase bitmap being drawn.
#pragma once

#include "afx/d2d/geometry.h"
#include "d2d/d2d_brush.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "d2d/d2dresource/d2dpath.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class CRgn;
struct RGNDATA;

namespace Kestrova {

class D2DScaledBitmapData;
class D2DScaledSelectBitmap;

class D2DViewSelect {
public:
    D2DViewSelect(CRenderTarget* target, D2DScaledBitmapData* zoom);
    virtual ~D2DViewSelect();
    D2DViewSelect(const D2DViewSelect&) = delete;
    D2DViewSelect& operator=(const D2DViewSelect&) = delete;

    // Empty paths and meshes, no phase bitmaps, nothing pending.
    HRESULT Reset(CRenderTarget* target, QString& errorText);
    // The outline path from the area; an absent or empty area resets.
    HRESULT SetFromRegion(CRenderTarget* target, const CRgn* region, QString& errorText);
    HRESULT SetFromRectList(CRenderTarget* target, const RGNDATA* list, QString& errorText);
    // Bring the outline and display paths up to date from the area (what
    // is pending, and the display path at a new zoom scale).
    HRESULT Update(CRenderTarget* target, const CRgn* region, QString& errorText);
    HRESULT SetRectList(CRenderTarget* target, const RGNDATA* list, QString& errorText);
    HRESULT RebuildDisplayPath(CRenderTarget* target, QString& errorText);
    // Removes the rectangles from both paths in place.
    HRESULT Shrink(CRenderTarget* target, const RGNDATA* list, QString& errorText);
    bool IsEmpty() const;
    HRESULT Draw(CRenderTarget* target, QString& errorText);
    // Dashes in the colour (red, green, blue bytes of a packed B, G, R, A
    // word), base line in its contrast colour, fill in it at half alpha.
    void SetColors(const std::uint32_t& colour);
    // Draws the current look into a phase bitmap's target (the placement
    // transform set), in scaled-image pixels.
    void RenderPhase(CRenderTarget* target, const std::int32_t& phaseIndex, const bool& captured, QString& errorText);
    void DropPhaseBitmaps();
    // The figures of the outline path (0 without one).
    std::int32_t OutlineFigureCount() const;
    std::uint32_t CountResources() const;
    static constexpr std::uint32_t ResourceTotal() { return 18; }
    // Outline rebuilds and shrinks so far: a picture of the area made
    // elsewhere (the navigator) compares it to see a changed area that kept
    // its figure count.
    std::uint64_t areaGeneration() const { return areaGeneration_; }

    // Held by pointer: a shrink exchanges a scratch path with the outline
    // and the display path.
    std::unique_ptr<D2DPathGeometry> scratchPathA;
    std::unique_ptr<D2DPathGeometry> outlinePath;
    std::unique_ptr<D2DPathGeometry> displayPath;
    std::unique_ptr<D2DPathGeometry> scratchPathB;
    std::unique_ptr<D2DPathGeometry> clipPath;
    D2DMesh baseMesh;
    D2DScaledBitmapData* scaledData;
    D2D1_MATRIX_3X2_F identity;
    std::int32_t phase = 0;
    float displayScale = 0.0f;
    float lineWidth = 1.0f;
    bool areaPending = false;
    bool displayPending = false;
    bool lookChanged = false;
    bool baseMeshReady = false;
    bool fillOn = false;
    bool fillWithPattern = false;
    bool outlineOn = true;
    bool animated = true;
    std::array<bool, 4> phaseMeshReady{};
    std::array<std::unique_ptr<D2DMesh>, 4> phaseMeshes;
    std::array<std::unique_ptr<D2DScaledSelectBitmap>, 4> phaseBitmaps;
    std::array<D2DStrokeStylePtr, 4> strokeStyles;
    D2DSolidColorBrush baseBrush;
    D2DSolidColorBrush dashBrush;
    D2DSolidColorBrush fillBrush;
    std::uint32_t patternColor1 = 0x7F000000u;
    std::uint32_t patternColor2 = 0x7F7F7F7Fu;
    std::int32_t patternCell = 4;
    D2DCheckerBrush patternBrush;

private:
    // The figure counts of the outline and the display path, taken after
    // every change of them (a paint asks for them; counting walks the path).
    void countFigures();

    std::uint64_t areaGeneration_ = 0;
    std::int32_t outlineFigures_ = 0;
    std::int32_t displayFigures_ = 0;
};

} // namespace Kestrova

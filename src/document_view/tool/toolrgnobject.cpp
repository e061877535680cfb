/*
 * Turns left-button gestures into changes of the image's selection. A press starts an operation,
 * drags track it and redraw the views, and the release either commits or aborts it; Cancel aborts
 * too. The running flag ties these steps together, so drags and releases that arrive without a
 * started operation do not touch the selection. Subclasses supply the shape, while the wand
 * replaces the combining step itself and reverses the release test.
 */
#include "document_view/tool/toolrgnobject.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/res/resources.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/shape_region.h"
#include "resource_ids.h"

#include <array>

namespace Kestrova {

namespace {

constexpr std::uint32_t flagHasSelection = 0x8;

} // namespace

RgnObject::RgnObject(D2DView* view, D2DViewData* viewData, CRgn* region) : ToolObject(view, viewData, region)
{
    regionTool = true;
    toolFlags |= flagHasSelection;
}

RgnObject::~RgnObject() = default;

RegionCombineMode RgnObject::GetCombineMode() const
{
    // Select modes 0 to 5: new, add, subtract, from outside, intersect,
    // exclusive or.
    static constexpr std::array<RegionCombineMode, 6> modes{RegionReplace,     RegionUnion,     RegionOldMinusNew,
                                                            RegionNewMinusOld, RegionIntersect, RegionExclusiveOr};
    // A mode outside 0 to 5 falls back to replacing. Mode 3, for example, gives RegionNewMinusOld:
    // the part of the new shape outside the old selection.
    return selectMode >= 0 && selectMode < 6 ? modes[std::size_t(selectMode)] : RegionReplace;
}

// A repeated press during an operation changes nothing, so the copied mode and any lasso points
// collected so far survive.
void RgnObject::BeginRegionOnce()
{
    if (running)
        return;
    running = true;
    selectMode = prop.toolOptions.selectMode.get();
    BeginRegion();
}

void RgnObject::AbortRegion()
{
    selectMode = 0;
    running = false;
    // The subclass drops its shape data before the refresh, so the redraw no longer finds it.
    EndRegion();
    RefreshRegisteredViews();
}

void RgnObject::CommitRegion()
{
    if (!running)
        return;
    // Must run before selectMode is reset, because GetCombineMode reads it.
    ApplyRegion();
    // Combining can leave nothing selected, such as an intersection of disjoint shapes, so the
    // flag is worked out again from the result.
    if (HasValidSelection(*image))
        toolFlags |= flagHasSelection;
    else
        toolFlags &= ~flagHasSelection;
    selectMode = 0;
    running = false;
    currentSet().SetSelectionRegion(image->selection);
    if (view)
        view->UpdateToolBars();
}

void RgnObject::ApplyRegion()
{
    CRgn made;
    if (!MakeShapeRegion(made) || made.GetSafeHandle() == nullptr)
        return;
    // Without an existing selection the shape becomes the selection in every mode but subtract
    // (2), which has nothing to take from.
    if (image->selection.GetSafeHandle() != nullptr)
        image->CombineSelection(made, GetCombineMode());
    else if (selectMode != 2)
        image->CombineSelection(made, RegionReplace);
}

void RgnObject::OnLButtonDown() { BeginRegionOnce(); }

bool RgnObject::OnLButtonDrag()
{
    if (!running)
        return ToolObject::OnLButtonDrag();
    TrackRegion();
    RefreshRegisteredViews();
    return false;
}

void RgnObject::OnLButtonUp()
{
    if (!running)
        return;
    // Only the distance between press and release counts: a drag that returns to its start aborts.
    if (IsBeyondDragThreshold())
        CommitRegion();
    else
        AbortRegion();
}

void RgnObject::Cancel()
{
    if (running)
        AbortRegion();
}

void RgnObject::UpdateSelectModeCommand(CCmdUI* cmdUI, std::int32_t mode)
{
    cmdUI->Enable(true);
    // The check mark follows the live option, not the running operation's copy, so the two can
    // differ during a drag.
    cmdUI->SetCheck(prop.toolOptions.selectMode.get() == mode ? 1 : 0);
}

void RgnObject::OnUpdateSelectModeNew(CCmdUI* cmdUI) { UpdateSelectModeCommand(cmdUI, 0); }
void RgnObject::OnUpdateSelectModeAdd(CCmdUI* cmdUI) { UpdateSelectModeCommand(cmdUI, 1); }
void RgnObject::OnUpdateSelectModeSubtract(CCmdUI* cmdUI) { UpdateSelectModeCommand(cmdUI, 2); }
void RgnObject::OnUpdateSelectModeOutside(CCmdUI* cmdUI) { UpdateSelectModeCommand(cmdUI, 3); }
void RgnObject::OnUpdateSelectModeIntersect(CCmdUI* cmdUI) { UpdateSelectModeCommand(cmdUI, 4); }
void RgnObject::OnUpdateSelectModeXor(CCmdUI* cmdUI) { UpdateSelectModeCommand(cmdUI, 5); }

// ---- The shapes ----

RgnRect::RgnRect(D2DView* view, D2DViewData* viewData, CRgn* region) : RgnObject(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_RECT_SELECT);
}

RgnRect::~RgnRect() = default;

bool RgnRect::MakeShapeRegion(CRgn& region) { return MakeRectShape(*this, region); }

RgnEllipse::RgnEllipse(D2DView* view, D2DViewData* viewData, CRgn* region) : RgnObject(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_ELLIPSE_SELECT);
}

RgnEllipse::~RgnEllipse() = default;

bool RgnEllipse::MakeShapeRegion(CRgn& region) { return MakeEllipseShape(*this, region); }

RgnLosso::RgnLosso(D2DView* view, D2DViewData* viewData, CRgn* region) : RgnObject(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_LASSO_SELECT);
}

RgnLosso::~RgnLosso() = default;

bool RgnLosso::MakeShapeRegion(CRgn& region) { return MakeLassoShape(*this, lassoPoints, region); }

void RgnLosso::BeginRegion()
{
    lassoPoints.clear();
    lassoPoints.push_back(ImagePixel(pressImagePoint));
}

void RgnLosso::TrackRegion() { lassoPoints.push_back(ImagePixel(currentImagePoint)); }

void RgnLosso::ApplyRegion()
{
    // The points are cleared only afterwards, since the base builds the shape from them;
    // CommitRegion does not call EndRegion.
    RgnObject::ApplyRegion();
    lassoPoints.clear();
}

void RgnLosso::EndRegion() { lassoPoints.clear(); }

// ---- The wand ----

RgnWand::RgnWand(D2DView* view, D2DViewData* viewData, CRgn* region) : RgnObject(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_AUTO_SELECT);
}

RgnWand::~RgnWand() = default;

bool RgnWand::OnLButtonDrag()
{
    if (!running || !IsBeyondDragThreshold())
        return false;
    // Ending the operation first clears running, so the later release commits nothing.
    AbortRegion();
    return ToolObject::OnLButtonDrag();
}

void RgnWand::OnLButtonUp()
{
    if (!running)
        return;
    if (IsBeyondDragThreshold())
        AbortRegion();
    else
        CommitRegion();
}

void RgnWand::ApplyRegion() { image->SelectFloodRegion(ImagePixel(currentImagePoint), GetCombineMode()); }

} // namespace Kestrova

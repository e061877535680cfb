// RgnObject: the base of the selection tools. They paint no pixels: each
// gesture builds a region and combines it into the current image's
// selection by the select mode copied at its start (0 new, 1 add, 2
// subtract, 3 from outside, 4 intersect, 5 exclusive or). RgnRect,
// RgnEllipse and RgnLosso take the shapes of the drag paint tools and
// commit on a release beyond the drag threshold; RgnWand selects the
// 4-connected area of exactly the clicked pixel's value on a click, and a
// drag turns into a hand scroll.
#pragma once

#include "document_view/tool/toolobject.h"

#include "lib/image/img_base.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <vector>

namespace Kestrova {

class RgnObject : public ToolObject {
public:
    // Sets the region-tool flag and tool flag 0x8.
    RgnObject(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~RgnObject() override;

    ToolKind GetToolKind() const override { return ToolKinds::RgnObject; }
    bool IsIdle() const override { return !running; }
    void OnUpdateSelectModeNew(CCmdUI* cmdUI) override;
    void OnUpdateSelectModeAdd(CCmdUI* cmdUI) override;
    void OnUpdateSelectModeSubtract(CCmdUI* cmdUI) override;
    void OnUpdateSelectModeOutside(CCmdUI* cmdUI) override;
    void OnUpdateSelectModeIntersect(CCmdUI* cmdUI) override;
    void OnUpdateSelectModeXor(CCmdUI* cmdUI) override;
    bool IsOutlinePreview() const override { return true; }
    void OnLButtonDown() override;
    bool OnLButtonDrag() override;
    void OnLButtonUp() override;
    void Cancel() override;

    virtual void BeginRegion() {}
    virtual void TrackRegion() {}
    // Combines the shape into the selection.
    virtual void ApplyRegion();
    virtual void EndRegion() {}

    void BeginRegionOnce();
    // Ends the operation with the selection unchanged.
    void AbortRegion();
    void CommitRegion();
    // The combine mode of the operation's select mode.
    RegionCombineMode GetCombineMode() const;

    bool running = false;
    std::int32_t selectMode = 0;

private:
    void UpdateSelectModeCommand(CCmdUI* cmdUI, std::int32_t mode);
};

class RgnRect : public RgnObject {
public:
    RgnRect(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~RgnRect() override;
    ToolKind GetToolKind() const override { return ToolKinds::RgnRect; }
    bool MakeShapeRegion(CRgn& region) override;
};

class RgnEllipse : public RgnObject {
public:
    RgnEllipse(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~RgnEllipse() override;
    ToolKind GetToolKind() const override { return ToolKinds::RgnEllipse; }
    bool MakeShapeRegion(CRgn& region) override;
};

class RgnLosso : public RgnObject {
public:
    RgnLosso(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~RgnLosso() override;
    ToolKind GetToolKind() const override { return ToolKinds::RgnLosso; }
    bool MakeShapeRegion(CRgn& region) override;
    void BeginRegion() override;
    void TrackRegion() override;
    void ApplyRegion() override;
    void EndRegion() override;

    std::vector<SIMD::Point> lassoPoints;
};

// No shape preview: the base MakeShapeRegion answers false.
class RgnWand : public RgnObject {
public:
    RgnWand(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~RgnWand() override;
    ToolKind GetToolKind() const override { return ToolKinds::RgnWand; }
    bool OnLButtonDrag() override;
    void OnLButtonUp() override;
    void ApplyRegion() override;
};

} // namespace Kestrova

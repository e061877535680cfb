// The paint tools' fixture: a recording view engine over a real image set
// loaded from a cut's file (with its real undo manager), and the pointer
// events a view hands its tool.
#pragma once

#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/toolobject.h"
#include "support/image_set_fixture.h"

#include "common/property/main.h"
#include "lib/simd/image/class/pen/pointer_sample.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrova::Test {

// A view engine without a window that counts what the tools ask of it.
class RecordingToolView : public D2DView {
public:
    explicit RecordingToolView(D2DViewData* data) : D2DView(nullptr, data, false) {}
    bool UpdateImageGeometry() override { return true; }
    void Invalidate() override { ++invalidates; }
    void Redraw() override { ++redraws; }
    void UpdateToolBars() override { ++toolBarRefreshes; }
    int invalidates = 0;
    int redraws = 0;
    int toolBarRefreshes = 0;
};

// Keeps the program-wide undo switch, the tool options and the screen
// scale as a test found them.
class ToolSettingsGuard {
public:
    ToolSettingsGuard();
    ~ToolSettingsGuard();

private:
    bool undo_;
    SIMD::Bgr24u paint_, transparent_;
    std::int32_t penWidth_, changeColorMode_, changeColorPixels_;
    float pencilDiameter_;
    bool penPressure_, pencilPressure_, erase_, penStroke_;
};

// A cut's image of w x h, loaded writable into a view data with a
// recording view registered with its set. kind 1: a paint image (white
// loads as transparent 0, the trace colours protected); kind 0: a line
// image. pixels, when given, replace the loaded pixels (row-major, the
// wrapper's B, G, R, A words) and the mask is rebuilt.
class PaintToolFixture {
public:
    PaintToolFixture(std::int32_t kind, int w, int h, const std::vector<std::uint32_t>& pixels = {});
    ~PaintToolFixture();

    D2DViewBitmap& set() { return data.currentSet(); }
    ViewBitmap& image() { return set().image; }
    // Attaches tool to the view (as the view does on installing it).
    bool attach(ToolObject& tool);

    // A mouse click: press at press, release at release (image points; the
    // window points are the same numbers scaled by windowScale).
    void click(ToolObject& tool, SIMD::PointF press, SIMD::PointF release);
    void press(ToolObject& tool, SIMD::PointF at, const SIMD::PointerSample& sample = SIMD::PointerSample());
    void drag(ToolObject& tool, SIMD::PointF at, std::unique_ptr<SIMD::PointerSampleBatch> batch = nullptr);
    void release(ToolObject& tool, SIMD::PointF at, std::unique_ptr<SIMD::PointerSampleBatch> batch = nullptr);
    // A release at the image point at whose window point lies windowMove
    // from the press's.
    void releaseMovedBy(ToolObject& tool, SIMD::PointF at, SIMD::PointF windowMove);

    int steps() { return set().undo.stepCount(); }
    // The beeps since the fixture was made.
    int beeps() const { return beepCount; }
    static int beepCount;

    float windowScale = 1.0f;
    SIMD::PointF pressWindow;
    CutFixture cut;
    D2DViewData data{false};
    std::unique_ptr<RecordingToolView> view;
};

} // namespace Kestrova::Test

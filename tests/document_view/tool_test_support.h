// The engine the tool tests drive: a D2DView without a window that records
// its redraws, invalidations, tool-bar refreshes and tracked points, over a
// real image set loaded from a paint or line file of a cut, with its real
// undo manager. Beeps and the main frame's colour messages are recorded
// through their hooks.
#pragma once

#include "afx/doc/document.h"
#include "common/os/system.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/toolobject.h"
#include "support/image_set_fixture.h"
#include "undo/undomanager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Kestrova::Test {

class RecordingView : public D2DView {
public:
    explicit RecordingView(D2DViewData* data) : D2DView(nullptr, data, false) {}
    CDocument* GetDocument() override { return withDocument ? &document : nullptr; }
    void Invalidate() override { ++invalidations; }
    void Redraw() override { ++redraws; }
    void UpdateToolBars() override { ++toolBarRefreshes; }
    void OnHover(const SIMD::PointF& point) override { tracked.push_back(point); }

    bool withDocument = true;
    CDocument document;
    int invalidations = 0;
    int redraws = 0;
    int toolBarRefreshes = 0;
    std::vector<SIMD::PointF> tracked;
};

// The messages posted to the main frame and the beeps, while it lives.
class FrameRecorder {
public:
    FrameRecorder()
    {
        current() = this;
        ToolObject::frameMessageHook = [](UINT message, WPARAM wParam, LPARAM lParam) {
            current()->messages.push_back({message, wParam, lParam});
        };
        OS::beepHook = [] { ++current()->beeps; };
    }
    ~FrameRecorder()
    {
        ToolObject::frameMessageHook = nullptr;
        OS::beepHook = nullptr;
        current() = nullptr;
    }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;
    int beeps = 0;

private:
    static FrameRecorder*& current()
    {
        static FrameRecorder* recorder = nullptr;
        return recorder;
    }
};

// A w x h image of one value in a cut (paint: 24-bit, white loads as
// transparent; line: 8-bit gray), loaded into view data with a recording
// view registered with the set at scale 1 centred on the image. Undo is on
// and the screen scale 1 for the fixture's life.
struct ToolFixture {
    ToolFixture(std::uint32_t w, std::uint32_t h, std::uint32_t value, bool line = false)
    {
        savedUndo = undoEnabled;
        undoEnabled = true;
        OS::setDpiMul(1.0f, 1.0f);
        const fos::wpath_class path = line ? cut.line("a.png") : cut.paint("a.png");
        writeImage(path, line ? 0 : 1, w, h, value);
        EXPECT_TRUE(data.LoadImage(path));
        view = std::make_unique<RecordingView>(&data);
        view->scaledData.SetImageSize(std::int32_t(w), std::int32_t(h));
        view->scaledData.minZoom = 0.01f;
        view->scaledData.maxZoom = 100.0f;
        view->scaledData.SetScaleValue(1.0f);
        view->scaledData.scrollPos = SIMD::PointF(float(w) / 2, float(h) / 2);
        view->isActive = true;
        set().views.insert(view.get());
    }
    ~ToolFixture()
    {
        set().views.erase(view.get());
        OS::setDpiMul(0.0f, 0.0f);
        undoEnabled = savedUndo;
    }
    D2DViewBitmap& set() { return data.currentSet(); }
    std::uint32_t pixel(std::int32_t x, std::int32_t y)
    {
        std::uint32_t value = 0;
        set().image.GetPixelInMask(value, SIMD::Point(x, y), -1);
        return value;
    }
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t value)
    {
        const auto& source = set().image.image.source();
        reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes())[x] = value;
    }

    bool savedUndo = true;
    CutFixture cut;
    ErrorWatch errors;
    FrameRecorder frame;
    D2DViewData data{false};
    std::unique_ptr<RecordingView> view;
};

} // namespace Kestrova::Test

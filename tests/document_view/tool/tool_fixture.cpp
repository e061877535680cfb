/*
 * Drives paint tools without a window by calling their pointer handlers directly over an image
 * that is written to a cut, loaded and, if asked, overwritten with given pixels. Each event
 * carries an image point and that point times windowScale; a press also stores its window point,
 * from which releaseMovedBy measures, so a press must come first. The guard saves the tool
 * settings and puts them back, and has to outlive the fixture and tool it covers. The beep count
 * and hook are static, so one fixture may live at a time.
 */
#include "tool_fixture.h"

#include "common/os/system.h"
#include "pixel_reference.h"
#include "undo/undomanager.h"

#include <gtest/gtest.h>

namespace Kestrova::Test {

namespace {

SIMD::PointF scaled(SIMD::PointF p, float s) { return SIMD::PointF(p.x() * s, p.y() * s); }

} // namespace

ToolSettingsGuard::ToolSettingsGuard()
{
    const Property::ToolOptionsSection& o = Property::theProp.toolOptions;
    undo_ = undoEnabled;
    paint_ = o.paint.get();
    transparent_ = transparentColor;
    penWidth_ = o.penWidth.get();
    changeColorMode_ = o.changeColorMode.get();
    changeColorPixels_ = o.changeColorPixels.get();
    pencilDiameter_ = o.pencilDiameter.get();
    penPressure_ = o.penPressure.get();
    pencilPressure_ = o.pencilPressure.get();
    erase_ = o.erase.get();
    penStroke_ = o.penStroke.get();
    // Set after the old values are saved. Tests under the guard thus start with undo on and a
    // screen scale of 1, whatever ran before.
    undoEnabled = true;
    OS::setDpiMul(1.0f, 1.0f);
}

ToolSettingsGuard::~ToolSettingsGuard()
{
    Property::ToolOptionsSection& o = Property::theProp.toolOptions;
    undoEnabled = undo_;
    o.paint.set(paint_);
    transparentColor = transparent_;
    o.penWidth.set(penWidth_);
    o.changeColorMode.set(changeColorMode_);
    o.changeColorPixels.set(changeColorPixels_);
    o.pencilDiameter.set(pencilDiameter_);
    o.penPressure.set(penPressure_);
    o.pencilPressure.set(pencilPressure_);
    o.erase.set(erase_);
    o.penStroke.set(penStroke_);
    OS::setDpiMul(1.0f, 1.0f);
}

PaintToolFixture::PaintToolFixture(std::int32_t kind, int w, int h, const std::vector<std::uint32_t>& pixels)
{
    const fos::wpath_class path = kind == 0   ? cut.line("A0001.png")
                                  : kind == 1 ? cut.paint("A0001.png")
                                              : cut.other("preview.png");
    // A line image is grey paper (alpha 0), a paint image white (which
    // loads as transparent 0).
    writeImage(path,
               kind == 0   ? 0
               : kind == 1 ? 1
                           : 3,
               std::uint32_t(w), std::uint32_t(h), kind == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu);
    EXPECT_TRUE(data.LoadImage(path));
    if (!pixels.empty()) {
        // The mask was built from the file's pixels, so it is rebuilt over the whole image after
        // they are replaced; otherwise protection would follow the old picture.
        setPixels(image(), pixels);
        image().UpdateMask(image().image.source().rect());
    }
    view = std::make_unique<RecordingToolView>(&data);
    set().views.insert(view.get());
    beepCount = 0;
    OS::beepHook = [] { ++beepCount; };
}

PaintToolFixture::~PaintToolFixture()
{
    // The hook is removed and the view is taken out of the set here, while both still exist. The
    // members are destroyed after this body, the view first, and the set would otherwise hold a
    // pointer to a dead view.
    OS::beepHook = nullptr;
    set().views.erase(view.get());
}

bool PaintToolFixture::attach(ToolObject& tool) { return tool.Attach(view.get(), set().isLine); }

void PaintToolFixture::press(ToolObject& tool, SIMD::PointF at, const SIMD::PointerSample& sample)
{
    pressWindow = scaled(at, windowScale);
    tool.HandleLButtonDown(0, pressWindow, at, sample);
}

void PaintToolFixture::drag(ToolObject& tool, SIMD::PointF at, std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    tool.HandleLButtonDrag(0, scaled(at, windowScale), at, std::move(batch));
}

void PaintToolFixture::release(ToolObject& tool, SIMD::PointF at, std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    tool.HandleLButtonUp(0, scaled(at, windowScale), at, std::move(batch));
}

void PaintToolFixture::releaseMovedBy(ToolObject& tool, SIMD::PointF at, SIMD::PointF windowMove)
{
    // The image point is passed on unscaled and unshifted, so a test can cross the window's drag
    // threshold while staying on one pixel.
    tool.HandleLButtonUp(0, SIMD::PointF(pressWindow.x() + windowMove.x(), pressWindow.y() + windowMove.y()), at,
                         nullptr);
}

void PaintToolFixture::click(ToolObject& tool, SIMD::PointF pressAt, SIMD::PointF releaseAt)
{
    press(tool, pressAt);
    release(tool, releaseAt);
}

int PaintToolFixture::beepCount = 0;

} // namespace Kestrova::Test

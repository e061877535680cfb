// The tool bars' rules on every tool-state refresh: an unchanged update of
// the tool box and the option bar over their buttons; and recolouring the
// four colour-select pictures at the largest icon size (128) beside a
// plain copy of the same four pictures.
#include "pane/toolbar/color_select_bar_private.h"
#include "pane/toolbar/option_bar_private.h"
#include "pane/toolbar/toolbox_private.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>

namespace {

using namespace Kestrova;

// Stands in for the option bar's edit boxes and lists without any widget. Reads succeed with an
// empty text or index 0 and writes are accepted and dropped, so the controls give the same answers
// on every refresh.
struct NoControls : OptionControls {
    bool editText(int, QString& text) const override
    {
        text.clear();
        return true;
    }
    bool setEditText(int, const QString&) override { return true; }
    bool selection(int, int& index) const override
    {
        index = 0;
        return true;
    }
    bool selectItem(int, int) override { return true; }
    bool setCheck(int, bool) override { return true; }
};

// Every button gets command 1000 + i and picture i. With firstTool at 0 or above, the 20 buttons
// from there on take the commands from 32848 up, so firstTool + 20 must not pass count; -1 leaves
// them all plain.
BarButtons buttons(int count, int firstTool)
{
    std::vector<BarButton> b(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        b[std::size_t(i)].command = 1000 + i;
        b[std::size_t(i)].image = i;
    }
    for (int i = 0; firstTool >= 0 && i < 20; ++i)
        b[std::size_t(firstTool + i)].command = 32848 + i;
    return BarButtons(b);
}

void BM_UnchangedUpdateFromTool(benchmark::State& state)
{
    Property::ToolOptionsSection section;
    section.selectionOff.set(0);
    section.maskMode.set(0);
    BarButtons box = buttons(63, -1);
    // The menu marks are set before RecordMenuImages is handed the buttons.
    for (const auto& slot : ToolBoxPrivate::kMenuButtons)
        box.at(slot.index)->menu = true;
    ToolBoxPrivate toolBox(section);
    toolBox.RecordMenuImages(box);
    // Buttons 62 to 81 become tools, filling the bar to its end. Button 69 gets 32848 + 7 = 32855,
    // the toolCommand of the view below.
    BarButtons option = buttons(82, 62);
    OptionBarPrivate optionBar(section);
    NoControls controls;
    const ToolBoxView boxView{
        .imageKind = 1, .toolKind = 0x600000, .hasSelectionRegion = true, .canPaste = true, .hasSelectedColors = true};
    const OptionBarView optionView{.hasTool = true,
                                   .toolKind = 0x600000,
                                   .toolCommand = 32855,
                                   .isPenTool = true,
                                   .penInput = true,
                                   .canCopy = true,
                                   .canPaste = true,
                                   .maskMode = 0};
    // Untimed passes with the same input bring the bars to their settled state, so the timed loop
    // sees only refreshes that have nothing to change.
    for (int i = 0; i < 2; ++i) {
        toolBox.RepairMenuButtons(box, true);
        toolBox.ApplyTool(box, &boxView, {});
        optionBar.UpdateVisibility(option, controls, &optionView, {});
    }
    for (auto _ : state) {
        bool changed = toolBox.RepairMenuButtons(box, true);
        // The compound |= on bool does not short-circuit, so all three updates run and are timed
        // even when an earlier one reports a change.
        changed |= toolBox.ApplyTool(box, &boxView, {});
        changed |= optionBar.UpdateVisibility(option, controls, &optionView, {});
        // A change here would mean that the loop measures something other than the steady case, so
        // the result is marked as an error.
        if (changed)
            state.SkipWithError("an unchanged refresh changed the bars");
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_UnchangedUpdateFromTool);

constexpr int kSize = 128;

std::vector<std::uint8_t> strip()
{
    // Four pictures of 128 x 128 side by side at 4 bytes a pixel: 512 * 128 * 4 = 262144 bytes.
    std::vector<std::uint8_t> pixels(std::size_t(kSize) * 4 * kSize * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Every third pixel is a key pixel, counted on across rows. As 512 leaves a remainder of
        // 2, row 1 starts at a plain pixel and the pattern shifts from row to row.
        const bool key = (i / 4) % 3 == 0;
        pixels[i] = key ? 0 : 40;
        pixels[i + 1] = key ? 0 : 50;
        pixels[i + 2] = key ? 255 : 60;
        pixels[i + 3] = 255;
    }
    return pixels;
}

BarButtons colorButtons()
{
    std::vector<BarButton> b(4);
    const int commands[] = {ID_FINISH_COLOR, ID_TRACE_COLOR, ID_TRACE_COLOR_SWITCH, ID_TRANSPARENT_COLOR};
    for (int i = 0; i < 4; ++i) {
        b[std::size_t(i)].command = commands[i];
        b[std::size_t(i)].image = i;
    }
    // Index 2 is the ID_TRACE_COLOR_SWITCH button.
    b[2].menu = true;
    return BarButtons(b);
}

void BM_RecolourFourPictures(benchmark::State& state)
{
    Property::ToolOptionsSection section;
    ColorSelectBarPrivate bar(section, nullptr);
    BarButtons b = colorButtons();
    // The bar is given its buttons before the first draw, outside the timing.
    bar.FindButtons(b);
    bar.FinishRebuild(b);
    std::vector<std::uint8_t> pixels = strip();
    // The row step is 128 * 16 = 2048 bytes, which is the 512 pixels of all four pictures at 4
    // bytes each. The well points into pixels, so the vector must not be resized while it is in
    // use.
    PictureWell well{pixels.data(), std::ptrdiff_t(kSize) * 16, kSize * 4, kSize};
    for (auto _ : state) {
        // Asked for in every pass, because the buttons and colours stay the same between passes.
        bar.ForceRedraw();
        benchmark::DoNotOptimize(bar.DrawColorPictures(b, well, kSize, kSize, false));
        benchmark::ClobberMemory();
    }
    // Both benchmarks count the same 262144 bytes per pass, so their rates compare directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels.size()));
}
BENCHMARK(BM_RecolourFourPictures);

void BM_CopyFourPictures(benchmark::State& state)
{
    const std::vector<std::uint8_t> pixels = strip();
    std::vector<std::uint8_t> out(pixels.size());
    for (auto _ : state) {
        std::memcpy(out.data(), pixels.data(), pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels.size()));
}
BENCHMARK(BM_CopyFourPictures);

} // namespace

// This main() makes no QApplication, so benchmarks run from it have to work without widgets.
BENCHMARK_MAIN();

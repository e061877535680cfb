// The grid editor's paints and a typed commit: a full repaint of 26 layers
// in a 3840 x 2160 client beside one QPainter::fillRect pass over the same
// pixels, the repaint of a one-row cursor move, and a typed commit on a
// full sheet (its undo entries, snapshots every tenth, included) beside the
// sheet's snapshot copy alone.
#include "afx/d2d/render_target.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"
#include "time_sheet/time_sheet_editor_private.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

using namespace Kestrova;

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kLayers = 26;

// A document of 26 layers, each a run of cels with holds between, over
// frames frames, and an editor on it.
struct Host : TimeSheetEditorOwner {
    explicit Host(std::int32_t frames)
    {
        doc.m_bAutoDelete = false;
        TimeSheetClip clip;
        for (int l = 0; l < kLayers; ++l) {
            doc.sheet().InsertLayerAt(l, fos::wpath_class(), fos::wpath_class());
            TimeSheetLayer::Column column(std::size_t(frames), TimeSheetCell{-1, 0});
            for (std::int32_t f = 0; f < frames; f += 3 + l % 4)
                column[std::size_t(f)] = TimeSheetCell{1 + (f / 3) % 200, 0};
            clip.columns.push_back(std::move(column));
        }
        TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
        doc.sheet().SetSelection(0, 0, 0, 0);
        doc.sheet().Paste();
        doc.sheet().ClearSelection();
        TimeSheetData::clip().clear();
        doc.PushUndoSnapshot();
        TimeSheetEditor::SetGridMetrics(GridMetricsFor(9, 16));
        editor.Create(nullptr);
        editor.widget()->resize(kWidth, kHeight);
        editor.OnSheetUpdate(21);
        target.createPixels(D2D1::SizeU(kWidth, kHeight));
    }
    ~Host() override { editor.DestroyWindow(); }
    TimeSheetDocument* GetTimeSheetDocument() const override { return const_cast<TimeSheetDocument*>(&doc); }
    void FocusTitle() override {}
    void paint()
    {
        target.BeginDraw();
        editor.Draw(&target);
        target.EndDraw();
    }

    TimeSheetDocument doc;
    TimeSheetEditor editor{this};
    CBitmapRenderTarget target;
};

void BM_FullRepaint26Layers(benchmark::State& state)
{
    Host host(2000);
    host.paint();
    for (auto _ : state) {
        host.editor.d().invalidateAll();
        host.paint();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_FillRectPass(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(image.rect(), QColor(250, 250, 250));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_OneRowMove(benchmark::State& state)
{
    Host host(2000);
    host.paint();
    bool down = true;
    for (auto _ : state) {
        const auto& L = host.editor.layout();
        host.editor.MoveCursorTo(L.cursorLayer, L.cursorFrame + (down ? 1 : -1), false, true);
        down = !down;
        host.paint();
    }
}

void BM_TypedCommitFullSheet(benchmark::State& state)
{
    Host host(32689);
    std::int32_t value = 1;
    for (auto _ : state) {
        host.editor.d().layout.typedNumber = value;
        host.editor.d().CommitTypedInput(true);
        value = value % 900 + 1;
    }
}

void BM_SnapshotCopyAlone(benchmark::State& state)
{
    Host host(32689);
    for (auto _ : state) {
        auto copy = std::make_unique<TimeSheetData>(host.doc.sheet());
        benchmark::DoNotOptimize(copy.get());
    }
}

} // namespace

BENCHMARK(BM_FullRepaint26Layers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRectPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneRowMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCommitFullSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotCopyAlone)->Unit(benchmark::kMicrosecond);

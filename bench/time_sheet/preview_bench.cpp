// The time sheet's frame preview over a 4K frame picture on the real main
// frame: a paint of the preview (the picture, its five labels and its seek
// bar, laid out at the first paint and kept) beside a paint of a paint
// image view of the same 4K picture in its own tab. Both report their
// view's pixels, so the two are compared per pixel.
#include "common/property/frame_settings.h"
#include "document_view/tolmiview.h"
#include "document_view/tsview.h"
#include "main/celvane_app.h"
#include "support/bench_frame.h"
#include "time_sheet/time_sheet_data.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_view.h"

#include "afx/doc/doc_manager.h"
#include "afx/frame/mdi.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Kestrova;

void pumpEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A cut with the cels A and B, three 4K paint images each, and a sheet of
// 24 frames over them whose numbers change often enough for a seek bar.
struct PreviewCut {
    PreviewCut()
    {
        QImage image(3840, 2160, QImage::Format_ARGB32);
        for (const char* cel : {"A", "B"}) {
            const QString folder = dir.filePath(QStringLiteral("cut/_Paint/") + QLatin1String(cel));
            QDir().mkpath(folder);
            for (int i = 1; i <= 3; ++i) {
                image.fill(QColor(40 * i, cel[0] == 'A' ? 200 : 90, 120, cel[0] == 'A' ? 255 : 128));
                image.save(folder + u'/' + QString::fromLatin1(cel).toLower() +
                               QStringLiteral("%1.png").arg(i, 4, 10, QChar(u'0')),
                           "PNG", 100);
            }
        }
        TimeSheetData sheet(nullptr);
        TimeSheetClip clip;
        for (const char* cel : {"A", "B"}) {
            sheet.InsertLayerAt(sheet.layerCount(), cut(), fos::wpath_class(cel));
            TimeSheetLayer::Column column;
            for (std::int32_t f = 0; f < 24; ++f)
                column.push_back(f % 4 == 0 ? TimeSheetCell{1 + (f / 4) % 3, 0} : TimeSheetCell{-1, 0});
            clip.columns.push_back(std::move(column));
        }
        TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
        sheet.SetSelection(0, 0, 0, 0);
        sheet.Paste();
        sheet.ClearSelection();
        TimeSheetData::clip().clear();
        sheetPath = fos::wpath_class(dir.filePath(QStringLiteral("cut/cut.tolmi_ts")));
        if (!sheet.SaveFile(sheetPath, File::Bound::held(cut())))
            std::abort();
    }
    fos::wpath_class cut() const { return fos::wpath_class(dir.filePath(QStringLiteral("cut"))); }
    fos::wpath_class picture() const
    {
        return fos::wpath_class(dir.filePath(QStringLiteral("cut/_Paint/A/a0001.png")));
    }

    QTemporaryDir dir;
    fos::wpath_class sheetPath;
};

PreviewCut& previewCut()
{
    static PreviewCut cut;
    return cut;
}

MainFrame& theFrame()
{
    MainFrame& frame = BenchSupport::benchFrame();
    frame.widget()->resize(1600, 1000);
    return frame;
}

void activate(MainFrame& frame, CWnd* child)
{
    frame.m_wndClientArea.SetActiveTab(child->GetSafeHwnd());
    pumpEvents(20);
}

// The sheet's preview, showing the composed picture of frame 0.
TsView* openPreview()
{
    static TsView* preview = [] {
        auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(previewCut().sheetPath.toQString()));
        if (!document)
            return static_cast<TsView*>(nullptr);
        POSITION position = document->GetFirstViewPosition();
        TimeSheetView* view = nullptr;
        while (position && !view)
            view = dynamic_cast<TimeSheetView*>(document->GetNextView(position));
        auto* frame = view ? dynamic_cast<TimeSheetFrame*>(view->GetParentFrame()) : nullptr;
        if (!frame)
            return static_cast<TsView*>(nullptr);
        pumpEvents(50);
        document->SetCurrentFrame(0);
        pumpEvents(50);
        return frame->preview();
    }();
    return preview;
}

// A paint image view of the first picture.
TolmiView* openImageView()
{
    static TolmiView* view = [] {
        CDocument* document = theApp.OpenDocumentFile(previewCut().picture().toQString());
        POSITION position = document ? document->GetFirstViewPosition() : nullptr;
        auto* image = position ? dynamic_cast<TolmiView*>(document->GetNextView(position)) : nullptr;
        if (image) {
            SIMD::PointF centre(-1.0f, -1.0f);
            float scale = 0.0f;
            image->FirstShow(centre, scale);
            pumpEvents(50);
        }
        return image;
    }();
    return view;
}

void paintLoop(benchmark::State& state, CView* view)
{
    QWidget* widget = view->widget();
    widget->grab();
    for (auto _ : state)
        benchmark::DoNotOptimize(widget->grab());
    const std::int64_t pixels = std::int64_t(widget->width()) * widget->height();
    state.counters["pixels"] = double(pixels);
    state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_PreviewPaint4K(benchmark::State& state)
{
    MainFrame& frame = theFrame();
    TsView* preview = openPreview();
    if (!preview || !preview->ShowsPicture()) {
        state.SkipWithError("the preview shows no picture");
        return;
    }
    activate(frame, preview->GetParentFrame());
    if (preview->seekBar().frameCount == 0 || preview->labels().empty()) {
        preview->widget()->grab();
        if (preview->seekBar().frameCount == 0 || preview->labels().empty()) {
            state.SkipWithError("no labels or seek bar");
            return;
        }
    }
    paintLoop(state, preview);
    state.counters["labels"] = double(preview->labels().size());
}
BENCHMARK(BM_PreviewPaint4K)->Unit(benchmark::kMillisecond);

void BM_ImageViewPaint4K(benchmark::State& state)
{
    MainFrame& frame = theFrame();
    TolmiView* view = openImageView();
    if (!view) {
        state.SkipWithError("the image did not open");
        return;
    }
    activate(frame, view->GetParentFrame());
    paintLoop(state, view);
}
BENCHMARK(BM_ImageViewPaint4K)->Unit(benchmark::kMillisecond);

} // namespace

// The frame loop shared by every movie, and the whole-sheet movie beside
// the sheet file.
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/progress_dlg.h"
#include "common/error/result.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"
#include "time_sheet/movie_encoder.h"
#include "time_sheet/movie_frames.h"
#include "time_sheet/time_sheet_data.h"

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\time_sheet\\TimeSheetData_play";

} // namespace

// The range is set before the position. With 100 frames the bar starts at 20, and EncodeFrames
// moves it on from there.
bool StartMovieProgress(ProgressDlg& progress, std::int32_t total)
{
    if (!progress.Create())
        return false;
    progress.SetRange(0, total);
    progress.SetStatus(18464u);
    progress.SetPos(total / 5);
    return true;
}

// The renderer is kept as a bare pointer, so it must outlive the runs that use it; null brings
// back the sheet's own renderer. onPass is called only in runs that have a progress window.
void TimeSheetData::SetMovieHooks(MovieFrameRenderer* renderer, std::function<void(ProgressDlg&)> onPass)
{
    movieRenderer_ = renderer;
    onMoviePass_ = std::move(onPass);
}

// Writes one sample for each stretch of unchanged frames: render the picture at current, reduce it
// if needed, convert it, find where the next picture starts and write it with that distance as its
// length. An empty answer also comes from a cancelled run, so the caller has to ask the progress
// window which of the two it was.
QString TimeSheetData::EncodeFrames(ProgressDlg* progress, MovieEncoder& encoder, const MovieSettings& settings,
                                    const SIMD::Size& frameSize, std::int32_t total,
                                    const MovieFrameSelection& selection)
{
    QString text;
    RunInErrorLadder(text, {sourceName, __LINE__, {}, {}}, [&] {
        const std::int32_t outWidth = settings.frameSize.width();
        const std::int32_t outHeight = settings.frameSize.height();
        // Heights follow widths with the sheet's aspect (UpdateSheetSize).
        const bool scaled = outWidth != frameSize.width();
        const std::int32_t bitCount = MovieBitCount(settings);
        const D2D1_RECT_F frameRect = D2D1::RectF(0, 0, FLOAT(frameSize.width()), FLOAT(frameSize.height()));
        const D2D1_RECT_F outputRect = D2D1::RectF(0, 0, FLOAT(outWidth), FLOAT(outHeight));
        const MovieBackground background = MakeMovieBackground(settings.background);

        CBitmapRenderTarget render;
        // The sizes are tested first because a negative value cast to UINT32 would ask for a huge
        // bitmap.
        if (frameSize.width() <= 0 || frameSize.height() <= 0 ||
            !render.createPixels(D2D1::SizeU(UINT32(frameSize.width()), UINT32(frameSize.height())))) {
            text = MakeHResultText(GetLastErrorResult(), IDS_WIC_BITMAP_CREATE_FAILED);
            return;
        }
        CBitmapRenderTarget output;
        // Made only for a reduced or enlarged movie; otherwise output stays uncreated and the loop
        // doesn't touch it.
        if (scaled && (outWidth <= 0 || outHeight <= 0 ||
                       !output.createPixels(D2D1::SizeU(UINT32(outWidth), UINT32(outHeight))))) {
            text = MakeHResultText(GetLastErrorResult(), IDS_WIC_BITMAP_CREATE_FAILED);
            return;
        }
        // Lives outside the loop so that its image cache spans all frames of the run.
        SheetFrameRenderer sheetRenderer(*this);
        MovieFrameRenderer& renderer = movieRenderer_ ? *movieRenderer_ : sheetRenderer;
        MovieFrame frame;
        std::int32_t current = 0;
        // Each pass first moves the bar by the frames the previous pass wrote; 1 stands in for the
        // first pass.
        std::int32_t step = 1;
        for (;;) {
            if (progress) {
                progress->OffsetPos(step);
                if (onMoviePass_)
                    onMoviePass_(*progress);
                // Asked after the hook, so a cancel made inside the hook takes effect before
                // another frame is rendered.
                if (progress->IsCancel())
                    return;
            }
            // A scaled picture is rendered on transparent black, since DrawScaledFrame puts the
            // background under it later; painting it here as well would blend it in twice.
            text = renderer.RenderFrame(render, frameRect, current, !scaled, background, selection);
            if (!text.isEmpty())
                return;
            // Points into the target, not at a copy, so it has to be converted before the next
            // pass draws over it.
            const QImage* picture = &render.surface()->image;
            if (scaled) {
                // Area averaging on the reduction; the background goes under
                // the scaled picture at the output size.
                const QImage small =
                    picture->scaled(outWidth, outHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                text = DrawScaledFrame(output, outputRect, small, background);
                if (!text.isEmpty())
                    return;
                picture = &output.surface()->image;
            }
            ConvertMovieFrame(*picture, bitCount, frame);

            // Sheet and single-layer movies skip to the next change of picture, while a materials
            // movie shows one numbered image per frame and so advances by 1.
            std::int32_t next = 0;
            if (!selection.oneLayer)
                next = FindNextNumberFrame(current);
            else if (!selection.materials)
                next = FindNextNumberFrameOfLayer(selection.layer, current);
            else
                next = current + 1;
            // With current 0 and next 5 the sample lasts 5 frames. A next that isn't beyond
            // current means no further change: with total 24 and current 10 the picture gets the
            // remaining 14.
            std::int32_t count = next - current;
            if (count < 1)
                count = total - current;
            // Reached when current is already at or past total, for instance with a total of 0;
            // there is nothing to write.
            if (count < 1)
                return;
            text = encoder.WriteBitmap(current, count, &frame);
            if (!text.isEmpty())
                return;
            // Progress of current is what ends the loop, so a next that stands still must not
            // continue; it goes to the closing steps below instead.
            if (next > current) {
                step = next - current;
                current = next;
                if (current < total)
                    continue;
                return;
            }
            // No further pass will move the bar, so the rest is added at once.
            if (progress)
                progress->OffsetPos(total - current);
            // The stream reaches the end of the movie, also when only the
            // last frame is left after this picture.
            if (total - 1 > current)
                text = encoder.WriteBitmap(total - 1, 1, &frame);
            return;
        }
    });
    return text;
}

// Checks all its preconditions before the encoder is opened, so a sheet that can't give a movie
// starts no file. A cancelled run is reported through cancelled with an empty text, because it is
// not an error.
QString TimeSheetData::EncodeMovie(const fos::wpath_class& path, const File::Bound& within, std::uint8_t imageOption,
                                   bool& cancelled)
{
    cancelled = false;
    if (path.empty())
        return LoadStringToWstr(IDS_MOVIE_NO_FILE_PATH);
    const std::int32_t total = frameCount();
    if (total == 0)
        return LoadStringToWstr(IDS_SHEET_EMPTY);
    if (movie_.frameSize.width() <= 0 || movie_.frameSize.height() <= 0)
        return LoadStringToWstr(IDS_SHEET_NO_VALID_BITMAP);
    // One cel with a positive number and an image under its label is enough. The inner break
    // leaves only the cell loop, so the flag is tested again to leave the layer loop.
    bool anyImage = false;
    for (const TimeSheetLayer& layer : layers_) {
        const auto& map = layer.imageMap(imageKind_);
        for (const TimeSheetCell& cell : layer.cells()) {
            if (cell.number > 0 && map.count(CelLabel(cell)) != 0) {
                anyImage = true;
                break;
            }
        }
        if (anyImage)
            break;
    }
    if (!anyImage)
        return LoadStringToWstr(IDS_NO_SHOWABLE_CEL);
    ProgressDlg progress;
    // A missing progress window doesn't stop the movie: the frames are then encoded with a null
    // progress and without a chance to cancel.
    const bool shown = StartMovieProgress(progress, total);
    MovieEncoder encoder;
    QString text = encoder.Open(path, within, total, movie_);
    if (!text.isEmpty())
        return text;
    // oneLayer stays false, so the frames are composed from all layers.
    MovieFrameSelection selection;
    selection.imageOption = imageOption;
    // Frames are rendered at sheetSize_ and written at movie_.frameSize; differing widths turn on
    // the scaled pass.
    text = EncodeFrames(shown ? &progress : nullptr, encoder, movie_, sheetSize_, total, selection);
    cancelled = progress.IsCancel();
    // Only a finished run takes the movie's name; otherwise the old one stays.
    if (text.isEmpty() && !cancelled)
        text = encoder.Commit();
    return text;
}

bool TimeSheetData::SaveMovie(const fos::wpath_class& path, const File::Bound& within, std::uint8_t imageOption)
{
    QString text;
    bool cancelled = false;
    RunInErrorLadder(text, {sourceName, __LINE__, {}, path.toQString()}, [&] {
        // Has to come before EncodeMovie, which reads the sheet size and the movie's frame size.
        UpdateSheetSize();
        text = EncodeMovie(path, within, imageOption, cancelled);
    });
    if (!text.isEmpty()) {
        theErrDlg.Append(IDS_MOVIE_RENDER_ERRORS, text);
        return false;
    }
    // False with nothing appended to the error dialog therefore means that the user cancelled.
    return !cancelled;
}

} // namespace Kestrova

// The import of one drawing: load, corrections, paint conversion, repair
// and paint save, line conversion and line save, and the preview display,
// entered at a start step so that a preview recomputes only from the first
// step whose input changed.
#include "dialog/import/data/import_data.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "dialog/import/data/import_run.h"

namespace Kestrova {

namespace {

// Every checkpoint in this run is logged under this tag, and the numbers passed with it mark how
// far the run got.
constexpr const char* kTag = "importdata_bmp";

// One side of zero or less is enough to make a size empty. For the frame size, empty means that no
// frame is used and the whole drawing is worked on.
bool sizeEmpty(const SIMD::Size& size) { return size.width() <= 0 || size.height() <= 0; }

// Right and bottom are the last pixel inside, not one past it: an image 1000 wide and 800 high
// gives (0, 0, 999, 799). Code that turns such a rectangle back into a size has to add 1.
SIMD::Rect imageRect(const ViewBitmap& image)
{
    return SIMD::Rect(0, 0, image.image.source().width() - 1, image.image.source().height() - 1);
}

bool sameRect(const SIMD::Rect& a, const SIMD::Rect& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

// Kept when valid at the rectangle's size; else made again at it.
template <class Bitmap>
void makeReady(Bitmap& image, const SIMD::Rect& r)
{
    const std::int32_t w = r.right() - r.left() + 1;
    const std::int32_t h = r.bottom() - r.top() + 1;
    // A kept buffer still holds the pixels of the earlier run. A caller that does not write the
    // whole area has to fill it first, as the framed cut below does.
    if (image.HasBitmap() && image.image.source().width() == w && image.image.source().height() == h)
        return;
    if (image.HasBitmap())
        image.Destroy(true);
    image.Create(SIMD::Size(w, h), nullptr);
}

// Two stage images may be the same object, and then the step that follows works in place on the
// one buffer. Otherwise the target is brought to the size of the rectangle and filled from the
// source's top-left corner. Only the size of the rectangle matters here, not its position.
void copyInto(ViewBitmap& to, ViewBitmap& from, const SIMD::Rect& r)
{
    if (&to == &from)
        return;
    makeReady(to, r);
    to.CopyImageAt(from.image, SIMD::Point(0, 0));
}

// The digitalise page's windows show the paint and line images.
void showResults(const ImportOption& o, bool withLineImages, ImportRunImages& images, PreviewWindows& windows,
                 bool showRepair)
{
    if (windows.paint)
        windows.paint->ClearSelection();
    if (windows.line)
        windows.line->ClearSelection();
    // Clicks pick a line colour only while the first tab is shown, the scan is taken as already
    // binarised, lines are turned to black and the eyedropper is on. One of these missing puts
    // both panes back in their plain tool modes.
    const bool pickMode =
        windows.tab && windows.tab->FirstTabShown() && !o.binarize && o.convertLineToBlack && o.lineColorEyedropper;
    // Missing view settings count as a single view with choice 0, which shows the paint image.
    const bool threeViews = windows.threeViews && *windows.threeViews;
    const std::int32_t viewChoice = windows.viewChoice ? *windows.viewChoice : 0;
    if ((threeViews || viewChoice == 0) && windows.paint) {
        images.paint.ClearSelection();
        windows.paint->SetToolMode(pickMode ? 1 : 2);
        windows.paint->SetClickReports(pickMode);
        ViewBitmap& shown = showRepair && images.repairView.HasBitmap() ? images.repairView : images.paint;
        windows.paint->ShowBitmap(shown, -1.0f, -1.0f, 0.0f);
        windows.paint->SetScale(-1.0f, -1.0f, 1.0f, false);
    }
    // With a single view there is one pane for both images: choice 0 puts the paint image in the
    // paint pane, choice 1 puts the line image into that same pane. With three views the line
    // image has its own pane and the choice is ignored.
    PreviewPane* lineWindow = threeViews ? windows.line : windows.paint;
    if ((threeViews || viewChoice == 1) && lineWindow) {
        images.line.ClearSelection();
        lineWindow->SetToolMode(pickMode ? 1 : 0);
        lineWindow->SetClickReports(pickMode);
        const std::int32_t emphasis = windows.emphasis ? *windows.emphasis : 0;
        if (emphasis > 0 && withLineImages && o.binarize && !o.twoValueLine) {
            // Every pixel that is not pure white shows black. The pane shows
            // a treated copy: the page's line image stays as converted, so
            // the box can be cleared again without a new conversion.
            ViewBitmap emphasised;
            emphasised.CopyFrom(images.line, true);
            emphasised.IntensityDetect(0, 254);
            lineWindow->ShowBitmap(emphasised, -1.0f, -1.0f, 0.0f);
        } else {
            lineWindow->ShowBitmap(images.line, -1.0f, -1.0f, 0.0f);
        }
        // The selection is laid over whichever bitmap was shown just above, so it has to come
        // after ShowBitmap. Unlike the treated copy, it depends on the emphasis value alone.
        if (emphasis == 2)
            lineWindow->SelectExceptColor(0xFF000000u);
        lineWindow->SetScale(-1.0f, -1.0f, 1.0f, false);
    }
}

} // namespace

// Gives an unset frame a centred place on the image and slides a set one back inside, returning
// true only if the rectangle changed. The size is used to build a new frame; a frame that already
// has an extent keeps its own width and height. An empty size leaves the frame untouched.
bool FitFrameRect(SIMD::Rect& frame, const SIMD::Size& size, const ViewBitmap& image)
{
    if (sizeEmpty(size))
        return false;
    const SIMD::Rect old = frame;
    const std::int32_t W = image.image.source().width();
    const std::int32_t H = image.image.source().height();
    std::int32_t left = frame.left(), top = frame.top(), right = frame.right(), bottom = frame.bottom();
    // A frame counts as unset when it is reversed or only one pixel wide or high. On a 1000 by 800
    // image, a size of 400 by 300 starts as 0..399 and 0..299, the shifts are 499 - 199 = 300 and
    // 399 - 149 = 250, and the frame becomes 300..699 by 250..549.
    if (right <= left || bottom <= top) {
        left = 0;
        top = 0;
        right = size.width() - 1;
        bottom = size.height() - 1;
        const std::int32_t cx = (W - 1) / 2 - (right - left) / 2;
        const std::int32_t cy = (H - 1) / 2 - (bottom - top) / 2;
        right += cx - left;
        bottom += cy - top;
        left = cx;
        top = cy;
    }
    const auto move = [&](std::int32_t dx, std::int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    };
    // The far edges are corrected first and the near edges last, so a frame larger than the image
    // ends at 0 and overhangs on the right or bottom. With W = 100, a frame of 0..149 moves to
    // -50..99 and then back to 0..149. The framed cut relies on this, as its blank part then lies
    // only at those two edges.
    if (bottom >= H)
        move(0, -(bottom - (H - 1)));
    if (right >= W)
        move(-(right - (W - 1)), 0);
    if (top < 0)
        move(0, -top);
    if (left < 0)
        move(-left, 0);
    frame = SIMD::Rect(left, top, right, bottom);
    return !sameRect(frame, old);
}

// Runs one drawing through the steps from params.startStep on. The result is false when the user's
// progress says stop, the cell or number is out of range, or a step fails; a preview may also end
// early with true once the image it asked for is ready. Images from steps before the start step
// must still be there from an earlier run.
bool ImportData::runImportImage(ImportRunImages& images, ImportRunParams& params, IWICImagingFactory* factory)
{
    ImportProgress& progress = params.progress;
    if (!progress.goOn())
        return false;
    const std::int32_t cell = *params.cell;
    const std::int32_t number = *params.number;
    if (cell < 0 || std::size_t(cell) >= data.cells.size())
        return false;
    const ImportCell& theCell = data.cells[std::size_t(cell)];
    if (number < 0 || std::size_t(number) >= theCell.entries.size())
        return false;
    const ImportOption& o = data.switches.options;
    const std::uint32_t flags = theCell.entries[std::size_t(number)].flags;
    // Both are false in a preview, which keeps every save below out of its reach. In a job the
    // entry's flags decide, and a line image also needs the line image switch.
    const bool makesPaint = !params.preview && (flags & ImportFlagPaint);
    const bool makesLine = !params.preview && data.switches.withLineImages && (flags & ImportFlagLine);
    // A job entry with nothing to make is no error: it counts as done unless progress has been
    // stopped.
    if (!params.preview && !makesPaint && !makesLine)
        return progress.goOn();

    // Set to true only where the run has reached an intended end. A step that fails returns from
    // the lambda early and so leaves it false.
    bool result = false;
    // The ladder's site keeps the prefix it is given: the drawing's title is
    // set first, so that an error names this drawing, not the previous one.
    params.statusPrefix = CutPath::toTitle(data.GetPaintPath(cell, number)).str();
    const bool ran = RunInErrorLadder(
        progress.errorText(), {"src\\dialog\\import\\data\\importdata_bmp", 487, params.statusPrefix, {}}, [&] {
            writeLogSeparator(progress.log());
            writeLogText(progress.log(), params.statusPrefix);
            PreviewWindows* windows = params.previewWindows;
            // Only a preview of the whole chain is cut to the frame. The paint-only and line-only
            // previews convert the corrected drawing itself.
            const bool framedPreview =
                params.preview && !params.lineOnly && !params.paintOnly && !sizeEmpty(images.frameSize);
            // The digitalise page's panes connect the lines only with its
            // auto-connect on (its repair tab connects them on demand); the
            // job and the other previews follow the repair switch alone.
            const bool repairs = o.repairOn && (!windows || o.autoConnectOnPreview);
            const bool showRepair =
                repairs && params.preview && !params.paintOnly && !params.lineOnly && o.showIntermediate;
            // Both the paint and the line conversion read this image, so they see the same cut of
            // the drawing.
            ViewBitmap& convSource = framedPreview ? images.framed : images.corrected;
            SIMD::Rect full;
            SIMD::Rect working;
            // The full rectangle covers the drawing and sizes the correction images; the working
            // one covers the frame, or the drawing if there is no frame, and sizes the conversion
            // images. The working rectangle starts at (0, 0) because it measures the cut, not its
            // place on the drawing.
            const auto computeRects = [&](const ViewBitmap& from) {
                full = imageRect(from);
                const SIMD::Size s = sizeEmpty(images.frameSize) ? from.image.source().size() : images.frameSize;
                working = SIMD::Rect(0, 0, s.width() - 1, s.height() - 1);
            };
            // A late start skips the places below that set the rectangles, so they are taken here
            // from the images kept by the earlier run. An early start computes them again once its
            // new image exists.
            computeRects(o.binarize ? images.balanced : images.scan);
            // The repair draws its joins into the paint result and cannot
            // undo them, so a start at the repair makes the paint result
            // again: a changed or switched-off repair then shows only its
            // own joins.
            const std::int32_t start = params.startStep == 9 ? 8 : params.startStep;
            // A start step outside 1 to 11 means nothing has to be recomputed, and it succeeds
            // without touching images or panes. Steps 1 and 2 both begin at the load, and 11 only
            // shows the results again.
            if (start < 1 || start > 11) {
                result = true;
                return;
            }
            // Each step of the table runs when the start step is at or before it.
            if (start <= 2) {
                progress.log(kTag, 162);
                if (!LoadDrawingImage(images.scan, params.cell, params.number, &progress, factory))
                    return;
                // The request is for one scan: the flag is cleared after the copy, so later
                // drawings are not shown until it is set again. The lock is held while the shared
                // display image is written.
                if (params.jobDisplay && params.jobDisplay->showNextScan && *params.jobDisplay->showNextScan) {
                    std::lock_guard<std::mutex> hold(*params.jobDisplay->lock);
                    params.jobDisplay->image->CopyFrom(images.scan, true);
                    *params.jobDisplay->showNextScan = false;
                }
                // The choice to treat the scan as already binarised is open only to images with at
                // most 256 colours, which is known only after the load.
                if (windows && windows->tab)
                    windows->tab->SetAlreadyBinarizedAllowed(images.scan.image.colorSet().size() <= 256);
                // With binarisation on, the sizes wait for the balanced image in the next step.
                if (!o.binarize)
                    computeRects(images.scan);
            }
            if (start <= 3) {
                if (o.binarize) {
                    progress.log(kTag, 183);
                    progress.SetStatus(11600);
                    // The balanced image begins as a copy at the scan's own size. Rotating and
                    // trimming may change that size, so the rectangles are computed again after
                    // it, before the later stages use them.
                    full = imageRect(images.scan);
                    copyInto(images.balanced, images.scan, full);
                    if (!ScanRotateTrim(images.balanced, progress) || !ScanWhiteBalance(images.balanced, progress))
                        return;
                    computeRects(images.balanced);
                }
                if (windows && windows->source) {
                    if (windows->wholeView && *windows->wholeView)
                        windows->source->Clear();
                    windows->source->SetToolMode(0);
                }
            }
            if (start <= 4 && o.binarize) {
                progress.log(kTag, 221);
                progress.SetStatus(11600);
                // Each correction writes to its own stage image, from balanced to toned to unsharp
                // to corrected. A start at a later step can therefore take its input from the
                // stage before it without running the earlier effects again.
                copyInto(images.toned, images.balanced, full);
                if (!ScanAdjustTone(images.toned, progress))
                    return;
            }
            if (start <= 5 && o.binarize) {
                progress.log(kTag, 239);
                progress.SetStatus(11600);
                copyInto(images.unsharp, images.toned, full);
                if (!ScanUnsharpMask(images.unsharp, progress))
                    return;
            }
            if (start <= 7) {
                // The frame lies on the drawing the corrections start from;
                // an already binarised scan makes no balanced image.
                FitFrameRect(images.frameRect, images.frameSize, o.binarize ? images.balanced : images.scan);
                const bool wholeView = windows && windows->wholeView && *windows->wholeView;
                // The whole view passes -1, -1 and 0 instead of a place. Otherwise the source pane
                // is centred on the frame at scale 1: a frame of 300..699 by 250..549 gives 499.5
                // and 399.5.
                float cx = -1.0f, cy = -1.0f, scale = 0.0f;
                if (windows && !wholeView) {
                    cx = float(images.frameRect.left() + images.frameRect.right()) / 2.0f;
                    cy = float(images.frameRect.top() + images.frameRect.bottom()) / 2.0f;
                    scale = 1.0f;
                }
                // Start 7 stands for a moved frame: the corrections do not depend on it, so an
                // existing corrected image is reused and only the cut and the conversions after it
                // run. Start 6 makes the corrected image again.
                if (!(start == 7 && images.corrected.HasBitmap())) {
                    progress.log(kTag, 271);
                    progress.SetStatus(11600);
                    if (o.binarize) {
                        copyInto(images.corrected, images.unsharp, full);
                        if (!ScanStretchThreshold(images.corrected, progress))
                            return;
                    } else {
                        copyInto(images.corrected, images.scan, full);
                        if (!ScanLineColor(images.corrected, progress))
                            return;
                    }
                    if (windows && windows->source)
                        windows->source->ShowBitmap(images.corrected, cx, cy, scale);
                }
                if (windows && windows->source) {
                    if (wholeView) {
                        windows->source->SetNavigable(false, false, true);
                        windows->source->SelectRect(images.frameRect);
                        // At start 7 a reused corrected image is not shown again above, so the
                        // pane is brought to the new frame by its scale call instead.
                        if (start == 7)
                            windows->source->SetScale(-1.0f, -1.0f, 0.0f, true);
                    } else {
                        windows->source->SetNavigable(true, true, false);
                        windows->source->ClearSelection();
                        if (start == 7)
                            windows->source->SetScale(cx, cy, scale, false);
                    }
                }
                // When both names stand for one buffer there is nothing to cut; filling it would
                // wipe the drawing before the copy.
                if (framedPreview && &images.framed != &images.corrected) {
                    makeReady(images.framed, working);
                    // A frame larger than the drawing reaches past its right
                    // or bottom edge: that part is blank paper, not what a
                    // new buffer or an earlier drawing left there.
                    images.framed.image.source().fill(0xFFFFFFFFu);
                    // The offset names the drawing's pixel that lands on the
                    // cut's top-left corner: the frame's own corner.
                    images.framed.CopyImageAt(images.corrected.image,
                                              SIMD::Point(images.frameRect.left(), images.frameRect.top()));
                }
            }
            if (start <= 8) {
                progress.log(kTag, 334);
                // The two work images are scratch space for the conversion, and workA is used
                // again by the repair, so neither holds anything to keep between steps.
                makeReady(images.paint, working);
                makeReady(images.workA, working);
                makeReady(images.workB, working);
                if (!ConvToCVP(images.paint, convSource, images.workA, images.workB, progress))
                    return;
                if (params.jobDisplay && makesPaint) {
                    std::lock_guard<std::mutex> hold(*params.jobDisplay->lock);
                    params.jobDisplay->image->CopyFrom(images.paint, true);
                }
                // This preview wants the paint image without joined lines, so it ends before the
                // repair can draw into it.
                if (params.paintOnly && o.noConnectInWholePreview) {
                    result = true;
                    return;
                }
            }
            if (start <= 9) {
                // Panes left unconnected hold no repaired lines, which the
                // page reads as lines still to connect.
                if (!repairs && windows && &images.repaired != &images.paint && images.repaired.HasBitmap())
                    images.repaired.Destroy(true);
                if (repairs) {
                    progress.log(kTag, 362);
                    if (showRepair)
                        makeReady(images.repairView, working);
                    makeReady(images.workA, working);
                    // The repair works on a copy of the paint image, or in place where the two are
                    // one buffer.
                    copyInto(images.repaired, images.paint, working);
                    if (!ConvToRepairLine(images.repaired, images.workA, showRepair ? &images.repairView : nullptr,
                                          progress))
                        return;
                    // The joins go back into the paint image because the paint save, the line
                    // conversion and the panes read that one.
                    if (&images.repaired != &images.paint)
                        images.paint.CopyImageAt(images.repaired.image, SIMD::Point(0, 0));
                }
                // The paint image is saved before the line conversion starts, so a failure there
                // leaves the paint file already written. An entry that makes only lines still runs
                // the paint conversion and repair, since its lines are made from that result.
                if (!params.preview) {
                    if (makesPaint) {
                        progress.log(kTag, 393);
                        const bool asLine = false;
                        if (!SaveDrawingImage(images.paint, &asLine, params, factory))
                            return;
                    }
                    if (!makesLine) {
                        result = true;
                        return;
                    }
                }
                if (params.preview && params.paintOnly) {
                    result = true;
                    return;
                }
            }
            if (start <= 10) {
                progress.log(kTag, 404);
                if (&images.line != &images.repaired)
                    makeReady(images.line, working);
                bool converted;
                // Smooth lines need the tones of the source, so ConvToTLN gets the corrected
                // drawing as well as the paint image. In the other cases, such as two-value lines
                // or an already binarised scan, the paint image alone is enough.
                if (data.switches.withLineImages && o.binarize && !o.twoValueLine) {
                    makeReady(images.lineWork, working);
                    makeReady(images.lineScratch, working);
                    converted =
                        ConvToTLN(images.line, convSource, images.paint, images.lineWork, images.lineScratch, progress);
                } else {
                    converted = ConvToBlackLine(images.line, images.paint, progress);
                }
                if (!converted)
                    return;
                if (!params.preview) {
                    progress.log(kTag, 437);
                    const bool asLine = true;
                    // The line save is the last step of a job, so its outcome is the outcome of
                    // the run.
                    result = SaveDrawingImage(images.line, &asLine, params, factory);
                    return;
                }
                if (params.lineOnly) {
                    result = true;
                    return;
                }
            }
            if (windows)
                showResults(o, data.switches.withLineImages, images, *windows, showRepair);
            result = true;
        });
    if (!ran)
        progress.log(kTag, 488);
    return result;
}

} // namespace Kestrova

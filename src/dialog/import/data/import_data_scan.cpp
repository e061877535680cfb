// The scan corrections of one drawing: each step runs one import effect on
// the image in place when the binarisation option asks for it, inside the
// error ladder.
#include "dialog/import/data/import_data.h"

#include "common/error/ladder.h"
#include "dialog/import/data/import_progress.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/image/import/import_effects.h"

namespace Kestrova {

namespace {

using Effect = void (*)(SIMD::Raster::ImageARGB32&, const ImportOption&);

// One row describes a correction: which effect to run, for which setting of the binarise option,
// and the numbers that identify it in the log and in an error.
struct ScanStep {
    Effect effect;
    bool whenBinarize; // the step runs when binarisation is needed (else when it is not)
    std::uint32_t checkpoint;
    int failureLine;
};

// Shared by all the corrections. False means stop the chain: progress was stopped, there is no
// bitmap, or the effect failed inside the ladder.
bool runScanStep(const ImportOption& options, ViewBitmap& image, ImportProgress& progress, const ScanStep& step)
{
    constexpr const char* tag = "importdata_scan";
    if (!progress.goOn() || !image.HasBitmap())
        return false;
    // A step that does not apply leaves the image as it is and still returns true, so the caller
    // can go on. It writes no checkpoint and does not advance the progress.
    if (options.binarize != step.whenBinarize)
        return true;
    const bool ran =
        RunInErrorLadder(progress.errorText(),
                         {"src\\dialog\\import\\data\\importdata_scan", step.failureLine, progress.prefix(), {}}, [&] {
                             progress.log(tag, step.checkpoint);
                             step.effect(image.image, options);
                             progress.step(1);
                         });
    // The number after the step's failure line marks the failure in the log: a step with 39 logs
    // 40.
    if (!ran)
        progress.log(tag, std::uint32_t(step.failureLine + 1));
    return ran;
}

} // namespace

// Comes first in the run, ahead of the white balance on the same image, and is the step that may
// change its size.
bool ImportData::ScanRotateTrim(ViewBitmap& image, ImportProgress& progress)
{
    return runScanStep(data.switches.options, image, progress, {SIMD::Raster::Import::importRotateTrim, true, 34, 39});
}

bool ImportData::ScanWhiteBalance(ViewBitmap& image, ImportProgress& progress)
{
    return runScanStep(data.switches.options, image, progress,
                       {SIMD::Raster::Import::importWhiteBalance, true, 53, 58});
}

bool ImportData::ScanAdjustTone(ViewBitmap& image, ImportProgress& progress)
{
    return runScanStep(data.switches.options, image, progress, {SIMD::Raster::Import::importToneEffects, true, 72, 77});
}

bool ImportData::ScanUnsharpMask(ViewBitmap& image, ImportProgress& progress)
{
    return runScanStep(data.switches.options, image, progress, {SIMD::Raster::Import::importUnsharpMask, true, 91, 96});
}

// Last correction when binarising; it takes the place that ScanLineColor has otherwise.
bool ImportData::ScanStretchThreshold(ViewBitmap& image, ImportProgress& progress)
{
    return runScanStep(data.switches.options, image, progress,
                       {SIMD::Raster::Import::importStretchThreshold, true, 110, 115});
}

// The one correction that runs with binarisation off, working on a copy of the plain scan.
bool ImportData::ScanLineColor(ViewBitmap& image, ImportProgress& progress)
{
    return runScanStep(data.switches.options, image, progress,
                       {SIMD::Raster::Import::importLineColor, false, 130, 135});
}

} // namespace Kestrova

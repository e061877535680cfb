// The conversions of one corrected scan: the paint image of pure trace
// colours, the line repair, and the grey or black line image. Each runs its
// raster steps with a go-on check and a progress step between them, inside
// the error ladder.
#include "dialog/import/data/import_data.h"

#include "common/error/ladder.h"
#include "dialog/import/data/import_progress.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/import/line_convert.h"
#include "lib/simd/image/import/line_repair.h"
#include "lib/simd/image/import/paint_convert.h"

#include "afx/draw/rgn.h"

namespace Kestrova {

namespace Import = SIMD::Raster::Import;

namespace {

bool sameSize(const SIMD::Size& a, const SIMD::Size& b) { return a.width() == b.width() && a.height() == b.height(); }

// Reads only the size of the wrapped source, so a ViewBitmap can be compared with a ViewBitmap8.
template <class A, class B>
bool sameSize(const A& a, const B& b)
{
    return sameSize(a.image.source().size(), b.image.source().size());
}

// False when the job stopped; else one progress step.
bool goOnStep(ImportProgress& progress)
{
    // Asked before the step is counted, so a stopped job does not advance the progress.
    if (!progress.goOn())
        return false;
    progress.step(1);
    return true;
}

// Runs body (true when done) in the error ladder of source and line; a
// failure writes the checkpoint failed.
template <class Body>
bool runConversion(ImportProgress& progress, const char* tag, const char* source, int line, std::uint32_t failed,
                   Body&& body)
{
    // Stays false when body throws, as the assignment is then not reached. A stop also gives false
    // but does not write the failed checkpoint.
    bool done = false;
    if (!RunInErrorLadder(progress.errorText(), {source, line, progress.prefix(), {}}, [&] { done = body(); }))
        progress.log(tag, failed);
    return done;
}

} // namespace

std::int32_t ImportData::CountLineSteps() const
{
    const ImportOption& o = data.switches.options;
    // The two fixed steps are the read from the scan and the final write to ARGB. With lineDensity
    // set, syncBlack on and syncRegion 3, and the other options off, the total is 4.
    std::int32_t n = 2;
    n += o.lineDensity != 0;
    n += o.syncBlack && o.syncRegion > 0;
    n += o.lineDustOn && o.lineDustSize > 0;
    // ConvToTLN decides this step by evenDensityRadius. Both tests have to agree on the units, or
    // the total drifts from the steps really made.
    n += o.constantDensity && o.samplingUnit >= 0 && o.samplingUnit <= 3;
    // Together with the region test above, syncBlack adds exactly one step, whichever sign
    // syncRegion has.
    n += o.syncBlack && o.syncRegion <= 0;
    return n;
}

std::int32_t ImportData::CountPaintSteps() const
{
    const ImportOption& o = data.switches.options;
    // The copy and the colour step make 2, with or without binarize; dust removal makes the third.
    return o.paintDustOn && o.paintDustSize > 0 ? 3 : 2;
}

std::int32_t ImportData::CountConversionSteps(const ViewBitmap& scan) const
{
    // The repair count depends on the scan itself and not only on the options, so it has to be
    // worked out anew for another scan.
    return CountLineSteps() + CountPaintSteps() + Import::repairStepCount(data.switches.options, scan.image);
}

bool ImportData::ConvToTLN(ViewBitmap& line, ViewBitmap& scan, ViewBitmap& paint, ViewBitmap8& lineWork,
                           ViewBitmap8& scratch, ImportProgress& progress)
{
    constexpr const char* tag = "importdata_tln";
    const ImportOption& o = data.switches.options;
    return runConversion(progress, tag, "src\\dialog\\import\\data\\importdata_tln", 152, 154, [&] {
        // The checks sit inside the body so that their throw reaches the error ladder and ends as
        // error text.
        if (!line.HasBitmap() || !scan.HasBitmap() || !paint.HasBitmap() || !lineWork.HasBitmap() ||
            !scratch.HasBitmap())
            throw "ConvToTLN : invalid bitmap!";
        if (!sameSize(scan, line) || !sameSize(paint, line) || !sameSize(lineWork, line) || !sameSize(scratch, line))
            throw "ConvToTLN : invalid size!";
        progress.log(tag, 98);
        progress.SetStatus(11616);
        Import::lineFromScan(lineWork.image, scan.image);
        if (!goOnStep(progress))
            return false;
        // With no region width the black of the paint image is applied to the line image directly;
        // a positive width takes the region way below instead.
        if (o.syncBlack && o.syncRegion <= 0) {
            Import::lineKeepPaintBlack(lineWork.image, paint.image);
            if (!goOnStep(progress))
                return false;
        }
        if (o.syncBlack && o.syncRegion > 0) {
            progress.log(tag, 36);
            // A failing region step leaves the line image as it was.
            CRgn region;
            const std::int32_t w = paint.image.source().width();
            const std::int32_t h = paint.image.source().height();
            // Each call needs the result of the one before, so the chain ends at the first
            // failure. The selection is the whole image minus the grown region, which limits the
            // fill with 255 to what lies outside it.
            if (paint.GetRegionExcept(region, 0xFF000000u, false) &&
                ExpandRegion(region, o.syncRegion, w, h, SIMD::coreCount().load() > 1) &&
                lineWork.CombineSelection(region, RegionWholeMinusNew)) {
                progress.log(tag, 43);
                lineWork.Fill(255);
                // The selection must not outlast this step, as the same lineWork goes on through
                // the rest.
                lineWork.ClearSelection();
            }
            // Stepped even if the region chain failed, because CountLineSteps has counted it.
            if (!goOnStep(progress))
                return false;
        }
        if (o.lineDustOn && o.lineDustSize > 0) {
            progress.SetStatus(11680);
            Import::lineRemoveDust(lineWork.image, scratch.image, o);
            if (!goOnStep(progress))
                return false;
            // Puts back the status of the line conversion, which the dust removal had replaced.
            progress.SetStatus(11616);
        }
        if (o.constantDensity && Import::evenDensityRadius(o.samplingUnit) != 0) {
            Import::lineEvenDensity(lineWork.image, scratch.image, o);
            if (!goOnStep(progress))
                return false;
        }
        if (o.lineDensity != 0) {
            Import::lineDensity(lineWork.image, scratch.image, o);
            if (!goOnStep(progress))
                return false;
        }
        // The steps above work on lineWork, and line is first written here. A job stopped or
        // failed earlier leaves line as it was.
        Import::lineToARGB(line.image, lineWork.image);
        if (!goOnStep(progress))
            return false;
        progress.log(tag, 149);
        return true;
    });
}

bool ImportData::ConvToCVP(ViewBitmap& paint, ViewBitmap& scan, ViewBitmap& workA, ViewBitmap& workB,
                           ImportProgress& progress)
{
    constexpr const char* tag = "importdata_cvp";
    const ImportOption& o = data.switches.options;
    return runConversion(progress, tag, "src\\dialog\\import\\data\\importdata_cvp", 85, 86, [&] {
        if (!scan.HasBitmap() || !paint.HasBitmap() || !workA.HasBitmap() || !workB.HasBitmap())
            throw "ConvToCVP : invalidate bitmap!";
        if (!sameSize(paint, scan) || !sameSize(workA, scan) || !sameSize(workB, scan))
            throw "ConvToCVP : invalidate size!";
        progress.log(tag, 55);
        progress.SetStatus(11648);
        // The later steps change paint in place, so it starts as a copy and the scan keeps its own
        // pixels.
        paint.CopyImageAt(scan.image, SIMD::Point(0, 0));
        if (!goOnStep(progress))
            return false;
        // Only binarize uses both work images, yet the check above asks for both in either case.
        if (o.binarize)
            Import::paintBinarize(paint.image, workA.image, workB.image, o);
        else
            Import::paintConvertColors(paint.image, o);
        if (!goOnStep(progress))
            return false;
        if (o.paintDustOn && o.paintDustSize > 0) {
            progress.SetStatus(11680);
            Import::paintRemoveDust(paint.image, workA.image, o);
            if (!goOnStep(progress))
                return false;
        }
        progress.log(tag, 82);
        return true;
    });
}

bool ImportData::ConvToRepairLine(ViewBitmap& repaired, ViewBitmap& work, ViewBitmap* intermediate,
                                  ImportProgress& progress)
{
    constexpr const char* tag = "importdata_repair";
    const ImportOption& o = data.switches.options;
    // A repair that is switched off counts as done: true comes back before the bitmaps are even
    // checked.
    if (!o.repairOn)
        return true;
    return runConversion(progress, tag, "src\\dialog\\import\\data\\importdata_repair", 65, 67, [&] {
        if (!repaired.HasBitmap() || !work.HasBitmap())
            throw "ConvToRepairLine : invalidate bitmap";
        if (!sameSize(repaired, work))
            throw "ConvToRepairLine : invalidate size!";
        progress.log(tag, 51);
        progress.SetStatus(11653);
        // The progress goes into repairLines, and no step is made here. The intermediate image is
        // optional, and null is passed on as null.
        Import::repairLines(repaired.image, work.image, intermediate ? &intermediate->image : nullptr, o, progress);
        // repairLines returns no result here, so a stop during it is found by asking once more.
        if (!progress.goOn())
            return false;
        progress.log(tag, 62);
        return true;
    });
}

bool ImportData::ConvToBlackLine(ViewBitmap& line, ViewBitmap& paint, ImportProgress& progress)
{
    constexpr const char* tag = "importdata_nodig";
    return runConversion(progress, tag, "src\\dialog\\import\\data\\importdata_nodig", 51, 52, [&] {
        if (!line.HasBitmap() || !paint.HasBitmap())
            throw "ConvToBlackLine : invalidate bitmap!";
        if (!sameSize(line, paint))
            throw "ConvToBlackLine : invalidate size!";
        progress.log(tag, 39);
        progress.SetStatus(11616);
        // Both arguments may be the same bitmap; it is then recoloured in place and needs no copy.
        if (&line != &paint)
            line.CopyFrom(paint, true);
        // Pixels other than opaque black become opaque white: 0xFFFF0000 turns into 0xFFFFFFFF,
        // while 0xFF000000 stays.
        line.ReplaceOtherColors(0xFF000000u, 0xFFFFFFFFu);
        if (!goOnStep(progress))
            return false;
        progress.log(tag, 48);
        return true;
    });
}

} // namespace Kestrova

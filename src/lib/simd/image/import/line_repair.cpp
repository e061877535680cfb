// Line repair. The image records the state of every pixel (line and end
// markers, join and visit colours, region labels with alpha 0), so the
// stages need no side arrays; every walk stays inside the bounding box of
// the drawn pixels and reuses one point buffer.
#include "lib/simd/image/import/line_repair.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/import/paint_convert.h"

#include <vector>

namespace SIMD::Raster::Import {

namespace {

constexpr const char* kOperation = "import_repair";
// Only this exact value is background: an off-white 0xFFFEFEFE or a transparent white becomes line
// once repairLines has marked its copy.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Clockwise from above, the first six repeated at the end.
constexpr WalkPoint ring8[14] = {{0, -1},  {1, -1}, {1, 0},  {1, 1}, {0, 1}, {-1, 1}, {-1, 0},
                                 {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1},  {-1, 1}};
// Around a 2 x 2 block whose top-left pixel is the origin.
constexpr WalkPoint ring12[18] = {{0, -1}, {1, -1}, {2, -1},  {2, 0},  {2, 1},  {2, 2},  {1, 2}, {0, 2}, {-1, 2},
                                  {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {2, 0}, {2, 1}, {2, 2}};
constexpr WalkPoint around8[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

WalkPoint add(const WalkPoint& p, const WalkPoint& o) { return {p.x + o.x, p.y + o.y}; }

// A position outside the walk bounds never matches, not even for white, so the edge of the box
// breaks a white run in both end tests.
bool isAt(const ImageARGB32& image, const WalkPoint& p, std::uint32_t value)
{
    return image.insideWalkBounds(p) && *image.walkPixel(p) == value;
}

// Five white neighbours in a row, not followed by three line pixels.
bool isSingleEnd(const ImageARGB32& work, const WalkPoint& p)
{
    // k is the length of the current white run; stopping at l = 10 keeps ring8[l + 3] inside the
    // table. At the lower tip of a thin vertical stroke entry 0 is line and 1 to 7 are white: k
    // reaches 5 at l = 5, entry 6 is not line, so the pixel is an end.
    std::int32_t k = 0;
    for (std::int32_t l = 0; l < 11 && k < 5; ++l) {
        const WalkPoint n = add(p, ring8[l]);
        if (isAt(work, n, kWhite)) {
            ++k;
            if (k == 5) {
                bool allLine = true;
                // Five white and three line neighbours are a corner of a thick stroke or a
                // one-pixel bump on its side, not a tip. Here a position outside the bounds passes
                // as line.
                for (std::int32_t m = l + 1; m <= l + 3; ++m) {
                    const WalkPoint q = add(p, ring8[m]);
                    if (work.insideWalkBounds(q) && *work.walkPixel(q) != kRepairLine)
                        allLine = false;
                }
                if (allLine)
                    k = 0;
            }
        } else {
            k = 0;
        }
    }
    return k == 5;
}

// The end of a line two pixels thick: six white positions in a row around
// the 2 x 2 block.
bool isBlockEnd(const ImageARGB32& work, const WalkPoint& p)
{
    // The pixel is taken as the block's top-left one. A block pixel already turned into kRepairEnd
    // fails this test, so an earlier end in the block rules it out.
    for (const WalkPoint& o : {WalkPoint{1, 0}, WalkPoint{1, 1}, WalkPoint{0, 1}}) {
        const WalkPoint q = add(p, o);
        if (work.insideWalkBounds(q) && *work.walkPixel(q) != kRepairLine)
            return false;
    }
    std::int32_t m = 0;
    for (std::int32_t l = 0; l < 18 && m < 6; ++l)
        m = isAt(work, add(p, ring12[l]), kWhite) ? m + 1 : 0;
    return m >= 6;
}

using Reach = bool (ImageARGB32::*)(WalkPoint&, const std::uint32_t&, const std::uint32_t&, point_vector&,
                                    const std::int32_t&);

// A ray from the end away from where the first of the two reaches that
// succeeds arrives.
void castRay(ImageARGB32& work, const WalkPoint& end, Reach first, Reach second, const std::uint32_t& join,
             const std::int32_t& gapLimit, point_vector& buffer)
{
    // The order of the two matters: once the first succeeds the second is not tried, so a call
    // casts one ray at most. Each try starts from a fresh copy of the end because the reach writes
    // its arrival point there.
    for (Reach reach : {first, second}) {
        WalkPoint far = end;
        if ((work.*reach)(far, kRepairEnd, kRepairLine, buffer, 8)) {
            work.extendRay(end, far, gapLimit, join, kWhite);
            return;
        }
    }
}

} // namespace

std::uint32_t repairJoinColor(std::int32_t index)
{
    return index >= 0 && index < Kestrova::TraceColorCount ? traceColorValue(index) : 0xFFFFFF00u;
}

// Must differ from the join colour: repairApplyJoins tells collected pixels from waiting ones by
// it, and with equal colours it would push the same pixels again and again.
std::uint32_t repairVisitColor(std::uint32_t join) { return join == 0xFFFF00FFu ? 0xFF00FFFFu : 0xFFFF00FFu; }

std::int32_t repairStepCount(const Kestrova::ImportOption& options, const ImageARGB32& image)
{
    if (!options.repairOn || !image.source().isValid())
        return 0;
    // Has to match the step calls: three in repairLines, two in repairFindEnds, two in
    // repairMarkSpaces and one in repairApplyJoins make 8; the intermediate picture adds the
    // ninth.
    return options.showIntermediate ? 9 : 8;
}

// Works in place in row order, so an end found early changes what later pixels see: its marker no
// longer counts as line and its rays no longer count as white.
void repairFindEnds(ImageARGB32& work, const std::uint32_t& join, const std::uint32_t& visit,
                    const std::int32_t& gapLimit, point_vector& buffer, import_progress_interface& progress)
{
    (void)visit;
    for (std::int32_t y = work.walkTop(); y <= work.walkBottom(); ++y) {
        if (!progress.goOn())
            return;
        for (std::int32_t x = work.walkLeft(); x <= work.walkRight(); ++x) {
            const WalkPoint p{x, y};
            if (*work.walkPixel(p) != kRepairLine)
                continue;
            if (!isSingleEnd(work, p) && !isBlockEnd(work, p))
                continue;
            *work.walkPixel(p) = kRepairEnd;
            // One ray at most along the row and one along the column, so a single end can propose
            // two joins; the later stages decide which of them stay.
            castRay(work, p, &ImageARGB32::reachLeft, &ImageARGB32::reachRight, join, gapLimit, buffer);
            castRay(work, p, &ImageARGB32::reachUp, &ImageARGB32::reachDown, join, gapLimit, buffer);
        }
    }
    progress.step(1);
    // Rays that ended in the open are eaten back from their tips.
    for (bool again = true; again;) {
        // Erasing a tip exposes the next pixel, so passes repeat until one changes nothing. A ray
        // whose free tip points left vanishes in one pass, as the scan follows it; one pointing
        // right loses a pixel per pass.
        again = false;
        for (std::int32_t y = work.walkTop(); y <= work.walkBottom(); ++y) {
            if (!progress.goOn())
                return;
            for (std::int32_t x = work.walkLeft(); x <= work.walkRight(); ++x) {
                const WalkPoint p{x, y};
                if (*work.walkPixel(p) != join)
                    continue;
                std::int32_t k = 0;
                for (std::int32_t l = 0; l < 14 && k < 5; ++l) {
                    const WalkPoint n = add(p, ring8[l]);
                    // Unlike in the end tests, an outside position is skipped: it neither adds to
                    // the white run nor breaks it.
                    if (!work.insideWalkBounds(n))
                        continue;
                    k = *work.walkPixel(n) == kWhite ? k + 1 : 0;
                }
                if (k >= 5) {
                    *work.walkPixel(p) = kWhite;
                    again = true;
                }
            }
        }
    }
    progress.step(1);
}

// Gives each 4-connected white space its own label, then turns the small ones back to white, so
// that repairApplyJoins sees only the large ones as spaces worth separating.
void repairMarkSpaces(ImageARGB32& work, point_vector& buffer, const std::int64_t& spaceLimit,
                      import_progress_interface& progress)
{
    struct Space {
        WalkPoint seed;
        std::uint32_t label;
        std::uint64_t area;
    };
    // Small spaces wait here until the scan is over: whitened at once, a space would be met again
    // at its next pixel and filled anew.
    std::vector<Space> spaces;
    std::uint32_t label = 1;
    std::uint32_t nextLow = 2;
    for (std::int32_t y = work.walkTop(); y <= work.walkBottom(); ++y) {
        if (!progress.goOn())
            return;
        for (std::int32_t x = work.walkLeft(); x <= work.walkRight(); ++x) {
            const WalkPoint p{x, y};
            if (*work.walkPixel(p) != kWhite)
                continue;
            spaces.push_back({p, label, work.fill4Count(p, label, kWhite, buffer)});
            // Steps of 256 leave the low byte alone: 1, 257, 513 and so on to 0xFFFF01, then the
            // series restarts at 2, 258. The top byte stays 0, which is how repairApplyJoins knows
            // a label.
            label += 256;
            if (label > 0xFFFFFFu)
                label = nextLow++;
        }
    }
    progress.step(1);
    for (const Space& s : spaces) {
        if (!progress.goOn())
            return;
        // The limit is inclusive: with 50, a space of 50 pixels turns white again and one of 51
        // keeps its label.
        if (std::int64_t(s.area) <= spaceLimit)
            work.fill4(s.seed, kWhite, s.label, buffer);
    }
    progress.step(1);
}

// Collects each 8-connected group of join pixels and copies it to the image only if it touches two
// different labels, that is, if it really closes a gap between two large spaces.
void repairApplyJoins(ImageARGB32& image, ImageARGB32& work, const std::uint32_t& join, const std::uint32_t& visit,
                      point_vector& buffer, import_progress_interface& progress)
{
    image.fitWalkBounds(0);
    bool changed = false;
    for (std::int32_t y = work.walkTop(); y <= work.walkBottom(); ++y) {
        if (!progress.goOn())
            return;
        for (std::int32_t x = work.walkLeft(); x <= work.walkRight(); ++x) {
            const WalkPoint seed{x, y};
            if (*work.walkPixel(seed) != join)
                continue;
            // The buffer is both the queue of the walk and the list of the group's pixels, so it
            // is emptied per group but kept whole until the group is judged.
            buffer.clear();
            buffer.push(seed);
            *work.walkPixel(seed) = visit;
            bool haveLabel = false;
            bool separates = false;
            std::uint32_t first = 0;
            for (std::uint64_t read = 0; read < buffer.size(); ++read) {
                const WalkPoint p = buffer.at(read);
                for (const WalkPoint& o : around8) {
                    const WalkPoint q = add(p, o);
                    if (!work.insideWalkBounds(q))
                        continue;
                    std::uint32_t* pixel = work.walkPixel(q);
                    if (*pixel == join) {
                        *pixel = visit;
                        buffer.push(q);
                    } else if (std::int32_t(*pixel) >= 0) {
                        // A clear top bit means a label. White reads as negative, so small spaces
                        // turned back to white never count as a side of the join.
                        if (!haveLabel) {
                            first = *pixel;
                            haveLabel = true;
                        } else if (*pixel != first) {
                            separates = true;
                        }
                    }
                }
            }
            // A group with one label or none stays in the visit colour in the working image and
            // leaves the drawing untouched.
            if (separates) {
                for (const WalkPoint& p : buffer)
                    *image.source().pixel(p.x, p.y) = join;
                changed = true;
            }
        }
    }
    if (changed)
        image.changed() = true;
    progress.step(1);
}

// Every stage before the last writes only to the working copy, so a job stopped before
// repairApplyJoins leaves the image as it was.
void repairLines(ImageARGB32& image, ImageARGB32& work, ImageARGB32* intermediate,
                 const Kestrova::ImportOption& options, import_progress_interface& progress)
{
    if (!options.repairOn || !progress.goOn())
        return;
    if (!image.source().isValid())
        throwRasterError(kOperation, 325, "!bmp32.isValid");
    const std::int32_t gapLimit = options.gapLength + 1;
    // Compared with pixel counts of spaces, not with a width.
    const std::int64_t spaceLimit = options.exclusionWidth;
    const auto goOnStep = [&progress] {
        if (!progress.goOn())
            return false;
        progress.step(1);
        return true;
    };
    // A working image of the right size is reused, so a caller can keep one across calls.
    if (!work.source().isValid() || work.source().size() != image.source().size()) {
        work.release();
        work.create(image.source().size());
    }
    work.source().copyPixelsFrom(image.source());
    work.changed() = true;
    if (!goOnStep())
        return;
    // Every pixel that is not white becomes the line marker.
    for (std::int32_t y = 0; y < work.source().height(); ++y) {
        std::uint32_t* row = work.source().row(y);
        for (std::int32_t x = 0; x < work.source().width(); ++x)
            if (row[x] != kWhite)
                row[x] = kRepairLine;
    }
    if (!goOnStep())
        return;
    const std::uint32_t join = repairJoinColor(options.connectColor);
    const std::uint32_t visit = repairVisitColor(join);
    // Comes after the marking and before the stages below, whose loops and neighbour tests all
    // rely on these bounds.
    work.fitWalkBounds(0);
    if (!goOnStep())
        return;
    // The pixel count covers the largest group repairApplyJoins can collect, since it recolours a
    // pixel as it pushes it and so pushes it once.
    point_vector buffer(std::uint64_t(image.source().width()) * std::uint64_t(image.source().height()));
    repairFindEnds(work, join, visit, gapLimit, buffer, progress);
    // The stages return nothing on a stop, so the test is repeated here to keep the next one from
    // working on half-finished marks.
    if (!progress.goOn())
        return;
    repairMarkSpaces(work, buffer, spaceLimit, progress);
    if (!progress.goOn())
        return;
    // Taken before repairApplyJoins, which recolours the joins, so the picture shows every
    // surviving candidate, including those that will be dropped.
    if (intermediate && options.showIntermediate) {
        if (!intermediate->source().isValid())
            throwRasterError(kOperation, 368, "!bmp32.isValid");
        if (intermediate->source().size() != work.source().size())
            throwRasterError(kOperation, 368, "not same size bmp32_1, bmp32_2");
        intermediate->source().copyPixelsFrom(work.source());
        // Lines and ends become a faint translucent black, while joins and labels keep their
        // values.
        for (std::int32_t y = 0; y < intermediate->source().height(); ++y) {
            std::uint32_t* row = intermediate->source().row(y);
            for (std::int32_t x = 0; x < intermediate->source().width(); ++x)
                if (row[x] == kRepairLine || row[x] == kRepairEnd)
                    row[x] = 0x22000000u;
        }
        intermediate->changed() = true;
        if (!goOnStep())
            return;
    }
    repairApplyJoins(image, work, join, visit, buffer, progress);
}

} // namespace SIMD::Raster::Import

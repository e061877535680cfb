// The engine entry: the checks, the maps and the stages in their order.
#include "lib/simd/image/class/build/build_cel_image.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/class/build/build_color_mix.h"
#include "lib/simd/image/class/build/build_maps.h"
#include "lib/simd/image/class/build/build_slim_object.h"
#include "lib/simd/image/class/build/stage_context.h"

namespace SIMD::Raster::Build {

namespace {

// The first condition that fails throws, so a caller with several bad settings learns of one at a
// time.
void checkSettings(const BuildSettings& settings)
{
    if (settings.holeDegree < 1)
        throwRasterError("buildCelImage", __LINE__, "holeDegree < 1");
    if (settings.traceDegree < 1)
        throwRasterError("buildCelImage", __LINE__, "traceDegree < 1");
    if (settings.paintSlimLineWidth < 0 || settings.paintSlimLineWidth > 100)
        throwRasterError("buildCelImage", __LINE__, "paintSlimLineWidth < 0 || paintSlimLineWidth > 100");
    if (settings.paintCornerFlag < 0)
        throwRasterError("buildCelImage", __LINE__, "paintCornerFlag < 0");
}

template <class Line, class Paint, class Alpha>
void checkSizes(const Line& line, const Paint& paint, const Alpha& alpha)
{
    // Without a valid paint image there is no size to compare with, so a mismatch between line and
    // alpha alone is not reported here.
    if (!paint.isValid())
        return;
    if (line.isValid() && line.size() != paint.size())
        throwRasterError("buildCelImage", __LINE__, "line.size != paint.size");
    if (alpha.isValid() && alpha.size() != paint.size())
        throwRasterError("buildCelImage", __LINE__, "alpha.size != paint.size");
}

} // namespace

void buildCelImage(ImageARGB32& lineImage, ImageARGB32& paintImage, ImageARGB32& outputImage, const Image8& alphaImage,
                   const BuildSettings& settings, const std::atomic<std::uint8_t>& continueFlag)
{
    // Relaxed order is enough because the flag only asks for a stop; no other data is handed over
    // through it.
    const auto running = [&] { return continueFlag.load(std::memory_order_relaxed) != 0; };
    // This comes before the checks, so a run whose flag is already cleared returns without
    // throwing, even with bad settings.
    if (!running())
        return;
    checkSettings(settings);
    checkSizes(lineImage.source(), paintImage.source(), alphaImage.source());

    // The line map has to exist first, since the colour map is constructed from it.
    BuildLineMap lineMap(lineImage);
    BuildColorMap colorMap(paintImage, outputImage, lineMap);
    const bool slimFirst = settings.isPaintSlimLine && settings.paintSlimLinePass == 0;
    colorMap.holeSearch(settings.holeMax, settings.holeDegree);
    if (!running())
        return;

    const StageArguments arguments{colorMap, settings, continueFlag};
    // Each stage builds its own context and drops it at the end, so search results held in one do
    // not reach the next.
    const auto slimStage = [&] {
        StageContext context(arguments, ContextKind::Slim);
        BuildSlimObject::run(context);
    };
    const auto firstPass = [&](const FillVariant& fill) {
        StageContext context(arguments, ContextKind::FirstPass);
        BuildColorMix::runFirstPass(context, fill);
    };
    if (settings.isPaint && !settings.isPaintMid) {
        firstPass(FillVariant::Split);
    } else {
        if (slimFirst) {
            slimStage();
            if (!running())
                return;
        }
        // isPaint can only be set here together with isPaintMid, because the split fill took the
        // other case. It also outranks isPaintSmooth, which matters only without isPaint.
        firstPass(settings.isPaint         ? FillVariant::Average
                  : settings.isPaintSmooth ? FillVariant::HitWeighted
                                           : FillVariant::InverseDistance);
    }
    if (!running())
        return;

    {
        // The condition is the one that chose the split fill, so the deeper line colouring goes
        // with that fill alone.
        const bool deepLine = settings.isPaint && !settings.isPaintMid;
        StageContext context(arguments, deepLine ? ContextKind::SecondPassDeepLine : ContextKind::SecondPass);
        BuildColorMix::runSecondPass(context);
    }
    if (!running())
        return;

    if (settings.isLineGrayscale)
        lineMap.grayscaleLineLayer(ColorBlack, colorMap);
    else
        lineMap.thresholdLineLayer(ColorBlack, std::uint8_t(settings.lineBlack), colorMap);
    if (!running())
        return;

    // isPaint decides this as well as the fill, so opaque output goes with the split and average
    // fills, and edge alpha with the two distance-based ones.
    if (settings.isPaint)
        colorMap.finalColorOpaque();
    else
        colorMap.finalColorEdgeAlpha();
    if (!running())
        return;

    // The alpha map is built only now, so a run stopped earlier neither builds nor applies it.
    const BuildAlphaMap alphaMap(alphaImage);
    colorMap.applyAlphaMap(alphaMap);
}

} // namespace SIMD::Raster::Build

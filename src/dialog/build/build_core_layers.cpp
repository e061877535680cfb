// Effect areas and layers: an effect picks an area of a source image by
// colour (grown or shrunk), turns it into an 8-bit mask of its opacity and
// makes a layer of one flat colour whose alpha is that mask. Also the
// effects on the loaded paint (gaussian, motion blur, noise) and the paint
// colour conversions with the engine's opacity mask.
#include "dialog/build/build_core.h"

#include "common/error/ladder.h"
#include "frame_window/mainframe.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"
#include "lib/simd/image/class/image_channels.h"

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\dialog\\build\\BuildCore";

// A gaussian radius from this on is blurred by boxes.
constexpr float boxRadiusFrom = 10.0f;
// Averaging with a box several times over comes close to a gaussian.
constexpr std::int32_t boxPasses = 5;

} // namespace

// The sign of distance picks the operation: -3 shrinks the region by 3, 3 grows it by 3 and 0
// leaves it as found. Both operations get the build's width and height, not those of source.
bool BuildCore::colourRegion(CRgn& region, const ViewBitmap& source, const SIMD::Bgr24u& colour, std::int32_t distance)
{
    return step([&] {
        if (!source.HasBitmap())
            return false;
        // GetRegionExcept reads the image only.
        if (!const_cast<ViewBitmap&>(source).GetRegionExcept(region, ToPixelColor(colour), false))
            return false;
        if (distance < 0 && !ShrinkRegion(region, -distance, width_, height_, false))
            return false;
        if (distance > 0 && !ExpandRegion(region, distance, width_, height_, false))
            return false;
        return region.GetSafeHandle() != nullptr;
    });
}

// The area is picked by param.color, the colour in the source; dstColor matters only later, when
// colourLayer paints.
bool BuildCore::effectRegion(CRgn& region, const ViewBitmap& source, const EffectSelectParam& param)
{
    return step([&] { return param.ok && colourRegion(region, source, param.color, param.expand); });
}

bool BuildCore::selectRegion(CRgn& region, const ViewBitmap& source, const EffectSelectParam::Select& entry)
{
    return step([&] { return isUsable(entry) && colourRegion(region, source, entry.color, entry.expand); });
}

// Windows region boxes exclude their right and bottom edge while SIMD::Rect includes them, hence
// the - 1: a box from 10 to 30 extends the rectangle to 29. A missing or empty region returns
// false and leaves rect unchanged.
bool BuildCore::extendBounds(SIMD::Rect& rect, const CRgn& region)
{
    RECT box{};
    if (!region.GetSafeHandle() || region.GetRgnBox(&box) == ERROR || box.left >= box.right || box.top >= box.bottom)
        return false;
    rect.setLeft(std::min(rect.left(), box.left));
    rect.setTop(std::min(rect.top(), box.top));
    rect.setRight(std::max(rect.right(), box.right - 1));
    rect.setBottom(std::max(rect.bottom(), box.bottom - 1));
    return true;
}

// The region serves as a selection, so that Fill writes the opacity only inside it and the rest
// stays at the zero value. On false the mask is not to be used, as it may have been created but
// not filled.
bool BuildCore::effectMask(ViewBitmap8& mask, const EffectSelectParam& param, const ViewBitmap& source)
{
    return step([&] {
        if (!running())
            return false;
        CRgn region;
        if (!effectRegion(region, source, param))
            return false;
        createMask(mask, std::uint8_t(zero_));
        if (!mask.CombineSelection(region, RegionReplace))
            return false;
        mask.Fill(param.opacity);
        // Left in place, the selection would go on limiting later operations on this mask.
        mask.ClearSelection();
        return true;
    });
}

// Fills the areas of all usable entries with one value, so overlapping entries do not add up.
// Returns true if at least one was filled; on false after the loop the mask exists but holds only
// the outside value. Entries that fail are passed over and do not end the work.
bool BuildCore::selectListMask(ViewBitmap8& mask, SIMD::Rect& bounds, const EffectSelectParam& param,
                               std::uint8_t outside, std::uint8_t inside, const ViewBitmap& source)
{
    return step([&] {
        if (!running())
            return false;
        createMask(mask, outside);
        // The caller switches tracking on by handing in a rectangle whose left and right differ.
        // This is read once before the loop, because extendBounds changes both edges on the way.
        const bool tracking = bounds.left() != bounds.right();
        bool filled = false;
        for (const EffectSelectParam::Select& entry : param.selects) {
            CRgn region;
            if (!selectRegion(region, source, entry))
                continue;
            // While tracking, an entry with an empty region neither moves the bounds nor counts as
            // filled.
            if (tracking && !extendBounds(bounds, region))
                continue;
            if (mask.CombineSelection(region, RegionReplace)) {
                mask.Fill(inside);
                mask.ClearSelection();
                filled = true;
            }
        }
        return filled;
    });
}

// Paints the whole layer in dstColor, or in the picked colour if none is set, and lets the mask
// decide what shows. The caller's mask can come back changed, as noise channel 4 is added to it.
void BuildCore::colourLayer(ViewBitmap& layer, ViewBitmap8& mask, const EffectSelectParam& param)
{
    step([&] {
        if (!running())
            return;
        createLayer(layer, ToPixelColor(param.isDstColor ? param.dstColor : param.color));
        if (param.noise.has)
            addNoiseByChannel(layer, mask, param.noise.range, param.noise.channel);
        // Keeps the three colour channels and takes alpha from the mask. It comes after the noise
        // so that noise added to the mask reaches the layer.
        SIMD::Raster::imageARGB32(layer.image, SIMD::Raster::keepChannel, SIMD::Raster::keepChannel,
                                  SIMD::Raster::keepChannel, mask.image);
    });
}

// Channel 0 adds noise to all three colours, 1 to 3 to a single one and 4 to the mask, which makes
// the opacity grainy. A range outside 1 to 1000 or an unknown channel changes nothing and returns
// false; the callers here go on regardless.
bool BuildCore::addNoiseByChannel(ViewBitmap& layer, ViewBitmap8& mask, std::int32_t range, std::int32_t channel)
{
    if (range < 1 || range > 1000 || channel < 0 || channel > 4)
        return false;
    return RunInErrorLadder(errorText_, {sourceName, __LINE__, celName_, currentFile_.toQString()}, [&] {
        const ViewBitmap::Noise noise{range};
        switch (channel) {
        case 0: layer.AddNoiseRGB(noise); break;
        case 1: layer.AddNoiseR(noise); break;
        case 2: layer.AddNoiseG(noise); break;
        case 3: layer.AddNoiseB(noise); break;
        default: mask.AddNoise(range); break;
        }
    });
}

// The first layer stored for an index wins. The test comes before the swap, so a refused layer
// stays with the caller, while an accepted one is moved out without copying its pixels.
void BuildCore::storeLayer(LayerTable& table, int index, ViewBitmap& layer)
{
    step([&] {
        if (!running() || table.count(index))
            return;
        auto stored = std::make_unique<ViewBitmap>();
        stored->Swap(layer);
        table.emplace(index, LayerEntry{true, std::move(stored)});
    });
}

// Common last step of the paint effects: they differ only in how they prepare the mask.
void BuildCore::maskLayer(LayerTable& table, int index, ViewBitmap8& mask, const EffectSelectParam& param)
{
    step([&] {
        if (!running())
            return;
        ViewBitmap layer;
        colourLayer(layer, mask, param);
        storeLayer(table, index, layer);
    });
}

// ---- effects on the loaded paint

namespace {

// Every element of kind with a parameter, in list order, while running.
template <class Body>
void forEachOfKind(const Property::BuildSection& settings, Property::EffectParamID kind,
                   const std::atomic<std::uint8_t>& continueFlag, Body&& body)
{
    const auto& effects = settings.effect();
    // The body gets the position in the full effect list, not a count of matches: gaussian effects
    // at 1 and 4 are stored under 1 and 4. Passes for different kinds can therefore fill one table
    // without clashing. The flag is read before each element, so a stop takes hold between
    // effects.
    for (std::size_t i = 0; i < effects.size() && continueFlag.load(std::memory_order_relaxed); ++i)
        if (effects[i].id() == kind && effects[i].selectParam() && BuildCore::isUsable(effects[i]))
            body(int(i), *effects[i].selectParam());
}

} // namespace

void BuildCore::gaussianPass(LayerTable& table, const ViewBitmap& paint)
{
    step([&] {
        forEachOfKind(settings_, Property::EffectGaussian, continueFlag_,
                      [&](int i, const EffectSelectParam& p) { gaussianEffect(table, i, p, paint); });
    });
}

void BuildCore::motionBlurPass(LayerTable& table, const ViewBitmap& paint)
{
    step([&] {
        forEachOfKind(settings_, Property::EffectMotionBlur, continueFlag_,
                      [&](int i, const EffectSelectParam& p) { motionBlurEffect(table, i, p, paint); });
    });
}

// Takes no paint, unlike the other two passes, because a noise effect does not pick its area by
// colour.
void BuildCore::noisePass(LayerTable& table)
{
    step([&] {
        forEachOfKind(settings_, Property::EffectNoise, continueFlag_,
                      [&](int i, const EffectSelectParam& p) { noiseEffect(table, i, p); });
    });
}

// The blur is applied to the mask and not to a picture, so the layer keeps one flat colour and
// only its alpha fades at the edges.
void BuildCore::gaussianEffect(LayerTable& table, int index, const EffectSelectParam& param, const ViewBitmap& paint)
{
    step([&] {
        ViewBitmap8 mask;
        if (!effectMask(mask, param, paint))
            return;
        blurMask(mask, param.gaussianRadius);
        maskLayer(table, index, mask, param);
    });
}

void BuildCore::motionBlurEffect(LayerTable& table, int index, const EffectSelectParam& param, const ViewBitmap& paint)
{
    step([&] {
        ViewBitmap8 mask;
        if (!effectMask(mask, param, paint))
            return;
        // The setting's angle is mirrored and turned by a quarter: 0 becomes -90 and 90 becomes
        // -180.
        SIMD::Raster::motionBlur8(mask.image, param.motionBlurDim, float(-param.motionBlurAngle - 90), 0,
                                  param.motionBlurUnidirectional);
        // The blur above works on the image directly, so the change is recorded by hand, as in
        // blurMask.
        mask.image.changed() = true;
        maskLayer(table, index, mask, param);
    });
}

// The mask has the same opacity everywhere, so the layer covers the whole picture. The noise
// itself is added by colourLayer, and only if param.noise.has is set.
void BuildCore::noiseEffect(LayerTable& table, int index, const EffectSelectParam& param)
{
    step([&] {
        if (!running() || !param.ok)
            return;
        ViewBitmap8 mask;
        createMask(mask, param.opacity);
        maskLayer(table, index, mask, param);
    });
}

// The setting is a level that is first turned into a radius, and the choice of filter depends on
// that radius: exactly 10 already goes to the box filter.
void BuildCore::blurMask(ViewBitmap8& mask, std::int16_t level)
{
    step([&] {
        if (!running())
            return;
        const float radius = SIMD::Raster::levelToRadius(level);
        if (radius >= boxRadiusFrom)
            mask.image.boxFilter8(radius, boxPasses);
        else
            mask.image.gaussianFilter8(radius, false);
        mask.image.changed() = true;
    });
}

// Changes paint in place and fills opacity alongside it. Conversions run in list order on the
// already changed paint, so A to B followed by B to C turns A into C as well.
void BuildCore::convertPaint(ViewBitmap& paint, ViewBitmap8& opacity)
{
    step([&] {
        if (!running())
            return;
        createMask(opacity, std::uint8_t(white_));
        // Must run before any conversion, since it compares the paint's colours as they were
        // loaded.
        opacity.MarkWhereOtherDiffers(white_, std::uint8_t(zero_), paint, SIMD::Point(0, 0));
        for (const Property::EffectParam& effect : settings_.effect()) {
            const EffectConvertParam* p = effect.convertParam();
            if (effect.id() != Property::EffectConvert || !p)
                continue;
            for (const EffectConvertParam::Convert& c : p->converts) {
                if (!c.isValid() || !c.ok)
                    continue;
                const std::uint32_t from = ToPixelColor(c.src);
                // The opacity is marked while the paint still holds the source colour; after
                // ReplaceColor those pixels could no longer be told from others of the target
                // colour. An opacity of 255 writes nothing and leaves the mask as it stands.
                if (c.opacity != 255)
                    opacity.MarkWhereOtherEquals(from, c.opacity, paint, SIMD::Point(0, 0));
                paint.ReplaceColor(from, ToPixelColor(c.dst));
            }
        }
    });
}

} // namespace Kestrova

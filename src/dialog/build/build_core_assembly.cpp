// After the engine: paint noise, the line, gradient and texture layers,
// every layer cut to its area (its colour limit looked up in the engine's
// unmixed colours, and the painted area unless it is a background effect);
// then the composite of all layers, the preview, the output folder, the
// cel image file with one page per layer and the main frame's notice.
#include "dialog/build/build_core.h"

#include "common/file/file.h"
#include "common/strings/text.h"
#include "frame_window/mainframe.h"
#include "lib/simd/image/class/image_channels.h"

#include <chrono>
#include <thread>

namespace Kestrova {

namespace {

using Property::EffectParamID;

// The bitmap of the visible entry of index; null when there is none.
ViewBitmap* visibleLayer(LayerTable& table, int index)
{
    // An entry can stand in the table and still not count: hidden because its colour limit matched
    // nothing, or without a bitmap. Naming, composing and saving all ask here, so they skip the
    // same layers.
    const auto found = table.find(index);
    if (found == table.end() || !found->second.visible || !found->second.bitmap || !found->second.bitmap->HasBitmap())
        return nullptr;
    return found->second.bitmap.get();
}

void setAlpha(ViewBitmap& layer, const ViewBitmap8& alpha)
{
    // Only the alpha channel is written; the three colour channels are passed as kept.
    SIMD::Raster::imageARGB32(layer.image, SIMD::Raster::keepChannel, SIMD::Raster::keepChannel,
                              SIMD::Raster::keepChannel, alpha.image);
}

} // namespace

// Three effects are visited as 2, 1, 0, and an empty list answers true. The body of this template
// stands in this source file, so a call from another one would not link.
template <class Body>
bool BuildCore::lastToFirst(Body&& body) const
{
    const auto& effects = settings_.effect();
    for (int i = int(effects.size()) - 1; i >= 0; --i) {
        const Property::EffectParam& effect = effects[std::size_t(i)];
        // Entries with neither kind of parameters are passed over without a look at the continue
        // flag.
        if (!effect.selectParam() && !effect.convertParam())
            continue;
        if (!running())
            return false;
        body(i, effect.id());
    }
    return true;
}

// Cuts mask to the union of the areas its entries select in source. False means that nothing was
// selected, with mask and lineCopy still untouched; the caller then drops the layer.
bool BuildCore::restrictToSelects(ViewBitmap8& mask, ViewBitmap& lineCopy, EffectParamID kind,
                                  const EffectSelectParam& param, const ViewBitmap& source)
{
    return step([&] {
        CRgn selected;
        for (const EffectSelectParam::Select& entry : param.selects) {
            CRgn region;
            if (!selectRegion(region, source, entry))
                continue;
            // CombineRgn needs an existing region, so the first one found is moved in and the
            // later ones are joined to it. An empty union is deleted, which lets the next region
            // start afresh.
            if (!selected.GetSafeHandle())
                selected = std::move(region);
            else if (selected.CombineRgn(&selected, &region, RGN_OR) == NULLREGION)
                selected.DeleteObject();
        }
        RECT box{};
        if (!selected.GetSafeHandle() || selected.GetRgnBox(&box) == ERROR || box.left >= box.right ||
            box.top >= box.bottom)
            return false;
        // A union that covers the whole image leaves nothing outside it:
        // without a selection Fill would reach every pixel.
        if (mask.CombineSelection(selected, RegionWholeMinusNew))
            mask.Fill(0);
        // The selection must not outlast this fill, or it would limit the later work on the mask
        // as well.
        mask.ClearSelection();
        // The selected part is erased from the working copy of the line, so a line effect further
        // down the list cannot draw the same lines again: where two limits overlap, the earlier
        // effect gets the lines.
        if (kind == Property::EffectLine && lineCopy.HasBitmap()) {
            if (lineCopy.CombineSelection(selected, RegionReplace))
                FillImageMasked(lineCopy, zero_);
            lineCopy.ClearSelection();
        }
        return true;
    });
}

// Walks the list from first to last, and the order matters: line effects use up lineCopy as they
// go. The colour limits and the painted area come from copies made before the loop, so noise added
// to paint on the way does not change them.
void BuildCore::assembleLayers(LayerTable& table, ViewBitmap& paint, ViewBitmap& output, ViewBitmap& line)
{
    step([&] {
        if (!running() || !line.HasBitmap() || !output.HasBitmap() || !paint.HasBitmap())
            return;
        ViewBitmap lineCopy, unmixed;
        lineCopy.CopyFrom(line, true);
        unmixed.CopyFrom(output, true);
        ViewBitmap8 paintAlpha;
        {
            ViewBitmap paintCopy;
            paintCopy.CopyFrom(paint, true);
            SIMD::Raster::ImageARGB32::extractAlpha(paintCopy.image, paintAlpha.image);
        }
        if (!paintAlpha.HasBitmap())
            return;

        const auto& effects = settings_.effect();
        for (std::size_t n = 0; n < effects.size() && running(); ++n) {
            const int index = int(n);
            const Property::EffectParam& effect = effects[n];
            const EffectParamID kind = effect.id();
            if (const EffectConvertParam* convert = effect.convertParam()) {
                const Property::NoiseParam& noise = convert->noise;
                // Only noise on channel 0 with a range from 1 to 1000 is applied here; with any
                // other values the paint stays as converted.
                if (kind != Property::EffectConvert || !noise.has || noise.range < 1 || noise.range > 1000 ||
                    noise.channel != 0)
                    continue;
                // The noise goes into a copy that replaces paint only on success, so a refusal
                // leaves the paint as it was.
                ViewBitmap noisy;
                noisy.CopyFrom(paint, true);
                ViewBitmap8 alpha;
                SIMD::Raster::ImageARGB32::extractAlpha(noisy.image, alpha.image);
                if (addNoiseByChannel(noisy, alpha, noise.range, 0)) {
                    setAlpha(noisy, alpha);
                    paint.Swap(noisy);
                }
                continue;
            }
            const EffectSelectParam* param = effect.selectParam();
            if (!param || !isUsable(effect))
                continue;
            const EffectSelectParam& p = *param;
            // Neither a colour limit nor the painted area restricts such a layer, so nothing has
            // to be cut from it.
            const bool whole = !p.hasSelect && p.background;
            const bool entered = table.count(index) != 0;
            ViewBitmap layer;
            // In this switch, continue goes on to the next effect, while break leads to the area
            // step below.
            switch (kind) {
            case Property::EffectLine:
                if (entered)
                    continue;
                lineLayer(layer, p, lineCopy);
                if (whole) {
                    storeLayer(table, index, layer);
                    // This layer took the whole line image, so nothing is left for later line
                    // effects.
                    lineCopy.Destroy(true);
                    continue;
                }
                break;
            case Property::EffectGaussian:
            case Property::EffectMotionBlur:
            case Property::EffectNoise:
                // A whole noise layer is finished already. A whole blur layer goes on, because its
                // gradient may still have to fade it.
                if (kind == Property::EffectNoise && whole)
                    continue;
                // These layers were made before the engine ran. The work is done on a copy, and
                // the stored layer is replaced only if the cut changed something.
                if (ViewBitmap* stored = visibleLayer(table, index))
                    layer.CopyFrom(*stored, true);
                else
                    continue;
                break;
            case Property::EffectGradient:
                if (entered)
                    continue;
                gradientLayer(layer, p, unmixed);
                if (whole) {
                    storeLayer(table, index, layer);
                    continue;
                }
                break;
            case Property::EffectTexture:
                if (!entered) {
                    // A texture is stored as textureLayer made it and does not pass through the
                    // area step.
                    textureLayer(layer, p, unmixed);
                    storeLayer(table, index, layer);
                }
                continue;
            default: continue;
            }

            // The area step.
            if (!layer.HasBitmap())
                continue;
            // The cut starts from the layer's own alpha and is only lowered from there, so pixels
            // that were transparent stay so.
            ViewBitmap8 cut;
            SIMD::Raster::ImageARGB32::extractAlpha(layer.image, cut.image);
            if (!cut.HasBitmap())
                continue;
            bool changed = false;
            if (p.hasSelect) {
                if (!restrictToSelects(cut, lineCopy, kind, p, unmixed)) {
                    // A blur or noise layer already has its entry and must be hidden, or it would
                    // be composed uncut. A line or gradient layer has none yet and simply never
                    // enters the table.
                    if (const auto found = table.find(index); found != table.end())
                        found->second.visible = false;
                    continue;
                }
                changed = true;
            }
            // MinWith stands before the || on purpose: the other way round, a cut already changed
            // by the colour limit would skip the call and keep pixels outside the painted area.
            if (!p.background)
                changed = cut.MinWith(paintAlpha.image, SIMD::Point(0, 0), 0xFF) || changed;
            if ((kind == Property::EffectGaussian || kind == Property::EffectMotionBlur) && p.gradient) {
                // The ramp begins as the cut's shape at full strength, every value but 0 raised to
                // 255, and the gradient is applied to that. The lower value then wins: a cut of 90
                // under a ramp of 60 becomes 60, under a ramp of 200 it stays 90.
                ViewBitmap8 ramp;
                ramp.CopyFrom(cut, true);
                if (ramp.ReplaceOtherColors(0, 255).isValid() && applyGradient(ramp, p))
                    changed = cut.MinWith(ramp.image, SIMD::Point(0, 0), 0xFF) || changed;
            }
            if (changed)
                setAlpha(layer, cut);
            if (kind == Property::EffectLine) {
                // An unchanged cut means the layer shows all that was left of the line, so the
                // copy is spent. After a cut it stays for later line effects.
                if (lineCopy.HasBitmap() && !changed)
                    lineCopy.Destroy(true);
                storeLayer(table, index, layer);
            } else if (changed || kind == Property::EffectGradient) {
                // Blur and noise layers go back into the entry they were copied from; a gradient
                // has none at this point and is stored anew. An unchanged blur or noise copy is
                // just dropped, since the table still holds the same pixels.
                if (const auto found = table.find(index); found != table.end()) {
                    if (!found->second.bitmap)
                        found->second.bitmap = std::make_unique<ViewBitmap>();
                    found->second.bitmap->Swap(layer);
                } else {
                    storeLayer(table, index, layer);
                }
            }
        }
    });
}

// The continue flag is tested between the steps and once more right before the save, so a stop up
// to then leaves the cel file as it was.
void BuildCore::composeAndSave(ViewBitmap& paint, LayerTable& table)
{
    step([&] {
        // The converted paint has no entry in the table: in this walk and the two below, the paint
        // image itself stands for the convert effect.
        const bool named = lastToFirst([&](int index, EffectParamID kind) {
            if (kind == Property::EffectConvert)
                paint.SetPath(layerName(kind));
            else if (ViewBitmap* layer = visibleLayer(table, index))
                layer->SetPath(layerName(kind));
        });
        if (!named || !running())
            return;
        ViewBitmap composite;
        // A step of its own, so that a failed allocation puts the size asked for into the trail.
        step([&] { createLayer(composite, zero_); },
             QStringLiteral("( width_ = %1 height_ = %2 )").arg(width_).arg(height_));
        composite.SetPath(QStringLiteral("Comp."));
        // The first effect of the list ends on top.
        if (!lastToFirst([&](int index, EffectParamID kind) {
                // With a list of line, then paint, the paint is laid down first and the line over
                // it.
                if (kind == Property::EffectConvert)
                    composite.image.layerOver(paint.image);
                else if (ViewBitmap* layer = visibleLayer(table, index))
                    composite.image.layerOver(layer->image);
            }))
            return;
        if (running()) {
            // The preview gets the composite on white, in an image of its own, because the
            // composite is saved with its transparency and the swap gives the shown image away.
            ViewBitmap shown;
            createLayer(shown, white_);
            shown.image.layerOver(composite.image);
            setPreview(shown, true);
            setStatus(12880);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Also catches a stop that came during the pause, while nothing has been written yet.
        if (!running())
            return;
        // Made within the cut alone: a linked tree or cel folder is refused.
        const fos::wpath_class folder = cellPath_.parent_path();
        if (!File::makeFolder(folder, cutBound_)) {
            // This replaces whatever the error text held and returns without a throw, so no trail
            // is added; folderFailed_ is what makes runBuild answer false.
            errorText_ = QStringLiteral("(") + cellPath_.toQString() + QStringLiteral(") : ") +
                         to_wstring1(13048, folder.toQString());
            folderFailed_ = writeFailed_ = true;
            return;
        }
        // The pages are bare pointers to the composite, the paint and the table's bitmaps, so all
        // of these must outlive SaveBitmaps. The composite comes first, then the layers from the
        // bottom up: Comp., Paint, Line for a list of line, then paint.
        std::vector<ImgBase32*> pages{&composite};
        if (!lastToFirst([&](int index, EffectParamID kind) {
                if (kind == Property::EffectConvert)
                    pages.push_back(&paint);
                else if (ViewBitmap* layer = visibleLayer(table, index))
                    pages.push_back(layer);
            }))
            return;
        if (!running())
            return;
        // Cleared only after a successful save, so that runBuild's report of a failed one names
        // the cel file.
        currentFile_ = cellPath_;
        try {
            SaveBitmaps(cellPath_, pages, 32, &saveOptions_, nullptr, nullptr, cutBound_);
        } catch (...) {
            // Marks the failure as one of writing, which writeFailed and folderReplaced rely on,
            // before the exception goes on to runBuild.
            writeFailed_ = true;
            throw;
        }
        currentFile_.clear();
        // The notice goes out only once the cel file stands at its path, and the message takes
        // over the payload with that path.
        if (running() && mainFrame_ != nullHwnd && fos::is_regular(cellPath_))
            PostMessage(mainFrame_, WM_FILE_CHANGED, 0, 0,
                        std::make_unique<PathsPayload>(cellPath_.toQString().toStdU16String()));
    });
}

} // namespace Kestrova

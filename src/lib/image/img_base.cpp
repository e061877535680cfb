// The image wrapper's model, lifecycle, view modes, mask image and colour
// sets. The selection members are in img_selection.cpp, the loads in
// img_load.cpp, the saves in image_save.cpp.
#include "lib/image/img_base.h"

#include "common/product/product.h"
#include "lib/image/image_error.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/base/raster_operation/keyed/keyed_copy.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace Kestrova {

// Each thread has its own copy, starting from this value. ToPixelColor and ToPaletteColor read it,
// so their results depend on the thread they run on.
thread_local PaletteColor transparentColor{0xFF000000u};

namespace {

constexpr const char* frameName = "ImgBase";

using SIMD::Raster::RectList;

bool fillPixels(SIMD::Raster::ImageSource8& image, const std::uint8_t& value, const RectList& list)
{
    // The result tells whether pixels changed; callers use it to set the changed flag of the image
    // or mask.
    return SIMD::Raster::fill8(image, value, 0, list);
}

bool fillPixels(SIMD::Raster::ImageSource32& image, const std::uint32_t& value, const RectList& list)
{
    return SIMD::Raster::fill(image, value, 0, list);
}

// value into dst wherever other's pixel (placed at offset) is a key colour,
// or (except) is not one.
bool writeWhereKeyed(SIMD::Raster::ImageSource8& dst, const std::uint8_t& value, const RectList& list,
                     const SIMD::Raster::ImageSource8& other, const std::set<std::uint8_t>& keys,
                     const SIMD::Point& offset, bool except)
{
    return except ? SIMD::Raster::fillWhereOtherExceptColors8(dst, value, 0, list, other, &keys, offset)
                  : SIMD::Raster::fillWhereOtherOnColors8(dst, value, 0, list, other, &keys, offset);
}

bool writeWhereKeyed(SIMD::Raster::ImageSource32& dst, const std::uint32_t& value, const RectList& list,
                     const SIMD::Raster::ImageSource32& other, const std::set<std::uint32_t>& keys,
                     const SIMD::Point& offset, bool except)
{
    return except ? SIMD::Raster::fillWhereOtherExceptColors(dst, value, 0, list, other, &keys, offset)
                  : SIMD::Raster::fillWhereOtherOnColors(dst, value, 0, list, other, &keys, offset);
}

// The view mode's palette as this wrapper's pixel values.
std::set<std::uint8_t> pixelsOf(const std::set<PaletteColor>& palette, std::uint8_t*)
{
    return ToGrayValueSet(palette);
}

// The unnamed pointer only selects the overload for the wrapper's pixel type; callers pass a typed
// null, and it is never read.
std::set<std::uint32_t> pixelsOf(const std::set<PaletteColor>& palette, std::uint32_t*)
{
    return ToPixelColorSet(palette);
}

} // namespace

#define IMG_BASE_TEMPLATE template <class Image, class Pixel, class MaskImage, class MaskPixel>
#define IMG_BASE ImgBase<Image, Pixel, MaskImage, MaskPixel>

// ---- Model and lifecycle ----

IMG_BASE_TEMPLATE
void IMG_BASE::SetPath(const QString& newPath)
{
    if (&newPath != &path)
        path = newPath;
}

IMG_BASE_TEMPLATE
std::uint32_t IMG_BASE::CheckParts(const bool& withSelection) const
{
    // Adds 4 for a missing image, 4 for a missing mask and 8 for a missing region; 0 means that
    // nothing is missing. An empty wrapper asked with its selection gives 4 + 4 + 8 = 16. The
    // result is a sum and not a set of flags: 8 can be the region alone, or image and mask
    // together.
    std::uint32_t bytes = 0;
    if (!HasBitmap())
        bytes += 4;
    if (withSelection) {
        if (!mask.source().isValid())
            bytes += 4;
        if (!selection.GetSafeHandle())
            bytes += 8;
    }
    return bytes;
}

IMG_BASE_TEMPLATE
void IMG_BASE::Create(const SIMD::Size& size, ImgOption* option)
{
    // A negative side becomes a very large unsigned number, such as 4294967295 for -1, and so
    // meets the upper limit check instead of the zero check.
    ImageError::inErrorFrame(frameName,
                             [&] { Create(std::uint32_t(size.width()), std::uint32_t(size.height()), option); });
}

IMG_BASE_TEMPLATE
void IMG_BASE::Create(const std::uint32_t& width, const std::uint32_t& height, ImgOption* option)
{
    ImageError::inErrorFrame(frameName, [&] {
        // The old image goes before the new size is checked, so a rejected size leaves the wrapper
        // without an image.
        if (HasBitmap())
            Destroy(option ? option->clearSelection : true);
        // The limit holds for each side on its own, not for the number of pixels.
        const std::uint32_t largest = std::uint32_t(key_Celvane_MaxBitmapPixel);
        if (width == 0)
            throw std::invalid_argument("width == 0");
        if (height == 0)
            throw std::invalid_argument("height == 0");
        if (largest < width)
            throw std::invalid_argument("MaxBitmapPixel < width");
        if (largest < height)
            throw std::invalid_argument("MaxBitmapPixel < height");
        image.create(SIMD::Size(std::int32_t(width), std::int32_t(height)));
        if (!option)
            return;
        // Throws for a mode out of range, at a point where the new image already exists.
        SetViewMode(option->viewMode);
        option->viewMode = viewMode;
        // In the 8-bit wrapper the conversion to Pixel keeps the low byte, so a fill value of
        // 0x00FF8040 fills with 0x40.
        if (option->fillImage && fillPixels(image.source(), Pixel(option->fillValue), RectList(imageRect())))
            image.changed() = true;
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::Destroy(const bool& clearSelection)
{
    ImageError::inErrorFrame(frameName, [&] {
        // When clearSelection is not set, the region, the mask and the colour sets outlive the
        // image.
        if (clearSelection)
            ClearSelection();
        image.release();
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::CopyFrom(const ImgBase& other, const bool& clearSelection)
{
    ImageError::inErrorFrame(frameName, [&] {
        if (&other == this)
            return;
        // This wrapper's image is released before the other one is checked, so copying from an
        // empty wrapper throws and leaves this one empty too.
        if (HasBitmap())
            Destroy(clearSelection);
        if (!other.HasBitmap())
            throw std::invalid_argument("!bmp.HasBitmap");
        image.copyFrom(other.image);
        // The pixels keep their meaning: premultiplied pixels stay marked so.
        if constexpr (is32)
            image.premultiplied() = other.image.premultiplied();
        // Beyond the pixels only the view mode is taken over; path, selection and colour sets of
        // the other wrapper are not. Equal modes leave this wrapper's protected colours untouched,
        // while a different mode replaces them.
        SetViewMode(other.viewMode);
    });
}

IMG_BASE_TEMPLATE
IMG_BASE& IMG_BASE::Swap(ImgBase& other)
{
    return ImageError::inErrorFrame(frameName, [&]() -> ImgBase& {
        if (&other == this)
            return *this;
        // Selection regions are cleared rather than exchanged, and the masks are not exchanged
        // either; the loop at the end rebuilds those.
        if (selection.GetSafeHandle())
            ClearSelection();
        if (other.selection.GetSafeHandle())
            other.ClearSelection();
        image.swap(other.image);
        if constexpr (is32)
            std::swap(image.premultiplied(), other.image.premultiplied());
        protectedColors.swap(other.protectedColors);
        selectedColors.swap(other.selectedColors);
        path.swap(other.path);
        std::swap(viewMode, other.viewMode);
        std::swap(selectionState, other.selectionState);
        std::swap(maskMode, other.maskMode);
        // Each wrapper's view-mode colours and mask follow its new state.
        for (ImgBase* wrapper : {this, &other}) {
            std::set<PaletteColor> palette;
            ViewModePalette(palette, wrapper->viewMode);
            // SetViewMode would return at once here, since viewMode already holds the swapped
            // value, so the colours are set directly. The protected colours need no such step
            // because they were exchanged together with the mode.
            wrapper->SetViewModeColors(pixelsOf(palette, static_cast<Pixel*>(nullptr)));
            wrapper->UpdateMask(wrapper->imageRect());
        }
        return *this;
    });
}

// ---- View modes ----

IMG_BASE_TEMPLATE
void IMG_BASE::SetViewMode(const std::int32_t& mode)
{
    ImageError::inErrorFrame(frameName, [&] {
        // Asking for the current mode changes nothing, so protected colours added since then
        // survive. A real change drops every protected colour and protects those of the new mode.
        if (mode == viewMode)
            return;
        // Both range checks come before the assignment, so a refused mode leaves the wrapper as it
        // was.
        if (mode < 0)
            throw std::invalid_argument("viewMode < 0");
        if (ViewModeMax <= mode)
            throw std::invalid_argument("ViewModeMax <= viewMode");
        viewMode = mode;
        std::set<PaletteColor> palette;
        ViewModePalette(palette, viewMode);
        SetViewModeColors(pixelsOf(palette, static_cast<Pixel*>(nullptr)));
        ApplyViewModeProtection();
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::ViewModePalette(std::set<PaletteColor>& palette, const std::int32_t& mode)
{
    palette.clear();
    // The 8-bit wrapper gets an empty palette in every mode, and the 32-bit one gets colours only
    // in mode 1.
    if constexpr (is32) {
        if (mode != 1)
            return;
        // The trace colours: red, green, blue, cyan, magenta, yellow, black.
        for (const auto& [r, g, b] : {std::array<std::uint8_t, 3>{255, 0, 0},
                                      {0, 255, 0},
                                      {0, 0, 255},
                                      {0, 255, 255},
                                      {255, 0, 255},
                                      {255, 255, 0},
                                      {0, 0, 0}})
            palette.insert(PaletteColor::fromRgb(r, g, b));
    }
}

IMG_BASE_TEMPLATE
void IMG_BASE::SetViewModeColors(const ColorSet& colors)
{
    if (&colors != &viewModeColors)
        viewModeColors = colors;
}

IMG_BASE_TEMPLATE
void IMG_BASE::ProtectColors(const ColorSet& colors)
{
    ImageError::inErrorFrame(frameName, [&] {
        bool added = false;
        // The call stands left of the "or", so it runs for every colour even after one was added.
        // The mask is then rebuilt once for the whole set and not once a colour.
        for (const Pixel& color : colors)
            added = AddProtectedColor(color) || added;
        if (added)
            UpdateMask(imageRect());
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::ApplyViewModeProtection()
{
    ImageError::inErrorFrame(frameName, [&] {
        // The release must come first: released afterwards, the new mode's colours would be
        // dropped again with the old ones. Going from mode 1 to mode 2 thus ends with no protected
        // colours.
        ReleaseAllProtectedColors();
        std::set<PaletteColor> palette;
        ViewModePalette(palette, viewMode);
        ProtectColors(pixelsOf(palette, static_cast<Pixel*>(nullptr)));
    });
}

// ---- Mask image ----

IMG_BASE_TEMPLATE
bool IMG_BASE::UpdateMask(const SIMD::Rect& area)
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        // The result is false when there is no image, or when no mask is needed and none exists.
        // Dropping a mask that is no longer needed counts as an update and gives true.
        if (!HasBitmap())
            return false;
        std::vector<SIMD::Rect> selected;
        // The region counts only in a mask mode other than MaskModeIgnore and while selectionState
        // is not 1; otherwise selected stays empty, as if there were no region.
        if (selection.GetSafeHandle() && maskMode != MaskModeIgnore && selectionState != 1)
            GetRgnData(selected, selection);
        // Colours matter only in the two keyed modes, and an empty set switches them off, in
        // MaskModeInvert too.
        const bool keyed = (maskMode == MaskModeOn || maskMode == MaskModeInvert) && !selectedColors.empty();
        if (selected.empty() && !keyed) {
            if (!mask.source().isValid())
                return false;
            mask.release();
            return true;
        }
        const ColorSet keys = keyed ? selectedColors : ColorSet();

        SIMD::Rect work = area;
        // A mask of another size than the image cannot be patched, so it is released and made
        // anew. The empty rectangle in work then stands for the whole mask.
        if (mask.source().isValid() && !(mask.source().rect() == imageRect())) {
            mask.release();
            work = SIMD::Rect();
        }
        if (!mask.source().isValid()) {
            mask.create(image.source().size());
            // A new mask has no earlier content to keep, so filling just the requested area would
            // leave the rest unset.
            work = SIMD::Rect();
        }
        if (work.isValid()) {
            // Only the part inside the image can be rebuilt.
            work = work.intersected(imageRect());
            // The area lies outside the image and nothing has to change, yet the mask is up to
            // date, so the answer is true.
            if (!work.isValid())
                return true;
        } else {
            // An invalid area from the caller ends here as well and means the whole mask.
            work = mask.source().rect();
        }

        auto& target = mask.source();
        bool changed = false;
        const RectList whole(work);
        // Without a region every pixel starts as on, and the colour step can only switch pixels
        // off. With a region the area starts as off and the region's rectangles are switched on.
        if (selected.empty()) {
            changed = fillPixels(target, maskOnValue, whole);
        } else {
            changed = fillPixels(target, maskOffValue, whole);
            std::vector<SIMD::Rect> inside;
            inside.reserve(selected.size());
            for (const SIMD::Rect& r : selected) {
                // Cut to the work area, so that a partial update writes nothing outside it.
                const SIMD::Rect cut = r.intersected(work);
                if (cut.isValid())
                    inside.push_back(cut);
            }
            if (!inside.empty())
                changed = fillPixels(target, maskOnValue, RectList(inside)) || changed;
        }
        // Must come last, because it overrides the region. With red as the only key, MaskModeOn
        // switches red pixels off, while MaskModeInvert switches off all that are not red. The
        // offset makes each mask pixel look at the image pixel of the same position.
        if (keyed)
            changed = writeWhereKeyed(target, maskOffValue, whole, image.source(), keys,
                                      SIMD::Point(work.left(), work.top()), maskMode == MaskModeInvert) ||
                      changed;
        if (changed)
            mask.changed() = true;
        return true;
    });
}

IMG_BASE_TEMPLATE
MaskMode IMG_BASE::SetMaskMode(const MaskMode& mode) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> MaskMode {
        // The old mode is returned so that a caller can change it for a while and then put it
        // back.
        const MaskMode previous = maskMode;
        maskMode = mode;
        UpdateMask(imageRect());
        return previous;
    });
}

IMG_BASE_TEMPLATE
std::uint32_t IMG_BASE::SetSelectionActive(const std::uint32_t& state) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> std::uint32_t {
        const std::uint32_t previous = selectionState;
        // State 1 makes UpdateMask ignore the region; with any other value the region counts.
        selectionState = state;
        UpdateMask(imageRect());
        return previous;
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::GetRgnData(std::vector<SIMD::Rect>& rects, const CRgn& region)
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        const HRESULT hr = Regions::impl_GetRgnData(rects, region);
        // A failure leaves as an exception, so a return from this method means that rects was
        // filled, and the result is true in every case.
        if (FAILED(hr))
            ImageError::throwResultFailure(hr, "impl_GetRgnData");
        return true;
    });
}

// ---- Colour sets ----

IMG_BASE_TEMPLATE
bool IMG_BASE::AddSelectedColor(const Pixel& color) { return selectedColors.insert(color).second; }

IMG_BASE_TEMPLATE
bool IMG_BASE::AddProtectedColor(const Pixel& color)
{
    // Each colour added here goes into both sets. One that was already selected is refused and
    // stays merely selected, so releasing the protected colours later does not deselect it.
    if (protectedColors.count(color) || !AddSelectedColor(color))
        return false;
    protectedColors.insert(color);
    return true;
}

IMG_BASE_TEMPLATE
bool IMG_BASE::RemoveSelectedColor(const Pixel& color) { return selectedColors.erase(color) != 0; }

IMG_BASE_TEMPLATE
bool IMG_BASE::RemoveProtectedColor(const Pixel& color)
{
    // Releasing protection also deselects the colour, the reverse of AddProtectedColor.
    if (!protectedColors.count(color) || !RemoveSelectedColor(color))
        return false;
    protectedColors.erase(color);
    return true;
}

IMG_BASE_TEMPLATE
bool IMG_BASE::rebuildWhen(bool changed)
{
    // The argument is the result of a set change that has already happened, so the mask is rebuilt
    // only when a set really changed, and the caller gets that result back.
    if (changed)
        UpdateMask(imageRect());
    return changed;
}

IMG_BASE_TEMPLATE
bool IMG_BASE::ProtectColor(const Pixel& color) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] { return rebuildWhen(AddProtectedColor(color)); });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::SelectColor(const Pixel& color) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] { return rebuildWhen(AddSelectedColor(color)); });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::ReleaseProtectedColor(const Pixel& color) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] { return rebuildWhen(RemoveProtectedColor(color)); });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::ReleaseSelectedColor(const Pixel& color) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] { return rebuildWhen(RemoveSelectedColor(color)); });
}

IMG_BASE_TEMPLATE
void IMG_BASE::ReleaseAllProtectedColors()
{
    ImageError::inErrorFrame(frameName, [&] {
        bool released = false;
        // Loops over a copy, because RemoveProtectedColor erases from protectedColors and would
        // invalidate the iterator of a loop over the set itself.
        for (const Pixel& color : ColorSet(protectedColors))
            released = RemoveProtectedColor(color) || released;
        if (released)
            UpdateMask(imageRect());
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::PruneSelectionColors() requires is32
{
    ImageError::inErrorFrame(frameName, [&] {
        bool removed = false;
        // A copy here too, since the loop erases from selectedColors. Afterwards only protected
        // colours are left in the selection.
        for (const Pixel& color : ColorSet(selectedColors))
            if (!protectedColors.count(color))
                removed = RemoveSelectedColor(color) || removed;
        if (removed)
            UpdateMask(imageRect());
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::UpdateMaskForColor(const Pixel& color, const SIMD::Rect& area) requires is32
{
    return ImageError::inErrorFrame(frameName, [&]() -> bool {
        const bool selected = selectedColors.count(color) != 0;
        // MaskModeOn switches selected colours off and MaskModeInvert the unselected ones. A
        // colour that the current mode does not switch off leaves the mask alone; the other modes
        // go on to UpdateMask.
        if ((maskMode == MaskModeOn && !selected) || (maskMode == MaskModeInvert && selected))
            return false;
        // Stopped here because UpdateMask would take an invalid area as the whole mask.
        if (!area.isValid())
            return false;
        return UpdateMask(area);
    });
}

// The member templates are defined in source files and not in the header, so other files can link
// only to the pixel types instantiated here. Another type needs its own line.
template class ImgBase<SIMD::Raster::Image8, std::uint8_t, SIMD::Raster::Image8, std::uint8_t>;
template class ImgBase<SIMD::Raster::ImageARGB32, std::uint32_t, SIMD::Raster::ImageARGB32, std::uint32_t>;

// ---- Colour-set conversions ----

std::uint32_t ToPixelColor(const PaletteColor& color)
{
    // Both "no colour" and this thread's transparent colour become pixel 0. Every other colour
    // gets full alpha, so red 255, green 128, blue 0 gives 0xFFFF8000.
    if (!color.isColor())
        return 0;
    if (transparentColor.isColor() && color == transparentColor)
        return 0;
    return 0xFF000000u | std::uint32_t(color.red()) << 16 | std::uint32_t(color.green()) << 8 | color.blue();
}

std::set<std::uint32_t> ToPixelColorSet(const std::set<PaletteColor>& colors)
{
    std::set<std::uint32_t> pixels;
    // Different palette entries can meet in pixel 0, so the result may be smaller than the input.
    for (const PaletteColor& color : colors)
        pixels.insert(ToPixelColor(color));
    return pixels;
}

std::set<std::uint8_t> ToGrayValueSet(const std::set<PaletteColor>& colors)
{
    std::set<std::uint8_t> values;
    // The low byte of a pixel is its blue part, which equals the gray value only for gray colours:
    // (128, 128, 128) gives 128, but (10, 20, 30) gives 30.
    for (const PaletteColor& color : colors)
        values.insert(std::uint8_t(ToPixelColor(color)));
    return values;
}

std::map<std::uint32_t, std::uint32_t> ToPixelColorMap(const std::map<PaletteColor, PaletteColor>& colors)
{
    std::map<std::uint32_t, std::uint32_t> pixels;
    // emplace keeps the first entry when two keys become the same pixel, so the key that comes
    // first in the palette's order wins.
    for (const auto& [key, value] : colors)
        pixels.emplace(ToPixelColor(key), ToPixelColor(value));
    return pixels;
}

std::set<std::uint32_t> CopyPixelColorSet(const std::set<std::uint32_t>& colors) { return colors; }

PaletteColor ToPaletteColor(const std::uint32_t& value)
{
    // Up to this value the alpha byte is 0, so every fully transparent pixel counts as
    // transparent, whatever its colour bytes are.
    if (value <= 0x00FFFFFFu) {
        const PaletteColor transparent = transparentColor;
        return transparent.isColor() ? transparent : PaletteColor::none();
    }
    // Partial alpha is lost: 0x80FF0000 gives plain red, which ToPixelColor turns into 0xFFFF0000
    // unless red is the transparent colour.
    return PaletteColor::fromRgb(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
}

void ToPaletteColorSet(const std::set<std::uint32_t>& colors, std::set<PaletteColor>& palette)
{
    palette.clear();
    for (const std::uint32_t value : colors)
        palette.insert(ToPaletteColor(value));
}

} // namespace Kestrova

// The image wrapper: every image of the application lives in one, a raster
// image with its selection region, its mask image, its view mode, its
// colour sets and its path. Two instances exist, the 8-bit wrapper over
// Image8 and the 32-bit wrapper over ImageARGB32; ViewBitmap8 and
// ViewBitmap (view_bitmap.h) are the classes the application holds.
//
// The mask image follows the selection, the mask mode and the selected
// colours: every change of one of them ends with UpdateMask. A mask pixel
// holds maskOnValue where editing may change the image pixel and
// maskOffValue where it may not; without selection and colour keying there
// is no mask image at all.
//
// Errors: every member runs inside the error frame "ImgBase" (one trace
// name per call, image_error.h). Argument errors are std::invalid_argument
// whose text is the failed condition ("width == 0"), states a member cannot
// work in std::runtime_error likewise; region failures add one line under
// string 4257 to the error window and throw their tag ("!CreateRectRgn - 1").
// A wrapper is used by one thread at a time and takes no lock.
#pragma once

#include "afx/draw/rgn.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/wic/wic.h"
#include "lib/image/rgn_base.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "os/memory/global_memory.h"
#include "os/types/bgr24u.h"

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace Kestrova {

// Red, green, blue and a flag byte (non-zero: the palette's transparent
// entry), as one little-endian word in the colour layout of the tools.
using PaletteColor = SIMD::Bgr24u;

// The transparent colour of this thread's last 32-bit load that decided it
// (0x00FFFFFF: white came in as transparent 0; 0xFF000000: none, the value
// at start). Each thread sees its own loads only, so a load on a job or
// thumbnail thread never changes what the user-interface thread reads;
// code inside an OpenMP region reads its calling thread's value.
extern thread_local PaletteColor transparentColor;

// How the selected colours enter the mask; any other value behaves as 1.
using MaskMode = std::int32_t;
inline constexpr MaskMode MaskModeIgnore = -1; // selection and colours play no part
inline constexpr MaskMode MaskModeOn = 0;      // selected colours are masked off
inline constexpr MaskMode MaskModeOff = 1;     // colours play no part (start value)
inline constexpr MaskMode MaskModeInvert = 2;  // only selected colours stay editable

// How CombineSelection joins a region S (selection) and R; values outside
// 0 to 6 change nothing.
using RegionCombineMode = std::int16_t;
inline constexpr RegionCombineMode RegionIntersect = 0;     // S and R
inline constexpr RegionCombineMode RegionReplace = 1;       // R
inline constexpr RegionCombineMode RegionNewMinusOld = 2;   // R - S
inline constexpr RegionCombineMode RegionOldMinusNew = 3;   // S - R
inline constexpr RegionCombineMode RegionUnion = 4;         // S or R
inline constexpr RegionCombineMode RegionExclusiveOr = 5;   // S xor R
inline constexpr RegionCombineMode RegionWholeMinusNew = 6; // whole image - R

// View modes 0 to 3: 0 a gray drawing held as alpha, 1 trace colours
// protected and white loaded as transparent, 2 and 3 full colour.
inline constexpr std::int32_t ViewModeMax = 4;

// The options of Create and of the loads; the defaults are the record a
// load uses when given none.
struct ImgOption {
    std::int32_t viewMode = 3;
    bool clearSelection = true;
    bool fillImage = false;
    std::uint32_t fillValue = 0;     // the 8-bit wrapper uses its low byte
    bool whiteToTransparent = false; // request, and on return result, of the white exchange
    std::uint32_t frameIndex = 0;
    const GUID* vendor = nullptr;
    IWICImagingFactory* factory = nullptr;
};

template <class Image, class Pixel, class MaskImage, class MaskPixel>
class ImgBase : public RgnBase<Pixel, 0> {
public:
    static constexpr bool is32 = sizeof(Pixel) == 4;
    using ColorSet = std::set<Pixel>;
    using Regions = RgnBase<Pixel, 0>;

    ImgBase() = default;
    // Virtual: the image classes are held and deleted through their bases.
    virtual ~ImgBase() = default;
    ImgBase(const ImgBase&) = delete;
    ImgBase& operator=(const ImgBase&) = delete;

    // Lifecycle. Create drops the old image (Destroy with the option's
    // clearSelection), checks the size ("width == 0", "height == 0",
    // "MaxBitmapPixel < width", "MaxBitmapPixel < height"), creates the
    // pixels, and with an option sets its view mode (written back) and
    // fills with its fill value when asked.
    virtual void Create(const SIMD::Size& size, ImgOption* option);
    virtual void Create(const std::uint32_t& width, const std::uint32_t& height, ImgOption* option);
    // This image becomes a copy of other's, with other's view mode; nothing
    // else is copied. Other without image: "!bmp.HasBitmap".
    virtual void CopyFrom(const ImgBase& other, const bool& clearSelection);
    // Frees the image; the selection first when clearSelection is set.
    void Destroy(const bool& clearSelection);
    // Drops both selections, exchanges images, colour sets, paths, view
    // modes, selection states and mask modes, then rebuilds each wrapper's
    // view-mode colours and mask from its new state.
    ImgBase& Swap(ImgBase& other);

    bool HasBitmap() const { return image.source().isValid(); }
    void SetPath(const QString& newPath);
    // Bytes per pixel still to allocate: 4 without image; with the flag 4
    // more without mask image and 8 more without selection.
    std::uint32_t CheckParts(const bool& withSelection) const;
    // Bytes per pixel of a complete wrapper: 4, or 8 with the mask.
    std::uint32_t BytesPerPixel(const bool& withMask) const requires is32 { return withMask ? 8 : 4; }

    // Loading. Load checks the path ("path.empty", "!exists(path)",
    // "!is_regular(path)", each also told in the error window) and loads
    // the file's bitmap source. A load that fails after Create leaves no
    // image, and the option and transparentColor as they were.
    void Load(const fos::wpath_class& loadPath, ImgOption* option, const GUID* pixelFormat);
    // The same for a file below a held folder (a cut's image): checked and
    // read from the folder held (File::statWithin, WIC::GetFileInfo with
    // within), never through a link and never by the name once more.
    void Load(const fos::wpath_class& loadPath, const File::Bound& within, ImgOption* option, const GUID* pixelFormat);
    void LoadBitmapSource(IWICBitmapSource* source, ImgOption* option, const GUID* pixelFormat);
    // A packed 32-bit DIB; a header not to trust: "!dib.IsValid".
    void LoadDIB(HGLOBAL* hDIB) requires is32;

    // View modes.
    void SetViewMode(const std::int32_t& mode);
    static void ViewModePalette(std::set<PaletteColor>& palette, const std::int32_t& mode);
    void SetViewModeColors(const ColorSet& colors);
    void ProtectColors(const ColorSet& colors);
    void ApplyViewModeProtection();

    // Selection: true when a selection exists afterwards.
    bool CombineSelection(const CRgn& region, const RegionCombineMode& mode);
    void ClearSelection();
    void SelectAll() requires is32;
    bool InvertSelection() requires is32;
    bool GrowSelection(const std::int32_t& distance) requires is32;
    bool ShrinkSelection(const std::int32_t& distance) requires is32;
    bool GetSelectionRegion(CRgn& out, const bool& move) requires is32;
    bool SelectRect(const SIMD::Rect& rect, const RegionCombineMode& mode) requires is32;
    bool SelectRegionExcept(const Pixel& value, const RegionCombineMode& mode) requires is32;
    bool SelectFloodRegion(const SIMD::Point& point, const RegionCombineMode& mode) requires is32;
    bool SelectColorsRegion(const ColorSet& colors, const RegionCombineMode& mode) requires is32;
    bool GetRegionExcept(CRgn& out, const Pixel& value, const bool& differ) requires is32;
    bool GetFloodRegion(CRgn& out, const SIMD::Point& point) requires is32;
    bool GetColorsRegion(CRgn& out, const ColorSet& colors, const bool& differ) requires is32;
    bool GetMaskRegion(CRgn& out, const bool& set) requires is32;
    SIMD::Rect RegionBoundingRect(const HRGN& region) const requires is32;

    // Mask and colour sets.
    bool UpdateMask(const SIMD::Rect& area);
    MaskMode SetMaskMode(const MaskMode& mode) requires is32;
    std::uint32_t SetSelectionActive(const std::uint32_t& state) requires is32;
    bool ProtectColor(const Pixel& color) requires is32;
    bool SelectColor(const Pixel& color) requires is32;
    bool ReleaseProtectedColor(const Pixel& color) requires is32;
    bool ReleaseSelectedColor(const Pixel& color) requires is32;
    void ReleaseAllProtectedColors();
    void PruneSelectionColors() requires is32;
    bool UpdateMaskForColor(const Pixel& color, const SIMD::Rect& area) requires is32;
    bool AddSelectedColor(const Pixel& color);
    bool AddProtectedColor(const Pixel& color);
    bool RemoveSelectedColor(const Pixel& color);
    bool RemoveProtectedColor(const Pixel& color);
    bool HasSelectedColor(const Pixel& color) const { return selectedColors.count(color) != 0; }
    bool HasProtectedColor(const Pixel& color) const { return protectedColors.count(color) != 0; }
    // The region's rectangles (inclusive); a failure: "impl_GetRgnData".
    bool GetRgnData(std::vector<SIMD::Rect>& rects, const CRgn& region);

    // Pixel operations (img_pixel_ops.cpp). Each runs its raster operation
    // inside the mask image when it is present, else over the whole area,
    // sets the image's changed flag when the operation answers true, and
    // answers what the operation answered. Fill, FillRects and Invert always
    // take the masked form and have no error frame.
    bool Fill(const Pixel& value) requires(!is32);
    bool MinWith(const SIMD::Raster::Image8& other, const SIMD::Point& offset,
                 const std::uint8_t& channelMask) requires(!is32);
    bool MinAt(const SIMD::Rect& rect, const SIMD::Raster::Image8& other, const SIMD::Point& offset,
               const std::uint8_t& channelMask) requires(!is32);
    bool Invert() requires(!is32);
    void Remap(const std::uint8_t* lookUp) requires(!is32);
    // Brightness noise of range (0 .. 1000) where the mask image allows,
    // everywhere without one; the raster errors for a bad range or image.
    void AddNoise(const std::int32_t& range) requires(!is32);
    void FillSelection() requires is32;
    void EraseWhereColors(const SIMD::Raster::ImageARGB32& other, const ColorSet& colors) requires is32;
    void EraseWhereOtherColors(const SIMD::Raster::ImageARGB32& other, const ColorSet& colors) requires is32;
    void EraseViewModeColors() requires is32;
    void ClearExceptViewModeColors() requires is32;
    bool CopyImageAt(const SIMD::Raster::ImageARGB32& other, const SIMD::Point& offset) requires is32;
    bool CopyRectAt(const SIMD::Rect& rect, const SIMD::Raster::ImageARGB32& other,
                    const SIMD::Point& offset) requires is32;
    bool CopyRegionAt(const CRgn& region, const SIMD::Raster::ImageARGB32& other,
                      const SIMD::Point& offset) requires is32;
    // Source pixels of 0 (transparent black) are skipped.
    bool CopyRectAtTransparent(const SIMD::Rect& rect, const SIMD::Raster::ImageARGB32& other,
                               const SIMD::Point& offset) requires is32;
    bool CopyRegionAtTransparent(const CRgn& region, const SIMD::Raster::ImageARGB32& other,
                                 const SIMD::Point& offset) requires is32;
    bool FillRects(const std::vector<SIMD::Rect>& rects, const Pixel& value) requires is32;
    bool FillRegion(const CRgn& region, const Pixel& value) requires is32;
    // Shielded by the mask image always; a mask without buffer shields nothing.
    void IntensityDetect(const std::uint8_t& low, const std::uint8_t& high) requires is32;
    // In place, angle in hundredths of a degree; kind 4 rotates with
    // interpolation type 3, any other kind with type 1.
    void Rotate(const std::int32_t& angle, const bool& expand, const std::uint32_t& background,
                const std::int16_t& kind) requires is32;

    // Point queries. A mask choice of -1 ignores the mask, -2 follows
    // maskMode, any other value uses the mask image when there is one.
    bool GetPixelInMask(Pixel& out, const SIMD::Point& point, const std::int32_t& maskChoice) const requires is32;
    // The colour at the point as red | green << 8 | blue << 16; a pixel of
    // alpha 0 reads as transparentColor when set, else black.
    bool GetColorAt(std::uint32_t& out, const SIMD::Point& point, const std::int32_t& maskChoice) const requires is32;
    bool IsMaskedOut(const SIMD::Point& point) const requires is32;
    // The image's colours less 0 and the view-mode colours; the output is
    // replaced only when some are left. True when the output holds any.
    bool UsedColors(std::set<PaletteColor>& out) requires is32;
    bool RectToRegion(CRgn& region, const SIMD::Rect& rect) const requires is32;
    // The clipboard DIB at the view mode's bit count (0: 8-bit 255 - alpha,
    // 1: 24-bit with 0 as white, 2 and 3: 32-bit); unlocked, the caller's.
    HGLOBAL CreateDIB(const std::uint8_t& topDown) requires is32;

    // Flood fills and colour replaces (img_fill_ops.cpp). Each answers the
    // raster operation's Rect of changed pixels (the empty Rect when none)
    // and sets the image's changed flag when it is valid.
    SIMD::Rect BucketFill(const SIMD::Point& seed, const Pixel& value);
    // The source's region of its colour at the seed, painted in that colour;
    // a seed outside the source or on its 0 changes nothing.
    SIMD::Rect BucketFillFrom(const SIMD::Point& seed, const SIMD::Raster::ImageARGB32& source) requires is32;
    bool ContainsAnyColor(const ColorSet& colors) requires is32;
    bool ContainsAnyPaletteColor(const std::set<PaletteColor>& colors, std::set<PaletteColor>& scratch) requires is32;
    SIMD::Rect ExtractColors(const ColorSet& colors, const std::int32_t& growCount) requires is32;
    SIMD::Rect ReplaceColorInRect(const SIMD::Rect& rect, const Pixel& from, const Pixel& to);
    SIMD::Rect ReplaceColor(const Pixel& from, const Pixel& to) requires is32;
    // Regions of from whose pixel count lies strictly between min and max
    // take to; with max <= min every pixel of from does.
    SIMD::Rect ChangeColor(const Pixel& from, const Pixel& to, const std::uint64_t& minCount,
                           const std::uint64_t& maxCount) requires is32;
    // The same with the other image's colour c at the seed, its regions
    // recoloured here; c of 0 (transparent) changes nothing.
    SIMD::Rect ChangeColorFrom(const SIMD::Point& seed, const ImgBase& other, const std::uint64_t& minCount,
                               const std::uint64_t& maxCount) requires is32;
    SIMD::Rect ReplaceColorMap(const std::map<std::uint32_t, std::uint32_t>& colors) requires is32;
    SIMD::Rect ReplaceWhereOther(const SIMD::Rect& rect, const Pixel& key, const Pixel& value, const ImgBase& other,
                                 const SIMD::Point& offset) requires(!is32);
    SIMD::Rect ReplaceWhereOther(const Pixel& key, const Pixel& value, const ImgBase& other,
                                 const SIMD::Point& offset) requires is32;
    // Ignores the mask: every pixel that differs from kept takes value.
    SIMD::Rect ReplaceOtherColors(const Pixel& kept, const Pixel& value);

    Pixel eraseValue = 0;
    MaskPixel maskOffValue = 0;
    MaskPixel maskOnValue = MaskPixel(~MaskPixel(0));
    Image image{true};
    MaskImage mask{true};
    std::int32_t viewMode = 3;
    std::uint32_t selectionState = 0;
    MaskMode maskMode = MaskModeOff;
    CRgn selection;
    ColorSet viewModeColors;
    ColorSet protectedColors;
    ColorSet selectedColors;
    QString path;

private:
    SIMD::Rect imageRect() const { return image.source().rect(); }
    // The masked form with the mask image when it is present, else the
    // plain form; the changed flag is set when the form answers true.
    template <class Masked, class Plain>
    bool runMasked(Masked&& masked, Plain&& plain)
    {
        const bool ran = mask.source().isValid() ? masked(mask.source()) : plain();
        if (ran)
            image.changed() = true;
        return ran;
    }
    bool copyInto(const SIMD::Raster::RectList& area, const SIMD::Raster::ImageARGB32& other, const SIMD::Point& offset,
                  bool skipTransparent) requires is32;
    // The same for the Rect-answering forms: the flag on a valid Rect.
    template <class Masked, class Plain>
    SIMD::Rect runMaskedRect(Masked&& masked, Plain&& plain)
    {
        const SIMD::Rect changed = mask.source().isValid() ? masked(mask.source()) : plain();
        if (changed.isValid())
            image.changed() = true;
        return changed;
    }
    // The region's rectangles as an area; false when it has none.
    template <class Body>
    bool overRegion(const CRgn& region, Body&& body)
    {
        std::vector<SIMD::Rect> rects;
        if (!GetRgnData(rects, region))
            return false;
        return body(SIMD::Raster::RectList(rects));
    }
    // Rebuilds the whole mask when a colour set changed; answers changed.
    bool rebuildWhen(bool changed);
    // Load's checks and read: by the name, or from the held folder within.
    void loadFrom(const fos::wpath_class& loadPath, const File::Bound* within, ImgOption* option,
                  const GUID* pixelFormat);
    void copyPixelsIn(IWICBitmapSource* source, ImgOption& option, const GUID* pixelFormat, bool hasAlpha);
    bool regionFromBands(CRgn& out, const SIMD::Raster::RegionRectBands& bands) requires is32;
};

using ImgBase8 = ImgBase<SIMD::Raster::Image8, std::uint8_t, SIMD::Raster::Image8, std::uint8_t>;
using ImgBase32 = ImgBase<SIMD::Raster::ImageARGB32, std::uint32_t, SIMD::Raster::ImageARGB32, std::uint32_t>;

extern template class ImgBase<SIMD::Raster::Image8, std::uint8_t, SIMD::Raster::Image8, std::uint8_t>;
extern template class ImgBase<SIMD::Raster::ImageARGB32, std::uint32_t, SIMD::Raster::ImageARGB32, std::uint32_t>;

// Region growth and shrink by a distance within [0, width) x [0, height)
// The selection commands, the cel build and the scan import use them.
// Shrinking keeps the image minus the unselected pixels grown by the
// distance; a whole-image region shrinks to its inner rectangle, or to none
// when twice the distance reaches the width or height. On a failure the
// region is left as it was.
bool ExpandRegion(CRgn& region, const std::int32_t& distance, const std::int32_t& width, const std::int32_t& height,
                  const bool& parallel);
bool ShrinkRegion(CRgn& region, const std::int32_t& distance, const std::int32_t& width, const std::int32_t& height,
                  const bool& parallel);

// Palette colours to pixel values: a flagged colour, or one equal to this
// thread's transparentColor while it is set, becomes 0; any other colour
// 0xFF000000 | R << 16 | G << 8 | B (the gray form keeps the low byte).
// ToPixelColor is the rule for one colour, the tools' colours included.
std::uint32_t ToPixelColor(const PaletteColor& color);
std::set<std::uint32_t> ToPixelColorSet(const std::set<PaletteColor>& colors);
std::set<std::uint8_t> ToGrayValueSet(const std::set<PaletteColor>& colors);
// Keys and values by the same rule; of two keys that meet, the first wins.
std::map<std::uint32_t, std::uint32_t> ToPixelColorMap(const std::map<PaletteColor, PaletteColor>& colors);
std::set<std::uint32_t> CopyPixelColorSet(const std::set<std::uint32_t>& colors);
// Pixel values back to palette colours: alpha 0 gives transparentColor
// when set, else the flagged 0xFF000000; any other alpha its R, G, B.
void ToPaletteColorSet(const std::set<std::uint32_t>& colors, std::set<PaletteColor>& palette);
// One pixel value by the same rule.
PaletteColor ToPaletteColor(const std::uint32_t& value);

// The pixel format a 32-bit image is saved in: with the alpha check BGRA
// when some alpha is not 255, else BGR 24; without it PBGRA for a
// premultiplied image, else BGRA.
const GUID& ChooseSavePixelFormat(SIMD::Raster::ImageARGB32& image, const bool& alphaCheck);

// One file whose pages are the wrappers of the first qualifying entry's
// size and view mode, each named with its path (image_save.cpp). within is
// the folder the file is kept in (WIC::EncodeBitmapToFile): the cut of a
// job's outputs or of a drawing, the output folder the user chose, or
// File::Bound::usersOwnFile() for a file of the user's own in no cut.
void SaveBitmaps(const fos::wpath_class& savePath, const std::vector<ImgBase32*>& bitmaps, const std::int32_t& bits,
                 const WIC::EncodeBitmapOption* option, const GUID* sourceFormat, const GUID* outputFormat,
                 const File::Bound& within);
void SaveBitmaps8(const fos::wpath_class& savePath, const std::vector<ImgBase8*>& bitmaps, const std::int32_t& bits,
                  const WIC::EncodeBitmapOption* option, const GUID* sourceFormat, const GUID* outputFormat,
                  const File::Bound& within);
void SaveBitmap(ImgBase32* bitmap, const fos::wpath_class& savePath, const std::int32_t& bits,
                const WIC::EncodeBitmapOption* option, const GUID* sourceFormat, const GUID* outputFormat,
                const File::Bound& within);
void SaveBitmap8(ImgBase8* bitmap, const fos::wpath_class& savePath, const std::int32_t& bits,
                 const WIC::EncodeBitmapOption* option, const GUID* sourceFormat, const GUID* outputFormat,
                 const File::Bound& within);

} // namespace Kestrova

// ThumbBmp: the picture thumbnails are made from. A line image is loaded as
// an 8-bit picture and becomes its ink coverage, a paint image loses its
// white, a cel image stays as it is; each is brought once to four times
// the largest thumbnail size (nearest-pixel subsampling, or the 4x4 filter
// when smaller) and then rendered into a CImage for any one size: fitted
// with its aspect kept, block-averaged with the coverage divisor, framed
// and centred on a transparent background, premultiplied.
//
// The coverage divisor scales a block's pixel count before its summed
// coverage is divided: 0.6 for line pictures and paint pictures of pure
// colours only (thin lines come out denser), 1.0 otherwise.
//
// Failures are appended to a text through the error ladder; every
// operation runs on the calling thread (parallel processing is off).
#pragma once

#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <QString>

class CImage;

namespace Kestrova {

class ThumbBmp {
public:
    ThumbBmp();
    ThumbBmp(const ThumbBmp&) = delete;
    ThumbBmp& operator=(const ThumbBmp&) = delete;

    // Kind 0 line, 1 paint, 2 cel; any other kind: "invalidate type". The
    // file is read from the held folder within (a cut's own image), never
    // by its name once more.
    bool Load(QString& text, int kind, const fos::wpath_class& file, const File::Bound& within,
              const SIMD::Size& largest, float& divisor);
    // A copy of image, prepared as a cel.
    bool FromImage(QString& text, const ViewBitmap& image, const SIMD::Size& largest, float& divisor);
    // The same from image's own pixels, which this takes: image is left
    // empty, and no copy of its size is made.
    bool TakeImage(QString& text, ViewBitmap& image, const SIMD::Size& largest, float& divisor);
    // A new 32-bit bitmap of exactly size; without a picture "IsNull()".
    bool Render(QString& text, CImage& bitmap, float divisor, const SIMD::Size& size, bool frame) const;

    // 8 loads into image8, anything else into image32.
    void LoadFile(const fos::wpath_class& path, const File::Bound& within, int bits);
    void Clear();
    void CopyFrom(const ThumbBmp& other);

    std::int32_t Width() const;
    std::int32_t Height() const;
    bool IsValid() const;
    bool IsNull() const { return !IsValid(); }
    // The picture fitted into box with its aspect kept; at least one pixel
    // a side.
    SIMD::Size Fit(const SIMD::Size& box) const;
    // Crops to size at (0, 0); without a picture throws "Trim is null".
    void Trim(const SIMD::Size& size);

    void PrepareLine(const SIMD::Size& largest, float& divisor);
    void PreparePaint(const SIMD::Size& largest, float& divisor);
    void PrepareCel(const SIMD::Size& largest, float& divisor);

    ViewBitmap image32;
    ViewBitmap8 image8;
    bool is8 = false;

private:
    static SIMD::Size boxOf(const SIMD::Size& largest);
};

} // namespace Kestrova

// Frame pictures of the movies: background, images of a frame, the sheet
// bitmap on an offscreen target, the scaled pass and the stream's rows.
#include "time_sheet/movie_frames.h"

#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dbmp32.h"
#include "d2d/d2dresource/d2dcheckerbrush.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "time_sheet/time_sheet_data.h"

#include <cstring>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\time_sheet\\TimeSheetData_play";

// The tile's alpha byte is ignored, so the checkerboard is opaque whatever alpha the two packed
// colours carry.
constexpr D2D1_BITMAP_PROPERTIES checkerTileProperties =
    D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
// Wrapping in both directions lets one small tile cover a rectangle of whatever size, and
// nearest-neighbour sampling keeps the cell edges sharp.
constexpr D2D1_BITMAP_BRUSH_PROPERTIES checkerBrushProperties{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                                              D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};
// Handed to the brush by address, so it has to be an object with a lasting address rather than a
// literal at the call.
constexpr std::int32_t checkerCell = 8;

} // namespace

QString MakeHResultText(HRESULT hr, unsigned id) { return MakeReasonText(id, GetErrorMessage(hr)); }

// The line feed comes with the reason, so an empty reason leaves the bare string without a
// trailing blank line. MakeHResultText goes through here too, with the system's message as the
// reason.
QString MakeReasonText(unsigned id, const QString& reason)
{
    QString text = LoadStringToWstr(id);
    if (!reason.isEmpty())
        text += u'\n' + reason;
    return text;
}

// Fills in the checker pair and the plain colour whatever the mode is, so PaintMovieBackground can
// switch on the mode without asking the properties again. EncodeFrames calls this once, which
// keeps one background for the whole run even if the option changes meanwhile.
MovieBackground MakeMovieBackground(std::int32_t mode)
{
    MovieBackground background;
    background.mode = mode;
    const SIMD::Bgr24u colour = Property::theProp.toolOptions.bg.get();
    ColorPair pair{};
    DeriveShadeColorsRGB(pair, colour.red(), colour.green(), colour.blue(), 0);
    background.checkerColor1 = pair[0];
    background.checkerColor2 = pair[1];
    // Bytes become fractions of 255, so 51 gives 0.2; the order is red first, as D2D1::ColorF
    // takes it, unlike the packed checker colours.
    background.fillColor = {float(colour.red()) / 255.0f, float(colour.green()) / 255.0f, float(colour.blue()) / 255.0f,
                            1.0f};
    return background;
}

bool PaintMovieBackground(const MovieBackground& background, QString& errorText, CRenderTarget& target,
                          const D2D1_RECT_F& rect)
{
    // Set to true only after a branch has issued its drawing, so each early exit from the ladder's
    // body reports false.
    bool painted = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, {}, {}}, [&] {
        switch (background.mode) {
        case 0: {
            D2DCheckerBrush brush(&target, &background.checkerColor1, &background.checkerColor2, &checkerCell,
                                  checkerTileProperties, checkerBrushProperties);
            // The brush needs its device resource on this target before the fill; on failure the
            // message is appended, which keeps text the caller already had.
            const HRESULT hr = brush.Create(&target);
            if (FAILED(hr)) {
                errorText += GetErrorMessage(hr);
                return;
            }
            // Pixels outside rect end up transparent, since the fill covers rect alone. The two
            // other modes clear the whole target and don't use rect.
            target.Clear(D2D1::ColorF(0, 0, 0, 0));
            target.FillRectangle(rect, &brush);
            painted = true;
            break;
        }
        case 1: {
            const auto& c = background.fillColor;
            target.Clear(D2D1::ColorF(c[0], c[1], c[2], c[3]));
            painted = true;
            break;
        }
        // Transparent counts as painted: the clear removes the previous frame from the reused
        // target, and true tells the caller to go on drawing.
        case 2:
            target.Clear(D2D1::ColorF(0, 0, 0, 0));
            painted = true;
            break;
        default: break;
        }
    });
    return painted;
}

// Answers false when the frame has nothing to show, which RenderFrame takes as an empty picture
// and not as an error. The list is emptied first, so no path of an earlier frame survives a false
// answer.
bool TimeSheetData::CollectFrameImages(std::vector<fos::wpath_class>& paths, std::int32_t frame, bool oneLayer,
                                       bool materials, std::int32_t layerIndex) const
{
    paths.clear();
    if (!oneLayer)
        return CollectFrameImagePaths(paths, 0, layerCount(), frame);
    if (layerIndex < 0 || layerIndex >= layerCount())
        return false;
    const TimeSheetLayer& layer = GetLayer(layerIndex);
    fos::wpath_class path;
    if (!materials) {
        // A frame past the layer's end holds its last cell: with length 12, frame 20 reads cell
        // 11.
        path = layer.GetCellImagePath(imageKind_, std::min(frame, layer.length() - 1));
    } else {
        QString label;
        // Material numbers count from 1 and frames from 0, so frame 0 looks for number 1. If two
        // labels share a number, the first one in the list's order wins.
        for (const auto& [text, number] : layer.materialNumbers()) {
            if (number == frame + 1) {
                label = text;
                break;
            }
        }
        if (label.isEmpty())
            return false;
        const auto& map = layer.imageMap(imageKind_);
        // A label without an image leaves path empty, and the check below turns that into false.
        if (const auto it = map.find(label); it != map.end())
            path = it->second;
    }
    if (path.empty())
        return false;
    paths.push_back(std::move(path));
    return true;
}

SheetFrameRenderer::SheetFrameRenderer(TimeSheetData& sheet) : sheet_(sheet) {}

// Composes one frame in a fixed order: collect the paths, load the images into a fresh view data,
// build the sheet bitmap, then draw. The view data lives for one call, while cache_ stays with the
// renderer and serves later frames.
QString SheetFrameRenderer::RenderFrame(CBitmapRenderTarget& target, const D2D1_RECT_F& frameRect, std::int32_t frame,
                                        bool paintBackground, const MovieBackground& background,
                                        const MovieFrameSelection& selection)
{
    QString text;
    RunInErrorLadder(text, {sourceName, __LINE__, {}, {}}, [&] {
        const bool compose = true;
        D2DViewData viewData(compose);
        ViewDataImageHost host(viewData, cache_);
        std::vector<fos::wpath_class> paths;
        if (sheet_.CollectFrameImages(paths, frame, selection.oneLayer, selection.materials, selection.layer))
            sheet_.LoadFrameImages(host, paths);
        const bool blackMask = selection.imageOption != 0;
        // Takes the addresses of viewData and blackMask, so it is declared after them and
        // destroyed before them. It is created ahead of BeginDraw, so a failure can return without
        // a drawing pass left open.
        D2DBmp32 bitmap(&target, &viewData, &blackMask, false);
        if (FAILED(bitmap.Create(&target))) {
            text = MakeReasonText(6566, bitmap.errorText());
            return;
        }
        target.BeginDraw();
        if (paintBackground) {
            if (!PaintMovieBackground(background, text, target, frameRect)) {
                // Closes the pass begun above, because the same target is used again for other
                // frames; the text from the painting is the one reported.
                target.EndDraw();
                return;
            }
        } else {
            // The target still holds the previous frame, which would show through the transparent
            // parts of this one.
            target.Clear(D2D1::ColorF(0, 0, 0, 0));
        }
        target.DrawBitmap(&bitmap, frameRect, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
        // Direct2D reports errors of the drawing calls here, so this result stands for the whole
        // pass.
        const HRESULT hr = target.EndDraw();
        if (FAILED(hr))
            text = MakeHResultText(hr, 6564);
    });
    return text;
}

// Second pass of a reduced frame. The background is painted at output size and the picture laid
// over it; had it been painted before the reduction, the checker cells would have shrunk and
// blurred with the picture.
QString DrawScaledFrame(CBitmapRenderTarget& output, const D2D1_RECT_F& outputRect, const QImage& scaled,
                        const MovieBackground& background)
{
    QString text;
    RunInErrorLadder(text, {sourceName, __LINE__, {}, {}}, [&] {
        CD2DBitmap bitmap(nullptr, {}, false);
        D2DSurfacePtr surface;
        // The row pitch is passed separately because a QImage row may be longer than its pixels.
        const HRESULT made =
            output.CreateBitmap(D2D1::SizeU(UINT32(scaled.width()), UINT32(scaled.height())), scaled.constBits(),
                                UINT32(scaled.bytesPerLine()), D2D1::BitmapProperties(), &surface);
        if (FAILED(made)) {
            text = MakeHResultText(made, 6567);
            return;
        }
        bitmap.Attach(std::move(surface));
        output.BeginDraw();
        if (!PaintMovieBackground(background, text, output, outputRect)) {
            output.EndDraw();
            return;
        }
        // outputRect serves as source and destination, which relies on scaled having exactly that
        // size; EncodeFrames makes both from the same width and height.
        output.DrawBitmap(&bitmap, outputRect, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &outputRect);
        const HRESULT hr = output.EndDraw();
        if (FAILED(hr))
            text = MakeHResultText(hr, 6564);
    });
    return text;
}

void ConvertMovieFrame(const QImage& premultiplied, std::int32_t bitCount, MovieFrame& frame)
{
    const std::int32_t w = premultiplied.width();
    const std::int32_t h = premultiplied.height();
    frame.width = w;
    frame.height = h;
    frame.bitCount = bitCount;
    // A 24-bit row of 5 pixels has 15 bytes: (15 + 3) / 4 * 4 gives 16. A 32-bit row is a multiple
    // of 4 already.
    frame.stride = bitCount == 32 ? std::size_t(w) * 4 : (std::size_t(w) * 3 + 3) / 4 * 4;
    // Zeroing everything also sets the padding bytes, which the loops below don't write.
    frame.rows.assign(frame.stride * std::size_t(h), 0);
    for (std::int32_t y = 0; y < h; ++y) {
        // Row 0 of the stream is the bottom row of the picture, hence h - 1 - y.
        const std::uint8_t* from = premultiplied.constScanLine(h - 1 - y);
        std::uint8_t* to = frame.rows.data() + std::size_t(y) * frame.stride;
        if (bitCount == 32) {
            std::memcpy(to, from, std::size_t(w) * 4);
        } else {
            // Premultiplied colours are the picture over black.
            for (std::int32_t x = 0; x < w; ++x) {
                to[3 * x] = from[4 * x];
                to[3 * x + 1] = from[4 * x + 1];
                to[3 * x + 2] = from[4 * x + 2];
            }
        }
    }
    // Works in place on the copied rows, so the target's own image stays premultiplied. At alpha
    // 128 a stored 64 becomes about 128. An empty picture has no rows to hand over and is skipped.
    if (bitCount == 32 && w > 0 && h > 0) {
        std::uint8_t* start = frame.rows.data();
        SIMD::Raster::ImageSource32 rows(start, start + frame.rows.size(), std::int32_t(frame.stride), SIMD::Size(w, h),
                                         false);
        SIMD::Raster::unpremultiplyPixels(rows);
    }
}

} // namespace Kestrova

// The picture of one movie frame: the background under it, which images a
// frame shows, their composition through the view engine's sheet bitmap on
// an offscreen render target, the scaled frame's second pass and the
// conversion to the stream's rows (bottom-up, straight BGRA or BGR).
//
// The frame loop reaches the rendering through MovieFrameRenderer, so it is
// built and tested apart from the view engine; SheetFrameRenderer is the
// real one. Every operation answers an error text, empty on success.
#pragma once

#include "afx/d2d/render_target.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "time_sheet/movie_encoder.h"
#include "time_sheet/view_data_image_host.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace Kestrova {

class ProgressDlg;
class TimeSheetData;

struct MovieBackground {
    // 0 checkerboard, 1 plain colour, 2 transparent; others paint nothing.
    std::int32_t mode = 0;
    // Packed B, G, R, A (0xAARRGGBB).
    std::uint32_t checkerColor1 = 0;
    std::uint32_t checkerColor2 = 0;
    // Red, green, blue, alpha, 0 to 1.
    std::array<float, 4> fillColor{0, 0, 0, 1};
};

// The checker pair and the plain colour from the views' background colour.
MovieBackground MakeMovieBackground(std::int32_t mode);
// Paints the background into rect of a target between BeginDraw and EndDraw;
// false (with the failure in errorText, or none for an unknown mode) when
// nothing was painted.
bool PaintMovieBackground(const MovieBackground& background, QString& errorText, CRenderTarget& target,
                          const D2D1_RECT_F& rect);

// The text of a string id, a line feed and the text of the result.
QString MakeHResultText(HRESULT hr, unsigned id);
// The text of a string id, a line feed and a reason (none when empty).
QString MakeReasonText(unsigned id, const QString& reason);

// What a frame shows (see TimeSheetData::CollectFrameImages).
struct MovieFrameSelection {
    std::uint8_t imageOption = 0; // handed to the sheet bitmap
    bool oneLayer = false;
    bool materials = false;
    std::int32_t layer = 0;
};

class MovieFrameRenderer {
public:
    virtual ~MovieFrameRenderer() = default;
    // Renders frame over frameRect of target (pixels of the frame size):
    // on the background when paintBackground, else on transparent black.
    virtual QString RenderFrame(CBitmapRenderTarget& target, const D2D1_RECT_F& frameRect, std::int32_t frame,
                                bool paintBackground, const MovieBackground& background,
                                const MovieFrameSelection& selection) = 0;
};

// Frames of a sheet: its images through a view data of its own, opened
// through a cache kept for the run.
class SheetFrameRenderer : public MovieFrameRenderer {
public:
    explicit SheetFrameRenderer(TimeSheetData& sheet);
    QString RenderFrame(CBitmapRenderTarget& target, const D2D1_RECT_F& frameRect, std::int32_t frame,
                        bool paintBackground, const MovieBackground& background,
                        const MovieFrameSelection& selection) override;

private:
    TimeSheetData& sheet_;
    ViewDataImageHost::Cache cache_;
};

// Draws scaled (nearest, 1:1 over outputRect) on the background into the
// output target.
QString DrawScaledFrame(CBitmapRenderTarget& output, const D2D1_RECT_F& outputRect, const QImage& scaled,
                        const MovieBackground& background);

// Shows the progress window of a run of total frames (status 18464, a
// fifth already done); false when no window could be made.
bool StartMovieProgress(ProgressDlg& progress, std::int32_t total);

// The stream's rows of a premultiplied picture: bottom-up, straight BGRA
// (32) or BGR (24, rows padded to 4 bytes).
void ConvertMovieFrame(const QImage& premultiplied, std::int32_t bitCount, MovieFrame& frame);

} // namespace Kestrova

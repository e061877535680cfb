/*
 * Builds and releases the drawing objects of the time sheet as one set. Table rows give the colour
 * setting, font scale or shape size of each slot, and Create walks the tables in the order
 * brushes, formats, marks, stroke. The marks come after the brushes and formats because they hold
 * plain pointers to them and draw with them while being made. Each mark is drawn once into an
 * offscreen picture, by way of small path figures that fall back to plain lines. When any step
 * fails, the whole set is released again.
 */
#include "time_sheet/time_sheet_d2d_resource.h"

#include "afx/d2d/geometry.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"

#include <cmath>

namespace Kestrova {

namespace {
const char* const resourceSource = "src\\time_sheet\\TimeSheetD2DResource";

TimeSheetD2DResource::CreationHook& creationHook()
{
    static TimeSheetD2DResource::CreationHook hook;
    return hook;
}

// Without a hook every creation may go ahead.
bool allowed(int slot) { return !creationHook() || creationHook()(slot); }

// A brush slot's colour: setting 0 is black; form true reads an ARGB word.
struct BrushSpec {
    int setting;
    bool argb;
    float opacity;
};
// Indexed directly by slot, which is why row 0 is a filler. Rows can share a setting and differ in
// opacity, as slots 7 and 8 do with setting 6.
constexpr BrushSpec brushSpecs[TimeSheetD2DResource::brushCount + 1] = {
    {0, false, 1},                                                        // (unused)
    {0, false, 1},  {1, false, 1},     {2, false, 1},  {3, false, 1},     // 1..4
    {4, true, 1},   {5, true, 1},      {6, false, 1},  {6, false, 0.5f},  // 5..8
    {7, false, 1},  {8, false, 1},     {9, false, 1},  {12, false, 1},    // 9..12
    {11, false, 1}, {10, false, 1},    {16, false, 1}, {16, false, 0.5f}, // 13..16
    {17, false, 1}, {18, true, 1},     {19, false, 1}, {19, false, 0.5f}, // 17..20
    {20, false, 1}, {13, false, 1},    {14, false, 1}, {13, false, 0.5f}, // 21..24
    {15, false, 1}, {15, false, 0.5f},                                    // 25, 26
};

struct FormatSpec {
    float scale;
    DWRITE_TEXT_ALIGNMENT alignment;
};
// Row 0 belongs to slot 27, so slot 30 is row 3: 0.8 of the font size, centred. The array takes
// its size from its rows, so it must keep one row for each slot from firstFormat to lastFormat.
constexpr FormatSpec formatSpecs[] = {
    {1.0f, DWRITE_TEXT_ALIGNMENT_CENTER},   {1.0f, DWRITE_TEXT_ALIGNMENT_LEADING},
    {1.0f, DWRITE_TEXT_ALIGNMENT_TRAILING}, {0.8f, DWRITE_TEXT_ALIGNMENT_CENTER},
    {0.7f, DWRITE_TEXT_ALIGNMENT_CENTER},   {0.6f, DWRITE_TEXT_ALIGNMENT_CENTER},
    {0.8f, DWRITE_TEXT_ALIGNMENT_LEADING},  {0.8f, DWRITE_TEXT_ALIGNMENT_TRAILING},
};

// The brush slot of each mark and whether it fills the cell (else a
// square of the row height).
struct MarkSpec {
    int brush;
    bool cell;
};
// Indexed by mark kind. The brush numbers are slots of brushSpecs.
constexpr MarkSpec markSpecs[TimeSheetD2DResource::markCount] = {
    {15, false}, {15, false}, {19, false}, {19, false}, {19, false}, {19, false}, {7, true},
    {7, true},   {7, true},   {11, true},  {17, false}, {17, false}, {21, false}, {21, false},
    {21, false}, {21, false}, {9, true},   {9, true},   {9, true},
};

D2D1_POINT_2F pt(float x, float y) { return D2D1::Point2F(x, y); }
} // namespace

// 0x000080FF gives red 1, green 128/255 and blue 0.
D2D1_COLOR_F ColorFromRGB(std::uint32_t setting, float alpha)
{
    return D2D1::ColorF(float(setting & 0xFF) / 255.0f, float((setting >> 8) & 0xFF) / 255.0f,
                        float((setting >> 16) & 0xFF) / 255.0f, alpha);
}

// 0x80FF0000 gives full red at an alpha of 128/255, about half.
D2D1_COLOR_F ColorFromARGB(std::uint32_t setting)
{
    return D2D1::ColorF(float((setting >> 16) & 0xFF) / 255.0f, float((setting >> 8) & 0xFF) / 255.0f,
                        float(setting & 0xFF) / 255.0f, float((setting >> 24) & 0xFF) / 255.0f);
}

// ---- marks

D2DMarkBitmap::D2DMarkBitmap(CRenderTarget* target, CD2DSolidColorBrush* brush, CD2DTextFormat* format,
                             D2D1_SIZE_U size, int kind, QString emptyText)
    : D2DBitmapBase(target, QStringLiteral("D2DMarkBitmap")), brush_(brush), format_(format), size_(size), kind_(kind),
      emptyText_(std::move(emptyText))
{
}

// Draws the shape into a compatible offscreen target and takes its picture over as this bitmap.
HRESULT D2DMarkBitmap::Create(CRenderTarget* target)
{
    if (!PrepareTarget(target) || IsValid())
        return E_FAIL;
    CBitmapRenderTarget picture;
    if (!target->CreateCompatibleRenderTarget(picture, {}, size_)) {
        SetError(E_OUTOFMEMORY);
        return E_FAIL;
    }
    picture.SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    picture.BeginDraw();
    // A fully transparent ground lets the cell's own background show around the mark.
    picture.Clear(D2D1::ColorF(0, 0, 0, 0));
    // The preview twins (10 to 15) and the typing brackets (16 to 18) have
    // the shapes of kinds 0 to 5 and 6 to 8.
    drawShape(picture, kind_ >= 10 ? kind_ - 10 : kind_);
    return TakePicture(picture);
}

void D2DMarkBitmap::drawShape(CRenderTarget& t, int shape)
{
    // The middle is rounded down to a whole pixel, so a width of 17 gives 8.
    const float w = float(size_.width), h = float(size_.height), mid = std::floor(w / 2);
    // The tip sits on the bottom row, with the base 6 above it and 12 wide. For w and h of 20 that
    // is (10, 19), (4, 13) and (16, 13).
    auto arrowhead = [&] { FillTriangle(t, pt(mid, h - 1), pt(mid - 6, h - 7), pt(mid + 6, h - 7)); };
    switch (shape) {
    case 0: t.DrawLine(pt(mid, 0), pt(mid, h), brush_); break;
    case 1:
        t.DrawLine(pt(mid, h - 1), pt(mid, 0), brush_);
        arrowhead();
        break;
    case 2: DrawCurve(t, pt(mid, 0), pt(mid - 6, 6), pt(mid + 6, h - 6), pt(mid, h)); break;
    case 3:
        t.DrawLine(pt(mid, h - 1), pt(mid, 0.75f * h), brush_);
        arrowhead();
        DrawCurve(t, pt(mid, 0.75f * h), pt(mid, std::floor(h / 2)), pt(mid - 6, 6), pt(mid, 0));
        break;
    case 4:
        // The cross uses h for both directions, which fits because markSpecs makes these marks
        // squares of the row height.
        t.DrawLine(pt(h, 0), pt(0, h), brush_);
        t.DrawLine(pt(0, 0), pt(h, h), brush_);
        break;
    case 5: t.DrawText(emptyText_, D2D1::RectF(0, 0, h, h), brush_, format_); break;
    case 6:
    case 7:
    case 8:
        // Shape 6 gets a triangle at both edges, 7 only the left one and 8 only the right one.
        if (shape != 8)
            FillTriangle(t, pt(0, 0), pt(0, h), pt(std::floor(h / 2), std::floor(h / 2)));
        if (shape != 7)
            FillTriangle(t, pt(w - 1, 0), pt(w - 1, h), pt(w - 1 - std::floor(h / 2), std::floor(h / 2)));
        break;
    case 9: t.DrawRectangle(D2D1::RectF(0.5f, 0.5f, w - 1.5f, h - 1.5f), brush_); break;
    default: break;
    }
}

namespace {
// One open figure from start (figure adds its segments), stroked at width
// 1 or filled; false when no path could be made. Failures are collected
// for the error window.
template <class Figure>
bool drawFigure(CRenderTarget& t, CD2DSolidColorBrush* brush, bool fill, D2D1_POINT_2F start, Figure&& figure)
{
    QString caught;
    bool drawn = false;
    RunInErrorLadder(caught, {resourceSource, __LINE__, {}, {}}, [&] {
        CD2DPathGeometry path(nullptr, false);
        if (FAILED(path.Create(&t)))
            return;
        {
            // The sink lives in its own block, so it is closed and gone before the path is drawn.
            CD2DGeometrySink sink(path);
            sink.SetFillMode(D2D1_FILL_MODE_WINDING);
            sink.BeginFigure(start, D2D1_FIGURE_BEGIN_FILLED);
            figure(sink);
            // The figure stays open so that a stroked curve gets no line back to its start.
            // Filling closes a figure by itself, so FillTriangle needs only two added lines.
            sink.EndFigure(D2D1_FIGURE_END_OPEN);
            sink.Close();
        }
        if (fill)
            t.FillGeometry(&path, brush);
        else
            t.DrawGeometry(&path, brush, 1);
        // Set last, so an early return or an error leaves it false and the caller draws its lines
        // instead.
        drawn = true;
    });
    if (!caught.isEmpty())
        theErrDlg.Append(0, caught);
    return drawn;
}
} // namespace

void D2DMarkBitmap::DrawCurve(CRenderTarget& t, D2D1_POINT_2F p0, D2D1_POINT_2F p1, D2D1_POINT_2F p2, D2D1_POINT_2F p3)
{
    // When no path can be made, the curve is approximated by lines through its control points.
    if (drawFigure(t, brush_, false, p0, [&](CD2DGeometrySink& sink) { sink.AddBezier({p1, p2, p3}); }))
        return;
    t.DrawLine(p0, p1, brush_);
    t.DrawLine(p1, p2, brush_);
    t.DrawLine(p2, p3, brush_);
}

void D2DMarkBitmap::FillTriangle(CRenderTarget& t, D2D1_POINT_2F p0, D2D1_POINT_2F p1, D2D1_POINT_2F p2)
{
    if (drawFigure(t, brush_, true, p0, [&](CD2DGeometrySink& sink) {
            sink.AddLine(p1);
            sink.AddLine(p2);
        }))
        return;
    t.DrawLine(p0, p1, brush_);
    t.DrawLine(p1, p2, brush_);
    t.DrawLine(p2, p0, brush_);
}

// ---- the set

TimeSheetD2DResource::CreationHook TimeSheetD2DResource::SetCreationHook(CreationHook hook)
{
    // Returns the hook that was set before, so that a test can put it back.
    return std::exchange(creationHook(), std::move(hook));
}

bool TimeSheetD2DResource::Create(CRenderTarget* target, const QString& fontFamily, float fontSize,
                                  D2D1_SIZE_U cellSize)
{
    // This check comes before Release, so a call with an unusable target leaves an existing set as
    // it is.
    if (!target || !target->IsValid())
        return false;
    Release();
    // A return inside the lambda leaves only the lambda. This flag, set as its last statement,
    // tells a full run from one that stopped early.
    bool complete = false;
    const bool ran = RunInErrorLadderBox({resourceSource, __LINE__, {}, {}}, [&] {
        const Property::TsColorSection& colours = Property::theProp.tsColor;
        for (int slot = 1; slot <= brushCount; ++slot) {
            const BrushSpec& spec = brushSpecs[slot];
            const std::uint32_t value = spec.setting == 0 ? 0u : colours.color(spec.setting);
            const D2D1_COLOR_F colour = spec.argb ? ColorFromARGB(value) : ColorFromRGB(value, 1.0f);
            auto& brush = brushes_[std::size_t(slot)];
            // The object is placed in its slot before it is created, so Release also covers one
            // whose creation failed.
            brush = std::make_unique<CD2DSolidColorBrush>(target, colour, nullptr, false);
            if (!allowed(slot) || FAILED(brush->Create(target)))
                return;
            if (spec.opacity != 1.0f)
                brush->SetOpacity(spec.opacity);
        }
        for (int slot = firstFormat; slot <= lastFormat; ++slot) {
            const FormatSpec& spec = formatSpecs[slot - firstFormat];
            auto& format = formats_[std::size_t(slot - firstFormat)];
            format =
                std::make_unique<CD2DTextFormat>(target, fontFamily, fontSize * spec.scale, DWRITE_FONT_WEIGHT_NORMAL,
                                                 DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, false);
            if (!allowed(slot) || FAILED(format->Create(target)))
                return;
            format->SetTextAlignment(spec.alignment);
            format->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
            format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
        }
        const QString emptyText = Property::theProp.mainSection.emptyCellMark.get();
        for (int kind = 0; kind < markCount; ++kind) {
            const MarkSpec& spec = markSpecs[kind];
            // With cells of 60 by 18, a mark that does not fill the cell is 18 by 18.
            const D2D1_SIZE_U size = spec.cell ? cellSize : D2D1::SizeU(cellSize.height, cellSize.height);
            auto& mark = marks_[std::size_t(kind)];
            mark =
                std::make_unique<D2DMarkBitmap>(target, brush(spec.brush), format(firstFormat), size, kind, emptyText);
            // Kinds 0 to 18 ask the hook as slots 35 to 53, which follow the formats.
            if (!allowed(35 + kind) || FAILED(mark->Create(target)))
                return;
        }
        D2D1_STROKE_STYLE_PROPERTIES dashed;
        dashed.startCap = D2D1_CAP_STYLE_FLAT;
        dashed.endCap = D2D1_CAP_STYLE_FLAT;
        dashed.dashCap = D2D1_CAP_STYLE_SQUARE;
        dashed.lineJoin = D2D1_LINE_JOIN_ROUND;
        dashed.miterLimit = 10;
        dashed.dashStyle = D2D1_DASH_STYLE_CUSTOM;
        dashed.dashOffset = 0;
        // Dash lengths count in stroke widths. The square caps add half a width at each end, so a
        // line of width 1 shows 5 drawn and 5 open.
        const FLOAT dashes[] = {4, 6};
        if (!allowed(54) ||
            FAILED(AfxGetD2DState()->GetDirect2dFactory()->CreateStrokeStyle(dashed, dashes, 2, &stroke_)))
            return;
        complete = true;
    });
    // Covers both an error caught by the ladder and an early return, so no partly made set
    // remains.
    if (!ran || !complete) {
        Release();
        return false;
    }
    made_ = true;
    return true;
}

// The marks go before the brushes and formats they point to. An empty set may be released again,
// as Create does on first use and the destructor after a failure.
void TimeSheetD2DResource::Release()
{
    stroke_.reset();
    for (auto& mark : marks_)
        DeleteD2DResource(mark);
    for (auto& brush : brushes_)
        DeleteD2DResource(brush);
    for (auto& format : formats_)
        DeleteD2DResource(format);
    made_ = false;
}

// A full set counts 1 + 26 + 8 + 19 = 54. Brush slot 0 is never filled and adds nothing.
int TimeSheetD2DResource::madeCount() const
{
    int n = stroke_ ? 1 : 0;
    for (const auto& b : brushes_)
        n += b != nullptr;
    for (const auto& f : formats_)
        n += f != nullptr;
    for (const auto& m : marks_)
        n += m != nullptr;
    return n;
}

} // namespace Kestrova

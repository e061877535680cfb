// The records, enumerations and matrices of the class library's Direct2D
// wrappers (no Qt class: plain values). Coordinates are floats in device
// pixels: every target of the layer reports 96 DPI, so a device-independent
// pixel is a pixel. Colours are straight-alpha floats 0..1; bitmaps hold
// premultiplied B8G8R8A8 words or B8G8R8X8 words (alpha ignored).
#pragma once

#include "os/types/hresult.h"

#include <cstdint>

using UINT32 = std::uint32_t;
using FLOAT = float;

struct D2D1_POINT_2F {
    FLOAT x = 0, y = 0;
};
struct D2D1_POINT_2U {
    UINT32 x = 0, y = 0;
};
struct D2D1_SIZE_F {
    FLOAT width = 0, height = 0;
};
struct D2D1_SIZE_U {
    UINT32 width = 0, height = 0;
};
// Edges, not a position and a size: the width is right - left, so {10, 0, 30, 5} is 20 wide and 5
// high.
struct D2D1_RECT_F {
    FLOAT left = 0, top = 0, right = 0, bottom = 0;
};
struct D2D1_ROUNDED_RECT {
    D2D1_RECT_F rect;
    FLOAT radiusX = 0, radiusY = 0;
};
struct D2D1_RECT_U {
    UINT32 left = 0, top = 0, right = 0, bottom = 0;
};
// The default is opaque black, since alpha starts at 1 while the other channels start at 0.
struct D2D1_COLOR_F {
    FLOAT r = 0, g = 0, b = 0, a = 1;
};

// A 3 x 2 matrix: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
struct D2D1_MATRIX_3X2_F {
    // The defaults form the identity, so a value-initialised matrix, as in D2D1_BRUSH_PROPERTIES,
    // leaves points where they are.
    FLOAT _11 = 1, _12 = 0, _21 = 0, _22 = 1, _31 = 0, _32 = 0;
    // Compares the six floats exactly, without a tolerance: two matrices computed along different
    // routes may differ by a rounding step and then compare unequal.
    friend bool operator==(const D2D1_MATRIX_3X2_F&, const D2D1_MATRIX_3X2_F&) = default;
};

namespace D2D1 {
constexpr D2D1_POINT_2F Point2F(FLOAT x = 0, FLOAT y = 0) { return {x, y}; }
constexpr D2D1_SIZE_F SizeF(FLOAT w = 0, FLOAT h = 0) { return {w, h}; }
constexpr D2D1_SIZE_U SizeU(UINT32 w = 0, UINT32 h = 0) { return {w, h}; }
constexpr D2D1_RECT_F RectF(FLOAT l = 0, FLOAT t = 0, FLOAT r = 0, FLOAT b = 0) { return {l, t, r, b}; }
constexpr D2D1_RECT_U RectU(UINT32 l = 0, UINT32 t = 0, UINT32 r = 0, UINT32 b = 0) { return {l, t, r, b}; }
constexpr D2D1_COLOR_F ColorF(FLOAT r, FLOAT g, FLOAT b, FLOAT a = 1) { return {r, g, b, a}; }
constexpr D2D1_MATRIX_3X2_F IdentityMatrix() { return {}; }
constexpr D2D1_MATRIX_3X2_F Matrix3x2F(FLOAT m11, FLOAT m12, FLOAT m21, FLOAT m22, FLOAT dx, FLOAT dy)
{
    return {m11, m12, m21, m22, dx, dy};
}
constexpr D2D1_MATRIX_3X2_F Translation(FLOAT dx, FLOAT dy) { return {1, 0, 0, 1, dx, dy}; }
// Scales about centre, which stays fixed. With sx = 2 and centre.x = 10 the offset is 10 - 20 =
// -10, so x = 10 maps to 10 and x = 12 maps to 14. The default centre is the origin and gives no
// offset.
constexpr D2D1_MATRIX_3X2_F Scale(FLOAT sx, FLOAT sy, D2D1_POINT_2F centre = {})
{
    return {sx, 0, 0, sy, centre.x - sx * centre.x, centre.y - sy * centre.y};
}
// a then b.
constexpr D2D1_MATRIX_3X2_F Multiply(const D2D1_MATRIX_3X2_F& a, const D2D1_MATRIX_3X2_F& b)
{
    // The order matters because points are row vectors. Translation(5, 0) followed by Scale(2, 2)
    // has the offset 5 * 2 = 10, so x = 1 becomes 12; the other way round the offset stays 5 and x
    // = 1 becomes 7.
    return {a._11 * b._11 + a._12 * b._21,         a._11 * b._12 + a._12 * b._22,
            a._21 * b._11 + a._22 * b._21,         a._21 * b._12 + a._22 * b._22,
            a._31 * b._11 + a._32 * b._21 + b._31, a._31 * b._12 + a._32 * b._22 + b._32};
}
constexpr D2D1_POINT_2F TransformPoint(const D2D1_MATRIX_3X2_F& m, D2D1_POINT_2F p)
{
    // The offset is added after the linear part, so a pure translation by (3, 4) takes (1, 1) to
    // (4, 5). This is meant for positions; a direction or a size would wrongly pick up the offset.
    return {p.x * m._11 + p.y * m._21 + m._31, p.x * m._12 + p.y * m._22 + m._32};
}
} // namespace D2D1

// DXGI formats the layer knows.
enum DXGI_FORMAT : UINT32 { DXGI_FORMAT_UNKNOWN = 0, DXGI_FORMAT_B8G8R8A8_UNORM = 87 };

// Premultiplied means the colour channels are already scaled by alpha: half-transparent white is
// stored as about 128 in all four bytes, where straight alpha keeps the colour at 255.
enum D2D1_ALPHA_MODE : UINT32 {
    D2D1_ALPHA_MODE_UNKNOWN = 0,
    D2D1_ALPHA_MODE_PREMULTIPLIED = 1,
    D2D1_ALPHA_MODE_STRAIGHT = 2,
    D2D1_ALPHA_MODE_IGNORE = 3,
};

struct D2D1_PIXEL_FORMAT {
    DXGI_FORMAT format = DXGI_FORMAT_B8G8R8A8_UNORM;
    D2D1_ALPHA_MODE alphaMode = D2D1_ALPHA_MODE_PREMULTIPLIED;
};

struct D2D1_BITMAP_PROPERTIES {
    D2D1_PIXEL_FORMAT pixelFormat;
    FLOAT dpiX = 96, dpiY = 96;
};

namespace D2D1 {
constexpr D2D1_PIXEL_FORMAT PixelFormat(DXGI_FORMAT f = DXGI_FORMAT_B8G8R8A8_UNORM,
                                        D2D1_ALPHA_MODE a = D2D1_ALPHA_MODE_PREMULTIPLIED)
{
    return {f, a};
}
// Called without arguments this gives the same values as the member defaults: premultiplied
// B8G8R8A8 at 96 DPI.
constexpr D2D1_BITMAP_PROPERTIES BitmapProperties(D2D1_PIXEL_FORMAT f = PixelFormat(), FLOAT dpiX = 96, FLOAT dpiY = 96)
{
    return {f, dpiX, dpiY};
}
} // namespace D2D1

enum D2D1_BITMAP_INTERPOLATION_MODE : UINT32 {
    D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR = 0,
    D2D1_BITMAP_INTERPOLATION_MODE_LINEAR = 1,
};

enum D2D1_EXTEND_MODE : UINT32 { D2D1_EXTEND_MODE_CLAMP = 0, D2D1_EXTEND_MODE_WRAP = 1, D2D1_EXTEND_MODE_MIRROR = 2 };

// The two axes are set independently. The defaults are clamp and linear, so a brush that should
// repeat has to ask for wrap or mirror on each axis.
struct D2D1_BITMAP_BRUSH_PROPERTIES {
    D2D1_EXTEND_MODE extendModeX = D2D1_EXTEND_MODE_CLAMP;
    D2D1_EXTEND_MODE extendModeY = D2D1_EXTEND_MODE_CLAMP;
    D2D1_BITMAP_INTERPOLATION_MODE interpolationMode = D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
};

// The defaults change nothing: full opacity and the identity transform.
struct D2D1_BRUSH_PROPERTIES {
    FLOAT opacity = 1;
    D2D1_MATRIX_3X2_F transform;
};

enum D2D1_ANTIALIAS_MODE : UINT32 { D2D1_ANTIALIAS_MODE_PER_PRIMITIVE = 0, D2D1_ANTIALIAS_MODE_ALIASED = 1 };

enum D2D1_CAP_STYLE : UINT32 {
    D2D1_CAP_STYLE_FLAT = 0,
    D2D1_CAP_STYLE_SQUARE = 1,
    D2D1_CAP_STYLE_ROUND = 2,
    D2D1_CAP_STYLE_TRIANGLE = 3,
};
enum D2D1_LINE_JOIN : UINT32 {
    D2D1_LINE_JOIN_MITER = 0,
    D2D1_LINE_JOIN_BEVEL = 1,
    D2D1_LINE_JOIN_ROUND = 2,
    D2D1_LINE_JOIN_MITER_OR_BEVEL = 3,
};
enum D2D1_DASH_STYLE : UINT32 {
    D2D1_DASH_STYLE_SOLID = 0,
    D2D1_DASH_STYLE_DASH = 1,
    D2D1_DASH_STYLE_DOT = 2,
    D2D1_DASH_STYLE_DASH_DOT = 3,
    D2D1_DASH_STYLE_DASH_DOT_DOT = 4,
    D2D1_DASH_STYLE_CUSTOM = 5,
};

// The defaults describe a plain solid line: flat ends, mitred corners and no dashes. dashCap and
// dashOffset matter only once dashStyle is other than solid.
struct D2D1_STROKE_STYLE_PROPERTIES {
    D2D1_CAP_STYLE startCap = D2D1_CAP_STYLE_FLAT;
    D2D1_CAP_STYLE endCap = D2D1_CAP_STYLE_FLAT;
    D2D1_CAP_STYLE dashCap = D2D1_CAP_STYLE_FLAT;
    D2D1_LINE_JOIN lineJoin = D2D1_LINE_JOIN_MITER;
    FLOAT miterLimit = 10;
    D2D1_DASH_STYLE dashStyle = D2D1_DASH_STYLE_SOLID;
    FLOAT dashOffset = 0;
};

// Alternate fills a point that an odd number of edges encloses; winding fills it when the signed
// turns around it do not add up to zero. Two nested squares drawn in the same direction leave a
// hole under alternate and none under winding.
enum D2D1_FILL_MODE : UINT32 { D2D1_FILL_MODE_ALTERNATE = 0, D2D1_FILL_MODE_WINDING = 1 };
enum D2D1_FIGURE_BEGIN : UINT32 { D2D1_FIGURE_BEGIN_FILLED = 0, D2D1_FIGURE_BEGIN_HOLLOW = 1 };
enum D2D1_FIGURE_END : UINT32 { D2D1_FIGURE_END_OPEN = 0, D2D1_FIGURE_END_CLOSED = 1 };
// Exclude depends on the order of the operands, since it takes the second area away from the
// first; the other three give the same area either way.
enum D2D1_COMBINE_MODE : UINT32 {
    D2D1_COMBINE_MODE_UNION = 0,
    D2D1_COMBINE_MODE_INTERSECT = 1,
    D2D1_COMBINE_MODE_XOR = 2,
    D2D1_COMBINE_MODE_EXCLUDE = 3,
};
enum D2D1_GEOMETRY_SIMPLIFICATION_OPTION : UINT32 {
    D2D1_GEOMETRY_SIMPLIFICATION_OPTION_CUBICS_AND_LINES = 0,
    D2D1_GEOMETRY_SIMPLIFICATION_OPTION_LINES = 1,
};

// Holds only three of the four points of a cubic curve: point1 and point2 are the controls and
// point3 the end. The curve starts at the current point of the figure.
struct D2D1_BEZIER_SEGMENT {
    D2D1_POINT_2F point1, point2, point3;
};

enum DWRITE_FONT_WEIGHT : UINT32 { DWRITE_FONT_WEIGHT_NORMAL = 400, DWRITE_FONT_WEIGHT_BOLD = 700 };
enum DWRITE_FONT_STYLE : UINT32 {
    DWRITE_FONT_STYLE_NORMAL = 0,
    DWRITE_FONT_STYLE_OBLIQUE = 1,
    DWRITE_FONT_STYLE_ITALIC = 2
};
enum DWRITE_FONT_STRETCH : UINT32 {
    DWRITE_FONT_STRETCH_CONDENSED = 3,
    DWRITE_FONT_STRETCH_NORMAL = 5,
    DWRITE_FONT_STRETCH_EXPANDED = 7
};
enum DWRITE_WORD_WRAPPING : UINT32 { DWRITE_WORD_WRAPPING_WRAP = 0, DWRITE_WORD_WRAPPING_NO_WRAP = 1 };
enum DWRITE_TEXT_ALIGNMENT : UINT32 {
    DWRITE_TEXT_ALIGNMENT_LEADING = 0,
    DWRITE_TEXT_ALIGNMENT_TRAILING = 1,
    DWRITE_TEXT_ALIGNMENT_CENTER = 2,
};
// Centre is 2 and far is 1, so the numbers do not follow the position from top to bottom; compare
// by name, not by order.
enum DWRITE_PARAGRAPH_ALIGNMENT : UINT32 {
    DWRITE_PARAGRAPH_ALIGNMENT_NEAR = 0,
    DWRITE_PARAGRAPH_ALIGNMENT_FAR = 1,
    DWRITE_PARAGRAPH_ALIGNMENT_CENTER = 2,
};

// D2DERR_RECREATE_TARGET: never answered (raster targets are never lost),
// named because callers test for it.
constexpr HRESULT D2DERR_RECREATE_TARGET = HRESULT(0x8899000Cu);
// The top bit is set, so FAILED holds for this code.
constexpr HRESULT D2DERR_WRONG_STATE = HRESULT(0x88990001u);

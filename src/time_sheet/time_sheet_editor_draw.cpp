// The grid's paint: backgrounds, header, frame labels, grid lines, cells,
// selection, cursor, hidden layers and insertion marks, in that order,
// over the pending repaint rectangle only; and the preview of a typed
// value over the cells its commit would change.
#include "afx/d2d/geometry.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/property/main.h"
#include "time_sheet/time_sheet_editor_private.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace Kestrova {

namespace {
const char* const drawSource = "src\\time_sheet\\TimeSheetEditor";

// Beat lines: every 3, 4, 6, 5, 6 and 5 frames at 6, 8, 12, 15, 24 and 30
// frames per second; a quarter second otherwise, and at least every frame
// (a hand-edited file may hold a rate below 4).
std::int32_t beatInterval(std::int32_t fps)
{
    switch (fps) {
    case 6: return 3;
    case 8: return 4;
    case 12:
    case 24: return 6;
    case 15:
    case 30: return 5;
    // The result is a modulus in frameColumn, so it may not be 0: a rate of 3 gives 3 / 4 = 0 and
    // is raised to 1, while 25 gives 6.
    default: return std::max(1, fps / 4);
    }
}

// A number of 0 stands for an empty cell and 1 or more for a cel; in a typed value, -1 stands for
// a hold of what precedes it. A hold is not empty by this test, so callers first resolve it with
// celAt.
bool isEmptyCel(const TimeSheetCell& c) { return c.number == 0; }

// What one cell of the preview shows.
struct CellLook {
    // The bitmap kind for cellMark; -1 draws none. Kind 0 is a valid mark, so show tests for >= 0.
    int mark = -1;
    enum class Label { None, Full, Half } label = Label::None;
    TimeSheetCell labelCel;
    // Here 0 means no filled text, unlike mark, where 0 is a bitmap.
    int fillBrush = 0; // a filled typed text: the fill, then text in textBrush
    int textBrush = 0;
    bool ordinary = false; // the ordinary cell rules decide
    // Stops previewCell from writing the typed value again when this frame is the top row.
    bool noTopRow = false;
};

// Everything one paint derives from the layout and the sheet.
struct Frame {
    CRect paint;
    D2D1_RECT_F clip{};
    // Both ends are inclusive, and a last below its first means that there is nothing to draw. The
    // column range starts out that way, and the methods that walk columns test for it before they
    // push a clip.
    std::int32_t firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
    std::int32_t fps = 24, perPage = 144, beat = 6;
    std::int32_t longest = 0;
    bool hasRange = false;
    std::int32_t rangeFirstLayer = 0, rangeLastLayer = 0, rangeFirst = 0, rangeLast = 0;
    // The frame whose row gets the closing slashes, one past the last frame shown. A range that
    // reaches beyond the sheet moves it down even when nothing is being typed.
    std::int32_t sheetEnd = 1;
    bool typing = false, lengthening = false;
    TimeSheetCell typed;
};

// Paints one frame and is then discarded. derive fills F once, and the later steps only read it,
// so they agree on the same rows, columns and input range. Rows named r count from the top of the
// window and frames named f from the start of the sheet, with f = L.topRow + r; yOf and cellRect
// take rows, while celAt and the layer take frames.
class GridPainter {
public:
    GridPainter(TimeSheetEditorPrivate& d, CRenderTarget& t) : d(d), t(t), res(d.resources), L(d.layout), s(d.sheet())
    {
    }

    void run();

private:
    // The frame column takes the first C pixels, so layer c starts at (c + 1) * C less the scroll:
    // layer 2 is at 3 * C when unscrolled. A scrolled layer can start left of C, which is why the
    // cell steps draw inside F.clip.
    float xOf(std::int32_t c) const { return float(c * C + C - L.horizontalOffset); }
    float yOf(std::int32_t r) const { return float(r * R + H); }
    D2D1_RECT_F cellRect(std::int32_t c, std::int32_t r) const
    {
        return D2D1::RectF(xOf(c), yOf(r), xOf(c) + float(C), yOf(r) + float(R));
    }
    // An R by R square centred across the column. With a column of 60 and a row of 20 it would
    // start (60 - 20) >> 1 = 20 pixels in.
    D2D1_RECT_F markSquare(std::int32_t c, std::int32_t r) const
    {
        const float x = xOf(c) + float((C - R) >> 1);
        return D2D1::RectF(x, yOf(r), x + float(R), yOf(r) + float(R));
    }
    void fill(float l, float tp, float r, float b, int brush)
    {
        t.FillRectangle(D2D1::RectF(l, tp, r, b), res.brush(brush));
    }
    void mark(int kind, const D2D1_RECT_F& dest)
    {
        t.DrawBitmap(res.mark(kind), dest, 1, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    }
    void cellMark(int kind, std::int32_t c, std::int32_t r)
    {
        // The cursor and selection marks (6 to 9, and 16 up) frame the whole cell and are
        // stretched to it; the rest keep the square so that they are not distorted.
        const bool whole = (kind >= 6 && kind <= 9) || kind >= 16;
        mark(kind, whole ? cellRect(c, r) : markSquare(c, r));
    }
    bool hasImage(const TimeSheetLayer& layer, const TimeSheetCell& cel) const
    {
        const std::int32_t kind = std::clamp(s.imageKind(), 0, 2);
        // An empty cell or a hold has no image to look up, so it counts as having one and gets the
        // normal brushes instead of those for a missing image. The kind is clamped before it
        // selects the image map.
        return cel.number <= 0 || layer.imageMap(kind).count(CelLabel(cel)) != 0;
    }
    QString labelOf(const TimeSheetCell& cel) const
    {
        return cel.number >= 1 ? CelLabel(cel) : Property::theProp.mainSection.emptyCellMark.get();
    }
    void label(const TimeSheetLayer& layer, const TimeSheetCell& cel, bool half, std::int32_t c, std::int32_t r)
    {
        // The brush tells two things at once: full or half strength, and whether the cel has an
        // image of the current kind.
        const bool image = hasImage(layer, cel);
        const int brush = half ? (image ? 24 : 26) : (image ? 22 : 25);
        t.DrawText(labelOf(cel), cellRect(c, r), res.brush(brush), res.format(27));
    }
    void filledText(const QString& text, int fillBrush, int textBrush, std::int32_t c, std::int32_t r)
    {
        D2D1_RECT_F rect = cellRect(c, r);
        // cells runs after gridLines, and the separator of the next column lies in the last pixel
        // of this cell. A fill of the full width would erase it.
        rect.right -= 1;
        t.FillRectangle(rect, res.brush(fillBrush));
        t.DrawText(text, cellRect(c, r), res.brush(textBrush), res.format(27));
    }
    // Resolves a hold to the cel it continues. A negative frame is read as frame 0, and the
    // optional result is the frame where that cel was found, which lets callers tell the first row
    // of a run from its later rows.
    TimeSheetCell celAt(const TimeSheetLayer& layer, std::int32_t f, std::int32_t* at = nullptr) const
    {
        std::int32_t where = 0;
        const TimeSheetCell cel = layer.FindCelAtOrBefore(std::max(0, f), where);
        if (at)
            *at = where;
        return cel;
    }
    // Rows past the end of the layer count as empty, and so does a hold that continues an empty
    // cell. For the cells 0, hold, 3, hold the first two are empty and the last two are not.
    bool rowIsEmpty(const TimeSheetLayer& layer, std::int32_t f) const
    {
        if (f >= layer.length())
            return true;
        const TimeSheetCell& cell = layer.cells()[std::size_t(f)];
        if (cell.number == 0)
            return true;
        return cell.isHold() && isEmptyCel(celAt(layer, f));
    }
    bool inRangeColumn(std::int32_t c) const { return F.hasRange && c >= F.rangeFirstLayer && c <= F.rangeLastLayer; }

    void derive();
    void backgrounds();
    void header();
    void frameColumn(std::vector<float>& pages, std::vector<float>& seconds, std::vector<float>& beats);
    void gridLines(const std::vector<float>& pages, const std::vector<float>& seconds, const std::vector<float>& beats);
    void cells();
    void ordinaryCell(const TimeSheetLayer& layer, std::int32_t c, std::int32_t r, std::int32_t f);
    void previewCell(const TimeSheetLayer& layer, std::int32_t c, std::int32_t r, std::int32_t f);
    void lengthenCell(const TimeSheetLayer& layer, std::int32_t c, std::int32_t r, std::int32_t f);
    CellLook bandLook(const TimeSheetLayer& layer, std::int32_t f) const;
    void show(const TimeSheetLayer& layer, const CellLook& look, std::int32_t c, std::int32_t r, std::int32_t f);
    void cursorMarks();
    void hiddenLayers();
    void insertionMarks();
    void triangleOutline(D2D1_POINT_2F a, D2D1_POINT_2F b, D2D1_POINT_2F c);
    bool multiCellSelection() const;

    TimeSheetEditorPrivate& d;
    CRenderTarget& t;
    TimeSheetD2DResource& res;
    TimeSheetEditorLayout& L;
    const TimeSheetData& s;
    const std::int32_t R = TimeSheetEditor::RowHeight;
    const std::int32_t C = TimeSheetEditor::ColumnWidth;
    const std::int32_t H = TimeSheetEditor::HeaderHeight;
    Frame F;
};

// A frame or layer selection counts even when it covers a single row or column. A cell selection
// counts only once its moving corner has left the anchor.
bool GridPainter::multiCellSelection() const
{
    if (!s.isSelected())
        return false;
    if (s.isFrameSelection() || s.isLayerSelection())
        return true;
    return s.anchorLayer() != s.currentLayer() || s.anchorFrame() != s.currentFrame();
}

void GridPainter::derive()
{
    CRect paint = d.takePaintRect();
    // Selection fills and marks can lie far from the pending rectangle, so with a selection the
    // whole client area is repainted, as it is when nothing is pending.
    if (paint.IsRectEmpty() || s.isSelected())
        paint = L.client;
    F.paint = paint;
    // The left edge never goes below C, so that scrolled layers and their marks cannot paint over
    // the frame column.
    F.clip = D2D1::RectF(float(std::max(paint.left, C)), float(paint.top), float(paint.right), float(paint.bottom));
    F.firstRow = std::clamp((paint.top - H) / R, 0, L.visibleRows);
    // The bottom of the rectangle is exclusive, hence the - 1: with a header of 40, rows of 20 and
    // a bottom of 80, (80 - 40 - 1) / 20 gives row 1, not the untouched row 2.
    F.lastRow = std::clamp((paint.bottom - H - 1) / R, 0, L.visibleRows);
    for (std::int32_t c = 0; c < L.layerCount; ++c) {
        const float x = xOf(c);
        // The first test asks whether the right edge of the layer passes the frame column. With
        // columns of 60 and a scroll of 30, layer 0 spans 30 to 90 and counts; with a scroll of 60
        // it ends at 60 and is skipped.
        if (x + float(C) > float(C) && x + float(C) >= float(paint.left) && x <= float(paint.right)) {
            // lastColumn is still -1 at the first hit, which therefore sets both ends; later hits
            // move only the last.
            if (F.lastColumn < F.firstColumn)
                F.firstColumn = c;
            F.lastColumn = c;
        }
    }
    if (F.lastColumn < 0)
        F.firstColumn = 0;
    // A sheet of a rate below 1 or of no page (a hand-edited file) is drawn
    // with 1: nothing here divides by 0.
    F.fps = std::max<std::int32_t>(1, s.movie().frameRate);
    F.perPage = std::max(1, F.fps * s.pageSeconds());
    F.beat = beatInterval(F.fps);
    F.longest = s.frameCount();
    F.typing = d.isTyping();
    F.typed = TimeSheetCell{L.typedNumber, L.typedLetter};
    std::int32_t fl, ff, ll, lf;
    // A real selection wins. Without one, typing applies to the cursor cell alone, so F.hasRange
    // is true whenever F.typing is.
    if (s.GetSelectionRange(fl, ff, ll, lf, false)) {
        F.hasRange = true;
        F.rangeFirstLayer = fl;
        F.rangeLastLayer = ll;
        F.rangeFirst = ff;
        F.rangeLast = lf;
    } else if (F.typing) {
        F.hasRange = true;
        F.rangeFirstLayer = F.rangeLastLayer = L.cursorLayer;
        F.rangeFirst = F.rangeLast = L.cursorFrame;
    }
    // With 10 frames and a range ending at frame 14 the end is 15, and typing then lengthens the
    // sheet by five frames. An empty sheet without a range still ends at 1, which leaves one blank
    // row above the slashes.
    F.sheetEnd = F.hasRange ? std::max(F.rangeLast + 1, F.longest) : std::max(1, F.longest);
    F.lengthening = F.typing && F.sheetEnd > F.longest;
}

void GridPainter::backgrounds()
{
    const Property::TsColorSection& colours = Property::theProp.tsColor;
    const std::uint32_t alpha = colours.color(18) >> 24;
    // The top byte of the colour is its alpha. A fully transparent colour for empty cells is
    // treated as if the option were off, and the layers get the two alternating backgrounds.
    const bool separate = colours.emptyCellColor.get() && alpha != 0;
    const float top = yOf(F.firstRow), bottom = yOf(F.lastRow + 1);
    if (F.lastColumn < F.firstColumn)
        return;
    t.PushAxisAlignedClip(F.clip);
    // A translucent colour has to blend with the normal background, so that is laid down first
    // over the whole clip, and the loop then adds only the empty runs. With an opaque colour the
    // loop fills both kinds of run itself.
    if (separate && alpha != 255)
        t.FillRectangle(F.clip, res.brush(2));
    for (std::int32_t c = F.firstColumn; c <= F.lastColumn; ++c) {
        const float x = xOf(c);
        if (!separate) {
            fill(x, top, x + float(C), bottom, c % 2 == 0 ? 2 : 3);
            continue;
        }
        const TimeSheetLayer& layer = s.GetLayer(c);
        std::int32_t r = F.firstRow;
        // Neighbouring rows of the same kind are joined into one rectangle: rows 0 to 3 empty and
        // 4 to 9 filled make two fills, not ten.
        while (r <= F.lastRow) {
            const bool empty = rowIsEmpty(layer, L.topRow + r);
            std::int32_t end = r + 1;
            while (end <= F.lastRow && rowIsEmpty(layer, L.topRow + end) == empty)
                ++end;
            if (empty || alpha == 255)
                fill(x, yOf(r), x + float(C), yOf(end), empty ? 18 : 2);
            r = end;
        }
    }
    t.PopAxisAlignedClip();
}

void GridPainter::header()
{
    if (F.paint.top >= H)
        return;
    if (F.paint.left == 0) {
        const D2D1_RECT_F box = D2D1::RectF(1.5f, 1.5f, float(C) - 5.5f, float(H) - 5.5f);
        if (d.hasFocus()) {
            CD2DPathGeometry rounded(nullptr, false);
            // If the geometry cannot be created only the focus outline is lost; the length below
            // is still written. The sink must be closed before the geometry can be drawn.
            if (SUCCEEDED(rounded.Create(&t))) {
                QPainterPath path;
                path.addRoundedRect(QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)), 5, 5);
                CD2DGeometrySink sink(rounded);
                sink.addPath(path);
                sink.Close();
                t.DrawGeometry(&rounded, res.brush(13), 1);
            }
        }
        D2D1_RECT_F text = box;
        text.bottom -= 1;
        // The sheet length as seconds and leftover frames: 100 frames at 24 per second read 4+4.
        t.DrawText(QStringLiteral("%1+%2").arg(F.longest / F.fps).arg(F.longest % F.fps), text, res.brush(13),
                   res.format(30));
    }
    if (F.lastColumn < F.firstColumn)
        return;
    t.PushAxisAlignedClip(F.clip);
    for (std::int32_t c = F.firstColumn; c <= F.lastColumn; ++c) {
        const QString name = s.GetLayer(c).celName().toQString();
        const D2D1_RECT_F rect = D2D1::RectF(xOf(c), 0, xOf(c) + float(C), float(R));
        // Longer names switch format by length: up to 5 characters, 6 or 7, then 8 and more. The
        // clip around the text keeps a name that still does not fit out of its neighbours.
        const int format = name.size() < 6 ? 27 : name.size() < 8 ? 31 : 32;
        t.PushAxisAlignedClip(rect);
        t.DrawText(name, rect, res.brush(12), res.format(format));
        t.PopAxisAlignedClip();
    }
    t.PopAxisAlignedClip();
}

// Walks the painted rows once, writes their labels and sorts their bottom edges into the three
// lists that gridLines draws. The lists are filled even when the frame column itself is not being
// painted, because the lines cross the whole grid.
void GridPainter::frameColumn(std::vector<float>& pages, std::vector<float>& seconds, std::vector<float>& beats)
{
    const std::int32_t f0 = L.topRow + F.firstRow;
    // The page and the frame within it both count from 1: with 144 frames to a page, frame index
    // 150 is frame 7 of page 2.
    std::int32_t page = f0 / F.perPage + 1, n = f0 % F.perPage + 1;
    const bool labels = F.paint.left == 0;
    for (std::int32_t r = F.firstRow; r <= F.lastRow; ++r) {
        const D2D1_RECT_F rect = D2D1::RectF(0, yOf(r), float(C - 5), yOf(r) + float(R));
        if (labels && n % 2 == 0)
            t.DrawText(QString::number(n), rect, res.brush(12), res.format(34));
        const float bottom = yOf(r) + float(R);
        // The order of the tests gives a row one line at most, the strongest: the last frame of a
        // page also ends a second, and the end of a second is usually a beat as well.
        if (n % F.fps == 0) {
            (n == F.perPage ? pages : seconds).push_back(bottom);
        } else if (n % F.beat == 0) {
            // The first frame of a second carries the page label if it starts a page, else the
            // seconds already passed. At 24 frames per second, frame 25 of page 2 gives (144 + 25)
            // / 24 = 7.
            beats.push_back(bottom);
        } else if (n % F.fps == 1 && labels) {
            if (n == 1)
                t.DrawText(QStringLiteral("p-%1").arg(page), rect, res.brush(13), res.format(27));
            else
                t.DrawText(QStringLiteral("%1\u201D").arg(((page - 1) * F.perPage + n) / F.fps), rect, res.brush(13),
                           res.format(28));
        }
        if (++n > F.perPage) {
            n = 1;
            ++page;
        }
    }
}

void GridPainter::gridLines(const std::vector<float>& pages, const std::vector<float>& seconds,
                            const std::vector<float>& beats)
{
    const float left = float(F.paint.left), right = float(F.paint.right);
    const float top = float(F.paint.top), bottom = float(F.paint.bottom);
    // The lines lie just inside the bottom edge of their row or of the header, 4 pixels thick for
    // the header, 2 for a page and 1 for a second.
    if (H > F.paint.top && H - 4 < F.paint.bottom)
        fill(left, float(H - 4), right, float(H), 14);
    for (float y : pages)
        fill(left, y - 2, right, y, 14);
    for (float y : seconds)
        fill(left, y - 1, right, y, 14);
    // A one pixel stroke is centred on its coordinates, so the half pixel makes it cover exactly
    // one pixel row instead of blurring over two.
    for (float y : beats)
        t.DrawLine(D2D1::Point2F(left, y - 0.5f), D2D1::Point2F(right, y - 0.5f), res.brush(14), 1, res.dashStroke());
    if (C >= F.paint.left)
        fill(float(C - 4), top, float(C), bottom, 14);
    // A layer at or left of C needs no separator, since the thick edge of the frame column already
    // stands there.
    for (std::int32_t c = F.firstColumn; c <= F.lastColumn; ++c)
        if (xOf(c) > float(C))
            fill(xOf(c) - 1, top, xOf(c), bottom, 14);
    // The last layer is closed with a thick line, and the area to its right is painted over. This
    // also hides the part of the cursor band that run drew there.
    if (F.lastColumn >= 0 && F.lastColumn == L.layerCount - 1) {
        const float xr = xOf(F.lastColumn) + float(C);
        if (xr < right) {
            fill(xr - 1, top, xr + 3, bottom, 14);
            if (xr + 3 < right)
                fill(xr + 3, top, right, bottom, 1);
        }
    }
}

void GridPainter::cells()
{
    if (F.lastColumn < F.firstColumn)
        return;
    t.PushAxisAlignedClip(F.clip);
    for (std::int32_t c = F.firstColumn; c <= F.lastColumn; ++c) {
        const TimeSheetLayer& layer = s.GetLayer(c);
        const std::int32_t n = layer.length();
        for (std::int32_t r = F.firstRow; r <= F.lastRow; ++r) {
            const std::int32_t f = L.topRow + r;
            if (f < n) {
                const std::int32_t f0 = F.rangeFirst, f1 = F.rangeLast;
                // These bounds must stay the same as fb and fa2 in bandLook, which chooses its
                // rules by comparing the frame with them.
                const std::int32_t fb = f0 >= 1 ? f0 - 1 : f0;
                const std::int32_t fa2 = f1 + 2 < F.longest ? f1 + 2 : f1;
                if (F.typing && inRangeColumn(c) && f >= fb && f <= fa2)
                    previewCell(layer, c, r, f);
                else
                    ordinaryCell(layer, c, r, f);
            } else if (f == F.sheetEnd) {
                // Reached only past the end of the layer, so a layer's own cells are never
                // replaced by the slashes.
                t.DrawText(QStringLiteral("////////"), cellRect(c, r), res.brush(13), res.format(27));
            } else if (f < F.sheetEnd && F.lengthening) {
                lengthenCell(layer, c, r, f);
            }
        }
    }
    t.PopAxisAlignedClip();
}

// Draws a cell as stored. The frame must lie within the layer, as cells() is indexed without a
// check. Holds over an empty cell draw a run: the cells 0, hold, hold, hold, 5 give the marks 4,
// 5, 2, 3 and then the label 5.
void GridPainter::ordinaryCell(const TimeSheetLayer& layer, std::int32_t c, std::int32_t r, std::int32_t f)
{
    const std::int32_t n = layer.length();
    const TimeSheetCell& cell = layer.cells()[std::size_t(f)];
    if (cell.number >= 1) {
        label(layer, cell, false, c, r);
        return;
    }
    if (cell.number == 0) {
        cellMark(4, c, r);
        return;
    }
    std::int32_t q = 0;
    // The search starts one frame back, so q can equal f only at frame 0, where a hold has nothing
    // before it.
    const TimeSheetCell held = celAt(layer, f == 0 ? 0 : f - 1, &q);
    const bool nextHold = f + 1 < n && layer.cells()[std::size_t(f + 1)].isHold();
    if (isEmptyCel(held)) {
        if (f == q)
            cellMark(4, c, r);
        else if (f + 1 < n)
            cellMark(nextHold ? (f == q + 1 ? 5 : 2) : 3, c, r);
        else
            cellMark(F.lengthening ? 2 : 3, c, r);
        return;
    }
    if (f + 1 < n)
        cellMark(nextHold ? 0 : 1, c, r);
    else
        cellMark(F.lengthening ? 0 : 1, c, r);
    // The held cel is also named, at half strength, where its own label may be out of sight or cut
    // off: on the top row, on the first frame of the range and on the one after it. For a range 5
    // to 8 that is frames 5 and 9, or 5 and 8 if the sheet has only 9 frames.
    const std::int32_t after = F.rangeLast + 1 < F.longest ? F.rangeLast + 1 : F.rangeLast;
    const bool rangeEdge = inRangeColumn(c) && (f == F.rangeFirst || (F.rangeFirst != F.rangeLast && f == after));
    if (f == L.topRow || rangeEdge)
        label(layer, held, true, c, r);
}

// The band rules of the preview, for a frame from the one before the input
// range to the second after it.
CellLook GridPainter::bandLook(const TimeSheetLayer& layer, std::int32_t f) const
{
    using Label = CellLook::Label;
    // Everything read here is the sheet before the commit. For a range 4 to 6 well inside the
    // sheet, fb is 3, fs 5, fa 7 and fa2 8. Near either end some of them fall back onto the range
    // itself; the tests below then run in a fixed order and the first match decides, so their
    // order matters.
    const std::int32_t n = layer.length(), f0 = F.rangeFirst, f1 = F.rangeLast;
    const std::int32_t fb = f0 >= 1 ? f0 - 1 : f0, fs = f0 + 1 < f1 ? f0 + 1 : f0;
    const std::int32_t fa = f1 + 1 < F.longest ? f1 + 1 : f1, fa2 = f1 + 2 < F.longest ? f1 + 2 : f1;
    std::int32_t a = 0, firstAt = 0, sAt = 0;
    // A is the value that leads into the range, which is what a typed hold continues.
    const TimeSheetCell A = celAt(layer, fb, &a), FIRST = celAt(layer, f0, &firstAt), SECOND = celAt(layer, fs, &sAt);
    const TimeSheetCell LAST = celAt(layer, f1), AFTER = celAt(layer, fa), AFTER2 = celAt(layer, fa2);
    const TimeSheetCell& V = F.typed;
    const bool vHold = V.number == -1, vCel = V.number >= 1;
    // A hold typed after an empty cell only extends the emptiness, so it shares the rules of a
    // typed 0. Exactly one of emptyLike, hold and vCel is true.
    const bool emptyLike = V.number == 0 || (vHold && isEmptyCel(A));
    const bool hold = vHold && !isEmptyCel(A);
    // Marks 10 to 15 are the counterparts of 0 to 5 for cells whose value would change: 0 and 1
    // are the middle and end of a held cel, 2 and 3 the middle and end of an empty run, 4 its
    // first row and 5 its second.
    CellLook look;
    auto withLabel = [&](int markKind, Label kind, const TimeSheetCell& cel) {
        look.mark = markKind;
        look.label = kind;
        look.labelCel = cel;
        return look;
    };
    if (f == f0) {
        if (emptyLike) {
            if (isEmptyCel(FIRST)) {
                if (firstAt == f)
                    look.mark = 4;
                else if (f + 1 == n || (f + 1 == fa && !isEmptyCel(AFTER)))
                    look.mark = 3;
                else
                    look.mark = f == firstAt + 1 ? 5 : 2;
            } else if (isEmptyCel(A)) {
                look.mark = n == fa ? 13 : isEmptyCel(AFTER) ? 12 : 13;
            } else {
                look.mark = 14;
            }
            return look;
        }
        if (hold) {
            // Frame 0 has nothing before it to hold, so the hold leaves its present cel, shown
            // with its full label.
            if (f == 0)
                return withLabel(-1, Label::Full, FIRST);
            // The held value ends here if the layer does, or if the range is one frame and another
            // cel follows. With cel 2 before a frame where cel 3 starts and goes on, a typed hold
            // gives mark 11: changed, and the end of cel 2.
            const bool end = f + 1 == n || (fa == f0 + 1 && !(A == AFTER));
            if (A == FIRST)
                return withLabel(end ? 1 : 0, Label::Half, FIRST);
            look.mark = end ? 11 : 10;
            return look;
        }
        const bool image = hasImage(layer, V);
        // A typed value equal to what the cell already shows gets its own fill, so a commit
        // without effect here looks different from a change.
        look.fillBrush = image ? (V == FIRST ? 15 : 7) : 25;
        look.textBrush = 23;
        return look;
    }
    if (f == f1) {
        if (emptyLike) {
            // True if this last frame shows a cel now and would lose it, which selects the changed
            // marks.
            const bool cel = !isEmptyCel(LAST);
            if (f + 1 != n && isEmptyCel(AFTER)) {
                if (isEmptyCel(A) && f != 1)
                    look.mark = cel ? 12 : 2;
                else if (f == f0 + 1)
                    look.mark = cel ? 15 : 5;
                else
                    look.mark = cel ? 12 : 2;
            } else {
                look.mark = cel ? 13 : 3;
            }
            return look;
        }
        const TimeSheetCell& base = hold ? A : V;
        // The run goes on past the range only if the next frame already shows the same value.
        // Typing 4 over frames 3 to 5 inside a long run of cel 4 gives mark 0 here: unchanged and
        // continuing.
        const bool cont = f + 1 != n && base == AFTER;
        look.mark = base == LAST ? (cont ? 0 : 1) : (cont ? 10 : 11);
        return look;
    }
    // Reached only for ranges of three frames or more, since fs otherwise equals f0. The second
    // row of an empty run has a mark of its own, but only if the run starts in the range and not
    // before it.
    if (f == fs && emptyLike) {
        if (isEmptyCel(SECOND)) {
            if (f == 1 && f - sAt == 1)
                look.mark = 5;
            else if (isEmptyCel(A))
                look.mark = 2;
            else if (f + 1 == fa && !isEmptyCel(AFTER))
                look.mark = 3;
            else
                look.mark = 5;
        } else {
            look.mark = isEmptyCel(A) ? 12 : 15;
        }
        return look;
    }
    // The frame before the range keeps its value, but its mark may change between continuing and
    // ending. With a cel held up to here, a typed 0 or another cel ends it (mark 1), while a hold
    // or the same cel carries it on (mark 0).
    if (f == fb) {
        if (a == f) {
            if (isEmptyCel(A))
                look.mark = 4;
            else
                return withLabel(-1, Label::Full, A);
        } else if (emptyLike) {
            look.mark = isEmptyCel(A) ? (f == a + 1 ? 5 : 2) : 1;
        } else if (hold) {
            look.mark = 0;
        } else {
            look.mark = V == A ? 0 : isEmptyCel(A) ? 3 : 1;
        }
        return look;
    }
    if (f == fa) {
        if (emptyLike) {
            // A cel held across the range is cut by the emptiness and starts again here, so it
            // gets its full label. With cel 3 on frames 0 to 9 and 0 typed on frame 4, frame 5
            // reads 3.
            if (!isEmptyCel(AFTER))
                return withLabel(-1, Label::Full, AFTER);
            look.mark = (isEmptyCel(A) && f != 1) ? 2 : f == f0 + 1 ? 5 : 2;
            return look;
        }
        const TimeSheetCell& base = hold ? A : V;
        if (vCel && isEmptyCel(AFTER)) {
            look.mark = 4;
            return look;
        }
        // The value of the range runs on into this frame, so its cel is named at half strength as
        // a continuation. The mark depends on whether the frame after shows it too.
        if (base == AFTER)
            return withLabel(AFTER == AFTER2 ? 0 : 1, Label::Half, AFTER);
        if (isEmptyCel(AFTER)) {
            look.mark = 4;
            return look;
        }
        return withLabel(-1, Label::Full, AFTER);
    }
    if (f == fa2) {
        if (!isEmptyCel(AFTER2)) {
            look.ordinary = true;
            look.noTopRow = true;
            return look;
        }
        const bool nextEmpty = isEmptyCel(celAt(layer, f + 1));
        if (!emptyLike)
            look.mark = nextEmpty ? (isEmptyCel(AFTER) ? 5 : 4) : 3;
        else if (!isEmptyCel(A) && f == f0 + 1)
            look.mark = 5;
        else
            look.mark = isEmptyCel(AFTER) ? (nextEmpty ? 2 : 3) : 4;
        return look;
    }
    if (!(f > f0 && f < f1)) {
        look.ordinary = true;
        look.noTopRow = true;
        return look;
    }
    // Strictly inside the range only the present value matters: unchanged cells keep the plain
    // middle mark, and the others get its changed counterpart.
    const TimeSheetCell here = celAt(layer, f);
    if (emptyLike)
        look.mark = isEmptyCel(here) ? 2 : 12;
    else
        look.mark = here == (hold ? A : V) ? 0 : 10;
    return look;
}

// The order counts: the fill goes down first, then the mark, then the label on top. The filled
// text is always that of the typed value, while a label may name another cel.
void GridPainter::show(const TimeSheetLayer& layer, const CellLook& look, std::int32_t c, std::int32_t r,
                       std::int32_t f)
{
    if (look.ordinary) {
        ordinaryCell(layer, c, r, f);
        return;
    }
    if (look.fillBrush != 0)
        filledText(CelLabel(F.typed), look.fillBrush, look.textBrush, c, r);
    if (look.mark >= 0)
        cellMark(look.mark, c, r);
    if (look.label != CellLook::Label::None)
        label(layer, look.labelCel, look.label == CellLook::Label::Half, c, r);
}

void GridPainter::previewCell(const TimeSheetLayer& layer, std::int32_t c, std::int32_t r, std::int32_t f)
{
    const CellLook look = bandLook(layer, f);
    show(layer, look, c, r, f);
    const std::int32_t f0 = F.rangeFirst, f1 = F.rangeLast;
    std::int32_t a = 0;
    const TimeSheetCell A = celAt(layer, f0 >= 1 ? f0 - 1 : f0, &a);
    const TimeSheetCell& V = F.typed;
    const bool hold = V.number == -1 && !isEmptyCel(A), cel = V.number >= 1;
    // Goes on only when the top row lies inside the range below its first frame, so that the frame
    // with the typed text has scrolled away. For a range 5 to 20 with frame 10 on top, the value
    // is written in row 0.
    if (look.noTopRow || f != L.topRow || f == f0 || !(f0 < f && f <= f1) || !(hold || cel))
        return;
    // The value that continues into the top row is written there.
    const TimeSheetCell here = celAt(layer, f);
    const TimeSheetCell& shown = hold ? A : V;
    const bool image = hasImage(layer, shown);
    const QString text = labelOf(shown);
    // A hold that changes nothing here gets plain text; in the other cases the text stands on a
    // fill whose brush tells an unchanged cel from a changed one.
    if (hold && here == A) {
        t.DrawText(text, cellRect(c, r), res.brush(image ? 8 : 26), res.format(27));
        return;
    }
    const int fillBrush = (cel && here == V) ? (image ? 16 : 26) : (image ? 8 : 26);
    filledText(text, fillBrush, 10, c, r);
}

// Draws a frame past the end of its layer that the commit would add. Such cells are new, so they
// take the marks from 10 up, and the last row before F.sheetEnd closes its run.
void GridPainter::lengthenCell(const TimeSheetLayer& layer, std::int32_t c, std::int32_t r, std::int32_t f)
{
    const bool last = f == F.sheetEnd - 1;
    const std::int32_t f0 = F.rangeFirst, f1 = F.rangeLast, fb = f0 >= 1 ? f0 - 1 : f0;
    const TimeSheetCell& V = F.typed;
    // Layers outside the range are lengthened too, by carrying on their last value. A layer
    // without cells grows as one empty run: for four frames the marks are 14, 15, 12, 13.
    if (!inRangeColumn(c)) {
        const std::int32_t n = layer.length();
        if (n == 0) {
            cellMark(f == 0 ? 14 : !last ? (f == 1 ? 15 : 12) : 13, c, r);
            return;
        }
        std::int32_t l = 0;
        const TimeSheetCell end = celAt(layer, n - 1, &l);
        if (!last)
            cellMark(isEmptyCel(end) ? (f == l + 1 ? 15 : 12) : 10, c, r);
        else
            cellMark(isEmptyCel(end) ? 13 : 11, c, r);
        return;
    }
    std::int32_t a = 0;
    const TimeSheetCell A = celAt(layer, fb, &a);
    const bool vHold = V.number == -1;
    const bool emptyLike = V.number == 0 || (vHold && isEmptyCel(A));
    const bool hold = vHold && !isEmptyCel(A);
    if (f >= f0 && f <= f1) {
        if (f == f0) {
            if (emptyLike)
                cellMark(!isEmptyCel(A) ? 14 : f + 1 == F.sheetEnd ? 13 : 12, c, r);
            else if (hold && f == 0)
                label(layer, celAt(layer, f0), false, c, r);
            else if (hold)
                cellMark(f + 1 == F.sheetEnd ? 11 : 10, c, r);
            else
                filledText(CelLabel(V), hasImage(layer, V) ? 7 : 25, 10, c, r);
        } else if (!last) {
            cellMark(emptyLike ? (f == a + 1 ? 15 : 12) : 10, c, r);
        } else {
            cellMark(emptyLike ? 13 : 11, c, r);
        }
    } else {
        // The gap between the old end and the range continues A. Its last frame closes that run
        // only if a value other than A was typed; a hold carries it into the range. If the layer
        // has 3 frames and the range is 6 to 8, the gap is frames 3 to 5.
        const bool changesBefore = f == fb && !vHold && !(V == A);
        if (isEmptyCel(A))
            cellMark(f == 0 ? 14 : changesBefore ? 13 : f == a + 1 ? 15 : 12, c, r);
        else
            cellMark(changesBefore ? 11 : 10, c, r);
    }
    // Names the cel being continued where a typed hold begins, or on the top row when its start
    // has scrolled out of view.
    if ((vHold && f == f0) || (f == L.topRow && f < f0)) {
        const TimeSheetCell here = celAt(layer, f);
        if (here.number >= 1)
            label(layer, here, true, c, r);
    }
}

void GridPainter::cursorMarks()
{
    // Typing has its own set of three marks, in the same order: the single cursor, then the left
    // and right ends of a selection.
    const int base = F.typing ? 16 : 6;
    t.PushAxisAlignedClip(F.clip);
    if (multiCellSelection()) {
        const std::int32_t firstRow = s.firstFrame() - L.topRow;
        const bool rowShown = firstRow >= 0 && firstRow <= L.visibleRows;
        if (s.isFrameSelection() && rowShown && L.layerCount > 0) {
            cellMark(base + 1, 0, firstRow);
            cellMark(base + 2, L.layerCount - 1, firstRow);
        } else if (s.isLayerSelection() && L.topRow == 0) {
            // The ends of a layer selection are marked in the row of frame 0, so they show only
            // when the grid is scrolled to the top. Both ends are clamped to existing layers.
            cellMark(base + 1, std::max(0, s.firstLayer()), 0);
            cellMark(base + 2, std::min(L.layerCount - 1, s.lastLayer()), 0);
        } else if (s.isCellSelection() && rowShown) {
            cellMark(base + 1, s.firstLayer(), firstRow);
            cellMark(base + 2, s.lastLayer(), firstRow);
        }
    } else {
        const std::int32_t r = L.cursorFrame - L.topRow;
        // Compared with the painted rows and columns, not the window, so a repaint elsewhere
        // leaves the cursor mark alone.
        if (r >= F.firstRow && r <= F.lastRow && L.cursorLayer >= F.firstColumn && L.cursorLayer <= F.lastColumn)
            cellMark(base, L.cursorLayer, r);
    }
    t.PopAxisAlignedClip();
}

void GridPainter::hiddenLayers()
{
    t.PushAxisAlignedClip(F.clip);
    // Goes over all the layers, not just the painted columns; the clip drops what lies outside.
    // This runs after the cells and cursor so that it covers them.
    for (std::int32_t c = 0; c < L.layerCount; ++c) {
        if (!s.GetLayer(c).isHidden())
            continue;
        // One pixel short, so that the separator of the next column stays visible.
        const float x = xOf(c), x2 = xOf(c) + float(C) - 1;
        fill(x, 0, x2, float(H - 4), 6);
        fill(x, float(H), x2, float(L.height), 6);
        t.DrawLine(D2D1::Point2F(x, 0), D2D1::Point2F(x2, float(H - 4)), res.brush(14));
        t.DrawLine(D2D1::Point2F(x2, 0), D2D1::Point2F(x, float(H - 4)), res.brush(14));
    }
    t.PopAxisAlignedClip();
}

void GridPainter::triangleOutline(D2D1_POINT_2F a, D2D1_POINT_2F b, D2D1_POINT_2F c)
{
    t.DrawLine(a, b, res.brush(7), 2);
    t.DrawLine(b, c, res.brush(7), 2);
    t.DrawLine(c, a, res.brush(7), 2);
}

void GridPainter::insertionMarks()
{
    using D2D1::Point2F;
    // The row mark takes precedence over a layer mark. It lies on the top edge of the cursor's
    // row, with a triangle at each end pointing inwards. No clip is pushed here, so the marks may
    // reach over the frame column.
    if (d.rowInsertMark) {
        const float y = yOf(L.cursorFrame - L.topRow), b = float(L.header.right);
        fill(10, y - 1, b - 10, y + 1, 7);
        triangleOutline(Point2F(10, y), Point2F(0, y - 6), Point2F(0, y + 6));
        triangleOutline(Point2F(b - 10, y), Point2F(b, y - 6), Point2F(b, y + 6));
    } else if ((d.leftInsertMark || d.rightInsertMark) && s.isSelected()) {
        // The right-hand mark uses the left edge of the layer after the selection, which is the
        // right edge of the last selected one and also works for the last layer of the sheet.
        const float x = d.leftInsertMark ? xOf(s.firstLayer()) : xOf(s.lastLayer() + 1);
        fill(x - 1, float(H), x + 1, float(L.height), 7);
        triangleOutline(Point2F(x, float(H)), Point2F(x - 6, 6), Point2F(x + 6, 6));
    }
}

// Later steps paint over earlier ones, so the order is part of the result: row and selection fills
// come before the text and lines they lie under. derive must run first, and frameColumn before
// gridLines, which draws the positions it collected.
void GridPainter::run()
{
    derive();
    backgrounds();
    if (F.paint.left == 0)
        fill(0, float(F.paint.top), float(C), float(F.paint.bottom), 4);
    if (F.paint.top == 0)
        fill(float(F.paint.left), 0, float(F.paint.right), float(H), 4);
    const std::int32_t cursorRow = L.cursorFrame - L.topRow;
    if (cursorRow >= F.firstRow && cursorRow <= F.lastRow) {
        fill(0, yOf(cursorRow), float(L.width), yOf(cursorRow) + float(R), 10);
        if (s.isSelected() && !multiCellSelection()) {
            t.PushAxisAlignedClip(F.clip);
            t.FillRectangle(cellRect(L.cursorLayer, cursorRow), res.brush(5));
            t.PopAxisAlignedClip();
        }
    }
    if (multiCellSelection()) {
        t.PushAxisAlignedClip(F.clip);
        // The rows of a frame or cell selection, clamped to the window (a
        // layer selection has no frames).
        auto rowEdge = [&](std::int32_t frame) { return yOf(std::clamp(frame - L.topRow, -1, L.visibleRows + 1)); };
        if (s.isFrameSelection()) {
            // A frame selection also colours the frame column, which the clip excludes. The clip
            // is lifted for this one fill and pushed again, because the pop at the end of the
            // block expects it.
            t.PopAxisAlignedClip();
            // Rows scrolled above the window would start the fill inside the header, so its top is
            // held at H.
            fill(0, std::max(rowEdge(s.firstFrame()), float(H)), float(L.width), rowEdge(s.lastFrame() + 1), 5);
            t.PushAxisAlignedClip(F.clip);
        } else if (s.isLayerSelection()) {
            const std::int32_t first = std::max(0, s.firstLayer()), last = std::min(L.layerCount - 1, s.lastLayer());
            if (last >= first)
                fill(xOf(first), 0, xOf(last) + float(C), float(L.height), 5);
        } else {
            fill(xOf(s.firstLayer()), std::max(rowEdge(s.firstFrame()), float(H)), xOf(s.lastLayer()) + float(C),
                 rowEdge(s.lastFrame() + 1), 5);
        }
        // The cursor frame: the moving corner of a cell rectangle, else the
        // cursor cell.
        const std::int32_t markLayer = s.isCellSelection() ? s.currentLayer() : L.cursorLayer;
        const std::int32_t markRow = (s.isCellSelection() ? s.currentFrame() : L.cursorFrame) - L.topRow;
        if (markLayer >= F.firstColumn && markLayer <= F.lastColumn && markRow >= 0 && markRow < L.visibleRows)
            cellMark(9, markLayer, markRow);
        t.PopAxisAlignedClip();
    }
    header();
    std::vector<float> pages, seconds, beats;
    frameColumn(pages, seconds, beats);
    gridLines(pages, seconds, beats);
    cells();
    cursorMarks();
    hiddenLayers();
    insertionMarks();
}
} // namespace

void TimeSheetEditor::Draw(CRenderTarget* target)
{
    TimeSheetEditorPrivate& d = *d_;
    ++d.drawCount;
    // The row height is a divisor in derive, so a value below 1 must not get that far.
    if (RowHeight < 1 || !target || !d.document)
        return;
    RunInErrorLadderBox({drawSource, __LINE__, {}, {}}, [&] {
        // At 96 DPI one drawing unit is one pixel, which the whole pixel coordinates and half
        // pixel offsets of the painter rely on.
        target->SetDpi(D2D1::SizeF(96, 96));
        // Brushes, formats and marks are made at the first draw that needs them. If that fails
        // nothing is painted, and since isMade is asked on every draw, the next one can try again.
        if (!d.resources.isMade() &&
            !d.resources.Create(target, QString::fromStdWString(OS::Font::g_regularName), float(RowHeight - 4),
                                D2D1::SizeU(UINT32(ColumnWidth), UINT32(RowHeight)))) {
            d.takePaintRect();
            return;
        }
        GridPainter(d, *target).run();
    });
}

} // namespace Kestrova

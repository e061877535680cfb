// Draws the launcher's cursors: one 32 x 32 two-colour PNG a cursor (black
// lines, white fill, the rest transparent) named by its number, written into
// <resources>/cursors, and the resource text that gives each picture its
// id's name (which the generated resource_ids.h carries) and its hot spot,
// <resources>/ui/cursors.res.
//
// A tool's cursor is its picture with the hot spot where the tool acts; the
// alternate cursor of a tool, shown over pixels that colour protection
// keeps, is the same picture with the shield mark in the lower right corner.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Turns a table of drawing functions into cursor files. pictures() pairs each number, name and hot
// spot with a function, and main runs each function on a fresh transparent image, saves the image
// and appends a CURSOR statement to one text. The functions share nothing but the painter they are
// given, and later strokes cover earlier ones, so the order of calls inside a picture decides what
// stays visible. The text is written after the last picture is saved, so a picture that fails
// leaves cursors.res as it was.
constexpr int side = 32;
const QColor ink(Qt::black);
const QColor paper(Qt::white);

// Strokes a path one pixel wide in ink over a halo three pixels wide in
// paper, so the line shows on dark and light pixels alike.
void haloStroke(QPainter& p, const QPainterPath& path)
{
    // The paper stroke has to come first: the ink then covers its middle and leaves about a pixel
    // of paper on either side. The square caps carry the halo past both ends of the line too.
    p.strokePath(path, QPen(paper, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.strokePath(path, QPen(ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void haloLine(QPainter& p, QPointF a, QPointF b)
{
    QPainterPath path(a);
    path.lineTo(b);
    haloStroke(p, path);
}

// A filled shape: paper inside, an ink outline.
void outlined(QPainter& p, const QPainterPath& path, const QColor& fill = paper)
{
    // Fill before stroke, or the fill would eat into the outline. With ink as the fill the shape
    // comes out solid.
    p.fillPath(path, fill);
    p.strokePath(path, QPen(ink, 1));
}

// Rows of text: '#' ink, '.' paper, anything else transparent.
void glyph(QPainter& p, int x, int y, const std::vector<const char*>& rows)
{
    // Rows may differ in length, as each is read up to its terminating zero. A blank leaves
    // whatever was drawn there before.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; rows[r][c]; ++c)
            if (rows[r][c] == '#' || rows[r][c] == '.')
                p.fillRect(x + c, y + int(r), 1, 1, rows[r][c] == '#' ? ink : paper);
}

// A cross-hair around (x, y) whose arms run from 2 to arm pixels from the
// centre, leaving the aimed pixel and its neighbours visible.
void crossHair(QPainter& p, int x, int y, int arm)
{
    // An arm of 3 at (4, 27) gives lines between 2 and 3 pixels from the centre, ending at x = 1
    // and y = 30, still inside the image. An arm must be longer than 2 to point outwards.
    haloLine(p, QPointF(x - arm, y), QPointF(x - 2, y));
    haloLine(p, QPointF(x + 2, y), QPointF(x + arm, y));
    haloLine(p, QPointF(x, y - arm), QPointF(x, y - 2));
    haloLine(p, QPointF(x, y + 2), QPointF(x, y + arm));
}

QPainterPath shieldPath(int x, int y)
{
    // The shield is 8 wide and 9 high. From the mark's default corner (22, 21) it reaches x = 30
    // and y = 30, which leaves room for the rim in a 32-pixel image.
    QPainterPath path(QPointF(x, y));
    path.lineTo(x + 8, y);
    path.lineTo(x + 8, y + 5);
    path.lineTo(x + 4, y + 9);
    path.lineTo(x, y + 5);
    path.closeSubpath();
    return path;
}

// The shield mark of the alternate cursors: a solid shield with a paper rim.
void shieldMark(QPainter& p, int x = 22, int y = 21)
{
    const QPainterPath path = shieldPath(x, y);
    // The rim is stroked first, then the fill and the ink outline cover its inner part, so paper
    // remains on the outside alone.
    p.strokePath(path, QPen(paper, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.fillPath(path, ink);
    p.strokePath(path, QPen(ink, 1));
}

// Badges: small pictures of a tool's shape beside a cross-hair, in the
// 14 x 12 box at (x, y).
void dashedBadge(QPainter& p, const QPainterPath& path)
{
    // The solid paper line lies under the dots so that the gaps do not show the picture behind.
    // Dash lengths count in pen widths: {1, 1} at width 1 asks for one pixel on and one off.
    p.strokePath(path, QPen(paper, 3));
    QPen dots(ink, 1, Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    p.strokePath(path, dots);
}

// The shape functions return a bare path placed from the corner (x, y) of its box and leave the
// style to the caller, so that one shape can serve as a dashed, filled or stroked badge.
QPainterPath rectShape(int x, int y)
{
    QPainterPath s;
    s.addRect(x, y, 13, 10);
    return s;
}
QPainterPath ellipseShape(int x, int y)
{
    QPainterPath s;
    s.addEllipse(x, y, 13, 10);
    return s;
}
QPainterPath lassoShape(int x, int y)
{
    // The third curve ends on the starting point (x + 2, y + 3), which closes the outline without
    // closeSubpath. Control points such as y - 2 lie outside the box, but the curve bends towards
    // them without reaching them.
    QPainterPath s(QPointF(x + 2, y + 3));
    s.cubicTo(x + 5, y - 2, x + 15, y, x + 13, y + 5);
    s.cubicTo(x + 12, y + 10, x + 6, y + 7, x + 4, y + 11);
    s.cubicTo(x + 1, y + 9, x - 1, y + 6, x + 2, y + 3);
    return s;
}
QPainterPath polylineShape(int x, int y)
{
    // Left open on purpose of its use as a stroked line; a fill would join the last point to the
    // first.
    QPainterPath s(QPointF(x, y + 10));
    s.lineTo(x + 4, y + 2);
    s.lineTo(x + 9, y + 8);
    s.lineTo(x + 13, y);
    return s;
}
QPainterPath polygonShape(int x, int y)
{
    QPainterPath s(QPointF(x + 1, y + 10));
    s.lineTo(x + 5, y);
    s.lineTo(x + 13, y + 4);
    s.lineTo(x + 10, y + 10);
    // Adds the bottom edge from (x + 10, y + 10) back to (x + 1, y + 10), which a stroke would
    // otherwise leave out.
    s.closeSubpath();
    return s;
}

void wandBadge(QPainter& p, int x, int y)
{
    // At (16, 16) the stick rises from (17, 28) to (23, 22), and the 7 x 7 star takes x 21 to 27
    // and y 13 to 19, just beyond its end.
    haloLine(p, QPointF(x + 1, y + 12), QPointF(x + 7, y + 6));
    glyph(p, x + 5, y - 3, {"   .   ", "  .#.  ", "...#...", ".## ##.", "...#...", "  .#.  ", "   .   "});
}

void protectBadge(QPainter& p, int x, int y) { outlined(p, shieldPath(x, y)); }

// Tools drawn along a diagonal from their tip at (x, y) up to the right.
void alongDiagonal(QPainter& p, int x, int y, const std::function<void(QPainter&)>& draw)
{
    p.save();
    // Moving before turning puts the tool's own origin, its tip, exactly on (x, y). After the turn
    // its x axis points up to the right: with the tip at (2, 29), the point (27, 0) lands near
    // (21, 10). The saved state is restored so that a shield mark drawn afterwards stays upright
    // and in its corner.
    p.translate(x, y);
    p.rotate(-45);
    draw(p);
    p.restore();
}

void pencil(QPainter& p)
{
    // The tip position here and the hot spot in the pictures() entries must be changed together;
    // the same holds for the brush and the eyedropper.
    alongDiagonal(p, 2, 29, [](QPainter& q) {
        QPainterPath tip(QPointF(0, 0));
        tip.lineTo(7, -3);
        tip.lineTo(7, 3);
        tip.closeSubpath();
        outlined(q, tip);
        // The lead shares the tip's origin and must follow it, since the tip's paper fill would
        // hide it.
        QPainterPath lead(QPointF(0, 0));
        lead.lineTo(3, -1);
        lead.lineTo(3, 1);
        lead.closeSubpath();
        outlined(q, lead, ink);
        QPainterPath body;
        body.addRect(7, -3, 20, 6);
        outlined(q, body);
        QPainterPath band;
        band.addRect(23, -3, 4, 6);
        outlined(q, band, ink);
    });
}

void brush(QPainter& p)
{
    alongDiagonal(p, 3, 28, [](QPainter& q) {
        QPainterPath hairs;
        hairs.addEllipse(QRectF(0, -3, 9, 6));
        outlined(q, hairs, ink);
        // The ferrule starts at 8 while the hairs end at 9, so drawing it later hides their
        // rounded end.
        QPainterPath ferrule;
        ferrule.addRect(8, -2, 5, 4);
        outlined(q, ferrule);
        QPainterPath handle;
        handle.addRect(13, -1, 14, 3);
        outlined(q, handle);
    });
}

void eyedropper(QPainter& p)
{
    alongDiagonal(p, 4, 27, [](QPainter& q) {
        QPainterPath tube;
        tube.addRect(0, -1, 10, 2);
        outlined(q, tube);
        QPainterPath glass;
        glass.addRect(10, -3, 10, 6);
        outlined(q, glass);
        // Overlaps the last pixel of the glass, which ends at 20, and fills the space up to the
        // bulb at 22.
        QPainterPath collar;
        collar.addRect(19, -4, 3, 8);
        outlined(q, collar, ink);
        QPainterPath bulb;
        bulb.addRoundedRect(QRectF(22, -3, 7, 6), 3, 3);
        outlined(q, bulb, ink);
    });
}

// A pail tipped to the left with its paint running down towards (x, y).
void bucket(QPainter& p, int x, int y)
{
    p.save();
    // The pail is drawn in coordinates where the target is (4, 27), so bucket(p, 4, 27) moves
    // nothing and bucket(p, 5, 25) shifts it by (1, -2). The stream ends at y = 21, six pixels
    // above the target.
    p.translate(x - 4, y - 27);
    QPainterPath pail(QPointF(9, 12));
    pail.lineTo(21, 2);
    pail.lineTo(30, 13);
    pail.lineTo(18, 23);
    pail.closeSubpath();
    outlined(p, pail);
    QPainterPath handle(QPointF(15, 7));
    handle.cubicTo(14, 0, 22, -1, 25, 6);
    p.strokePath(handle, QPen(ink, 1));
    // The paint starts at the pail's left corner and ends at its bottom corner (18, 23), so its
    // closing edge runs along the pail's side. It follows the pail, whose fill would cover it.
    QPainterPath paint(QPointF(9, 12));
    paint.cubicTo(6, 14, 5, 17, 6, 21);
    paint.lineTo(8, 21);
    paint.cubicTo(8, 18, 12, 18, 18, 23);
    paint.closeSubpath();
    outlined(p, paint, ink);
    p.restore();
}

void magnifier(QPainter& p, bool zoomTool)
{
    // The handle goes first: its round caps reach back to the lens rim, which crosses the diagonal
    // near (16, 16), and the lens then covers that overlap.
    QPainterPath handle(QPointF(17, 17));
    handle.lineTo(27, 27);
    p.strokePath(handle, QPen(paper, 5, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(handle, QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath lens;
    lens.addEllipse(QPointF(11, 11), 7, 7);
    p.strokePath(lens, QPen(paper, 3));
    outlined(p, lens);
    if (zoomTool) {
        // Dragging sideways zooms: a plus in the lens, a double arrow below.
        p.fillRect(8, 11, 7, 1, ink);
        // Both bars are 7 long from 8 to 14 and cross at (11, 11), the lens centre and the hot
        // spot.
        p.fillRect(11, 8, 1, 7, ink);
        haloLine(p, QPointF(3, 28), QPointF(17, 28));
        glyph(p, 1, 25, {"  #", " ##", "###", " ##", "  #"});
        glyph(p, 18, 25, {"#  ", "## ", "###", "## ", "#  "});
    } else {
        p.fillRect(11, 11, 1, 1, ink);
    }
}

void openHand(QPainter& p)
{
    // Thumb, fingers, then the palm over their roots.
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-2, -2, 10, 4), 2, 2);
    p.save();
    p.translate(9, 20);
    // The thumb turns about the centre of its rounded root, which sits at (9, 20), and points up
    // to the left. The palm drawn later covers part of the root.
    p.rotate(-135);
    outlined(p, thumb);
    p.restore();
    // Top edges of the four fingers, smaller meaning longer. The height 16 - top + 2 makes each
    // end at y = 18, below the palm's upper edge at 14, so the palm hides the roots.
    const int tops[] = {7, 4, 5, 8};
    for (int i = 0; i < 4; ++i) {
        QPainterPath finger;
        finger.addRoundedRect(QRectF(9 + 3.5 * i, tops[i], 4, 16 - tops[i] + 2), 2, 2);
        outlined(p, finger);
    }
    QPainterPath palm;
    palm.addRoundedRect(QRectF(9, 14, 14, 13), 4, 4);
    outlined(p, palm);
    // The palm's fill has wiped out the finger edges, so short ticks at x = 12, 16 and 19 bring
    // back the three gaps between four fingers.
    for (int i = 1; i < 4; ++i)
        p.fillRect(int(9 + 3.5 * i), 14, 1, 3, ink);
}

void closedHand(QPainter& p)
{
    // The knuckles run from y = 7 to 14 and the fist starts at 10, hiding their lower ends. The
    // thumb comes last because it lies across the fist.
    for (int i = 0; i < 4; ++i) {
        QPainterPath knuckle;
        knuckle.addRoundedRect(QRectF(9 + 3.5 * i, 7, 4, 7), 2, 2);
        outlined(p, knuckle);
    }
    QPainterPath fist;
    fist.addRoundedRect(QRectF(8, 10, 16, 14), 4, 4);
    outlined(p, fist);
    for (int i = 1; i < 4; ++i)
        p.fillRect(int(9 + 3.5 * i), 10, 1, 3, ink);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(5, 14, 11, 4), 2, 2);
    outlined(p, thumb);
}

void arrow(QPainter& p)
{
    // The single pixel of the first row lands on (1, 1), the hot spot of the drag and no-drop
    // cursors, so the two must move together.
    glyph(p, 1, 1,
          {"#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#", "#........#", "#.....#####",
           "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##"});
}

// The box the dragged item is dropped as.
void dropBox(QPainter& p)
{
    QPainterPath box;
    box.addRect(12, 17, 12, 9);
    dashedBadge(p, box);
}

void plusBadge(QPainter& p, int x, int y)
{
    glyph(p, x, y,
          {"#########", "#.......#", "#...#...#", "#...#...#", "#.#####.#", "#...#...#", "#...#...#", "#.......#",
           "#########"});
}

void noDropBadge(QPainter& p, int x, int y)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(x, y), 5, 5);
    // Here (x, y) is the centre, not a corner as in the other badges. Paper 4 wide under ink 2
    // wide leaves a pixel of paper on either side of the ring, and its inside stays transparent.
    p.strokePath(ring, QPen(paper, 4));
    p.strokePath(ring, QPen(ink, 2));
    QPainterPath bar(QPointF(x - 3, y - 3));
    bar.lineTo(x + 3, y + 3);
    p.strokePath(bar, QPen(ink, 2));
}

// Two lines of a divider with arrows up and down: the divider moves
// vertically.
void splitBar(QPainter& p)
{
    // The paper covers rows 13 to 17 and the ink lines rows 14 and 16, leaving paper above,
    // between and below them. The arrows, 9 wide from x = 11, centre on x = 15 and stop two rows
    // short of the bar.
    p.fillRect(3, 13, 26, 5, paper);
    p.fillRect(4, 14, 24, 1, ink);
    p.fillRect(4, 16, 24, 1, ink);
    glyph(p, 11, 3,
          {"    #    ", "   #.#   ", "  #...#  ", " #.....# ", "####.####", "   #.#   ", "   #.#   ", "   ###   "});
    glyph(p, 11, 20,
          {"   ###   ", "   #.#   ", "   #.#   ", "####.####", " #.....# ", "  #...#  ", "   #.#   ", "    #    "});
}

// One cursor to be drawn and the values its statement carries.
struct Picture {
    // Also names the PNG, so it must be unique: a repeated number would overwrite the earlier
    // picture.
    unsigned id;
    const char* name; // the id's name in the generated resource_ids.h
    const char* role;
    // Counted from the top left pixel. Nothing compares it with the drawing, so it must be kept in
    // step with where draw puts the tip or cross-hair.
    QPoint hotSpot;
    std::function<void(QPainter&)> draw;
};

// A tool picture with a cross-hair at (8, 8) and its shape as a badge.
std::function<void(QPainter&)> aimed(std::function<void(QPainter&)> badge, bool shield = false)
{
    // Captured by value, because the returned function runs in main long after the parameters are
    // gone. Entries made with this need the hot spot (8, 8).
    return [badge, shield](QPainter& p) {
        crossHair(p, 8, 8, 7);
        badge(p);
        if (shield)
            shieldMark(p);
    };
}

std::function<void(QPainter&)> shielded(std::function<void(QPainter&)> draw)
{
    // The mark is added last, so no part of the picture can cover it.
    return [draw](QPainter& p) {
        draw(p);
        shieldMark(p);
    };
}

std::vector<Picture> pictures()
{
    // These helpers turn a shape function into a drawing. The corner (15, 14) puts a 13 x 10 shape
    // at x 15 to 28 and y 14 to 24, below and to the right of the cross-hair, whose arms end at
    // 15.
    const auto dashed = [](QPainterPath (*shape)(int, int)) {
        return [shape](QPainter& p) { dashedBadge(p, shape(15, 14)); };
    };
    const auto filled = [](QPainterPath (*shape)(int, int)) {
        return [shape](QPainter& p) { outlined(p, shape(15, 14), ink); };
    };
    const auto drawn = [](QPainterPath (*shape)(int, int)) {
        return [shape](QPainter& p) { haloStroke(p, shape(15, 14)); };
    };
    const auto bucketWithCross = [](QPainter& p) {
        bucket(p, 4, 27);
        crossHair(p, 4, 27, 3);
    };
    // Holds its own copy of bucketWithCross, since the local one is gone when main draws the
    // picture.
    const auto bucketWithArrow = [bucketWithCross](QPainter& p) {
        bucketWithCross(p);
        haloLine(p, QPointF(3, 4), QPointF(10, 4));
        glyph(p, 0, 2, {"  #", " ##", "###", " ##", "  #"});
        glyph(p, 11, 2, {"#  ", "## ", "###", "## ", "#  "});
    };
    const auto bucketWithLargeCross = [](QPainter& p) {
        bucket(p, 5, 25);
        // An arm of 7 around (7, 24) spans x 0 to 14 and y 17 to 31, which just fits the image.
        // The cross marks the hot spot, not the bucket's own target (5, 25).
        crossHair(p, 7, 24, 7);
    };
    // The numbers have gaps, such as 4103, so an entry's position says nothing about its number. A
    // protected entry repeats the hot spot of its plain one, so the aimed pixel stays put when one
    // replaces the other.
    return {
        {4096, "IDC_CROSS_HAIR", "cross-hair", {15, 15}, [](QPainter& p) { crossHair(p, 15, 15, 10); }},
        {4097,
         "IDC_CROSS_HAIR_PROTECTED",
         "cross-hair over a protected pixel",
         {15, 15},
         [](QPainter& p) {
             crossHair(p, 15, 15, 10);
             shieldMark(p);
         }},
        {4098, "IDC_LOUPE", "loupe", {11, 11}, [](QPainter& p) { magnifier(p, false); }},
        {4099, "IDC_ZOOM_TOOL", "zoom tool", {11, 11}, [](QPainter& p) { magnifier(p, true); }},
        {4100, "IDC_OPEN_HAND", "open hand", {16, 16}, openHand},
        {4101, "IDC_GRABBING_HAND", "grabbing hand", {16, 9}, closedHand},
        {4102, "IDC_EYEDROPPER", "eyedropper", {4, 27}, eyedropper},
        {4104, "IDC_AUTO_SELECT", "automatic selection", {8, 8}, aimed([](QPainter& p) { wandBadge(p, 16, 16); })},
        {4105, "IDC_LASSO_SELECT", "lasso selection", {8, 8}, aimed(dashed(lassoShape))},
        {4106, "IDC_ELLIPSE_SELECT", "ellipse selection", {8, 8}, aimed(dashed(ellipseShape))},
        {4107, "IDC_RECT_SELECT", "rectangle selection", {8, 8}, aimed(dashed(rectShape))},
        {4108, "IDC_COLOR_PROTECT", "colour protection", {8, 8}, aimed([](QPainter& p) { protectBadge(p, 12, 13); })},
        {4109,
         "IDC_COLOR_PROTECT_PROTECTED",
         "colour protection over a protected pixel",
         {8, 8},
         aimed([](QPainter& p) { protectBadge(p, 12, 13); }, true)},
        {4110, "IDC_BUCKET", "bucket", {4, 27}, bucketWithCross},
        {4111, "IDC_BUCKET_PROTECTED", "bucket over a protected pixel", {4, 27}, shielded(bucketWithCross)},
        {4112, "IDC_COLOR_CHANGE", "colour change", {4, 27}, bucketWithArrow},
        {4113,
         "IDC_COLOR_CHANGE_PROTECTED",
         "colour change over a protected pixel",
         {4, 27},
         shielded(bucketWithArrow)},
        {4114, "IDC_PENCIL", "pencil", {2, 29}, pencil},
        {4115, "IDC_PENCIL_PROTECTED", "pencil over a protected pixel", {2, 29}, shielded(pencil)},
        {4116, "IDC_BRUSH", "brush", {3, 28}, brush},
        {4117, "IDC_BRUSH_PROTECTED", "brush over a protected pixel", {3, 28}, shielded(brush)},
        {4120, "IDC_POLYLINE", "polyline", {8, 8}, aimed(drawn(polylineShape))},
        {4121, "IDC_POLYGON_FILL", "filled polygon", {8, 8}, aimed(filled(polygonShape))},
        {4122, "IDC_POLYGON", "polygon", {8, 8}, aimed(drawn(polygonShape))},
        {4123, "IDC_ELLIPSE_FILL", "ellipse fill", {8, 8}, aimed(filled(ellipseShape))},
        {4124,
         "IDC_ELLIPSE_FILL_PROTECTED",
         "ellipse fill over a protected pixel",
         {8, 8},
         aimed(filled(ellipseShape), true)},
        {4125, "IDC_LASSO_FILL", "lasso fill", {8, 8}, aimed(filled(lassoShape))},
        {4126,
         "IDC_LASSO_FILL_PROTECTED",
         "lasso fill over a protected pixel",
         {8, 8},
         aimed(filled(lassoShape), true)},
        {4127, "IDC_RECT_FILL", "rectangle fill", {8, 8}, aimed(filled(rectShape))},
        {4128,
         "IDC_RECT_FILL_PROTECTED",
         "rectangle fill over a protected pixel",
         {8, 8},
         aimed(filled(rectShape), true)},
        {4129, "IDC_LINE_TRANSFER_BUCKET", "line transfer bucket", {7, 24}, bucketWithLargeCross},
        {4130,
         "IDC_LINE_TRANSFER_BUCKET_PROTECTED",
         "line transfer bucket over a protected pixel",
         {7, 24},
         shielded(bucketWithLargeCross)},
        {4131,
         "IDC_DRAG_MOVE",
         "drag to move",
         {1, 1},
         [](QPainter& p) {
             arrow(p);
             dropBox(p);
         }},
        {4132,
         "IDC_DRAG_COPY",
         "drag to copy",
         {1, 1},
         [](QPainter& p) {
             arrow(p);
             dropBox(p);
             // The badge covers x and y from 21 to 29 and overlaps the box's lower right corner,
             // so it has to follow dropBox.
             plusBadge(p, 21, 21);
         }},
        {4133,
         "IDC_NO_DROP",
         "no drop here",
         {1, 1},
         [](QPainter& p) {
             arrow(p);
             noDropBadge(p, 21, 23);
         }},
        {30981, "IDC_SPLIT_UP_DOWN", "divider moving up and down", {15, 15}, splitBar},
    };
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes the options it knows out of argc and argv here, so the count below sees what is
    // left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    resources.mkpath(QStringLiteral("cursors"));
    QByteArray text = "# The launcher's cursors: name, picture and hot spot. Written by tools/cursor-pictures.\n";
    for (const Picture& picture : pictures()) {
        QImage image(side, side, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and whatever a picture does not paint must end up
        // transparent.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter p(&image);
            // Without smoothing no blended edge colours arise, which keeps the pictures to ink,
            // paper and transparent.
            p.setRenderHint(QPainter::Antialiasing, false);
            picture.draw(p);
        }
        const QString name = QStringLiteral("cursors/%1.png").arg(picture.id);
        if (!image.save(resources.filePath(name), "PNG")) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(resources.filePath(name)));
            return 1;
        }
        // Each arg() fills the lowest marker left, so the calls must keep this order. The pencil
        // gives the statement: CURSOR 4114 IDC_PENCIL "cursors/4114.png" 2 29.
        text += QStringLiteral("# %1\nCURSOR %2 %3 \"%4\" %5 %6\n")
                    .arg(QLatin1String(picture.role))
                    .arg(picture.id)
                    .arg(QLatin1String(picture.name))
                    .arg(name)
                    .arg(picture.hotSpot.x())
                    .arg(picture.hotSpot.y())
                    .toUtf8();
    }
    // The ui folder must already exist, as opening a file does not create its folder. A short
    // write counts as a failure too.
    QFile res(resources.filePath(QStringLiteral("ui/cursors.res")));
    if (!res.open(QIODevice::WriteOnly | QIODevice::Truncate) || res.write(text) != text.size()) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(res.fileName()));
        return 1;
    }
    return 0;
}

/*
 * Moves build settings between a BuildSection and plain value records, and works out from those
 * records what the pages show. Each record is made by of(), which remembers the section and loads
 * its current values; takeFactory and takeCurrent reload the record from that section, and applyTo
 * writes it to whichever section is passed. Nothing reaches a section before applyTo. The
 * visibility types are computed afresh from a record and hold no link to it, so they must be
 * computed again after a change.
 */
#include "dialog/prop/build_sheet_rules.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/data_exchange.h"

#include <algorithm>

namespace Kestrova::Property {

void ClampToRange(int& value, const DataMinMaxT<int>& item)
{
    if (value < item.minimum())
        value = item.minimum();
    else if (value > item.maximum())
        value = item.maximum();
}

LineValues LineValues::of(BuildSection& section)
{
    LineValues v;
    // The section is kept by pointer and takeCurrent reads through it, so it must be set first and
    // the section must outlive the record.
    v.section = &section;
    v.useLine = section.isUseLine();
    v.takeCurrent();
    return v;
}

void LineValues::takeCurrent()
{
    lineFromPaint = section->isLineFromPaint();
    lineGrayscale = section->isLineGrayscale();
    lineHist = section->isLineHist();
    histNode = section->lineHistNode();
    black = section->lineBlack();
}

void LineValues::takeFactory()
{
    lineFromPaint = section->isLineFromPaint().defaultValue();
    lineGrayscale = section->isLineGrayscale().defaultValue();
    lineHist = section->isLineHist().defaultValue();
    histNode = section->lineHistNode().defaultValue();
    black = section->lineBlack().defaultValue();
}

void LineValues::applyTo(BuildSection& s) const
{
    s.setIsLineFromPaint(lineFromPaint);
    s.setIsLineGrayscale(lineGrayscale);
    s.setIsLineHist(lineHist);
    s.setLineHistNode(histNode);
    s.setLineBlack(black);
}

CompletionValues CompletionValues::of(BuildSection& section)
{
    CompletionValues v;
    v.section = &section;
    // Points into the section instead of copying the flag as LineValues does, so
    // CompletionVisibility sees its present value.
    v.useLine = &section.isUseLine();
    v.takeCurrent();
    return v;
}

void CompletionValues::takeCurrent()
{
    const BuildSection& s = *section;
    paint = s.isPaint();
    paintMid = s.isPaintMid();
    paintSmooth = s.isPaintSmooth();
    location = s.paint2LineLocation();
    slimLine = s.isPaintSlimLine();
    slimLocation = s.paintSlimLineLocation();
    slimWidth = s.paintSlimLineWidth();
    slimScale = s.paintSlimLineScale();
    slimPass = s.paintSlimLinePass();
    corner = s.isPaintCorner();
    cornerDegree = s.paintCornerDegree();
    cornerFlag = s.paintCornerFlag();
}

void CompletionValues::takeFactory()
{
    const BuildSection& s = *section;
    paint = s.isPaint().defaultValue();
    paintMid = s.isPaintMid().defaultValue();
    paintSmooth = s.isPaintSmooth().defaultValue();
    location = s.paint2LineLocation().defaultValue();
    slimLine = s.isPaintSlimLine().defaultValue();
    slimLocation = s.paintSlimLineLocation().defaultValue();
    slimWidth = s.paintSlimLineWidth().defaultValue();
    slimScale = s.paintSlimLineScale().defaultValue();
    slimPass = s.paintSlimLinePass().defaultValue();
    corner = s.isPaintCorner().defaultValue();
    cornerDegree = s.paintCornerDegree().defaultValue();
    cornerFlag = s.paintCornerFlag().defaultValue();
}

void CompletionValues::applyTo(BuildSection& s) const
{
    s.setIsPaint(paint);
    s.setIsPaintMid(paintMid);
    s.setIsPaintSmooth(paintSmooth);
    s.setPaint2LineLocation(location);
    s.setIsPaintSlimLine(slimLine);
    s.setPaintSlimLineLocation(slimLocation);
    s.setPaintSlimLineWidth(slimWidth);
    s.setPaintSlimLineScale(slimScale);
    s.setPaintSlimLinePass(slimPass);
    s.setIsPaintCorner(corner);
    s.setPaintCornerDegree(cornerDegree);
    s.setPaintCornerFlag(cornerFlag);
}

SearchValues SearchValues::of(BuildSection& section)
{
    SearchValues v;
    v.section = &section;
    v.takeCurrent();
    return v;
}

std::array<std::int32_t*, 5> SearchValues::fields()
{
    // The order must match items() entry for entry: takeCurrent and takeFactory pair the two
    // arrays by index, so a swap in one would load values into the wrong fields.
    return {&holeMax, &holeDegree, &traceMax, &traceDegree, &traceLineMax};
}

std::array<const BuildSection::IntItem*, 5> SearchValues::items(const BuildSection& s)
{
    return {&s.holeMax(), &s.holeDegree(), &s.traceMax(), &s.traceDegree(), &s.traceLineMax()};
}

void SearchValues::takeCurrent()
{
    const auto f = fields();
    const auto i = items(*section);
    for (std::size_t k = 0; k < f.size(); ++k)
        *f[k] = i[k]->get();
}

void SearchValues::takeFactory()
{
    const auto f = fields();
    const auto i = items(*section);
    for (std::size_t k = 0; k < f.size(); ++k)
        *f[k] = i[k]->defaultValue();
}

void SearchValues::applyTo(BuildSection& s) const
{
    s.setHoleMax(holeMax);
    s.setHoleDegree(holeDegree);
    s.setTraceMax(traceMax);
    s.setTraceDegree(traceDegree);
    s.setTraceLineMax(traceLineMax);
}

LineVisibility LineVisibility::of(const LineValues& v)
{
    LineVisibility r;
    r.useLineGroup = v.useLine;
    // The histogram check needs a grayscale line and its row needs the check set as well; the
    // threshold takes their place when the line is not grayscale.
    r.histCheck = v.useLine && v.lineGrayscale;
    r.histRow = v.useLine && v.lineGrayscale && v.lineHist;
    r.threshold = v.useLine && !v.lineGrayscale;
    return r;
}

CompletionVisibility CompletionVisibility::of(const CompletionValues& v)
{
    // A record without a useLine pointer counts as one without a line.
    const bool useLine = v.useLine && *v.useLine;
    CompletionVisibility r;
    r.lineMethods = useLine;
    // Exactly one radio is checked in either case. With a line, paint chooses the pair and
    // paintMid or paintSmooth the member: paint off and paintSmooth on checks the fourth. Without
    // a line, paintMid alone decides between the first two.
    if (useLine)
        r.methods = {v.paint && !v.paintMid, v.paint && v.paintMid, !v.paint && !v.paintSmooth,
                     !v.paint && v.paintSmooth};
    else
        r.methods = {!v.paintMid, v.paintMid, false, false};
    // This row and the thin-line check exclude each other. With a line and paint off, the
    // thin-line check shows whatever paintMid holds.
    r.lightDarkRow = !((useLine && !v.paint) || v.paintMid);
    r.thinCheck = !r.lightDarkRow;
    r.thinRow = r.thinCheck && v.slimLine;
    r.cornerCheck = useLine && !v.paint && v.paintSmooth;
    r.cornerRow = r.cornerCheck && v.corner;
    return r;
}

int ScrolledValue(unsigned code, int pos, int current, int low, int high)
{
    // Integer division: limits 0 to 100 give a page of 20, while a range under 5 gives 0, so
    // paging does not move there.
    const int page = (high - low) / 5;
    // Wider than int, so a step from a value near the int limits cannot overflow before the clamp.
    // From 90 within 0 to 100, a page right reaches 110 and comes back as 100.
    long long v = current;
    switch (code) {
    case SB_LINELEFT: v -= 1; break;
    case SB_LINERIGHT: v += 1; break;
    case SB_PAGELEFT: v -= page; break;
    case SB_PAGERIGHT: v += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: v = pos; break;
    case SB_LEFT: v = low; break;
    case SB_RIGHT: v = high; break;
    default: break;
    }
    return int(std::clamp<long long>(v, low, high));
}

TypedNumber TypedNumber::of(const QString& text, int low, int high)
{
    TypedNumber t;
    // An empty or partial text ("", "-") is left for the user to finish.
    const auto n = NumberText::parseInteger(text);
    if (!n)
        return t;
    // With limits 0 to 255, typing 300 gives 255 and asks for the text to be replaced; typing 40
    // gives 40 and leaves the text alone.
    t.value = std::clamp<long long>(*n, low, high);
    t.replaceText = *t.value != *n;
    return t;
}

} // namespace Kestrova::Property

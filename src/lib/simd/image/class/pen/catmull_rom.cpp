/*
 * Turns queued pointer samples into stroke points spaced by pressure and brush size. Samples
 * arrive singly or in batches, and build drains the queue, sliding a window of pointers over them
 * and emitting points that lie within the bounds. In lookahead mode a segment is drawn once the
 * sample after it is known; in immediate mode that sample is guessed, and the points are spaced
 * again along straight lines. The window survives between builds, so walked batches are kept until
 * a reset. Size and spacing must be set before the build they should affect.
 */
#include "lib/simd/image/class/pen/catmull_rom.h"

#include <cmath>
#include <deque>

namespace SIMD {

// Adds strictly from lane 0 to lane 3. Float sums depend on their order, and curveSegment repeats
// this one when it evaluates the curve.
float Vector4F::dot(const Vector4F& other) const
{
    float sum = lanes[0] * other.lanes[0];
    sum += lanes[1] * other.lanes[1];
    sum += lanes[2] * other.lanes[2];
    sum += lanes[3] * other.lanes[3];
    return sum;
}

Vector4F Vector4Fx2::row(int index) const
{
    const int o = index * 4;
    return Vector4F(lanes[o], lanes[o + 1], lanes[o + 2], lanes[o + 3]);
}

namespace {

// Constant data: no initialiser runs while the module loads.
constexpr CurveBasis startBasisData{
    Vector4Fx2(Vector4F(0.0f, 0.0f, 0.0f, 0.0f), Vector4F(0.0f, 0.5f, -1.0f, 0.5f)),
    Vector4Fx2(Vector4F(0.0f, -1.5f, 2.0f, -0.5f), Vector4F(0.0f, 1.0f, 0.0f, 0.0f))};
// Rows are the factors of u^3, u^2, u and 1; columns belong to p0 to p3. At u = 0 only the last
// row counts and gives p1; at u = 1 the columns add up to 0, 0, 1, 0, which is p2.
constexpr CurveBasis catmullRomBasisData{
    Vector4Fx2(Vector4F(-0.5f, 1.5f, -1.5f, 0.5f), Vector4F(1.0f, -2.5f, 2.0f, -0.5f)),
    Vector4Fx2(Vector4F(-0.5f, 0.0f, 0.5f, 0.0f), Vector4F(0.0f, 1.0f, 0.0f, 0.0f))};
// The last column is zero, so p3 has no influence and may be the marker. The u^3 row is zero too,
// leaving a quadratic from p1 to p2.
constexpr CurveBasis endBasisData{
    Vector4Fx2(Vector4F(0.0f, 0.0f, 0.0f, 0.0f), Vector4F(0.5f, -1.0f, 0.5f, 0.0f)),
    Vector4Fx2(Vector4F(-0.5f, 0.0f, 0.5f, 0.0f), Vector4F(0.0f, 1.0f, 0.0f, 0.0f))};

bool isMarker(const PointerSample& s) { return s.isMouse != 0; }

float distance(const PointerSample& a, const PointerSample& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// min(pressures) * spacing, raised to 0.5 (also when NaN).
float stepOf(const PointerSample& a, const PointerSample& b, float spacing)
{
    // With pressures 0.8 and 0.4 and a spacing of 5 the step is 2. fmin ignores a single NaN, and
    // the floor of 0.5 keeps the filling loops moving forward.
    const float step = std::fmin(a.pressure, b.pressure) * spacing;
    return step >= 0.5f ? step : 0.5f;
}

// The edges count as inside, and one minimum serves both axes. A NaN coordinate fails the
// comparisons and is rejected.
bool within(float x, float y, const StrokeBounds& bounds)
{
    return bounds.minimum <= x && x <= bounds.maximumX && bounds.minimum <= y && y <= bounds.maximumY;
}

// Neighbouring segments both emit the sample they share; comparing with the last point is enough
// to drop that repeat.
bool sameAsLast(const StrokePoints& output, float x, float y, float pressure)
{
    if (output.empty())
        return false;
    const PointerSample& last = output.back();
    return last.x == x && last.y == y && last.pressure == pressure;
}

} // namespace

const CurveBasis& startBasis() { return startBasisData; }
const CurveBasis& catmullRomBasis() { return catmullRomBasisData; }
const CurveBasis& endBasis() { return endBasisData; }

// Stores the sample whole and, unlike emitPoint, does not test its pressure, so a real sample with
// pressure 0 is kept.
void emitSample(StrokePoints& output, const PointerSample& sample, const StrokeBounds& bounds)
{
    if (within(sample.x, sample.y, bounds) && !sameAsLast(output, sample.x, sample.y, sample.pressure))
        output.push_back(sample);
}

void emitPoint(StrokePoints& output, float x, float y, float pressure, const StrokeBounds& bounds)
{
    // x and y need only be finite: a stroke along row 0 or column 0 keeps
    // its interior points. A pressure of 0 ends in no stamp, so it drops.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isnormal(pressure))
        return;
    if (within(x, y, bounds) && !sameAsLast(output, x, y, pressure))
        output.push_back(PointerSample(x, y, pressure));
}

// Emits a, the points at multiples of step, then b. With length 10 and step 4 they lie at 0, 4, 8
// and 10, so the last gap may be shorter.
void fillLine(StrokePoints& output, const PointerSample& a, const PointerSample& b, float length, float step,
              const StrokeBounds& bounds)
{
    emitSample(output, a, bounds);
    if (length > step) {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float dp = b.pressure - a.pressure;
        for (std::int64_t k = 1;; ++k) {
            // Multiplying afresh each time keeps rounding errors from piling up along a long line.
            const float g = float(k) * step;
            if (!(g < length))
                break;
            const float t = g / length;
            emitPoint(output, a.x + dx * t, a.y + dy * t, a.pressure + dp * t, bounds);
        }
    }
    emitSample(output, b, bounds);
}

void lineSegment(StrokePoints& output, const PointerSample& a, const PointerSample& b, const float& spacing,
                 const StrokeBounds& bounds)
{
    fillLine(output, a, b, distance(a, b), stepOf(a, b, spacing), bounds);
}

// Draws from p1 to p2; p0 and p3 only shape the curve, and their pressures are not used. If p1 and
// p2 are no more than a step apart, only these two are emitted.
void curveSegment(StrokePoints& output, const CurveBasis& basis, const PointerSample& p0, const PointerSample& p1,
                  const PointerSample& p2, const PointerSample& p3, const float& spacing,
                  const StrokeBounds& bounds)
{
    emitSample(output, p1, bounds);
    const float length = distance(p1, p2);
    const float step = stepOf(p1, p2, spacing);
    if (step < length) {
        const Vector4F gx(p0.x, p1.x, p2.x, p3.x);
        const Vector4F gy(p0.y, p1.y, p2.y, p3.y);
        const Vector4F cx(basis.first.row(0).dot(gx), basis.first.row(1).dot(gx), basis.second.row(0).dot(gx),
                          basis.second.row(1).dot(gx));
        const Vector4F cy(basis.first.row(0).dot(gy), basis.first.row(1).dot(gy), basis.second.row(0).dot(gy),
                          basis.second.row(1).dot(gy));
        const float slope = (p2.pressure - p1.pressure) / length;
        // (u^3, u^2, u, 1) . C, summed in the order of Vector4F::dot.
        const float x0 = cx.lanes[0], x1 = cx.lanes[1], x2 = cx.lanes[2], x3 = cx.lanes[3];
        const float y0 = cy.lanes[0], y1 = cy.lanes[1], y2 = cy.lanes[2], y3 = cy.lanes[3];
        // Here d is a distance along the straight line from p1 to p2, not along the curve. With
        // length 10 and step 4, u is 0.4 and then 0.8, so real gaps differ where the curve bends
        // or runs unevenly.
        const auto pointAt = [&](float d) {
            const float u = d / length;
            const float u2 = u * u;
            const float u3 = u2 * u;
            float x = u3 * x0;
            x += u2 * x1;
            x += u * x2;
            x += 1.0f * x3;
            float y = u3 * y0;
            y += u2 * y1;
            y += u * y2;
            y += 1.0f * y3;
            return PointerSample(x, y, p1.pressure + slope * d);
        };
        const PointerSample first = pointAt(step);
        // The first curve point can lie further than a step from p1, so that stretch is filled
        // with a straight line. It covers k = 1, which is why the loop below starts at 2.
        fillLine(output, p1, first, distance(p1, first), step, bounds);
        for (std::int64_t k = 2;; ++k) {
            const float d = float(k) * step;
            if (!(d < length))
                break;
            const PointerSample s = pointAt(d);
            emitPoint(output, s.x, s.y, s.pressure, bounds);
        }
    }
    emitSample(output, p2, bounds);
}

class CatmullRom::PImpl {
public:
    PImpl(std::int32_t width, std::int32_t height)
    {
        bounds.maximumX = float(width);
        bounds.maximumY = float(height);
        resetWindow();
    }
    virtual ~PImpl() = default;

    // Points the whole window at the marker, so the walks can test entries without a null check.
    void resetWindow() { p0 = p1 = p2 = p3 = &marker; }

    void clear()
    {
        input.clear();
        kept.clear();
        output.clear();
        // The window may still point into the batches just freed, so it must be reset along with
        // them.
        resetWindow();
    }

    // Draws p1 to p2 when p3 arrives, one sample behind the input. For A, B, C and a marker, C
    // draws A to B with the start basis and the marker draws B to C with the end basis.
    void walkLookahead(const PointerSampleBatch& batch)
    {
        for (const PointerSample& s : batch) {
            p0 = p1;
            p1 = p2;
            p2 = p3;
            p3 = &s;
            if (isMarker(*p3)) {
                if (!isMarker(*p2)) {
                    // The stroke had a single sample, which becomes a single point.
                    if (isMarker(*p1)) {
                        emitSample(output, *p2, bounds);
                    } else {
                        // A stroke of two samples has no earlier neighbour. Doubling p1 makes the
                        // end curve a straight line: from 0 to 10, u = 0.5 gives 3.75.
                        if (isMarker(*p0))
                            p0 = p1;
                        curveSegment(output, endBasis(), *p0, *p1, *p2, *p3, spacing, bounds);
                    }
                    resetWindow();
                }
                return;
            }
            // The start basis gives p0 a weight of zero, so the marker may stand there.
            if (!isMarker(*p1) && !isMarker(*p2))
                curveSegment(output, isMarker(*p0) ? startBasis() : catmullRomBasis(), *p0, *p1, *p2, *p3,
                             spacing, bounds);
        }
    }

    void walkImmediate(const PointerSampleBatch& batch, StrokePoints& points)
    {
        for (const PointerSample& s : batch) {
            p0 = p1;
            p1 = p2;
            p2 = &s;
            // The window is not reset: the marker stays in it and moves on, so the next sample
            // finds it in p1 and starts a new stroke.
            if (isMarker(*p2))
                return;
            if (isMarker(*p1)) {
                emitSample(points, *p2, bounds);
            } else if (isMarker(*p0)) {
                lineSegment(points, *p1, *p2, spacing, bounds);
            } else {
                // Continues the last move, scaled by its share of the last two. For x = 0, 10, 30
                // the move is 20 of 30, so the guess lies 20 * 20 / 30 = 13.3 beyond 30.
                const auto guess = [](float d1, float d0) { return d0 != 0.0f ? d1 * d1 / d0 : d1; };
                const float ex = guess(p2->x - p1->x, p2->x - p0->x);
                const float ey = guess(p2->y - p1->y, p2->y - p0->y);
                if (ex != 0.0f || ey != 0.0f) {
                    const PointerSample next(p2->x + ex, p2->y + ey, 1.0f);
                    curveSegment(points, catmullRomBasis(), *p0, *p1, *p2, next, spacing, bounds);
                } else {
                    lineSegment(points, *p1, *p2, spacing, bounds);
                }
            }
        }
    }

    // The result holds only what this call produced and stays valid until the next build or reset.
    // In a running stroke it can begin with a sample the previous result ended on.
    const StrokePoints& build()
    {
        output.clear();
        scratch.clear();
        while (!input.empty()) {
            std::unique_ptr<PointerSampleBatch> batch = std::move(input.front());
            input.pop_front();
            if (!batch)
                continue;
            if (lookahead)
                walkLookahead(*batch);
            else
                walkImmediate(*batch, scratch);
            // The window points at samples inside this batch, and the next build still reads them.
            // Moving the pointer leaves the samples where they are.
            kept.push_back(std::move(batch));
        }
        // Curve points are unevenly spaced, so each pair is joined by a line filled at the proper
        // step.
        if (!lookahead && !scratch.empty()) {
            output.push_back(scratch.front());
            for (std::size_t i = 1; i < scratch.size(); ++i)
                lineSegment(output, scratch[i - 1], scratch[i], spacing, bounds);
        }
        return output;
    }

    std::deque<std::unique_ptr<PointerSampleBatch>> input;
    StrokePoints output;
    std::deque<std::unique_ptr<PointerSampleBatch>> kept;
    const PointerSample marker{};
    // These own nothing; they refer to the marker above or to samples in the batches held here.
    const PointerSample* p0 = nullptr;
    const PointerSample* p1 = nullptr;
    const PointerSample* p2 = nullptr;
    const PointerSample* p3 = nullptr;
    bool lookahead = true;
    StrokeBounds bounds;
    float spacing = 1.0f;
    StrokePoints scratch; // the immediate mode's points before they are spaced again
};

CatmullRom::CatmullRom(std::int32_t maximumWidth, std::int32_t maximumHeight)
    : d_(std::make_unique<PImpl>(maximumWidth, maximumHeight))
{
}

CatmullRom::~CatmullRom() = default;

// Widens the area by size on each side, so points just outside can still be stamped. Size 8 on 800
// by 600 allows x from -8 to 808 and y from -8 to 608, with a spacing of 2.
void CatmullRom::setParameters(const float& size, const float& width, const float& height)
{
    d_->bounds.minimum = -size;
    d_->bounds.maximumX = width + size;
    d_->bounds.maximumY = height + size;
    d_->spacing = size * 0.25f;
}

void CatmullRom::reset(const bool& lookahead)
{
    d_->clear();
    d_->lookahead = lookahead;
}

void CatmullRom::reset() { d_->clear(); }

// Takes ownership of the raw pointer, so the caller must not delete the batch.
bool CatmullRom::pushBatch(PointerSampleBatch* batch) { return pushBatch(std::unique_ptr<PointerSampleBatch>(batch)); }

bool CatmullRom::pushBatch(std::unique_ptr<PointerSampleBatch> batch)
{
    if (!batch)
        return false;
    d_->input.push_back(std::move(batch));
    return true;
}

bool CatmullRom::addSample(const PointerSample& sample)
{
    // Walked batches have left the queue, so appending here cannot move samples the window points
    // at.
    if (d_->input.empty() || !d_->input.back())
        d_->input.push_back(std::make_unique<PointerSampleBatch>());
    d_->input.back()->push_back(sample);
    return true;
}

// In lookahead mode the last segment is drawn only when this marker is walked.
void CatmullRom::endStroke() { addSample(PointerSample()); }

bool CatmullRom::isEmpty() const { return d_->input.empty(); }

const StrokePoints& CatmullRom::build() { return d_->build(); }

const bool& CatmullRom::isLookahead() const { return d_->lookahead; }

} // namespace SIMD

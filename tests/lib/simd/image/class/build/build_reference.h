// The scalar reference of the cel build engine: a plain reading of the
// engine's rules, pixel by pixel and ray by ray, with its own angle
// arithmetic and trigonometry at every pixel, no tables and run-time
// switches for every option. The engine must equal it byte for byte.
#pragma once

#include "lib/simd/image/class/build/build_settings.h"
#include "lib/simd/support/pixel_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace BuildReference {

using RasterTest::Grid;
using Settings = SIMD::Raster::Build::BuildSettings;

// On input, output may be empty: build reads only line and paint from its argument. On return,
// paint holds the mixed colours and output the colour judged nearest at each pixel.
struct Images {
    Grid<std::uint32_t> line;
    Grid<std::uint32_t> paint;
    Grid<std::uint32_t> output;
};

constexpr std::uint32_t white = 0xFFFFFFFF, red = 0xFFFF0000, black = 0xFF000000;

// Alpha is part of the sum, so opaque white gives 1020, red 510 and black 255. The result serves
// only to decide which of two colours is the darker.
inline std::int64_t sum4(std::uint32_t c) { return (c & 255) + (c >> 8 & 255) + (c >> 16 & 255) + (c >> 24); }

// Rules: 0 full blend, 1 light side rel, 2 centred rel, 3 dark side rel,
// 4 light side abs, 5 centred abs, 6 dark side abs.
inline std::uint32_t mixRule(int rule, bool weighted, std::int64_t P, std::uint32_t c1, std::int64_t d1,
                             std::int64_t k1, std::uint32_t c2, std::int64_t d2, std::int64_t k2)
{
    // Each colour is weighted by the distance to the other one, so the nearer colour dominates,
    // and by its own hit count. A zero product means the pixel sits fully on one side and returns
    // that colour whole, alpha included.
    const auto blendOf = [&](std::int64_t a1, std::int64_t a2) -> std::uint32_t {
        std::uint32_t w1 = 128, w2 = 128;
        if (weighted) {
            const std::int64_t A = a1 * k2, B = a2 * k1;
            if (A == 0)
                return c1;
            if (B == 0)
                return c2;
            // With a1 = 1, a2 = 3 and both counts 1, A is 1 and B is 3, so f = 765 / 4 = 191.
            const auto f = std::uint32_t(std::uint8_t(B * 255 / (A + B)));
            if (f == 255)
                return c1;
            if (f == 0)
                return c2;
            // The weights add up to 256, which lets the shift by 8 stand for the division. For f =
            // 191 they are 192 and 64, so channels 200 and 100 give 44800 >> 8 = 175.
            w1 = f + 1;
            w2 = 255 - f;
        }
        // Only the three colour channels are mixed and the top byte stays 0. The final colour pass
        // in build sets the alpha.
        std::uint32_t out = 0;
        for (int s = 0; s < 24; s += 8)
            out |= (((c1 >> s & 255) * w1 + (c2 >> s & 255) * w2) >> 8) << s;
        return out;
    };
    std::int64_t e = 0;
    // The caller passes the darker colour as c1, so the dark and light sides of the rules depend
    // on that order.
    switch (rule) {
    case 0: return blendOf(d1, d2);
    // For distances 4 and 6 with P = 30, e is 3: a dark distance up to 3 stays solid, and here the
    // blend starts at 4 - 3 = 1.
    case 1: e = (d1 + d2) * P / 100; return d1 <= e ? c1 : blendOf(d1 - e, d2);
    // The solid part is halved between both ends. With a sum of 10 and P = 40, each colour keeps
    // the pixels within 2 of it.
    case 2: e = (d1 + d2) * P / 200; return d1 <= e ? c1 : d2 <= e ? c2 : blendOf(d1 - e, d2 - e);
    case 3: e = (d1 + d2) * P / 100; return d2 <= e ? c2 : blendOf(d1, d2 - e);
    case 4:
        if (d2 > P)
            return c1;
        // The dark distance is replaced by a mirror of the light one, so that the two always add
        // up to P + 1.
        d1 = P - d2 + 1;
        e = (d1 + d2) * P / 200;
        return d1 <= e ? c1 : d2 <= e ? c2 : blendOf(d1 - e, d2 - e);
    case 5: {
        // The limits are not symmetric: a difference of exactly P is solid on the dark side but
        // still blended on the light side.
        if (d2 - d1 >= P)
            return c1;
        if (d1 - d2 > P)
            return c2;
        // Both distances shrink until the smaller is 1, which keeps their difference. Distances 10
        // and 7 with P = 6 become 4 and 1.
        const std::int64_t m = std::min(d1, d2) - 1;
        return blendOf(d1 - m, d2 - m);
    }
    // The mirrored distance falls from P at d1 = 1 to 1 at d1 = P, so the blend spans P pixels
    // beside the dark colour.
    default: return d1 > P ? c2 : blendOf(P - d1 + 1, d2);
    }
}

// One colour met by the rays: d holds its five smallest distinct distances in ascending order and
// n the number of hits at each. Unused places hold the search radius.
struct Slot {
    std::uint32_t color;
    std::int32_t d[5];
    std::int32_t n[5];
};

// Holds the working images and the result of the latest search. The passes write into the same cls
// and mixed grids that later searches read, so both their order and the scan order affect the
// result.
struct Engine {
    Settings s;
    std::int32_t w = 0, h = 0;
    Grid<std::uint32_t> mixed, nearest;
    // Bits of cls: 1 ink or no colour found, 2 trace pixel to fill, 4 white, 8 closed hole, 0x10
    // paint next to white, 0x20 left for the second sweep. Zero is plain paint. The level grid
    // starts as the low byte of the line image.
    Grid<std::uint8_t> cls, level;
    // search state
    std::int32_t mask = 2, blockCls = 1, radius = 0;
    // Sum of the ray angles, in degrees, that saw the same colour on both sides, or a colour on
    // one side and a blocking pixel on the other.
    std::int64_t blocked = 0;
    Slot A{}, B{};
    // The best pair of differing colours met on opposite sides of one ray, with their distances. A
    // pd1 equal to radius means that no pair was found.
    std::uint32_t pc1 = black, pc2 = black;
    std::int32_t pd1 = 0, pd2 = 0;

    void emptySlot(Slot& q)
    {
        q.color = black;
        for (int i = 0; i < 5; ++i)
            q.d[i] = radius, q.n[i] = 1;
    }
    // Keeps the two colours whose nearest hits are closest. A third colour replaces the weaker
    // slot if it is no farther than that slot's first distance, and the history of the replaced
    // colour is lost.
    void record(std::uint32_t c, std::int32_t d)
    {
        Slot* q = nullptr;
        // An empty slot is black, so a black hit lands in it directly.
        if (c == A.color)
            q = &A;
        else if (c == B.color)
            q = &B;
        else {
            Slot& weak = A.d[0] > B.d[0] ? A : B;
            if (d > weak.d[0])
                return;
            emptySlot(weak);
            weak.color = c;
            q = &weak;
        }
        for (int i = 0; i < 5; ++i) {
            if (q->d[i] == d) {
                q->n[i]++;
                return;
            }
            // The insertion keeps the order and drops the fifth entry: 4 put into 3, 5, 9, 9, 9
            // gives 3, 4, 5, 9, 9. A distance beyond all five is ignored.
            if (q->d[i] > d) {
                for (int j = 4; j > i; --j)
                    q->d[j] = q->d[j - 1], q->n[j] = q->n[j - 1];
                q->d[i] = d, q->n[i] = 1;
                return;
            }
        }
    }
    // Casts rays over half a turn and follows each one both ways, so opposite hits can be paired.
    // It resets all search state first, so callers must use the slots and the pair before the next
    // call.
    void search(std::int32_t x, std::int32_t y)
    {
        const double pi = 3.141592653589793;
        const double step = pi * s.traceDegree / 180;
        double limit = radius;
        emptySlot(A);
        emptySlot(B);
        pc1 = pc2 = black;
        pd1 = pd2 = radius;
        blocked = 0;
        // The angle is summed, not multiplied, so rounding decides whether the ray at pi is still
        // cast. A traceDegree of 0 would never end this loop.
        for (double a = 0; a <= pi; a += step) {
            const double c = std::cos(a), sn = std::sin(a);
            // A distance of 0 means still searching, -1 blocked, and a positive value is the hit
            // distance.
            std::int64_t da = 0, db = 0;
            std::uint32_t ca = 0, cb = 0;
            int ka = 0, kb = 0;
            bool out = false;
            for (double r = 1; r <= limit && !out; r += 1) {
                if (da != 0 && db != 0)
                    break;
                // Truncation goes toward zero, so the two points of a ray are exact mirror images
                // around the pixel.
                const auto ox = std::int64_t(std::trunc(r * c)), oy = std::int64_t(std::trunc(r * sn));
                for (int side = 0; side < 2 && !out; ++side) {
                    std::int64_t& d = side ? db : da;
                    if (d != 0)
                        continue;
                    const std::int64_t px = side ? x - ox : x + ox, py = side ? y - oy : y + oy;
                    if (!cls.contains(px, py)) {
                        // Leaving the image on one side ends the ray on both sides. A hit already
                        // found is kept.
                        out = true;
                        break;
                    }
                    int& k = side ? kb : ka;
                    k = cls.at(std::int32_t(px), std::int32_t(py));
                    // The mask is tested before the blocking class, so a class present in both
                    // lets the ray through.
                    if (k & mask)
                        continue;
                    if (k & blockCls)
                        d = -1;
                    else {
                        d = std::int64_t(r);
                        (side ? cb : ca) = mixed.at(std::int32_t(px), std::int32_t(py));
                    }
                }
            }
            // White never forms a pair, though it is still recorded as a colour below.
            if (da > 0 && db > 0 && !(ka & 4) && !(kb & 4)) {
                if (ca != cb) {
                    const std::int64_t S = std::int64_t(pd1) + pd2;
                    if (S > da + db)
                        pc1 = ca, pc2 = cb, pd1 = std::int32_t(da), pd2 = std::int32_t(db);
                    // The limit for the following rays is the pair's sum before this update. With
                    // radius 9 and a first pair of 3 and 4, it becomes 18; the next pair lowers it
                    // to 7.
                    limit = double(S);
                } else
                    blocked += s.traceDegree;
            } else if (da * db < 0)
                blocked += s.traceDegree;
            if (da > 0)
                record(ca, std::int32_t(da));
            if (db > 0)
                record(cb, std::int32_t(db));
        }
    }
    // A slot counts as filled only if its first distance differs from radius, so a hit at exactly
    // the radius is not counted.
    int count() const { return (A.d[0] != radius) + (B.d[0] != radius); }
    // Adds up the hits no farther than lim. The result is at least 1, so it never cancels a
    // distance when multiplied in the blend.
    std::int64_t hits(const Slot& q, std::int32_t lim) const
    {
        std::int64_t t = 0;
        for (int i = 0; i < 5 && q.d[i] != radius && q.d[i] <= lim; ++i)
            t += q.n[i];
        return t ? t : 1;
    }
    // Gives the last used distance of the slot, or radius if it has none.
    std::int32_t farthest(const Slot& q) const
    {
        std::int32_t f = radius;
        for (int i = 0; i < 5; ++i)
            if (q.d[i] != radius)
                f = q.d[i];
        return f;
    }
    // Without a flag the passes run to the end; otherwise a zero value stops them before the next
    // row.
    bool stopped(const std::uint8_t* flag) const { return flag && *flag == 0; }

    // fill: 0 split, 1 average, 2 inverse distance, 3 hit weighted; rule 0..6.
    void firstPass(int fill, int rule, std::int32_t nParam, const std::uint8_t* flag)
    {
        const bool relative = rule >= 1 && rule <= 3;
        // The width setting names the blended share for the relative rules, while mixRule expects
        // the solid share: a width of 30 gives P = 70.
        const std::int64_t P = relative ? 100 - nParam : nParam;
        const bool weighted = fill != 1;
        mask = 2;
        blockCls = 1;
        // The first sweep fills pixels that have a colour pair and marks the others with 32. The
        // second sweep lets rays through marked pixels only, so the colours filled by the first
        // sweep now count as hits.
        for (int swp = 0; swp < 2; ++swp) {
            const std::uint8_t m = swp == 0 ? 2 : 32;
            for (std::int32_t y = 0; y < h && !stopped(flag); ++y)
                for (std::int32_t x = 0; x < w; ++x) {
                    if ((cls.at(x, y) & m) != m)
                        continue;
                    mask = m;
                    search(x, y);
                    const bool first = swp == 0;
                    const int n = count();
                    std::uint32_t& mx = mixed.at(x, y);
                    std::uint32_t& nr = nearest.at(x, y);
                    if (n == 0) {
                        // The change is seen at once: for the pixels that follow in this sweep,
                        // this one blocks rays. It is then handled by secondPass.
                        cls.at(x, y) = 1;
                        mx = nr = black;
                        continue;
                    }
                    [&] {
                        if (n == 1) {
                            if (first)
                                cls.at(x, y) |= 0x20, mx = nr = black;
                            else
                                mx = nr = A.color != black ? A.color : B.color;
                            return;
                        }
                        // White is not blended into the paint. The pixel takes the other colour in
                        // full, and the transition goes into level below.
                        if (A.color == white) {
                            mx = B.color;
                            return;
                        }
                        if (B.color == white) {
                            mx = A.color;
                            return;
                        }
                        if (first && pd1 == radius) {
                            cls.at(x, y) |= 0x20, mx = nr = black;
                            return;
                        }
                        // A first sweep without a pair has already returned, so here the first
                        // sweep uses the ray pair and the second the two nearest colours.
                        const bool np = pd1 == radius || !first;
                        std::uint32_t c1 = np ? A.color : pc1, c2 = np ? B.color : pc2;
                        std::int64_t d1 = np ? A.d[0] : pd1, d2 = np ? B.d[0] : pd2;
                        if (fill == 0) {
                            const std::int64_t W = d1 + d2;
                            // The dark colour gets the larger share for a low setting. With 30 and
                            // distances 6 and 4, a dark c1 has f = 7 and wins, while a light c1
                            // has f = 3 and loses.
                            const std::int64_t f = sum4(c1) < sum4(c2) ? W * (100 - s.paint2LineLocation) / 100
                                                                       : W * s.paint2LineLocation / 100;
                            mx = nr = d1 <= f ? c1 : c2;
                            return;
                        }
                        std::int64_t k1 = 1, k2 = 1;
                        if (fill == 3) {
                            // Both colours are counted over the same span, so one seen farther
                            // away gains no extra hits. If the ray pair is not the slots' two
                            // colours, the counts stay 1.
                            const std::int32_t lim = std::min(farthest(A), farthest(B));
                            if (np || (c1 == A.color && c2 == B.color))
                                k1 = hits(A, lim), k2 = hits(B, lim);
                            else if (c1 == B.color && c2 == A.color)
                                k1 = hits(B, lim), k2 = hits(A, lim);
                            const std::int64_t thr = 180 - s.paintCornerDegree;
                            if (first && s.isPaintCorner && d1 > 2 && d2 > 2 && blocked > thr) {
                                // The caret is a bitwise xor. With blocked 120, a threshold of 80
                                // and flag 3, e is 40 ^ 6 = 46; adding it to both counts draws
                                // their ratio toward 1.
                                const std::int64_t e = (blocked - thr) ^ (2 * std::int64_t(s.paintCornerFlag));
                                k1 += e, k2 += e;
                            }
                        }
                        mx = sum4(c1) < sum4(c2) ? mixRule(rule, weighted, P, c1, d1, k1, c2, d2, k2)
                                                 : mixRule(rule, weighted, P, c2, d2, k2, c1, d1, k1);
                        nr = d1 * k2 < d2 * k1 ? c1 : c2;
                    }();
                    if (n == 2) {
                        const Slot* wt = A.color == white ? &A : B.color == white ? &B : nullptr;
                        if (wt) {
                            const Slot* pt = wt == &A ? &B : &A;
                            std::uint8_t v = 0;
                            // The same rule blends black for the paint with white, and the low
                            // byte is the level. Full inverse distance blending at 1 and 3 gives
                            // 255 * 64 >> 8 = 63. White at an equal or smaller distance leaves 0.
                            if (s.isUseLine && pt->d[0] < wt->d[0])
                                v = std::uint8_t(mixRule(rule, weighted, P, black, pt->d[0], 1, white, wt->d[0], 1));
                            level.at(x, y) = v;
                            cls.at(x, y) |= 0x10;
                        }
                    }
                }
        }
        mask = 2;
    }

    // Gives every class 1 pixel the colour of its nearest neighbour, under the line. As class 1 is
    // also the mask, nothing blocks, and these pixels never read each other's results.
    void secondPass(std::uint8_t deepLevel, const std::uint8_t* flag)
    {
        mask = 1;
        blockCls = 1;
        for (std::int32_t y = 0; y < h && !stopped(flag); ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                if (!(cls.at(x, y) & 1))
                    continue;
                search(x, y);
                const int n = count();
                // A pixel is deep if no colour was found or the nearest is at least traceLineMax
                // away and, with two colours, not white. Others keep their level.
                bool deep = true;
                if (n == 1)
                    deep = A.d[0] >= s.traceLineMax && B.d[0] >= s.traceLineMax;
                else if (n == 2) {
                    const Slot& q = A.d[0] <= B.d[0] ? A : B;
                    deep = q.color != white && q.d[0] >= s.traceLineMax;
                }
                if (deep)
                    level.at(x, y) = deepLevel;
                if (n == 0)
                    continue;
                // On equal distances B wins here. With one colour found, the empty slot sits at
                // radius and loses.
                const Slot& q = A.d[0] < B.d[0] ? A : B;
                const Slot& o = A.d[0] < B.d[0] ? B : A;
                mixed.at(x, y) = q.color;
                if (n == 2 && q.color != white && o.color == white)
                    cls.at(x, y) |= 0x10;
                nearest.at(x, y) = mixed.at(x, y);
            }
    }

    // Gives narrow bands beside the colours their solid value before firstPass blends the rest.
    // Nothing blocks here, so ink pixels are hit as black.
    void slim(const std::uint8_t* flag)
    {
        mask = 2;
        blockCls = 2;
        const bool absolute = s.paintSlimLineScale != 0;
        const std::int64_t band = absolute ? s.paintSlimLineWidth : 100 - s.paintSlimLineWidth;
        const int pos = s.paintSlimLineLocation;
        for (std::int32_t y = 0; y < h && !stopped(flag); ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                if (!(cls.at(x, y) & 2))
                    continue;
                search(x, y);
                if (count() != 2)
                    continue;
                const bool aDark = sum4(A.color) < sum4(B.color);
                const Slot& dk = aDark ? A : B;
                const Slot& lt = aDark ? B : A;
                const std::int64_t Dd = dk.d[0], Dl = lt.d[0], T = Dd + Dl;
                int dec = 0; // 1 dark, 2 light
                // Next to ink only the light colour can be chosen, so black never spreads into the
                // trace pixels. With T = 10 and a relative band of 40, q is 2 and a light distance
                // of 1 qualifies.
                if (dk.color == black) {
                    if (!absolute) {
                        const std::int64_t q = T * band / 200;
                        dec = Dd <= q ? 0 : Dl < q ? 2 : 0;
                    } else
                        dec = Dl - Dd >= band ? 0 : Dd - Dl > band ? 2 : 0;
                } else if (!absolute) {
                    if (pos == 0)
                        dec = Dd <= T * band / 100 ? 1 : 0;
                    else if (pos == 1) {
                        const std::int64_t q = T * band / 200;
                        dec = Dd <= q ? 1 : Dl < q ? 2 : 0;
                    } else
                        dec = Dl <= T * band / 100 ? 2 : 0;
                } else {
                    if (pos == 0)
                        dec = Dl > band ? 1 : 0;
                    else if (pos == 1)
                        dec = Dl - Dd >= band ? 1 : Dd - Dl > band ? 2 : 0;
                    else
                        dec = Dd <= T * band / 100 ? 1 : 0;
                }
                if (dec)
                    mixed.at(x, y) = nearest.at(x, y) = dec == 1 ? dk.color : lt.color;
            }
        // Decided pixels change class only after the whole scan, so they do not act as hits for
        // their neighbours. Those still red stay class 2 for firstPass.
        for (std::int32_t y = 0; y < h && !stopped(flag); ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                const std::uint32_t c = mixed.at(x, y);
                if ((cls.at(x, y) & 2) && c != red)
                    cls.at(x, y) = c == white ? 4 : c == black ? 1 : 0;
            }
    }

    // Needs a grid with at least one pixel, since the result of min_element is read directly.
    std::uint8_t minLevel() const { return *std::min_element(level.pixels.begin(), level.pixels.end()); }
};

// The whole build; flag, when given, is read where the engine reads it.
inline Images build(Images in, const Grid<std::uint8_t>& alpha, const Settings& s)
{
    Engine e;
    e.s = s;
    e.w = in.paint.width;
    e.h = in.paint.height;
    e.radius = s.traceMax;
    e.cls = Grid<std::uint8_t>(e.w, e.h);
    e.level = Grid<std::uint8_t>(e.w, e.h);
    for (std::int32_t y = 0; y < e.h; ++y)
        for (std::int32_t x = 0; x < e.w; ++x) {
            std::uint32_t& p = in.paint.at(x, y);
            // All trace colours become red, so the code after this tests for one value only. A
            // non-white line pixel over trace paint is ink, and over other paint it leaves the
            // class at 0.
            switch (p) {
            case 0xFF00FF00:
            case 0xFF0000FF:
            case 0xFF00FFFF:
            case 0xFFFF00FF:
            case 0xFFFFFF00:
            case 0xFF000000: p = red; break;
            default: break;
            }
            const std::uint32_t l = in.line.at(x, y);
            if (p == white)
                e.cls.at(x, y) = 4;
            else if (p == red) {
                if (l == white)
                    e.cls.at(x, y) = 2;
                else
                    p = black, e.cls.at(x, y) = 1;
            }
            e.level.at(x, y) = std::uint8_t(l & 255);
        }
    e.mixed = in.paint;
    e.nearest = in.paint;

    // Hole search.
    bool noPaint = true;
    const std::int32_t H = s.holeMax;
    const double sd = s.holeDegree * 0.017453292519943295;
    for (std::int32_t y = 0; y < e.h; ++y) {
        std::int32_t run = 0;
        for (std::int32_t x = 0; x < e.w; ++x) {
            if (!(e.cls.at(x, y) & 4)) {
                run = 0;
                if (!(e.cls.at(x, y) & 3))
                    noPaint = false;
                continue;
            }
            // A run of H white pixels already proves the pixel open to the left, so no rays are
            // needed. With H = 6 this holds from the sixth pixel on.
            if (++run >= H)
                continue;
            bool open = false;
            for (double a = 0; a <= 6.283185307179586 && !open; a += sd) {
                std::int32_t i = 1;
                for (; i < H; ++i) {
                    const auto px = x + std::int64_t(std::trunc(i * std::cos(a)));
                    const auto py = y + std::int64_t(std::trunc(i * std::sin(a)));
                    if (!e.cls.contains(px, py) || !(e.cls.at(std::int32_t(px), std::int32_t(py)) & 4))
                        break;
                }
                // One ray with H - 1 further white pixels is enough. The image border ends a ray
                // like paint does.
                open = i >= H;
            }
            if (!open)
                e.cls.at(x, y) |= 8;
        }
    }
    for (std::int32_t y = 0; y < e.h; ++y)
        for (std::int32_t x = 0; x < e.w; ++x) {
            // Without any plain paint there is nothing to spread, so the whole cel becomes white.
            // Otherwise a closed hole is filled like a trace pixel.
            if (noPaint)
                e.cls.at(x, y) = 4, e.mixed.at(x, y) = e.nearest.at(x, y) = white;
            else if (e.cls.at(x, y) & 8)
                e.cls.at(x, y) = 2, e.mixed.at(x, y) = e.nearest.at(x, y) = red;
        }

    const bool band = s.isPaintSlimLine && s.paintSlimLinePass != 0;
    // Scale selects the relative or absolute group and location the rule within it: a nonzero
    // scale with location 5 gives 4 + 2 = 6.
    const int rule = !band ? 0
                           : (s.paintSlimLineScale ? 4 : 1) + (s.paintSlimLineLocation == 0   ? 0
                                                               : s.paintSlimLineLocation == 1 ? 1
                                                                                              : 2);
    const std::int32_t nParam = band ? s.paintSlimLineWidth : 0;
    const bool split = s.isPaint && !s.isPaintMid;
    if (!split && s.isPaintSlimLine && s.paintSlimLinePass == 0)
        e.slim(nullptr);
    e.firstPass(split ? 0 : s.isPaint ? 1 : s.isPaintSmooth ? 3 : 2, rule, nParam, nullptr);
    // The minimum is taken after firstPass, which may have changed levels at edges to white.
    e.secondPass(split ? e.minLevel() : 0, nullptr);

    // Line layer.
    if (s.isLineGrayscale) {
        const std::uint32_t m = e.minLevel();
        std::uint32_t c = 0; // line colour black without alpha
        if (m == 255)
            c = 0xFFFFFF;
        else if (m != 0)
            for (int sh = 0; sh < 24; sh += 8)
                c |= ((255 * (m + 1) + 0 * (255 - m)) >> 8) << sh;
        for (std::int32_t y = 0; y < e.h; ++y)
            for (std::int32_t x = 0; x < e.w; ++x) {
                std::uint32_t& l = in.line.at(x, y);
                // White is tested on the line image, because the passes may have written a level
                // where there is no line. Level 90 gives alpha 165.
                l = l == white ? 0 : c | std::uint32_t(255 - e.level.at(x, y)) << 24;
            }
    } else {
        for (std::int32_t y = 0; y < e.h; ++y)
            for (std::int32_t x = 0; x < e.w; ++x) {
                std::uint32_t& l = in.line.at(x, y);
                l = e.level.at(x, y) < std::uint8_t(s.lineBlack) && l != white ? black : 0;
            }
    }
    // Final colour pass and alpha map.
    for (std::int32_t y = 0; y < e.h; ++y)
        for (std::int32_t x = 0; x < e.w; ++x) {
            std::uint32_t& p = e.mixed.at(x, y);
            // This must come before the white test and the opaque case, which would discard the
            // edge level.
            if (!s.isPaint && (e.cls.at(x, y) & 0x10))
                p = (p & 0xFFFFFF) | std::uint32_t(e.level.at(x, y)) << 24;
            else if (p == white)
                p = 0, e.nearest.at(x, y) = white;
            else
                p |= 0xFF000000;
            const std::uint32_t v = alpha.at(x, y);
            // Map values 0 and 255 both leave the pixel as it is. A value of 128 turns alpha 255
            // into 128.
            if (v != 0 && v != 255)
                p = (p & 0xFFFFFF) | ((p >> 24) * v / 255) << 24;
        }
    return {in.line, e.mixed, e.nearest};
}

} // namespace BuildReference

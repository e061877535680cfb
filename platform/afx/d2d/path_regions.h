// Exact pixel areas of path geometries, through the region layer (no Qt
// class but QPainterPath as the carrier): the rules that let the selection
// outlines of 10^5 rectangles be combined and outlined in one pass.
// - regionOf: a path whose figures are all polygons with vertices on whole
//   pixels (within 1/1024) is the region of its filled pixels. Under the
//   alternate rule that is the exclusive-or of its figures; under the
//   winding rule only when every figure is an axis-aligned rectangle of the
//   same turning direction (then it is their union).
// - pathOf: a region's outline loops as closed polygon figures (outer loops
//   clockwise on screen, holes counter-clockwise), filled alike by either
//   rule.
// - clippedToRect: every figure clipped to a rectangle (Sutherland-Hodgman
//   per figure, which keeps the filled area exactly for either rule).
#pragma once

#include "afx/draw/rgn.h"

#include <QPainterPath>
#include <QTransform>

#include <optional>

namespace PathRegions {

// The region, or nothing when the path is not of that kind (or memory ran
// out).
std::optional<CRgn> regionOf(const QPainterPath& path, const QTransform& transform);
QPainterPath pathOf(const CRgn& region);
// The rectangle when the path (transformed) is exactly one axis-aligned
// rectangle figure.
std::optional<QRectF> singleRect(const QPainterPath& path, const QTransform& transform);
QPainterPath clippedToRect(const QPainterPath& path, const QTransform& transform, const QRectF& rect);

} // namespace PathRegions

// The geometries of the class library's Direct2D wrappers, on QPainterPath:
// - CD2DGeometry: the operations that write into a sink: Combine (with a
//   transform of the input), Outline, Widen (with a stroke style),
//   Simplify and Tessellate into a CD2DMesh; bounds and hit tests;
// - CD2DPathGeometry: a path filled by its sink (CD2DGeometrySink), with its
//   figure and segment counts;
// - CD2DMesh: the triangles of a tessellation, kept as the filled path they
//   cover (drawn by CRenderTarget::FillMesh).
// Paths are polygonal where the program uses them; curves are accepted and
// flattened where an operation needs lines. Tolerances are accepted and the
// results are exact where the geometry allows it: geometries made of
// closed figures on whole pixels (selection rectangles, their outlines)
// are combined and outlined through the region layer (PathRegions), so
// 10^5 rectangles outline in one pass; a single rectangle clips any
// geometry figure by figure; the rest goes through Qt's path operations.
#pragma once

#include "afx/d2d/render_target.h"

#include <QPainterPath>

class CD2DGeometrySink;
class CD2DPathGeometry;

class CD2DGeometry : public CD2DResource {
public:
    CD2DGeometry(CRenderTarget* target, bool autoDestroy = true);

    void Destroy() override;
    bool IsValid() const override { return valid_; }

    // The geometry as Qt fills it (fill rule included).
    const QPainterPath& path() const { return path_; }
    D2D1_FILL_MODE fillMode() const;

    // this op (input transformed); E_FAIL when either is not valid or the
    // sink is closed.
    HRESULT Combine(CD2DGeometry* input, D2D1_COMBINE_MODE mode, const D2D1_MATRIX_3X2_F& inputTransform,
                    CD2DGeometrySink& sink, FLOAT tolerance = 0.25f) const;
    // The area the geometry covers as figures without crossings or inner
    // edges (outer loops clockwise on screen, holes counter-clockwise).
    HRESULT Outline(const D2D1_MATRIX_3X2_F& transform, CD2DGeometrySink& sink, FLOAT tolerance = 0.25f) const;
    // The area a stroke of width and style along the (transformed) geometry
    // covers.
    HRESULT Widen(FLOAT width, const D2DStrokeStyle* style, const D2D1_MATRIX_3X2_F& transform, CD2DGeometrySink& sink,
                  FLOAT tolerance = 0.25f) const;
    // The geometry in lines (curves flattened), transformed.
    HRESULT Simplify(D2D1_GEOMETRY_SIMPLIFICATION_OPTION option, const D2D1_MATRIX_3X2_F& transform,
                     CD2DGeometrySink& sink, FLOAT tolerance = 0.25f) const;
    HRESULT Tessellate(const D2D1_MATRIX_3X2_F& transform, CD2DMesh& mesh, FLOAT tolerance = 0.25f) const;

    bool GetBounds(const D2D1_MATRIX_3X2_F& transform, D2D1_RECT_F* bounds) const;
    bool FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F& transform) const;

protected:
    QPainterPath path_;
    bool valid_ = false;
};

class CD2DPathGeometry : public CD2DGeometry {
public:
    explicit CD2DPathGeometry(CRenderTarget* target, bool autoDestroy = true);
    ~CD2DPathGeometry() override;

    // A new, empty path open for its sink.
    HRESULT Create(CRenderTarget* target) override;
    int GetFigureCount() const;
    int GetSegmentCount() const;

private:
    friend class CD2DGeometrySink;
    bool open_ = false;
};

// The sink of a path geometry: opens the path on construction (a new empty
// path) and closes it with Close or when it goes.
class CD2DGeometrySink {
public:
    explicit CD2DGeometrySink(CD2DPathGeometry& geometry);
    CD2DGeometrySink(const CD2DGeometrySink&) = delete;
    CD2DGeometrySink& operator=(const CD2DGeometrySink&) = delete;
    ~CD2DGeometrySink();

    bool IsValid() const { return geometry_ != nullptr; }
    void SetFillMode(D2D1_FILL_MODE mode);
    void BeginFigure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN begin = D2D1_FIGURE_BEGIN_FILLED);
    void AddLine(D2D1_POINT_2F point);
    void AddLines(const D2D1_POINT_2F* points, UINT32 count);
    void AddBezier(const D2D1_BEZIER_SEGMENT& bezier);
    void EndFigure(D2D1_FIGURE_END end);
    // Ends the path; false when it was closed already.
    bool Close();

    // Appends a whole path (the geometry operations write this way).
    void addPath(const QPainterPath& path);

private:
    CD2DPathGeometry* geometry_;
    bool inFigure_ = false;
};

class CD2DMesh : public CD2DResource {
public:
    explicit CD2DMesh(CRenderTarget* target, bool autoDestroy = true);
    ~CD2DMesh() override;

    // A new, empty mesh.
    HRESULT Create(CRenderTarget* target) override;
    void Destroy() override;
    bool IsValid() const override { return valid_; }

    const QPainterPath& filledPath() const { return path_; }
    void setFilledPath(QPainterPath path) { path_ = std::move(path); }

private:
    QPainterPath path_;
    bool valid_ = false;
};

// The render targets of the class library's Direct2D wrappers, on QPainter
// over a QImage of the target's device pixels:
// - CRenderTarget: drawing between BeginDraw and EndDraw (clear, rectangles,
//   lines, geometries, meshes, bitmaps, text), the 3 x 2 transform, the
//   antialias mode, sizes and DPI, compatible targets, and the Direct2D
//   calls the program makes itself (bitmaps from memory, over rows that
//   outlive them, shared bitmaps, bitmap brushes, stroke styles);
// - CHwndRenderTarget: the target of a window with Direct2D support, sized
//   to the window's logical size times its device pixel ratio;
// - CBitmapRenderTarget: an offscreen target whose pixels GetBitmap hands
//   out as a bitmap;
// - CDCRenderTarget: a target bound to a rectangle of a device context
//   (CDC), whose frame EndDraw copies into the context.
// A clear (and a fresh target's transparency) is owed rather than written at
// once: the next drawing writes it first, except a nearest 1:1 bitmap draw
// that covers the whole target over a transparent or opaque black clear,
// which composes each pixel onto the colour as it copies (one pass over the
// pixels instead of two). Reading the pixels (surface, GetBitmap) and
// EndDraw write what is owed.
//
// Every target reports 96 DPI unless told otherwise, so a device-independent
// pixel is a device pixel and coordinates, zoom and hit tests agree on
// HiDPI screens. Raster targets are never lost; EndDraw answers S_OK or the
// first failure of the frame (D2DERR_WRONG_STATE for drawing outside
// BeginDraw / EndDraw).
//
// CD2DResource is the protocol of everything made on a target: empty until
// its owner finds it not valid and calls Create, Destroy to force a rebuild,
// ReCreate for both. A resource made with automatic destruction is deleted
// by its target when the target goes; one without it is only detached.
#pragma once

#include "afx/d2d/d2d_types.h"
#include "afx/wnd/rect.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class CDC;
class CRenderTarget;
class CD2DBrush;
class CD2DBitmap;
class CD2DGeometry;
class CD2DMesh;
class CD2DTextFormat;
class CBitmapRenderTarget;
struct D2DBrushState;

// A Direct2D bitmap: pixels in a QImage of Format_ARGB32_Premultiplied
// (B8G8R8A8 premultiplied) or Format_RGB32 (alpha ignored). A bitmap made
// over a caller's rows (wrapped) holds a QImage on those rows and copies
// nothing; the caller keeps them alive for the bitmap's life.
struct D2DSurface {
    QImage image;
    bool wrapped = false;
};
using D2DSurfacePtr = std::shared_ptr<D2DSurface>;

// A stroke style: caps, join, miter limit and dashes in units of the width.
struct D2DStrokeStyle {
    D2D1_STROKE_STYLE_PROPERTIES properties;
    std::vector<FLOAT> dashes; // custom dashes, or the dash style's pattern
};
using D2DStrokeStylePtr = std::shared_ptr<const D2DStrokeStyle>;

// The dash pattern of a dash style in units of the width (custom: the given
// dashes); an odd count repeats once, as the pattern alternates dash and gap.
std::vector<FLOAT> d2dDashPattern(D2D1_DASH_STYLE style, const FLOAT* dashes, UINT32 count);
// The Qt pen of a stroke: width, caps (the dash cap for dashed strokes, where
// Qt has one cap for both ends and dashes), join, miter limit, dashes.
QPen d2dPen(const QBrush& brush, FLOAT width, const D2DStrokeStyle* style);

// The factory of the process: stroke styles.
class D2DFactory {
public:
    HRESULT CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES& properties, const FLOAT* dashes, UINT32 dashCount,
                              D2DStrokeStylePtr* style) const;
};

// Test seam of the bitmap creations (CreateBitmap, CreateBitmapOverRows):
// while a hook is installed each creation asks it first, and a failure it
// answers is the creation's result, with nothing made.
using D2DBitmapCreationHook = std::function<HRESULT(D2D1_SIZE_U size)>;
// Installs a hook (empty: none); answers the previous one.
D2DBitmapCreationHook AfxSetD2DBitmapCreationHook(D2DBitmapCreationHook hook);

// The class library's Direct2D state.
class _AFX_D2D_STATE {
public:
    bool InitD2D() { return true; }
    D2DFactory* GetDirect2dFactory() { return &factory_; }

private:
    D2DFactory factory_;
};
_AFX_D2D_STATE* AfxGetD2DState();

class CD2DResource {
public:
    CD2DResource(CRenderTarget* parentTarget, bool autoDestroy);
    CD2DResource(const CD2DResource&) = delete;
    CD2DResource& operator=(const CD2DResource&) = delete;
    virtual ~CD2DResource();

    virtual HRESULT Create(CRenderTarget* target) = 0;
    virtual void Destroy() = 0;
    virtual bool IsValid() const = 0;
    // Destroy, then Create.
    virtual HRESULT ReCreate(CRenderTarget* target);
    bool IsAutoDestroy() const { return m_bIsAutoDestroy; }
    CRenderTarget* GetRenderTarget() const { return m_pParentTarget; }

protected:
    friend class CRenderTarget;
    CRenderTarget* m_pParentTarget;
    bool m_bIsAutoDestroy;
};

class CRenderTarget {
public:
    CRenderTarget();
    CRenderTarget(const CRenderTarget&) = delete;
    CRenderTarget& operator=(const CRenderTarget&) = delete;
    virtual ~CRenderTarget();

    // True while the target has its pixels.
    bool IsValid() const { return surface_ != nullptr; }

    void BeginDraw();
    HRESULT EndDraw();
    bool IsDrawing() const { return painter_ != nullptr; }

    void Clear(const D2D1_COLOR_F& colour);
    void SetTransform(const D2D1_MATRIX_3X2_F& transform);
    void GetTransform(D2D1_MATRIX_3X2_F* transform) const { *transform = transform_; }
    D2D1_MATRIX_3X2_F GetTransform() const { return transform_; }
    void SetAntialiasMode(D2D1_ANTIALIAS_MODE mode);
    D2D1_ANTIALIAS_MODE GetAntialiasMode() const { return antialias_; }
    void SetDpi(const D2D1_SIZE_F& dpi) { dpi_ = dpi; }
    D2D1_SIZE_F GetDpi() const { return dpi_; }
    // Size in device-independent pixels (pixels x 96 / DPI) and in pixels.
    D2D1_SIZE_F GetSize() const;
    D2D1_SIZE_U GetPixelSize() const;

    // Drawing inside rect only (under the current transform) until the
    // matching pop; clips nest.
    void PushAxisAlignedClip(const D2D1_RECT_F& rect, D2D1_ANTIALIAS_MODE mode = D2D1_ANTIALIAS_MODE_ALIASED);
    void PopAxisAlignedClip();

    void FillRectangle(const D2D1_RECT_F& rect, CD2DBrush* brush);
    void DrawRectangle(const D2D1_RECT_F& rect, CD2DBrush* brush, FLOAT width = 1,
                       const D2DStrokeStyle* style = nullptr);
    void DrawLine(const D2D1_POINT_2F& from, const D2D1_POINT_2F& to, CD2DBrush* brush, FLOAT width = 1,
                  const D2DStrokeStyle* style = nullptr);
    void FillEllipse(const D2D1_RECT_F& box, CD2DBrush* brush);
    // The outline of the ellipse inscribed in box.
    void DrawEllipse(const D2D1_RECT_F& box, CD2DBrush* brush, FLOAT width = 1, const D2DStrokeStyle* style = nullptr);
    void FillRoundedRectangle(const D2D1_ROUNDED_RECT& rect, CD2DBrush* brush);
    void DrawRoundedRectangle(const D2D1_ROUNDED_RECT& rect, CD2DBrush* brush, FLOAT width = 1,
                              const D2DStrokeStyle* style = nullptr);
    void FillGeometry(CD2DGeometry* geometry, CD2DBrush* brush);
    void DrawGeometry(CD2DGeometry* geometry, CD2DBrush* brush, FLOAT width = 1, const D2DStrokeStyle* style = nullptr);
    void FillMesh(CD2DMesh* mesh, CD2DBrush* brush);
    // The bitmap's source rectangle (all of it when null) into dest, with
    // opacity and sampling; 1:1 nearest draws copy the pixels exactly.
    void DrawBitmap(CD2DBitmap* bitmap, const D2D1_RECT_F& dest, FLOAT opacity = 1,
                    D2D1_BITMAP_INTERPOLATION_MODE mode = D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                    const D2D1_RECT_F* source = nullptr);
    // Text in the format's font and alignments (the layer's default format
    // when null), laid out in rect.
    void DrawText(const QString& text, const D2D1_RECT_F& rect, CD2DBrush* brush, CD2DTextFormat* format = nullptr);

    // A target of the same kind with its own pixels: pixelSize when given,
    // else desiredSize in pixels (this target's size when both are zero).
    bool CreateCompatibleRenderTarget(CBitmapRenderTarget& target, D2D1_SIZE_F desiredSize = {},
                                      D2D1_SIZE_U pixelSize = {});

    // Direct2D calls. A bitmap from memory copies the rows (source may be
    // freed right after); over rows, the bitmap draws straight from them.
    // E_INVALIDARG for a pitch or size that does not cover the rows, a null
    // source with rows, or an unknown format; E_OUTOFMEMORY when the pixels
    // cannot be allocated.
    HRESULT CreateBitmap(D2D1_SIZE_U size, const void* source, UINT32 pitch, const D2D1_BITMAP_PROPERTIES& properties,
                         D2DSurfacePtr* bitmap) const;
    HRESULT CreateBitmapOverRows(D2D1_SIZE_U size, void* rows, UINT32 pitch, const D2D1_BITMAP_PROPERTIES& properties,
                                 D2DSurfacePtr* bitmap) const;
    // The same pixels as source (drawing on either target shows the same).
    HRESULT CreateSharedBitmap(const D2DSurfacePtr& source, D2DSurfacePtr* bitmap) const;
    HRESULT CreateBitmapBrush(const D2DSurfacePtr& bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES& properties,
                              const D2D1_BRUSH_PROPERTIES* brushProperties,
                              std::shared_ptr<D2DBrushState>* brush) const;
    HRESULT CreateSolidColorBrush(const D2D1_COLOR_F& colour, const D2D1_BRUSH_PROPERTIES* brushProperties,
                                  std::shared_ptr<D2DBrushState>* brush) const;

    // The pixels (null while not valid), with any clear owed written.
    const D2DSurfacePtr& surface() const;

    // Resources register with the target they were made on.
    void attach(CD2DResource* resource);
    void detach(CD2DResource* resource);

protected:
    // Takes new pixels (ends nothing: callers do it outside drawing); made
    // without a value, they owe a clear to transparent.
    void setSurface(D2DSurfacePtr surface);
    // Takes fresh pixels of size (transparent); false, keeping the old ones,
    // when the size is empty or they cannot be allocated.
    bool takeNewPixels(D2D1_SIZE_U size);
    // The first failure of the frame, answered by EndDraw.
    void fail(HRESULT hr);

private:
    QPainter* painterFor(CD2DBrush* brush);
    void applyState();
    // Writes the clear owed, if any; outside the rectangle only when a
    // drawing that covers it follows.
    void settleClear() const;
    void settleClearOutside(const QRect& covered) const;
    // The nearest 1:1 draw of image's part from at the target point to,
    // composed onto the owed clear in one pass (the pixels it leaves take
    // the clear); false (nothing done) unless the draw reaches the target,
    // the clear is transparent or opaque black and the draw is a plain
    // source-over at opacity 1.
    bool copyOverOwedClear(const QImage& image, const QRect& from, const QPoint& to, FLOAT opacity);

    D2DSurfacePtr surface_;
    mutable std::optional<QColor> owedClear_;
    QPainter* painter_ = nullptr;
    HRESULT frameResult_ = S_OK;
    D2D1_MATRIX_3X2_F transform_;
    D2D1_ANTIALIAS_MODE antialias_ = D2D1_ANTIALIAS_MODE_PER_PRIMITIVE;
    D2D1_SIZE_F dpi_{96, 96};
    std::vector<CD2DResource*> resources_;
};

class CBitmapRenderTarget : public CRenderTarget {
public:
    // Pixels of size (transparent); false when they cannot be allocated.
    bool createPixels(D2D1_SIZE_U size);
    // The target's pixels as a bitmap (shared: later drawing shows in it).
    bool GetBitmap(CD2DBitmap& bitmap) const;
};

// Pixels of the bound rectangle's size, B8G8R8A8 with alpha ignored: EndDraw
// ends the frame and draws it opaque into the context at the rectangle.
class CDCRenderTarget : public CRenderTarget {
public:
    // Binds to dc over rect (its own pixels, transparent black); false with
    // errno set (EINVAL for an empty rectangle or a context whose painter is
    // not drawing, ENOMEM when the pixels cannot be allocated).
    bool BindDC(CDC& dc, const CRect& rect);
    // CRenderTarget::EndDraw; a frame that ended well then goes into the
    // context (D2DERR_WRONG_STATE when the target is not bound).
    HRESULT EndDraw();

private:
    CDC* dc_ = nullptr;
    CRect rect_;
};

class CHwndRenderTarget : public CRenderTarget {
public:
    // Sizes the pixels to size (kept when unchanged); false when they cannot
    // be allocated.
    bool resize(D2D1_SIZE_U size);
};

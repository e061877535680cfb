// The pointing windows of the colour editor, each on D2DWnd with a device
// bitmap of its own (D2DBitmapBase):
// - D2DColorPickerWnd / D2DColorPicker: the square over two channels of the
//   mode's model, 100 rows of 25-stop gradients stretched over the window;
// - D2DColorBarWnd / D2DColorBar: the strip over the mode's bar channel,
//   horizontal when the window is less high than wide;
// - D2DGrayscalePickerWnd / D2DGrayscalePicker: the 256 grey levels in 32
//   rows of 8, white at the top left.
// The picker and the bar write the owner's colour on every applied point
// (its refresh notifies the owner); the grey picker writes the owner's grey
// byte. A drag's release posts WM_COLORPICKER_PICKED, WM_COLORBAR_PICKED or WM_GRAYSCALE_PICKED to the parent.
#pragma once

#include "afx/d2d/brush.h"
#include "afx/wnd/rect.h"
#include "common/product/messages.h"
#include "d2d/d2dresource/d2dbitmapbase.h"
#include "d2d/d2dwnd.h"
#include "lib/simd/color/color_gradients.h"

#include <array>
#include <cstdint>
#include <memory>

namespace SIMD {
class Color32fx4;
}

namespace Kestrova {

class D2DCenterTextFormat;

// A linear gradient over stops, interpolated in sRGB, the end colours kept
// beyond the ends; positions in the target's coordinates.
class D2DLinearGradientBrush : public CD2DBrush {
public:
    explicit D2DLinearGradientBrush(CRenderTarget* target);
    void SetGradient(D2D1_POINT_2F start, D2D1_POINT_2F end, const SIMD::GradientStop* stops, std::size_t count);
    HRESULT Create(CRenderTarget*) override { return m_pBrush ? S_OK : E_FAIL; }
};

// The picker's channel values of a client point of a w x h picker (each
// 0..1; y grows downwards), and the marker box of a value pair.
void PickerPointValue(float& xv, float& yv, int x, int y, int w, int h);
D2D1_RECT_F PickerMarker(float xv, float yv, int w, int h);
// The bar's value at a point p along a bar of length, and its marker.
float BarPointValue(int p, int length);
D2D1_RECT_F BarMarker(float v, int w, int h, bool horizontal);
// Whether a press starts a drag: the left button alone.
inline bool IsPlainLeftPress(UINT flags) { return flags == MK_LBUTTON; }

// The grey picker's cells and info box for a w x h window.
struct GrayscaleLayout {
    // The least height of a cell: a level the pointer can hit, whose red
    // outline (2 px in a tall window) leaves an inside that shows the grey.
    // Thinner rows read as a red sliver at the bottom of the table.
    static constexpr int leastCellHeight = 4;
    // The least height at which each of the 32 rows is that high inside
    // the 2 px margins; it holds the short info box (50 high) as well.
    static constexpr int leastHeight = 2 + 32 * leastCellHeight + 2;
    static_assert(leastHeight >= 2 + 50 + 2);
    std::array<CRect, 256> cells{}; // by grey level
    int kind = -1;
    CRect box, oldSwatch, newSwatch, number;
    void layOut(int w, int h);
    // The grey of the cell under a point clamped inside the margin, or -1.
    int greyAt(int x, int y, int w, int h) const;
    // The info box for grey; true when its kind changed.
    bool select(int grey, int w, int h);
};

class D2DColorPicker : public D2DBitmapBase {
public:
    D2DColorPicker(CRenderTarget* target, const int* size, SIMD::Color32fx4& colour, const std::uint32_t& mode);
    ~D2DColorPicker() override;
    HRESULT Create(CRenderTarget* target) override;
    void DrawTo(CRenderTarget& target);
    void ApplyPoint(int x, int y);
    // Rebuilds the table when the bar value or the mode changed (the bitmap
    // is then dropped); else only the marker moves. True on a rebuild.
    bool Update();
    const SIMD::SquareStops& stops() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

class D2DColorBar : public D2DBitmapBase {
public:
    D2DColorBar(CRenderTarget* target, const int* size, bool& horizontal, SIMD::Color32fx4& colour,
                const std::uint32_t& mode);
    ~D2DColorBar() override;
    HRESULT Create(CRenderTarget* target) override;
    void DrawTo(CRenderTarget& target);
    void ApplyPoint(int x, int y);
    void Update();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

class D2DGrayscalePicker : public D2DBitmapBase {
public:
    D2DGrayscalePicker(CRenderTarget* target, const int* size, std::uint8_t& grey);
    ~D2DGrayscalePicker() override;
    HRESULT Create(CRenderTarget* target) override;
    void DrawTo(CRenderTarget& target);
    void ApplyPoint(int x, int y);
    // The selection follows the grey; the old swatch takes the new grey.
    void Commit();
    // The cells follow a new window size.
    void Resized();
    const GrayscaleLayout& layout() const;
    const QString& numberText() const;
    D2D1_COLOR_F oldGrey() const;
    D2D1_COLOR_F newGrey() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

// What the three windows share: the size, the drag, the bitmap.
class D2DPointingWnd : public D2DWnd {
public:
    // A visible child of parent with an empty rectangle; false on failure.
    bool Create(CWnd* parent, UINT id);
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnDestroy() override;
    bool dragging() const { return dragging_; }
    // A lost capture ends the drag as a release does.
    void captureLost();

protected:
    D2DPointingWnd(const char* name, UINT doneMessage, bool takesFocus);
    virtual void applyPoint(CPoint point) = 0;
    virtual void sized() {}
    virtual D2DBitmapBase* bitmap() = 0;
    // Invalidates without erasing and paints at once.
    void repaintNow();
    int size_[2] = {0, 0};

private:
    void endDrag();
    const char* name_;
    UINT doneMessage_;
    bool takesFocus_;
    bool dragging_ = false;
};

class D2DColorPickerWnd : public D2DPointingWnd {
public:
    D2DColorPickerWnd(SIMD::Color32fx4& colour, const std::uint32_t& mode);
    ~D2DColorPickerWnd() override;
    void Refresh();
    void Draw(CRenderTarget* target) override;
    D2DColorPicker* picker() const { return bitmap_.get(); }

protected:
    void applyPoint(CPoint point) override;
    void sized() override;
    D2DBitmapBase* bitmap() override { return bitmap_.get(); }

private:
    std::unique_ptr<D2DColorPicker> bitmap_;
};

class D2DColorBarWnd : public D2DPointingWnd {
public:
    D2DColorBarWnd(bool horizontal, SIMD::Color32fx4& colour, const std::uint32_t& mode);
    ~D2DColorBarWnd() override;
    void Refresh();
    void Draw(CRenderTarget* target) override;
    bool horizontal() const { return horizontal_; }

protected:
    void applyPoint(CPoint point) override;
    void sized() override;
    D2DBitmapBase* bitmap() override { return bitmap_.get(); }

private:
    bool horizontal_;
    std::unique_ptr<D2DColorBar> bitmap_;
};

class D2DGrayscalePickerWnd : public D2DPointingWnd {
public:
    explicit D2DGrayscalePickerWnd(std::uint8_t& grey);
    ~D2DGrayscalePickerWnd() override;
    void Refresh();
    void Draw(CRenderTarget* target) override;
    D2DGrayscalePicker* picker() const { return bitmap_.get(); }

protected:
    void applyPoint(CPoint point) override;
    void sized() override;
    D2DBitmapBase* bitmap() override { return bitmap_.get(); }

private:
    std::unique_ptr<D2DGrayscalePicker> bitmap_;
};

} // namespace Kestrova

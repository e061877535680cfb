// D2DBmpWnd: the reusable preview window, on D2DWnd. It owns a view
// engine over a private list of image slots: every file it has shown keeps
// its slot until Clear, so showing it again costs no reload. Owners hear of
// clicks, zoom changes and selections through a D2DBmpWndMessage. Its
// slots hold no file: a shown drawing stays free to be renamed, moved or
// deleted, by this program or another, while the preview shows it.
//
// The colour-conversion preview shows a converted copy of a paint image,
// held in memory under a temporary path beside the source (its stem +
// "$$$" + its extension), so the file and every other view of it stay
// untouched; TakePreviewImages hands the converted (displayed) images out
// by swapping buffers. Paths compare exactly, so "a.png" after "A.png" is another file.
//
// An owner may give the window a navigator bar (zoom box, 100 %, fit and
// scroll-bar buttons, commands ID_BITMAP_ZOOM_COMBO to ID_BITMAP_SCROLL_BARS handled here) and a zoom
// slider, each a child of the owner's choice, both driving the view
// through boundView. The window hands its pointer messages to its view
// engine, D2DBmpView, whose tool mode an owner sets before it shows an
// image: each shown image gets the mode's tool anew.
#pragma once

#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dwnd.h"
#include "d2d/view_scroll_bars.h"
#include "lib/image/img_base.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "resource_ids.h"

#include <map>
#include <memory>
#include <set>

class CCmdUI;

namespace Kestrova {

class D2DBmpWnd;
class D2DBmpView;
class D2DView;
class NavigatorBar;
class ScaleSlider;
class ViewBitmap;

class D2DBmpWndMessage {
public:
    virtual void OnClick(D2DBmpWnd* /*sender*/, SIMD::PointF* /*point*/) {}
    virtual void OnViewChange(D2DBmpWnd* /*sender*/, float* /*scale*/, SIMD::PointF* /*centre*/) {}
    virtual void OnSelectionChange(D2DBmpWnd* /*sender*/, SIMD::Rect* /*rect*/) {}

protected:
    ~D2DBmpWndMessage() = default;
};

// A converted image handed out by TakePreviewImages (the caller owns it)
// and the rectangle its conversion changed ((0, 0, -1, -1) when none).
struct PreviewImage {
    ViewBitmap* bitmap = nullptr;
    SIMD::Rect changed;
};

class D2DBmpWnd : public D2DWnd {
    DECLARE_DYNAMIC(D2DBmpWnd)
public:
    using ColorTable = std::map<PaletteColor, PaletteColor>;
    using ColorSet = std::set<PaletteColor>;

    D2DBmpWnd();
    ~D2DBmpWnd() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // A child window of parent, placed later by its owner.
    bool Create(CWnd* parent, UINT id);
    // The navigator bar and the zoom slider, children of parent; false
    // (and no control) when the window cannot be made.
    bool CreateNavigatorBar(CWnd* parent, UINT id);
    bool CreateScaleSlider(CWnd* parent, UINT id);
    void DestroyNavigatorBar();
    void DestroyScaleSlider();

    bool ShowImage(const fos::wpath_class& path, const SIMD::PointF& centre, const float& scale);
    void ShowBitmap(const ImgBase32& image, const SIMD::PointF& centre, const float& scale);
    // Closes every image: one empty slot, a grey window.
    void Clear();
    bool HasImage() const;
    SIMD::PointF GetCenter() const;
    float GetScale() const;
    void SetScale(const float& scale, const bool& animate);
    void SetScaleAt(const SIMD::PointF& centre, const float& scale, const bool& animate, const bool& redrawNow);
    void Redraw();
    // The shown image's selection: whether it has one, clearing it, and
    // combining the pixels that differ from a colour, or a rectangle, into
    // it; each redraws when the selection changed. Nothing without an image.
    bool HasSelection() const;
    void ClearSelection();
    void SelectExceptColor(const std::uint32_t& color, const RegionCombineMode& mode);
    void SelectRect(const SIMD::Rect& rect, const RegionCombineMode& mode);
    void UpdateView(const SIMD::PointF& centre, const float& scale);

    void NotifyClick(SIMD::PointF* point);
    void NotifyViewChange(float* scale, SIMD::PointF* centre);
    void NotifySelection(SIMD::Rect* rect);

    // The colour-conversion preview.
    void SetReplaceColors(const ColorTable& table);
    void SetExtractColors(const ColorSet& colors, const std::uint32_t& mode);
    bool ShowConvertPreview(const fos::wpath_class& source);
    void TakePreviewImages(std::map<fos::wpath_class, PreviewImage>& images);
    // The temporary path of a source's converted copy.
    static fos::wpath_class PreviewPathOf(const fos::wpath_class& source);

    void Draw(CRenderTarget* target) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    // A scroll bar's action (only a navigable view scrolls); the bars then
    // show where the view went.
    void OnHScroll(UINT code, UINT position);
    void OnVScroll(UINT code, UINT position);
    // The horizontal (0) or vertical (1) bar; null before creation.
    QScrollBar* ScrollBar(int index) const { return bars_.Bar(index); }

    std::unique_ptr<D2DBmpView> view;
    // The view once the window is created; null after its destruction.
    D2DView* boundView = nullptr;
    std::unique_ptr<ScaleSlider> scaleSlider;
    std::unique_ptr<NavigatorBar> navigatorBar;
    // A preview reads its pictures and lets the files go.
    D2DViewData viewData{false, false};
    D2DBmpWndMessage* listener = nullptr;
    bool ready = false;
    std::uint32_t extractMode = 0;
    ColorTable replaceColors;
    ColorSet extractColors;
    std::map<fos::wpath_class, fos::wpath_class> previewPaths;
    std::map<fos::wpath_class, SIMD::Rect> changedRects;

    // Two view commands under the names the dialogs that show this window use.
    static constexpr UINT zoom100Command = ID_BITMAP_ZOOM_100, fitWindowCommand = ID_BITMAP_FIT_WINDOW;
    void OnZoomCombo();
    void OnUpdateZoomCombo(CCmdUI* cmdUI);
    void OnNavigatorCommand(UINT id);
    void OnUpdateNavigatorCommand(CCmdUI* cmdUI);

private:
    void Shutdown();
    // The view's current tool goes; the next UpdateView makes it again.
    void RemoveTool();
    // The tool's cursor, asked before every mouse message.
    void SetViewCursor();
    // The bar's zoom box and the slider follow the view.
    void refreshControls();
    // The index of the slot whose set has this path; -1 when none.
    int slotOf(const fos::wpath_class& path) const;
    void selectSlot(int index);

    // The bars show the view's values; the view learns their thickness.
    void SyncScrollBars();

    bool shutDown_ = false;
    // Hidden until the scroll-bar command (ID_BITMAP_SCROLL_BARS) shows them.
    ViewScrollBars bars_;
};

} // namespace Kestrova

// TsView: the frame preview of a time sheet, an image view over the sheet
// document's view data, which holds the images of the current frame. Over
// the picture it draws a row of labels (the image kind, one per image file,
// "Usage") and, along the bottom, a seek bar with a tick at every frame
// where a cel number changes and a thumb at the editor's cursor frame.
// Clicking the kind label cycles the sheet's image kind (line, paint, cel),
// an image label opens that file, "Usage" drops the frame picture; pressing
// or dragging on the seek bar moves the editor's cursor. Until there is a
// picture the help page (TsViewUsage) covers the preview.
//
// Commands go to the view's own maps and the document first; Ctrl+A and
// Ctrl+D (select all, deselect) and whatever the view leaves reach the
// sheet's editor. The preview's update hints restart a 10 ms timer after
// which the active sheet frame binds the tool box and option bar to it.
#pragma once

#include "afx/d2d/d2d_types.h"
#include "common/fos/wpath.h"
#include "document_view/spoitview.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class CD2DPathGeometry;
class CRenderTarget;
class CD2DSolidColorBrush;
class CD2DTextFormat;

namespace Kestrova {

class TimeSheetDocument;
class TimeSheetEditor;
class TimeSheetView;
class TsViewUsage;

struct PreviewLabel {
    fos::wpath_class path; // empty for the kind label and "Usage"
    QString title;
    D2D1_RECT_F rect{};
    D2D1_ROUNDED_RECT roundedRect{};
};

struct PreviewSeekBar {
    D2D1_RECT_F outerRect{}, trackRect{}, tickRect{};
    D2D1_ROUNDED_RECT outerRoundedRect{};
    // The longest layer's length when changeFrames was taken; 0 while the
    // bar is off.
    std::int32_t frameCount = 0;
    // Frame 0 and every frame where some layer's cel number changes; empty
    // while the bar is off (fewer than three).
    std::vector<std::int32_t> changeFrames;
    bool built = false;
};

// Places labels left to right in rows from (12.5, 12.5) in a target width
// pixels wide; the last label ("Usage") stands at the right edge of the last
// row. lineHeight: the text height; icon: the small icon size; measure: the
// title's text width.
void LayoutPreviewLabels(std::vector<PreviewLabel>& labels, float width, int lineHeight, int icon,
                         const std::function<float(const QString&)>& measure);
// The bar's rectangles in a target of width x height.
void LayoutSeekBar(PreviewSeekBar& bar, float width, float height, int lineHeight);
// The frame under x on the bar's track (clamped to 0 .. longest - 1).
std::int32_t SeekBarFrameAt(const PreviewSeekBar& bar, float x, std::int32_t longest);
// The label text size for the panel point size and the small icon size.
float PreviewLabelFontSize(int panelPoint, int icon);

class TsView : public SpoitView {
    DECLARE_DYNCREATE(TsView)
public:
    static constexpr std::size_t noLabel = std::numeric_limits<std::size_t>::max();
    static constexpr UINT_PTR bindTimerId = 401;

    TsView();
    ~TsView() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // The editor that drives the preview (none: detached).
    void SetEditor(TimeSheetEditor* editor);
    TimeSheetEditor* editor() const { return editor_; }
    // The sheet view of the same frame; none outside a time sheet frame.
    TimeSheetView* sheetView() const;
    // The document's view data holds an image of the current frame.
    bool HasFrameImages() const;
    // The engine is fitted and there is a frame picture to draw.
    bool ShowsPicture() const;
    const std::vector<PreviewLabel>& labels() const { return labels_; }
    const PreviewSeekBar& seekBar() const { return seekBar_; }
    // The help page, over the whole preview while there is no picture.
    TsViewUsage* usagePage() const { return usage_; }
    bool usageShown() const { return usageShown_; }
    std::size_t hoverIndex() const { return hoverIndex_; }
    bool labelPressed() const { return labelPressed_; }
    bool seekDragging() const { return seekDragging_; }
    // Label or bar presses the preview took, in view pixels; false: the
    // engine's tool gets them.
    bool OnPress(float x, float y);
    bool OnMove(float x, float y);
    bool OnRelease(float x, float y);
    void OnLeave();

    // The view's own maps and the document, without the sheet's editor.
    bool OnOwnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    bool PreTranslateMessage(MSG* msg) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void BindBars() override;
    void SetActive(const bool& active) override;
    bool OnViewPenDown(SIMD::PointF& point) override;
    bool OnViewPenMove(SIMD::PointF& point) override;
    bool OnViewPenUp(SIMD::PointF& point) override;

    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnSetFocus(CWnd* oldFocus) override;
    void OnKillFocus(CWnd* newFocus) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    void OnImageKind(UINT id);
    void OnUpdateImageKind(CCmdUI* cmdUI);
    void OnNumberStep(UINT id);
    void OnUpdateNumberStep(CCmdUI* cmdUI);
    // The update of an image-view command (tools, zooms, black mask, paint
    // colours): disabled while the help page is shown.
    void OnUpdateImageViewCommand(CCmdUI* cmdUI);
    std::uint8_t GetShownImageKind() const override;

private:
    LRESULT OnDrawPreview(WPARAM wParam, LPARAM lParam);
    TimeSheetDocument* sheetDocument() const;
    void Refresh(LPARAM hint);
    void RebuildLabels();
    void TakeSeekBarData();
    void InvalidateLayout();
    // Both scroll bars shown or hidden, the labels laid out again.
    void showBars(bool show);
    bool InsideSeekBar(float x, float y) const;
    void SeekToPoint(float x);
    // The arrow cursor while the pointer is on a label or the seek bar.
    void ShowArrow();
    void Draw(CRenderTarget* target);
    void ReleaseResources();
    // Fits the engine to the view data once it holds an image.
    void FitFirstPicture();
    // Shows the help page without a picture, hides it with one.
    void UpdateUsage();

    TimeSheetEditor* editor_ = nullptr;
    TsViewUsage* usage_ = nullptr;
    bool usageShown_ = true;
    std::vector<PreviewLabel> labels_;
    PreviewSeekBar seekBar_;
    std::unique_ptr<CD2DPathGeometry> geometry_;
    std::unique_ptr<CD2DSolidColorBrush> whiteBrush_, yellowBrush_, shadeBrush_, dimWhiteBrush_, highlightBrush_;
    std::unique_ptr<CD2DTextFormat> labelFormat_;
    std::size_t hoverIndex_ = noLabel;
    bool layoutDirty_ = false;
    bool labelPressed_ = false;
    bool seekDragging_ = false;
    bool penHandled_ = false;
    bool bindTimer_ = false;
};

} // namespace Kestrova

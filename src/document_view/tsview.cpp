/*
 * Draws the images of a time sheet's current frame with labels and a seek bar over them, and swaps
 * in a help page when there is no picture. Update hints reach Refresh, which renews the labels,
 * the seek bar data and the engine's images; placing them waits for Draw, where the target size
 * and font are known. Mouse and pen input share OnPress, OnMove and OnRelease, which return false
 * to hand the event to the image view. The flags layoutDirty_ and seekBar_.built tell Draw what to
 * place again.
 */
#include "document_view/tsview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/d2d/brush.h"
#include "afx/d2d/geometry.h"
#include "afx/d2d/render_target.h"
#include "afx/d2d/text_format.h"
#include "afx/d2d/window_render.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dview.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tsview_usage.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "resource_ids.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"
#include "time_sheet/time_sheet_view.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\document_view\\tsview";

// Takes the colour as 0xRRGGBB: 0xFFFF00 gives red 1, green 1, blue 0.
D2D1_COLOR_F rgb(std::uint32_t value, float alpha)
{
    return {float((value >> 16) & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f, float(value & 0xFF) / 255.0f,
            alpha};
}

// The edges do not count, so a label whose rectangle is still all zeros, before its first layout,
// cannot be hit.
bool strictlyInside(const D2D1_RECT_F& r, float x, float y)
{
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// The kind label's title; empty for an unknown kind.
QString kindTitle(std::int32_t kind)
{
    // Kinds 0, 1 and 2 use the consecutive string ids 5984, 5985 and 5986.
    return kind >= 0 && kind <= 2 ? LoadStringToWstr(UINT(5984 + kind)) : QString();
}

// Tells the preview when the pointer leaves its window.
class LeaveFilter : public QObject {
public:
    LeaveFilter(QObject* parent, TsView* view) : QObject(parent), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is only observed: it goes on to the base filter, so the widget still gets its
        // own leave event.
        if (event->type() == QEvent::Leave && view_->widget() == watched)
            view_->OnLeave();
        return QObject::eventFilter(watched, event);
    }

private:
    TsView* view_;
};

} // namespace

// ---- layout rules ---------------------------------------------------------------

float PreviewLabelFontSize(int panelPoint, int icon)
{
    // The first division is in whole numbers and drops the fraction: 10 points give 140 / 9 = 15.
    // The second step rounds to the nearest: 15 at icon size 24 is 22.5, which becomes 23.
    const int f = panelPoint * 14 / 9;
    return std::trunc(float(f) * float(icon) / 16.0f + 0.5f);
}

void LayoutPreviewLabels(std::vector<PreviewLabel>& labels, float width, int lineHeight, int icon,
                         const std::function<float(const QString&)>& measure)
{
    const float h = float(lineHeight);
    // The padding grows with the icon size: 20 at 16, 30 at 24.
    const float padding = std::trunc(20.0f * float(icon) / 16.0f + 0.5f);
    float x = 6.0f, y = 6.0f;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        PreviewLabel& label = labels[i];
        // Whole widths keep every label edge on a half pixel, which the rounding of x at the end
        // of the loop relies on.
        const float w = std::trunc(measure(label.title)) + padding;
        // A label that would come too near the right edge starts a new row. With width 200, x at
        // 120 and w at 70, 120 + 70 + 12 is 202, so it wraps.
        if (width < x + w + 12.0f) {
            x = 6.0f;
            y += h + 12.0f;
        }
        // The last label is placed from the right, ending 6.5 before the width. Having passed the
        // wrap test, it starts no further left than the end of the label before it.
        const float left = i + 1 == labels.size() ? width - w - 12.5f : x + 6.5f;
        const float top = y + 6.5f;
        // With w = 60 and h = 15 the first label spans 12.5 to 78.5 across and 12.5 to 33.5 down;
        // x then becomes 79 and the next label starts at 85.5, a gap of 7.
        label.rect = {left, top, left + w + 6.0f, top + h + 6.0f};
        label.roundedRect = {label.rect, 6.0f, 6.0f};
        x = std::trunc(label.rect.right + 0.5f);
    }
}

void LayoutSeekBar(PreviewSeekBar& bar, float width, float height, int lineHeight)
{
    // For a line height of 16 in a target 600 high, the outer box runs from 564 to 596, the track,
    // centred in it, from 574 to 586, and the ticks from 578 to 582.
    const float h = float(lineHeight);
    const float b = 2.0f * h, t = height - 4.0f - b;
    bar.outerRect = {4.0f, t, width - 4.0f, t + b};
    bar.outerRoundedRect = {bar.outerRect, 4.0f, 4.0f};
    const float k = 0.75f * h, u = t + (b - k) / 2.0f;
    bar.trackRect = {12.0f, u, width - 12.0f, u + k};
    bar.tickRect = {bar.trackRect.left, u + 4.0f, bar.trackRect.right, u + k - 4.0f};
}

std::int32_t SeekBarFrameAt(const PreviewSeekBar& bar, float x, std::int32_t longest)
{
    const float span = bar.trackRect.right - bar.trackRect.left;
    // A target narrower than the margins leaves no track; returning here avoids dividing by zero
    // or a negative span.
    if (span <= 0.0f)
        return 0;
    // The whole track stands for frameCount - 1 steps, and the fraction is dropped. On a track
    // from 12 to 412 with 101 frames, x = 112 gives 100 * 100 / 400 = frame 25.
    auto frame = std::int32_t((x - bar.trackRect.left) * float(bar.frameCount - 1) / span);
    if (frame >= longest)
        frame = longest - 1;
    // Comes after the upper limit so that a longest of 0, which makes the frame -1, still ends at
    // 0; x left of the track ends there too.
    return std::max(frame, 0);
}

// ---- the view -------------------------------------------------------------------

IMPLEMENT_DYNCREATE(TsView, SpoitView)

const MessageMap* TsView::GetThisMessageMap()
{
    // The update entries for tools, zooms and colours stand in front of TolmiView's own, so that
    // the help page can disable them; OnUpdateImageViewCommand calls the base entries itself when
    // a picture is up.
    static constexpr MessageMapEntry entries[] = {
        onMessage<&TsView::OnDrawPreview>(AFX_WM_DRAW2D),
        onCommandRange<&TsView::OnImageKind>(ID_OPEN_LINE_IMAGE, ID_OPEN_LINE_IMAGE),
        onCommandRange<&TsView::OnImageKind>(ID_OPEN_PAINT_IMAGE, ID_OPEN_PAINT_IMAGE),
        onCommandRange<&TsView::OnImageKind>(ID_OPEN_CEL_IMAGE, ID_OPEN_CEL_IMAGE),
        onUpdate<&TsView::OnUpdateImageKind>(ID_OPEN_LINE_IMAGE),
        onUpdate<&TsView::OnUpdateImageKind>(ID_OPEN_PAINT_IMAGE),
        onUpdate<&TsView::OnUpdateImageKind>(ID_OPEN_CEL_IMAGE),
        onCommandRange<&TsView::OnNumberStep>(ID_PREVIOUS_NUMBER, ID_NEXT_NUMBER),
        onUpdateRange<&TsView::OnUpdateNumberStep>(ID_PREVIOUS_NUMBER, ID_NEXT_NUMBER),
        onUpdateRange<&TsView::OnUpdateImageViewCommand>(ID_TOOL_ZOOM, ID_TOOL_HAND),
        onUpdateRange<&TsView::OnUpdateImageViewCommand>(ID_VIEW_ZOOM_IN, ID_VIEW_BLACK_MASK_SYNC),
        onUpdateRange<&TsView::OnUpdateImageViewCommand>(ID_FINISH_COLOR, ID_TRANSPARENT_COLOR),
        onUpdate<&TsView::OnUpdateImageViewCommand>(ID_TRACE_COLOR_SWITCH),
    };
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

TsView::TsView() = default;

TsView::~TsView() = default;

TimeSheetView* TsView::sheetView() const
{
    auto* frame = dynamic_cast<TimeSheetFrame*>(GetParentFrame());
    return frame ? frame->sheetView() : nullptr;
}

TimeSheetDocument* TsView::sheetDocument() const { return dynamic_cast<TimeSheetDocument*>(GetDocument()); }

void TsView::SetEditor(TimeSheetEditor* editor) { editor_ = editor; }

bool TsView::HasFrameImages() const
{
    const TolmiDocument* document = GetTolmiDocument();
    if (!document)
        return false;
    std::vector<fos::wpath_class> paths;
    document->viewData.GetImagePaths(paths);
    // The list can hold empty paths, so having entries is not enough to count as having an image.
    return std::any_of(paths.begin(), paths.end(), [](const fos::wpath_class& p) { return !p.empty(); });
}

bool TsView::ShowsPicture() const { return GetPrivate() && !GetPrivate()->notInitialized && HasFrameImages(); }

bool TsView::OnOwnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // Names the base class on purpose: a plain OnCmdMsg call would come back to the override
    // below, which calls this method.
    return TolmiView::OnCmdMsg(id, code, extra, info);
}

bool TsView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // Select all and deselect belong to the sheet, not to the picture.
    if (id != ID_SELECT_ALL && id != ID_SELECTION_RELEASE && OnOwnCmdMsg(id, code, extra, info))
        return true;
    // The editor comes last, so a command handled by the preview does not reach it. If the frame,
    // sheet view or editor is absent, the command is reported as unhandled.
    if (TimeSheetView* sheet = sheetView();
        sheet && sheet->editor() && sheet->editor()->OnCmdMsg(id, code, extra, info))
        return true;
    return false;
}

bool TsView::PreTranslateMessage(MSG* msg)
{
    // Keys of the preview skip the engine's translation; the frame's
    // accelerators still see them.
    if (editor_ && msg->hwnd == GetSafeHwnd() &&
        (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR))
        return false;
    return TolmiView::PreTranslateMessage(msg);
}

void TsView::OnImageKind(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Any id other than the first two counts as kind 2; the message map sends just the three
        // image commands here.
        const std::int32_t kind = id == ID_OPEN_LINE_IMAGE ? 0 : id == ID_OPEN_PAINT_IMAGE ? 1 : 2;
        // Choosing the kind that is already set leaves the document alone.
        if (TimeSheetDocument* document = sheetDocument(); document && document->sheet().imageKind() != kind)
            document->SetImageKind(kind);
    });
}

void TsView::OnUpdateImageKind(CCmdUI* cmdUI)
{
    const TimeSheetDocument* document = sheetDocument();
    const UINT id = cmdUI->m_nID;
    const std::int32_t kind = id == ID_OPEN_LINE_IMAGE ? 0 : id == ID_OPEN_PAINT_IMAGE ? 1 : 2;
    cmdUI->Enable(document != nullptr);
    // At most one of the three commands is checked, as each compares its own kind with the
    // sheet's; without a document none is.
    cmdUI->SetCheck(document && document->sheet().imageKind() == kind ? 1 : 0);
}

void TsView::OnNumberStep(UINT id)
{
    // The editor's cursor steps to the previous or next cel-number change;
    // nothing while the help page is up.
    if (usageShown_ || !editor_)
        return;
    if (id == ID_PREVIOUS_NUMBER)
        editor_->OnPreviousNumber();
    else
        editor_->OnNextNumber();
}

void TsView::OnUpdateNumberStep(CCmdUI* cmdUI)
{
    if (usageShown_ || !editor_ || !sheetDocument()) {
        cmdUI->Enable(false);
        cmdUI->SetCheck(0);
    } else if (cmdUI->m_nID == ID_PREVIOUS_NUMBER) {
        editor_->OnUpdatePreviousNumber(cmdUI);
    } else {
        editor_->OnUpdateNextNumber(cmdUI);
    }
}

void TsView::OnUpdateImageViewCommand(CCmdUI* cmdUI)
{
    // The tools, zooms, mask and paint colours have nothing to act on while
    // the help page covers the picture; otherwise the image view decides.
    if (usageShown_) {
        cmdUI->Enable(false);
        cmdUI->SetCheck(0);
        return;
    }
    // The base map is searched directly, because routing the update through OnCmdMsg would find
    // this handler again. If the base has no entry, cmdUI stays as it came.
    if (const MessageMapEntry* entry =
            TolmiView::GetThisMessageMap()->findCommand(cmdUI->m_nID, CN_UPDATE_COMMAND_UI)) {
        MessageCall call;
        call.id = cmdUI->m_nID;
        call.code = CN_UPDATE_COMMAND_UI;
        call.extra = cmdUI;
        entry->call(*this, call);
    }
}

std::uint8_t TsView::GetShownImageKind() const
{
    // The composition holds the sheet's images of its own kind.
    const TimeSheetDocument* document = sheetDocument();
    return document ? std::uint8_t(document->sheet().imageKind()) : TolmiView::GetShownImageKind();
}

void TsView::FitFirstPicture()
{
    // Does its work only until the engine is initialised, so callers may call it again whenever
    // images might have arrived.
    if (!GetPrivate() || !GetPrivate()->notInitialized || !HasFrameImages())
        return;
    SIMD::PointF centre(-1.0f, -1.0f);
    float scale = 0.0f;
    FirstShow(centre, scale);
    // Tested a second time because FirstShow is what should clear the flag; the scroll bars appear
    // only once it has.
    if (!GetPrivate()->notInitialized)
        showBars(true);
}

void TsView::OnInitialUpdate()
{
    TolmiView::OnInitialUpdate();
    if (TolmiViewPrivate* engine = GetPrivate())
        engine->forwardPen = true;
    // The widget is the filter's parent and so deletes it; the filter's pointer to the view owns
    // nothing.
    if (QWidget* w = widget())
        w->installEventFilter(new LeaveFilter(w, this));
    FitFirstPicture();
    ShowWindow(true);
}

void TsView::OnUpdate(CView* /*sender*/, LPARAM hint, CObject* /*hintObject*/)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { Refresh(hint); });
}

void TsView::Refresh(LPARAM hint)
{
    // Every hint: the bars are bound 10 ms after the last update.
    SetTimer(bindTimerId, 10);
    // Marks the timer as pending for OnTimer, which clears it on the first tick. Several hints
    // within 10 ms therefore end in a single BindBars.
    bindTimer_ = true;
    if (hint == TimeSheetHint::All)
        UpdateUsage();
    // Layers shown or hidden, or the images of the current frame.
    if (hint != TimeSheetHint::LayersHidden && hint != TimeSheetHint::FrameLoaded)
        return;
    // The preview is no image view that refuses a pick with a beep.
    if (TolmiViewPrivate* engine = GetPrivate())
        engine->beepEnabled = 0;
    TakeSeekBarData();
    if (hint == TimeSheetHint::FrameLoaded) {
        RebuildLabels();
        if (TolmiViewPrivate* engine = GetPrivate(); engine && !engine->notInitialized) {
            // A new frame at the same zoom and position: the device bitmaps
            // of the old images go, and the engine takes the view data's
            // new images.
            const SIMD::PointF centre = engine->scaledData.scrollPos;
            // Centre and scale are copied before ReloadBitmaps, so RestartView gets the old place
            // whatever the reload does to scaledData.
            const float scale = engine->scaledData.scale;
            engine->ReloadBitmaps();
            engine->RestartView(centre, scale);
        } else {
            FitFirstPicture();
            // The engine can be switched on once it has a picture.
            if (auto* frame = dynamic_cast<TimeSheetFrame*>(GetParentFrame()); frame && frame->isActive())
                SetActive(true);
        }
    }
    // Has to follow the fit above: ShowsPicture reads notInitialized, and asking earlier would
    // keep the help page over a picture that has just become ready.
    UpdateUsage();
    Invalidate(false);
}

void TsView::TakeSeekBarData()
{
    const TimeSheetDocument* document = sheetDocument();
    if (!document)
        return;
    const TimeSheetData& sheet = document->sheet();
    const std::int32_t longest = sheet.frameCount();
    std::vector<std::int32_t> frames;
    sheet.GetChangeFrames(frames);
    // Frame 0 is in the list as well, so fewer than three entries means at most one real change,
    // and the bar is switched off by emptying the list.
    if (frames.size() < 3)
        frames.clear();
    // While the bar is off the stored count is 0, so a sheet of 100 frames with changes {0, 12}
    // passes this test on each call and just stores 0 and the empty list again. With the bar on,
    // unchanged data keeps the built geometry.
    if (longest != seekBar_.frameCount || frames != seekBar_.changeFrames) {
        seekBar_.frameCount = frames.empty() ? 0 : longest;
        seekBar_.changeFrames = std::move(frames);
        seekBar_.built = false;
        geometry_.reset();
    }
}

void TsView::RebuildLabels()
{
    const TimeSheetDocument* document = sheetDocument();
    labels_.clear();
    layoutDirty_ = true;
    // The hover index points into the old list, so it must go along with it; a kept index could
    // name another label or none.
    hoverIndex_ = noLabel;
    labelPressed_ = false;
    if (!document)
        return;
    if (const QString kind = kindTitle(document->sheet().imageKind()); !kind.isEmpty())
        labels_.push_back({{}, kind, {}, {}});
    std::vector<fos::wpath_class> paths;
    document->viewData.GetImagePaths(paths);
    for (const fos::wpath_class& path : paths)
        if (!path.empty())
            labels_.push_back({path, CutPath::toTitle(path), {}, {}});
    // Must stay last: LayoutPreviewLabels sets the final label at the right edge. The kind label,
    // when there is one, must stay first, since OnRelease knows it by index 0.
    labels_.push_back({{}, QStringLiteral("Usage"), {}, {}});
}

void TsView::showBars(bool show)
{
    ShowScrollBars(show);
    // The labels keep clear of the bars that are shown.
    InvalidateLayout();
}

void TsView::InvalidateLayout()
{
    // Only marks things as out of date. Draw does the work, so several calls between two paints
    // cost one layout.
    layoutDirty_ = true;
    seekBar_.built = false;
    geometry_.reset();
}

bool TsView::InsideSeekBar(float x, float y) const
{
    const D2D1_RECT_F& r = seekBar_.outerRect;
    // Until Draw has set built, the rectangles may belong to an old size, so the bar takes no
    // input then. Unlike the labels, its edges count as inside.
    return seekBar_.built && editor_ && seekBar_.frameCount > 2 && !seekBar_.changeFrames.empty() && r.left <= x &&
           x <= r.right && r.top <= y && y <= r.bottom;
}

void TsView::SeekToPoint(float x)
{
    const TimeSheetDocument* document = sheetDocument();
    if (!document || !editor_ || seekBar_.trackRect.right - seekBar_.trackRect.left <= 0.0f)
        return;
    // The position is scaled with the count stored in the bar but limited by the document's
    // present length, so a sheet that has since become shorter cannot yield a frame past its end.
    editor_->GoToFrame(SeekBarFrameAt(seekBar_, x, document->sheet().frameCount()));
}

void TsView::ShowArrow()
{
    // Over its own controls the preview shows the arrow, not the tool's
    // cursor; the engine sets its own again once the pointer leaves them.
    if (QWidget* w = widget())
        w->setCursor(Qt::ArrowCursor);
}

bool TsView::OnPress(float x, float y)
{
    // The label is the one OnMove last found; no search is made here. The value noLabel is the
    // largest size_t, so this one comparison covers both no hover and an index out of range. A
    // press while a label is hovered is taken even if it misses the rectangle.
    if (hoverIndex_ < labels_.size()) {
        if (strictlyInside(labels_[hoverIndex_].rect, x, y)) {
            labelPressed_ = true;
            ShowArrow();
            Invalidate(false);
        }
        return true;
    }
    if (InsideSeekBar(x, y)) {
        seekDragging_ = true;
        ShowArrow();
        // With the capture the drag still gets moves outside the window; OnRelease gives it back.
        SetCapture();
        SeekToPoint(x);
        return true;
    }
    return false;
}

bool TsView::OnMove(float x, float y)
{
    // A running drag is tested first, so the pointer may leave the bar or cross a label without
    // ending the seek.
    if (seekDragging_) {
        ShowArrow();
        SeekToPoint(x);
        return true;
    }
    // While a label is held down the hover index is frozen, so OnRelease compares the pointer with
    // the label that was pressed and not with one passed on the way.
    if ((labelPressed_ && hoverIndex_ < labels_.size()) || InsideSeekBar(x, y)) {
        ShowArrow();
        return true;
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (strictlyInside(labels_[i].rect, x, y)) {
            // Repaints only when the hover changes, not on each move within one label.
            if (hoverIndex_ != i)
                Invalidate(false);
            hoverIndex_ = i;
            ShowArrow();
            return true;
        }
    }
    if (hoverIndex_ != noLabel || labelPressed_)
        Invalidate(false);
    labelPressed_ = false;
    hoverIndex_ = noLabel;
    return false;
}

bool TsView::OnRelease(float x, float y)
{
    if (seekDragging_) {
        seekDragging_ = false;
        ShowArrow();
        // Seeks once more with the release point, which may differ from that of the last move.
        SeekToPoint(x);
        ReleaseCapture();
        return true;
    }
    if (!labelPressed_ || hoverIndex_ >= labels_.size()) {
        labelPressed_ = seekDragging_ = false;
        return false;
    }
    labelPressed_ = false;
    ShowArrow();
    Invalidate(false);
    // A copy, because the document calls below may send update hints that rebuild labels_ and
    // would leave a reference dangling.
    const PreviewLabel label = labels_[hoverIndex_];
    // Letting go outside the label cancels the click, but the event still counts as taken.
    if (!strictlyInside(label.rect, x, y))
        return true;
    TimeSheetDocument* document = sheetDocument();
    if (!document)
        return true;
    // The title is tested because, with an unknown kind and no images, "Usage" itself sits at
    // index 0.
    if (hoverIndex_ == 0 && label.path.empty() && label.title != QStringLiteral("Usage")) {
        // Line, paint, cel, line again.
        const std::int32_t kind = document->sheet().imageKind();
        if (kind >= 0 && kind <= 2)
            document->SetImageKind((kind + 1) % 3);
    } else if (label.path.empty()) {
        document->ClearFrame();
        hoverIndex_ = noLabel;
    } else {
        theApp.OpenImageDocument(label.path);
    }
    return true;
}

void TsView::OnLeave()
{
    // Leaves seekDragging_ alone: a seek under capture goes on outside the window.
    labelPressed_ = false;
    hoverIndex_ = noLabel;
    Invalidate(false);
}

void TsView::BindBars()
{
    if (auto* frame = dynamic_cast<TimeSheetFrame*>(GetParentFrame()))
        frame->UpdateToolBars();
}

void TsView::SetActive(const bool& active)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        TolmiViewPrivate* engine = GetPrivate();
        // Asking for the state the engine already has does nothing, so ActivateView runs only on a
        // real change.
        if (!engine || engine->isActive == active)
            return;
        // Unlike the image views, the preview never becomes the current
        // image view.
        if (active)
            engine->ActivateView(true, this, nullptr);
        else
            engine->ActivateView(false, nullptr, this);
    });
}

bool TsView::OnViewPenDown(SIMD::PointF& point)
{
    bool taken = false;
    RunInErrorLadderBox({sourceName, 788, {}, {}}, [&] { taken = OnPress(point.x(), point.y()); });
    // From here on the mouse handlers return at once, so mouse messages that come with the pen
    // stroke do not run the same press, move and release again.
    if (taken)
        penHandled_ = true;
    return taken;
}

bool TsView::OnViewPenMove(SIMD::PointF& point)
{
    bool taken = false;
    RunInErrorLadderBox({sourceName, 796, {}, {}}, [&] { taken = OnMove(point.x(), point.y()); });
    return taken;
}

bool TsView::OnViewPenUp(SIMD::PointF& point)
{
    bool taken = false;
    RunInErrorLadderBox({sourceName, 807, {}, {}}, [&] { taken = OnRelease(point.x(), point.y()); });
    if (taken)
        penHandled_ = false;
    return taken;
}

int TsView::OnCreate(CREATESTRUCT* cs)
{
    if (TolmiView::OnCreate(cs) == -1)
        return -1;
    // Starts as a failure, and only the last step of the block sets 0, so leaving the block early
    // makes the window's creation fail.
    int result = -1;
    RunInErrorLadderBox({sourceName, 840, {}, {}}, [&] {
        usage_ = new TsViewUsage;
        if (!usage_->CreateChild(this)) {
            delete usage_;
            usage_ = nullptr;
            return;
        }
        usage_->OnInitialUpdate();
        UpdateUsage();
        result = 0;
    });
    return result;
}

void TsView::OnDestroy()
{
    ReleaseResources();
    if (usage_) {
        usage_->DestroyWindow();
        // Cleared so that a later UpdateUsage finds no page and returns.
        usage_ = nullptr;
    }
    TolmiView::OnDestroy();
}

void TsView::OnSize(UINT type, int cx, int cy)
{
    InvalidateLayout();
    TolmiView::OnSize(type, cx, cy);
    // Follows the base call so that the page is fitted to the widget after the resize has been
    // handled; InvalidateLayout above makes the next Draw place labels and bar for the new size.
    UpdateUsage();
}

void TsView::UpdateUsage()
{
    QWidget* page = usage_ ? usage_->widget() : nullptr;
    if (!page || !widget())
        return;
    const bool show = !ShowsPicture();
    // The navigator, scroll bars and focus are touched only when the page comes or goes. As
    // usageShown_ starts true, a first call without a picture is no change.
    const bool changed = show != usageShown_;
    if (changed) {
        usageShown_ = show;
        // Hover and press belong to labels the page may now cover, or that the pointer has yet to
        // find again.
        hoverIndex_ = noLabel;
        labelPressed_ = false;
        // The navigator follows the picture; the page has none.
        if (MainFrame* frame = GetMainFrame(); frame && editor_)
            if (NavigatorPanel* navigator = frame->GetNavigatorPanel())
                navigator->UpdateFromView(show ? nullptr : GetPrivate());
        // The page covers the whole view, bars included.
        showBars(!show);
    }
    // Done on every call, changed or not, because OnSize relies on it to make the page follow the
    // view.
    page->setGeometry(widget()->rect());
    page->setVisible(show);
    if (show)
        page->raise();
    // Whichever way the page went, the keys go on reaching the grid.
    if (changed && editor_ && editor_->widget())
        editor_->widget()->setFocus(Qt::OtherFocusReason);
}

void TsView::OnTimer(UINT_PTR id)
{
    if (id == bindTimerId && bindTimer_) {
        // Makes the repeating timer fire once; the next hint starts it again.
        KillTimer(bindTimerId);
        bindTimer_ = false;
        BindBars();
        return;
    }
    TolmiView::OnTimer(id);
}

void TsView::OnSetFocus(CWnd* oldFocus)
{
    TolmiView::OnSetFocus(oldFocus);
    // The help page covers the preview and takes no keys: the keyboard
    // stays on the grid, as the page's showing gave it (the frame hands its
    // active view, the preview, the keyboard as it activates).
    if (usageShown_ && editor_ && editor_->widget() && editor_->widget()->isVisible()) {
        editor_->widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Draw colours the outlines and the thumb by keyboard focus, so gaining or losing it needs a
    // repaint.
    Invalidate(false);
}

void TsView::OnKillFocus(CWnd* newFocus)
{
    TolmiView::OnKillFocus(newFocus);
    Invalidate(false);
}

void TsView::OnLButtonDown(UINT flags, CPoint point)
{
    if (penHandled_ || OnPress(float(point.x), float(point.y)))
        return;
    TolmiView::OnLButtonDown(flags, point);
}

void TsView::OnMouseMove(UINT flags, CPoint point)
{
    if (penHandled_ || OnMove(float(point.x), float(point.y)))
        return;
    TolmiView::OnMouseMove(flags, point);
}

void TsView::OnLButtonUp(UINT flags, CPoint point)
{
    if (penHandled_ || OnRelease(float(point.x), float(point.y)))
        return;
    TolmiView::OnLButtonUp(flags, point);
}

// ---- drawing --------------------------------------------------------------------

void TsView::ReleaseResources()
{
    // Everything dropped here is made again by the next Draw. The five brushes must go together,
    // because Draw tests only whiteBrush_ before creating all of them.
    whiteBrush_.reset();
    yellowBrush_.reset();
    shadeBrush_.reset();
    dimWhiteBrush_.reset();
    highlightBrush_.reset();
    labelFormat_.reset();
    geometry_.reset();
    seekBar_.built = false;
}

LRESULT TsView::OnDrawPreview(WPARAM wParam, LPARAM lParam)
{
    auto* target = reinterpret_cast<CRenderTarget*>(lParam);
    if (!target)
        return 1;
    if (!ShowsPicture()) {
        target->Clear(D2D1::ColorF(0.5f, 0.5f, 0.5f));
        return 1;
    }
    // The picture goes first, as the labels and the bar are painted over it.
    OnDraw2D(wParam, lParam);
    QString errors;
    // A failed run and a run that merely left error text are treated alike: the text goes to the
    // engine, and the drawing objects are dropped so that the next paint starts with new ones.
    if (!RunInErrorLadder(errors, {sourceName, 508, {}, {}}, [&] { Draw(target); }) || !errors.isEmpty()) {
        if (TolmiViewPrivate* engine = GetPrivate())
            engine->AddError(IDS_OP_VIEW_GPU_DISPLAY, errors, false);
        ReleaseResources();
    }
    return 1;
}

void TsView::Draw(CRenderTarget* target)
{
    if (!whiteBrush_) {
        whiteBrush_ = std::make_unique<CD2DSolidColorBrush>(target, rgb(0xFFFFFF, 1.0f));
        yellowBrush_ = std::make_unique<CD2DSolidColorBrush>(target, rgb(0xFFFF00, 1.0f));
        shadeBrush_ = std::make_unique<CD2DSolidColorBrush>(target, rgb(0x000000, 0.7f));
        dimWhiteBrush_ = std::make_unique<CD2DSolidColorBrush>(target, rgb(0xFFFFFF, 0.7f));
        highlightBrush_ = std::make_unique<CD2DSolidColorBrush>(target, rgb(0xFFFFE0, 0.4f));
    }
    const int icon = iconSizes[0];
    if (!labelFormat_) {
        labelFormat_ = std::make_unique<CD2DTextFormat>(target, QString::fromStdWString(OS::Font::g_regularName),
                                                        PreviewLabelFontSize(OS::Font::g_panelPoint, icon));
        labelFormat_->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_CENTER);
        labelFormat_->SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT_CENTER);
    }
    // The font size without its fraction serves as the line height for both the labels and the
    // seek bar.
    const int h = int(labelFormat_->GetFontSize());
    const D2D1_SIZE_U size = target->GetPixelSize();
    float W = float(size.width), H = float(size.height);
    // The scroll bars lie over the view: the labels and the bar keep clear.
    if (const QWidget* w = widget()) {
        // The target is measured in device pixels but the scroll bars in Qt's logical ones: a bar
        // 16 wide at ratio 1.5 takes 24 off the width.
        const auto ratio = float(w->devicePixelRatioF());
        for (const QScrollBar* bar : w->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
            if (!bar->isVisible())
                continue;
            if (bar->orientation() == Qt::Vertical)
                W -= float(bar->width()) * ratio;
            else
                H -= float(bar->height()) * ratio;
        }
    }
    if (layoutDirty_) {
        layoutDirty_ = false;
        const QFontMetricsF metrics(labelFormat_->font());
        // Measures with the font of the label format, so the widths fit the text that DrawText
        // will set.
        LayoutPreviewLabels(labels_, W, h, icon, [&](const QString& t) { return float(metrics.horizontalAdvance(t)); });
    }
    const QWidget* w = widget();
    const bool focused = w && QApplication::focusWidget() == w;
    CD2DBrush* outline = focused ? static_cast<CD2DBrush*>(yellowBrush_.get()) : dimWhiteBrush_.get();
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const PreviewLabel& label = labels_[i];
        if (i == hoverIndex_) {
            target->FillRoundedRectangle(label.roundedRect, highlightBrush_.get());
            // A second coat marks the pressed label: two layers of 0.4 cover 1 - 0.6 * 0.6 = 0.64
            // of what lies below.
            if (labelPressed_)
                target->FillRoundedRectangle(label.roundedRect, highlightBrush_.get());
        } else {
            target->FillRoundedRectangle(label.roundedRect, shadeBrush_.get());
        }
        target->DrawRoundedRectangle(label.roundedRect, outline, 1.0f);
        target->DrawText(label.title, label.rect, whiteBrush_.get(), labelFormat_.get());
    }
    // Also guards the divisions below: from here on frameCount - 1 is at least 2.
    if (!editor_ || seekBar_.frameCount <= 2 || seekBar_.changeFrames.empty())
        return;
    if (!seekBar_.built) {
        LayoutSeekBar(seekBar_, W, H, h);
        // Set before the geometry is tried, so a failure is not repeated at each paint; the bar
        // then appears without track and ticks until something resets the flag.
        seekBar_.built = true;
        geometry_ = std::make_unique<CD2DPathGeometry>(target, false);
        if (FAILED(geometry_->Create(target))) {
            geometry_.reset();
        } else {
            CD2DGeometrySink sink(*geometry_);
            if (sink.IsValid()) {
                const D2D1_RECT_F& t = seekBar_.trackRect;
                sink.SetFillMode(D2D1_FILL_MODE_WINDING);
                // The track is the one filled figure; its last line returns to the start, so the
                // figure can end open and still have four stroked sides. The ticks are hollow,
                // which makes FillGeometry skip them while DrawGeometry strokes them.
                sink.BeginFigure({t.left, t.top}, D2D1_FIGURE_BEGIN_FILLED);
                sink.AddLine({t.left, t.bottom});
                sink.AddLine({t.right, t.bottom});
                sink.AddLine({t.right, t.top});
                sink.AddLine({t.left, t.top});
                sink.EndFigure(D2D1_FIGURE_END_OPEN);
                const D2D1_RECT_F& k = seekBar_.tickRect;
                const float m = float(seekBar_.frameCount - 1);
                for (const std::int32_t f : seekBar_.changeFrames) {
                    const float v = float(f);
                    // Ticks on the ends of the track are left out: with 101 frames m is 100, and
                    // frames 0 and 100 get none.
                    if (v < 1.0f || v >= m)
                        continue;
                    // The reverse of SeekBarFrameAt: on a track from 12 to 412 with m = 100, frame
                    // 25 lies at 112, and a click there leads back to 25.
                    const float xf = k.left + (k.right - k.left) * v / m;
                    sink.BeginFigure({xf, k.top}, D2D1_FIGURE_BEGIN_HOLLOW);
                    sink.AddLine({xf, k.bottom});
                    sink.EndFigure(D2D1_FIGURE_END_OPEN);
                }
                sink.Close();
            }
        }
    }
    target->FillRoundedRectangle(seekBar_.outerRoundedRect, shadeBrush_.get());
    target->DrawRoundedRectangle(seekBar_.outerRoundedRect, outline, 2.0f);
    // The geometry may be absent after a failed creation; the box and the thumb are drawn all the
    // same.
    if (geometry_ && geometry_->IsValid()) {
        target->FillGeometry(geometry_.get(), highlightBrush_.get());
        target->DrawGeometry(geometry_.get(), whiteBrush_.get(), 1.0f);
    }
    const std::int32_t c = std::min(editor_->GetCursorFrame(), seekBar_.frameCount);
    const D2D1_RECT_F& t = seekBar_.trackRect;
    // Uses the same scale as the ticks, so the thumb of a cursor on a change frame stands centred
    // on its tick.
    const float x = t.left + (t.right - t.left) * float(c) / float(seekBar_.frameCount - 1);
    const D2D1_RECT_F thumb{x - 2.0f, seekBar_.outerRect.top + 4.0f, x + 2.0f, seekBar_.outerRect.bottom - 4.0f};
    if (focused) {
        target->FillRectangle(thumb, yellowBrush_.get());
        target->DrawRectangle(thumb, whiteBrush_.get(), 2.0f);
    } else {
        target->FillRectangle(thumb, whiteBrush_.get());
    }
}

} // namespace Kestrova

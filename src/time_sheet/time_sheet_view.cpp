/*
 * Puts a time sheet on screen as a frame split into two panes, the sheet and its preview. The
 * frame plans the pane sizes, creates both views and links them; the sheet view in turn stacks a
 * bar with the sheet's texts above the editor grid. Document updates arrive as hints that refresh
 * the layout, the bar's texts and the grid. Commands pass along a chain from the bar or grid to
 * the preview and then the base class. Preview and editor point at each other, so the link has to
 * be undone before the editor is destroyed.
 */
#include "time_sheet/time_sheet_view.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "common/property/main.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tsview.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "time_sheet/time_sheet_document.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
constexpr const char* sourceName = "src\\time_sheet\\TimeSheetView";
// "ビューの作成", the operation a grid that cannot be made is reported under.
constexpr unsigned idOpCreateView = 6787;
} // namespace

// The runtime class information lets the splitter create the sheet view from RUNTIME_CLASS in
// OnCreateClient.
IMPLEMENT_DYNCREATE(TimeSheetView, CView)
IMPLEMENT_DYNCREATE(TimeSheetFrame, CChildFrame)

TimeSheetView::TimeSheetView() = default;

TimeSheetView::~TimeSheetView() = default;

// Null when the view has no document or one of another type. OnCreate refuses to go on in that
// case, and the other callers test for it.
TimeSheetDocument* TimeSheetView::GetTimeSheetDocument() const
{
    return dynamic_cast<TimeSheetDocument*>(GetDocument());
}

void TimeSheetView::FocusTitle()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (bar_)
            bar_->FocusTitle();
    });
}

void TimeSheetView::FocusEditor()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (editor_ && editor_->widget())
            editor_->widget()->setFocus(Qt::TabFocusReason);
    });
}

// Gives the grid the keyboard again after the switch, so typing can go on there.
void TimeSheetView::SetCursorLock(bool locked)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (editor_) {
            editor_->SetCursorFixed(locked);
            FocusEditor();
        }
    });
}

void TimeSheetView::Play()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (editor_)
            editor_->Play();
    });
}

// Called at creation and again on each change of the frame's activation; the same preview returns
// at once, so the repeats cost nothing.
void TimeSheetView::AttachPreview(TsView* preview)
{
    if (preview == preview_)
        return;
    preview_ = preview;
    // The handle is kept beside the pointer because the preview can be destroyed first. OnDestroy
    // looks the window up by handle and never follows the old pointer.
    previewHandle_ = preview ? preview->GetSafeHwnd() : nullHwnd;
    if (!preview_)
        return;
    preview_->ShowWindow(true);
    // Shown again with the first picture.
    preview_->ShowScrollBars(false);
    // The link goes both ways: the preview learns of the editor, and the editor learns which
    // window to repaint.
    preview_->SetEditor(editor_.get());
    if (editor_)
        editor_->SetPreviewWindow(preview_);
}

int TimeSheetView::OnCreate(CREATESTRUCT* cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // Starts as failure, so each early return from the body leaves -1 and the window is not
    // created. It becomes 0 only once both bar and editor exist.
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!GetTimeSheetDocument())
            return;
        bar_ = std::make_unique<TimeSheetDlg>(this);
        if (!bar_->Create()) {
            bar_.reset();
            return;
        }
        editor_ = std::make_unique<TimeSheetEditor>(this);
        if (!editor_->Create(this)) {
            editor_.reset();
            theErrDlg.Append(idOpCreateView, GetLastErrorMessage());
            return;
        }
        widget()->setAutoFillBackground(true);
        result = 0;
    });
    return result;
}

void TimeSheetView::OnDestroy()
{
    // The preview may be gone already; found by its handle, it forgets
    // the editor that goes now.
    if (auto* preview = preview_ ? DynamicDowncast<TsView>(CWnd::FromHandle(previewHandle_)) : nullptr)
        preview->SetEditor(nullptr);
    preview_ = nullptr;
    // Each window is destroyed while its object still exists, and both before the base class ends
    // the view. Afterwards the pointers are null, which the other methods test, so a late call
    // finds nothing to work on.
    if (editor_) {
        editor_->DestroyWindow();
        editor_.reset();
    }
    if (bar_) {
        bar_->DestroyWindow();
        bar_.reset();
    }
    CView::OnDestroy();
}

void TimeSheetView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { Layout(); });
}

// Places the bar across the top and the grid below it. The result depends on the layer count as
// well as the view's size, so it must run again when layers come or go.
void TimeSheetView::Layout()
{
    QWidget* area = widget();
    if (!area)
        return;
    const int barHeight = bar_ ? bar_->GetBarHeight() : 0;
    if (bar_ && bar_->widget())
        bar_->widget()->setGeometry(0, 0, area->width(), barHeight);
    // The grid is as wide as its columns and a vertical scroll bar, at most
    // the whole view; the view's own background shows beside it.
    const TimeSheetDocument* document = GetTimeSheetDocument();
    const int layers = document ? document->sheet().layerCount() : 0;
    // With a frame column of 40, layer columns of 60, 3 layers and a scroll bar of 17, the grid is
    // 40 + 180 + 17 = 237 wide; a view 200 wide cuts it to 200. A view lower than the bar gives
    // the grid height 0, not a negative one.
    const int grid = TimeSheetEditor::FrameColumnWidth + layers * TimeSheetEditor::ColumnWidth +
                     area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (editor_ && editor_->widget())
        editor_->widget()->setGeometry(0, barHeight, std::min(grid, area->width()),
                                       std::max(0, area->height() - barHeight));
}

void TimeSheetView::RefreshTitle()
{
    if (const TimeSheetDocument* document = GetTimeSheetDocument(); document && bar_)
        bar_->SetTitle(document->sheet().title());
}

void TimeSheetView::RefreshCut()
{
    if (const TimeSheetDocument* document = GetTimeSheetDocument(); document && bar_)
        bar_->SetCut(document->sheet().cutName());
}

void TimeSheetView::RefreshMemo()
{
    if (const TimeSheetDocument* document = GetTimeSheetDocument(); document && bar_)
        bar_->SetMemo(document->sheet().memo());
}

// The view has no use for the keyboard itself and hands the focus on to the grid.
void TimeSheetView::OnSetFocus(CWnd* oldFocus)
{
    CView::OnSetFocus(oldFocus);
    FocusEditor();
}

void TimeSheetView::OnInitialUpdate()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        CView::OnInitialUpdate();
        if (editor_)
            editor_->OnSheetUpdate(TimeSheetHint::SheetReplaced);
        RefreshTitle();
        RefreshCut();
        RefreshMemo();
        Layout();
    });
}

void TimeSheetView::OnUpdate(CView* /*sender*/, LPARAM hint, CObject* /*hintObject*/)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Runs for every hint, since an update may have changed the number of layers and with it
        // the grid's width.
        Layout();
        // Undo, redo and the settings may bring back any of the three texts.
        const bool all = hint == TimeSheetHint::All || hint == TimeSheetHint::Undone || hint == TimeSheetHint::Redone ||
                         hint == TimeSheetHint::SheetReplaced;
        if (all || hint == TimeSheetHint::TitleChanged)
            RefreshTitle();
        if (all || hint == TimeSheetHint::CutNameChanged)
            RefreshCut();
        if (all || hint == TimeSheetHint::MemoChanged)
            RefreshMemo();
        // The editor gets every hint, also those that changed just one of the bar's texts.
        if (editor_)
            editor_->OnSheetUpdate(hint);
    });
}

// Only activation is passed on here. Switching the preview off is left to the frame's
// OnMDIActivate, so moving between the two panes doesn't stop it.
void TimeSheetView::OnActivateView(bool activate, CView* activated, CView* deactivated)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        CView::OnActivateView(activate, activated, deactivated);
        // Clicking into the grid keeps the preview's engine on.
        if (activate && preview_)
            preview_->SetActive(true);
    });
}

bool TimeSheetView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The editor answers while it or nothing of the bar has the focus; the
    // bar's own window only while it holds the focus itself (a box of the
    // bar leaves the command to the preview and the document).
    const QWidget* focus = QApplication::focusWidget();
    // Without any focus widget this is false, so the editor still gets the command.
    const bool inBar = bar_ && bar_->widget() && focus && bar_->widget()->isAncestorOf(focus);
    if (bar_ && bar_->widget() && focus == bar_->widget() && bar_->OnCmdMsg(id, code, extra, info))
        return true;
    if (!inBar && editor_ && editor_->OnCmdMsg(id, code, extra, info))
        return true;
    // The preview hands its commands to this view first, so calling its OnCmdMsg here would lead
    // straight back; OnOwnCmdMsg asks the preview alone.
    if (preview_ && preview_->OnOwnCmdMsg(id, code, extra, info))
        return true;
    return CView::OnCmdMsg(id, code, extra, info);
}

// ---- the frame -----------------------------------------------------------------

TimeSheetPanes PlanTimeSheetPanes(int layout, int width, int height, int columnWidth, int frameColumnWidth,
                                  int scrollExtent)
{
    TimeSheetPanes p;
    // Layouts 0 and 1 put the sheet left or right of the preview, 2 and 3 above or below it. Any
    // other number counts as 0.
    p.layout = layout >= 0 && layout <= 3 ? layout : 0;
    if (p.layout <= 1) {
        int sheet = 0;
        // Looks for the widest sheet pane, from 5 layer columns down to 1, that fits. With columns
        // of 60, a frame column of 40 and a scroll bar of 17, 5 columns need 358 and 4 need 298,
        // so a width of 300 gets 298. If even one column is too wide, its 118 stays and the
        // preview's width is held at 0.
        for (int n = 5; n >= 1; --n) {
            sheet = n * columnWidth + frameColumnWidth + scrollExtent + 1;
            if (sheet <= width)
                break;
        }
        p.rows = 1, p.columns = 2;
        p.sheetColumn = p.layout == 0 ? 0 : 1;
        p.previewColumn = 1 - p.sheetColumn;
        p.sheetSize = CSize(sheet, height);
        p.previewSize = CSize(std::max(0, width - sheet), height);
    } else {
        p.rows = 2, p.columns = 1;
        p.sheetRow = p.layout == 2 ? 0 : 1;
        p.previewRow = 1 - p.sheetRow;
        p.sheetColumn = p.previewColumn = 0;
        p.sheetSize = p.previewSize = CSize(width, height / 2);
    }
    return p;
}

TimeSheetFrame::TimeSheetFrame() : layout_(Property::theProp.mainSection.timeSheetLayout.get()) {}

TimeSheetFrame::~TimeSheetFrame() = default;

void TimeSheetFrame::OnMDIActivate(bool activate, CWnd* activated, CWnd* deactivated)
{
    CChildFrame::OnMDIActivate(activate, activated, deactivated);
    // Set before UpdateToolBars, which does nothing while the frame counts as inactive.
    active_ = activate;
    if (activate)
        UpdateToolBars();
    if (preview_ && sheetView_) {
        sheetView_->AttachPreview(preview_);
        preview_->SetActive(activate);
    }
}

void TimeSheetFrame::OnDestroy()
{
    // Cleared before the base class takes the windows down, so UpdateToolBars and OnMDIActivate,
    // which test these members, no longer reach for the panes.
    active_ = false;
    preview_ = nullptr;
    sheetView_ = nullptr;
    CChildFrame::OnDestroy();
}

// The tool options are shared by the whole program, so a frame in the background must not touch
// them. The mode is set before the engine refreshes the bars.
void TimeSheetFrame::UpdateToolBars()
{
    if (!active_ || !preview_)
        return;
    Property::theProp.toolOptions.setMode(2);
    if (TolmiViewPrivate* engine = preview_->GetPrivate())
        engine->UpdateToolBars();
}

void TimeSheetFrame::OnSize(UINT type, int cx, int cy)
{
    CChildFrame::OnSize(type, cx, cy);
    // The panes are laid out once, after the first usable size; later resizes leave them to the
    // splitter.
    if (panesSized_ || !splitter_.widget())
        return;
    // Queued: the splitter takes its new size after the frame's.
    QTimer::singleShot(0, sizing_.get(), [this] {
        const QWidget* area = splitter_.widget();
        // Several resizes can queue several calls before the first one runs, so the flag is tested
        // again. An area still without size leaves it unset, and the next resize tries again. The
        // call is dropped if sizing_, its context object, is destroyed first.
        if (panesSized_ || !area || area->width() <= 0 || area->height() <= 0)
            return;
        splitter_.RecalcLayout();
        panesSized_ = true;
    });
}

bool TimeSheetFrame::OnCreateClient(CCreateContext* context)
{
    // Must come first, as the column widths used for the plan below are part of these metrics.
    TimeSheetEditor::ComputeGridMetrics();
    int width = widget() ? widget()->width() : 0;
    int height = widget() ? widget()->height() : 0;
    if (MainFrame* main = GetMainFrame(); main && main->AreMDITabs()) {
        std::int32_t w = 0, h = 0;
        main->GetMDIClientSize(w, h);
        // The allowances grow with the icon size: icons of 16 take 22 and 60 off, icons of 24 take
        // 33 and 90. Adding 0.5 rounds to the nearest pixel.
        const float s = float(iconSizes[0]) / 16.0f;
        width = w - int(22.0f * s + 0.5f);
        height = h - int(60.0f * s + 0.5f);
    }
    const int scroll = widget() ? widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    panes_ = PlanTimeSheetPanes(layout_, width, height, TimeSheetEditor::ColumnWidth, TimeSheetEditor::FrameColumnWidth,
                                scroll);
    // Side by side, the bar's font follows the sheet pane's width.
    if (panes_.layout <= 1)
        TimeSheetDlg::pendingBarWidth = panes_.sheetSize.cx;
    if (!splitter_.CreateStatic(this, panes_.rows, panes_.columns))
        return false;
    // Creating the sheet pane runs TimeSheetView::OnCreate, which makes the bar, so the pending
    // bar width has to be set by now.
    if (!splitter_.CreateView(panes_.sheetRow, panes_.sheetColumn, RUNTIME_CLASS(TimeSheetView), panes_.sheetSize,
                              context) ||
        !splitter_.CreateView(panes_.previewRow, panes_.previewColumn, RUNTIME_CLASS(TsView), panes_.previewSize,
                              context))
        return false;
    setClientWidget(splitter_.widget());
    sheetView_ = dynamic_cast<TimeSheetView*>(splitter_.GetPane(panes_.sheetRow, panes_.sheetColumn));
    preview_ = dynamic_cast<TsView*>(splitter_.GetPane(panes_.previewRow, panes_.previewColumn));
    splitter_.RecalcLayout();
    // The editor repaints the preview after each cursor move (linked again
    // at each activation). The preview is the frame's first active view; it
    // hands every command to the sheet view first, and the grid takes the
    // keyboard as the preview shows its help page or picture.
    if (sheetView_ && preview_)
        sheetView_->AttachPreview(preview_);
    // The false leaves out the activation notice to the view; OnMDIActivate turns the preview on
    // when the frame itself becomes active.
    if (preview_)
        SetActiveView(preview_, false);
    return sheetView_ && preview_;
}

} // namespace Kestrova

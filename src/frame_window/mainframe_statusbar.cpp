// The frame's side of the status bar: the progress of a long operation
// over the message pane, and the refresh and pointer-pane calls that other
// parts make through the frame.
#include "frame_window/mainframe.h"

#include "common/error/ladder.h"
#include "frame_window/mainframe_private.h"

#include "afx/bar/status_bar.h"
#include "afx/res/resources.h"

#include "resource_ids.h"
#include <QProgressBar>

namespace Kestrova {

namespace {

// Puts a progress bar over the status bar's first pane while a long operation reports to the
// frame. OnProgressMessage unpacks a report for ShowProgress, which makes the bar when the
// percentage first calls for one, moves it after that, and starts a timer on the finishing report.
// EndProgress takes the bar away and puts the idle text back. The bar, its kind and its timer are
// kept in MainFramePrivate.
constexpr const char* statusSource = "src\\frame_window\\mainframe_statusbar";

// The text of a progress kind: the five fixed kinds, else the string with
// the kind's number; kind 0 has none.
QString progressText(int kind)
{
    switch (kind) {
    case 0: return {};
    case 1: return AfxLoadString(IDS_STATUS_READING_FILE);
    case 2: return AfxLoadString(IDS_STATUS_WRITING_FILE);
    case 3: return AfxLoadString(IDS_STATUS_MAKING_INNER_MASK);
    case 4: return AfxLoadString(IDS_STATUS_MAKING_THUMBNAILS);
    case 5: return AfxLoadString(IDS_STATUS_CONVERTING);
    default: return AfxLoadString(unsigned(kind));
    }
}

} // namespace

LRESULT MainFrame::OnProgressMessage(WPARAM wParam, LPARAM lParam)
{
    RunInErrorLadderBox({statusSource, __LINE__, {}, {}},
                        [&] { ShowProgress(int(wParam), unsigned(std::uintptr_t(lParam))); });
    return 0;
}

void MainFrame::ShowProgress(int kind, unsigned word)
{
    MainFramePrivate& d = *d_;
    if (GetSafeHwnd() == nullHwnd || !IsWindowVisible())
        return;
    // A report of another kind ends the running bar first. Kind 0 can therefore only take a bar
    // away, since none is made for it.
    if (d.statusProgress && kind != d.statusProgressKind)
        EndProgress();
    // The low 16 bits are a signed percentage, and bit 0x8000 marks the end: 0x0032 gives 50,
    // while 0x8000 gives -32768, which fails the range test below, so an end report makes no bar.
    int percent = std::int16_t(word & 0xFFFF);
    StatusBar& bar = d.statusBar;
    if (!d.statusProgress && percent >= 2 && percent <= 100) {
        if (kind == 0)
            return;
        const QString text = progressText(kind);
        d.statusProgressKind = kind;
        CRect rect;
        bar.GetItemRect(0, rect);
        rect.left += bar.TextWidth(text);
        auto progress = std::make_unique<CProgressCtrl>();
        if (!progress->Create(WS_VISIBLE, rect, &bar, 1))
            return;
        progress->SetRange(0, 100);
        progress->SetPos(0);
        d.statusProgress = std::move(progress);
        bar.SetPaneText(0, text, true);
    }
    if (!d.statusProgress)
        return;
    if (word & 0x8000) {
        d.statusProgressTimer = SetTimer(statusProgressTimerId, 800);
        percent = 100;
    }
    d.statusProgress->SetPos(percent);
    d.statusProgress->progressBar()->repaint();
}

void MainFrame::EndProgress()
{
    MainFramePrivate& d = *d_;
    // The timer goes with the bar, or one started for this bar could fire after the next bar has
    // been made.
    if (d.statusProgressTimer != 0) {
        KillTimer(d.statusProgressTimer);
        d.statusProgressTimer = 0;
    }
    if (d.statusProgress) {
        d.statusProgress->DestroyWindow();
        d.statusProgress.reset();
        d.statusBar.SetPaneText(0, AfxLoadString(AFX_IDS_IDLEMESSAGE), true);
    }
}

void MainFrame::RefreshStatusBar(bool deferred) { d_->statusBar.RequestRefresh(deferred); }

void MainFrame::ShowStatusPixel(CPoint point, std::uint32_t color) { d_->statusBar.ShowPixel(point, color); }

} // namespace Kestrova

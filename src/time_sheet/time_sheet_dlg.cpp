/*
 * Carries edits between the bar's controls and the sheet document. Four members mirror the check
 * box and the texts through DoDataExchange, which stays inert until OnInitDialog has run. A focus
 * loss reaches CommitText, which reads the boxes, writes one text into the sheet and has the
 * document record the change; texts coming the other way go through TakeText. Cursor lock and play
 * are passed to the owning view, settings to its document. Work runs in lambdas under
 * RunInErrorLadderBox, so results leave them through captured locals.
 */
#include "time_sheet/time_sheet_dlg.h"

#include "afx/bar/toolbar.h"
#include "afx/cmd/control_commands.h"
#include "afx/dlg/controls.h"
#include "afx/wnd/input_keys.h"
#include "common/error/ladder.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "frame_window/mainframe.h"
#include "main/celvane_app.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_view.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace Kestrova {

namespace {
constexpr const char* sourceName = "src\\time_sheet\\TimeSheetDlg";
} // namespace

TimeSheetDlg::TimeSheetDlg(TimeSheetView* owner) : UiDialog(templateId, owner), owner_(owner)
{
    // The panel size is the floor. With a DPI multiplier of 1, a pane 480 pixels wide gives 480 /
    // 32 = 15 points, while one of 200 pixels gives 6 and leaves a panel size of 9 as it is.
    point_ = std::int16_t(OS::Font::g_panelPoint);
    if (pendingBarWidth != 0) {
        // A pane of all five columns gives about the panel size; one of
        // fewer columns (a small screen) keeps the panel size, as the grid
        // below it does, instead of letters too small to read.
        point_ = std::max(point_, int(float(pendingBarWidth) / (32.0f * OS::dpiMulX())));
        // The width is used up here, so a bar made later without a new width gets the panel size.
        pendingBarWidth = 0;
    }
    OS::Font::SetDialogFont(this, OS::Font::g_regularName, point_);
}

// Pairs with SetDialogFont in the constructor, which was given this same pointer.
TimeSheetDlg::~TimeSheetDlg() { OS::Font::ForgetDialogFont(this); }

bool TimeSheetDlg::Create()
{
    bool created = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The bar counts as created only with a widget behind it, since the lines below
        // dereference that widget.
        created = CDialog::Create(templateId, owner_) && widget();
        if (!created)
            return;
        // A child of the view, not a window of its own; the view sizes it.
        QWidget* w = widget();
        // Qt hides a widget when its window flags are set, so show() has to come after this.
        w->setWindowFlags(Qt::Widget);
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->setAutoFillBackground(true);
        // Its play button and fields stay clear of the floating tool box.
        CMFCToolBar::KeepFloatingBarsOff(w);
        w->show();
    });
    return created;
}

bool TimeSheetDlg::OnInitDialog()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The base runs while initialised_ is still false, so an exchange it triggers leaves
        // controls and members alone.
        CDialog::OnInitDialog();
        if (GetDlgItem(playId))
            SetDlgItemText(playId, QStringLiteral("▶ ") + GetDlgItemText(playId));
        // The buttons are pressed by a click or Space, never by Enter.
        for (UINT id : {settingsId, playId})
            if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(id) ? GetDlgItem(id)->widget() : nullptr))
                button->setAutoDefault(false);
        // Must precede UpdateData(false), which would otherwise return from DoDataExchange without
        // filling the controls.
        initialised_ = true;
        UpdateData(false);
    });
    return true;
}

void TimeSheetDlg::DoDataExchange(CDataExchange* dx)
{
    if (!initialised_)
        return;
    DDX_Check(dx, cursorLockId, cursorLock_);
    DDX_Text(dx, titleId, title_);
    DDX_Text(dx, cutId, cut_);
    DDX_Text(dx, memoId, memo_);
}

bool TimeSheetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = commandId(wParam), code = commandCode(wParam);
    if (code == EN_KILLFOCUS && (id == titleId || id == cutId || id == memoId)) {
        CommitText(id);
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case cursorLockId: OnCursorLock(); return true;
        case settingsId: OnSettings(); return true;
        case playId: OnPlay(); return true;
        default: break;
        }
    }
    return UiDialog::OnCommand(wParam, lParam);
}

void TimeSheetDlg::OnTitleKillFocus() { CommitText(titleId); }
void TimeSheetDlg::OnCutKillFocus() { CommitText(cutId); }
void TimeSheetDlg::OnMemoKillFocus() { CommitText(memoId); }

// UpdateData(true) refreshes all four members, but only the text named by id goes into the sheet.
// The sheet's setter tells whether the text differed, so leaving an unedited box adds no undo
// entry. An id that is neither title nor cut is taken as the memo.
void TimeSheetDlg::CommitText(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        TimeSheetDocument* document = owner_ ? owner_->GetTimeSheetDocument() : nullptr;
        if (!document || !initialised_)
            return;
        UpdateData(true);
        TimeSheetData& sheet = document->sheet();
        const bool changed = id == titleId ? sheet.SetTitle(title_)
                             : id == cutId ? sheet.SetCutName(cut_)
                                           : sheet.SetMemo(memo_);
        if (!changed)
            return;
        if (id == titleId)
            document->RecordChange(TimeSheetChange::Title, 0, TimeSheetHint::TitleChanged);
        else if (id == cutId)
            document->RecordChange(TimeSheetChange::CutName, 0, TimeSheetHint::CutNameChanged);
        else
            document->RecordChange(TimeSheetChange::Memo, 0, TimeSheetHint::MemoChanged);
    });
}

void TimeSheetDlg::OnCursorLock()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The click changed only the control; cursorLock_ has the old state until this exchange.
        UpdateData(true);
        if (owner_)
            owner_->SetCursorLock(cursorLock_);
    });
}

void TimeSheetDlg::OnSettings()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (TimeSheetDocument* document = owner_ ? owner_->GetTimeSheetDocument() : nullptr)
            document->EditSettings(false);
    });
    ResetButtonLook(settingsId);
}

void TimeSheetDlg::OnPlay()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (owner_)
            owner_->Play();
    });
    ResetButtonLook(playId);
}

void TimeSheetDlg::ResetButtonLook(UINT id)
{
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(id) ? GetDlgItem(id)->widget() : nullptr)) {
        button->setDefault(false);
        button->setDown(false);
        button->update();
    }
}

bool TimeSheetDlg::PreTranslateMessage(MSG* msg)
{
    // In the frame's context-help mode the bar translates no key.
    if (const MainFrame* frame = GetMainFrame(); frame && frame->IsInHelpMode())
        return false;
    bool handled = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        CWnd* play = GetDlgItem(playId);
        // GetKeyState is negative while a key is held, so this asks for Tab without Ctrl; Ctrl+Tab
        // goes on to the base class.
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 && play &&
            msg->hwnd == play->GetSafeHwnd() && owner_) {
            ResetButtonLook(playId);
            owner_->FocusEditor();
            handled = true;
        }
    });
    return handled || UiDialog::PreTranslateMessage(msg);
}

// The argument copy is one of title_, cut_ or memo_. A text just committed here comes back equal
// to its member, so the comparison ends the round trip.
void TimeSheetDlg::TakeText(QString& copy, const QString& text)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (copy == text)
            return;
        copy = text;
        UpdateData(false);
    });
}

void TimeSheetDlg::SetTitle(const QString& text) { TakeText(title_, text); }
void TimeSheetDlg::SetCut(const QString& text) { TakeText(cut_, text); }
void TimeSheetDlg::SetMemo(const QString& text) { TakeText(memo_, text); }

void TimeSheetDlg::FocusTitle()
{
    if (CWnd* title = GetDlgItem(titleId); title && title->widget())
        title->widget()->setFocus(Qt::TabFocusReason);
}

int TimeSheetDlg::GetBarHeight() const
{
    int height = 0;
    const bool ok = RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The play button's lower edge sets the height. QRect::bottom() is the last row inside,
        // hence the + 1; the 4 is a margin. A button at y 10 and 24 high has bottom 33, giving 38.
        const CWnd* play = GetDlgItem(playId);
        if (play && play->widget())
            height = play->widget()->geometry().bottom() + 1 + 4;
    });
    if (ok && height > 0)
        return height;
    // Without a usable button the height scales with the first icon size: 16 gives 90, and 20
    // gives 112.5, rounded to 113.
    const float s = float(iconSizes[0]) / 16.0f;
    return int(90.0f * s + 0.5f);
}

} // namespace Kestrova

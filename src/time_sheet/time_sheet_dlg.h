// TimeSheetDlg: the bar across the top of the time sheet view (dialog
// 8193, a child of the view). It edits the sheet's title, cut and memo,
// holds the grid's cursor-lock switch and has the settings and play
// buttons. A changed text is committed when its box loses the focus, as one
// undo step with its hint; the view hands the document's texts back
// (SetTitle, SetCut, SetMemo), and a text equal to the bar's copy leaves the
// boxes alone. Enter and Esc never close the bar; Tab on the play button
// returns the focus to the grid.
//
// The font is the program's regular face at the panel point size; in the
// side-by-side layouts a wider sheet pane (pendingBarWidth, set by the
// frame just before the view is made) makes it larger, never smaller.
#pragma once

#include "common/ui/ui_dialog.h"
#include "resource_ids.h"

#include <QString>

namespace Kestrova {

class TimeSheetView;

class TimeSheetDlg : public UiDialog {
public:
    static constexpr UINT templateId = IDD_TIME_SHEET_BAR;
    static constexpr UINT titleId = IDC_EDIT_1, cutId = IDC_EDIT_2, memoId = IDC_EDIT_3, cursorLockId = IDC_CHECK_1,
                          settingsId = IDC_BUTTON_1, playId = IDC_BUTTON_2;
    // The sheet pane's width for the next bar's font; 0: none pending.
    inline static int pendingBarWidth = 0;

    explicit TimeSheetDlg(TimeSheetView* owner);
    ~TimeSheetDlg() override;

    bool Create();
    // The height the view gives the bar, in pixels.
    int GetBarHeight() const;
    void SetTitle(const QString& text);
    void SetCut(const QString& text);
    void SetMemo(const QString& text);
    void FocusTitle();
    // The point size the bar's font was chosen with.
    int fontPoint() const { return point_; }
    bool cursorLock() const { return cursorLock_; }

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void DoDataExchange(CDataExchange* dx) override;
    bool PreTranslateMessage(MSG* msg) override;

    void OnTitleKillFocus();
    void OnCutKillFocus();
    void OnMemoKillFocus();
    void OnCursorLock();
    void OnSettings();
    void OnPlay();

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Commits one text (the row of title, cut or memo) when it changed.
    void CommitText(UINT id);
    void TakeText(QString& copy, const QString& text);
    // Drops a button's default look after its click.
    void ResetButtonLook(UINT id);

    TimeSheetView* owner_;
    bool initialised_ = false;
    bool cursorLock_ = false;
    QString title_, cut_, memo_;
    int point_ = 9;
};

} // namespace Kestrova

// ProgressDlg: a modeless QDialog with a status line, a QProgressBar and a
// Cancel button, over a thread-safe progress state that works without a
// window too.
//
// Every call may come from any thread. Position, range, step and the cancel
// flag are atomics; the status text sits under a mutex. The window is made
// on the user-interface thread (Create) and follows the state there at most
// 60 times a second: a change from a worker queues one refresh. On the
// user-interface thread, StepIt, SetPos, OffsetPos and SetStatus with
// redraw paint at once (within the same limit) and let waiting events run,
// where input reaches the progress window only, so Cancel works inside a
// long loop without starting other commands.
//
// The position is kept as stepped (a worker's steps are never lost to
// clamping); the bar shows it clamped to the range.
#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace Kestrova {

class ProgressDlg {
public:
    // captionId: a string id for the window's title; 0 gives the default.
    explicit ProgressDlg(unsigned captionId = 0);
    // Closes the window.
    ~ProgressDlg();
    ProgressDlg(const ProgressDlg&) = delete;
    ProgressDlg& operator=(const ProgressDlg&) = delete;

    // Makes and shows the window over parent (or the active window); user-
    // interface thread only. False when no window can be made; every other
    // call then works on the state alone.
    bool Create(QWidget* parent = nullptr);
    bool HasWindow() const;
    QDialog* window() const;

    // Shows (true) or hides the Cancel button; shown by default.
    void SetCancelButton(bool show);
    void SetStatus(const QString& text, bool redraw = true);
    void SetStatus(unsigned id, bool redraw = true);
    QString GetStatus() const;

    void SetRange(int low, int high);
    void GetRange(int& low, int& high) const;
    // These answer the previous step or position.
    int SetStep(int step, bool redraw = true);
    int SetPos(int pos, bool redraw = true);
    int StepIt(bool redraw = true);
    int OffsetPos(int offset, bool redraw = true);
    int GetPos() const;

    // Cancel was pressed (or the window closed); ResetCancel clears it.
    bool IsCancel() const;
    void ResetCancel();
    // Sets the cancel flag as the Cancel button does.
    void Cancel();

    struct Shared;

private:
    void changed(bool redraw);

    std::shared_ptr<Shared> shared_;
    unsigned captionId_ = 0;
};

} // namespace Kestrova

/*
 * Holds the position, range, step, status text and cancel flag in one shared block that any thread
 * may change, and copies them into the widgets on the thread that made the window. A setter stores
 * its value first and then calls changed, which paints at once on that thread or queues one
 * refresh to it. Cancelling runs the other way: the window only sets a flag, and the working loop
 * has to ask for it. Before Create the setters still fill the block, and the first show picks up
 * what they left.
 */
#include "common/error/progress_dlg.h"

#include "common/error/error_ids.h"
#include "common/error/message_box.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace Kestrova {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto paintInterval = std::chrono::milliseconds(16);

QApplication* widgetApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

// False also when there is no application or it is not a QApplication, as widgets cannot be made
// then.
bool onAppThread()
{
    QApplication* app = widgetApp();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

struct ProgressDlg::Shared {
    // Stepped by every worker: alone on its cache line.
    alignas(64) std::atomic<int> pos{0};
    // True from the moment a refresh is posted until it is about to copy the state; changes made
    // in between post nothing more.
    alignas(64) std::atomic<bool> refreshQueued{false};
    std::atomic<int> low{0};
    std::atomic<int> high{100};
    std::atomic<int> step{1};
    std::atomic<bool> cancel{false};
    std::atomic<bool> cancelButton{true};

    mutable std::mutex statusMutex;
    QString status;

    // The window while it exists; it lives as long as its ProgressDlg (a
    // close only asks to cancel), so workers may post to it.
    std::atomic<QDialog*> windowPtr{nullptr};
    // The thread that made the window: the user-interface thread.
    std::thread::id windowThread;

    // User-interface thread only.
    QPointer<QDialog> window;
    QLabel* statusLabel = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* cancelPush = nullptr;
    Clock::time_point lastPaint{};
    // Set while paintNow runs events, so that a handler which steps the progress again does not
    // start a second event loop inside the first.
    bool pumping = false;

    // Copies the state into the widgets.
    void show()
    {
        if (!window)
            return;
        const int lo = low.load(std::memory_order_relaxed);
        // std::clamp needs low <= high, so a reversed range collapses: 10 to 5 is shown as 10 to
        // 10.
        const int hi = std::max(lo, high.load(std::memory_order_relaxed));
        bar->setRange(lo, hi);
        bar->setValue(std::clamp(pos.load(std::memory_order_relaxed), lo, hi));
        QString text;
        {
            // The text is copied and the lock dropped before the label is touched, so a worker in
            // SetStatus never waits for widget work.
            std::lock_guard lock(statusMutex);
            text = status;
        }
        if (statusLabel->text() != text)
            statusLabel->setText(text);
        cancelPush->setVisible(cancelButton.load(std::memory_order_relaxed));
        // Both the direct and the queued path measure the paint interval from this stamp.
        lastPaint = Clock::now();
    }

    // From a worker, or a change without redraw: one queued refresh, no
    // sooner than the paint interval allows.
    static void queueRefresh(const std::shared_ptr<Shared>& self)
    {
        // The plain load keeps busy workers from writing to the shared cache line while a refresh
        // is pending. The exchange settles a race: of two threads that both read false, one gets
        // false back and posts, the other gets true and returns.
        if (self->refreshQueued.load(std::memory_order_relaxed) || self->refreshQueued.exchange(true))
            return;
        QDialog* target = self->windowPtr.load();
        if (!target) {
            // The flag is given back, since with no refresh posted nobody else would clear it and
            // later changes would never queue one.
            self->refreshQueued.store(false);
            return;
        }
        // A weak pointer, so that a refresh still in the queue does not keep the state alive after
        // its ProgressDlg has gone.
        std::weak_ptr<Shared> weak = self;
        QMetaObject::invokeMethod(
            target, [weak] { refreshLater(weak); }, Qt::QueuedConnection);
    }

    static void refreshLater(const std::weak_ptr<Shared>& weak)
    {
        const std::shared_ptr<Shared> self = weak.lock();
        if (!self || !self->window)
            return;
        const auto since = Clock::now() - self->lastPaint;
        if (since < paintInterval) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(paintInterval - since);
            // The cast drops fractions, so 1 ms is added to avoid waking too early: 5.3 ms after a
            // paint, 10.7 ms remain, cut to 10, and the timer runs 11 ms. The flag stays set
            // meanwhile, so further changes join this refresh.
            QTimer::singleShot(int(wait.count()) + 1, self->window.data(), [weak] { refreshLater(weak); });
            return;
        }
        // Cleared before the copy: a change that arrives during show can then queue its own
        // refresh. Cleared afterwards, that change could stay unseen.
        self->refreshQueued.store(false);
        self->show();
    }

    // On the user-interface thread with redraw: paint now and let waiting
    // events run, input reaching the progress window only.
    void paintNow()
    {
        // The caller has already stored its value, so within the interval a tight loop pays little
        // beyond this test.
        if (!window || pumping || Clock::now() - lastPaint < paintInterval)
            return;
        show();
        // Changing the widgets only schedules painting; repaint draws now, while the caller's loop
        // still holds the thread.
        window->repaint();
        pumping = true;
        // The filter is installed for this one call and removed when it goes out of scope.
        InputOnlyTo filter(window.data());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pumping = false;
    }

    // Drops user input aimed at any window but the progress window.
    class InputOnlyTo : public QObject {
    public:
        explicit InputOnlyTo(QWidget* window) : window_(window)
        {
            // A filter on the application object sees an event before its receiver does; returning
            // true from eventFilter drops the event.
            QCoreApplication::instance()->installEventFilter(this);
        }
        ~InputOnlyTo() override { QCoreApplication::instance()->removeEventFilter(this); }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::TabletMove:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd: {
                auto* widget = qobject_cast<QWidget*>(watched);
                // Receivers that are no widgets, such as Qt's window objects, must get the event:
                // they pass it on to the widget, where it is tested again.
                if (!widget)
                    return false;
                return widget != window_ && !window_->isAncestorOf(widget);
            }
            // Paint events, timers and queued calls still reach every window, so other code can
            // run inside a progress call.
            default: return false;
            }
        }

    private:
        QWidget* window_;
    };
};

namespace {

// Closing the window (or Esc) asks to cancel; the owner closes it.
class ProgressWindow : public QDialog {
public:
    ProgressWindow(QWidget* parent, std::weak_ptr<ProgressDlg::Shared> shared)
        : QDialog(parent, Qt::Dialog), shared_(std::move(shared))
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        requestCancel();
        // Ignoring the event keeps the window, and with it the label, bar and button pointers in
        // Shared.
        event->ignore();
    }
    // Esc arrives here in a QDialog; the base version would hide the window.
    void reject() override { requestCancel(); }

private:
    void requestCancel()
    {
        // While the Cancel button is switched off, Esc and the close box do nothing either.
        if (auto shared = shared_.lock(); shared && shared->cancelButton.load())
            shared->cancel.store(true);
    }

    std::weak_ptr<ProgressDlg::Shared> shared_;
};

} // namespace

ProgressDlg::ProgressDlg(unsigned captionId) : shared_(std::make_shared<Shared>()), captionId_(captionId) {}

// The published pointer is cleared first, so no new refresh is posted. Widgets must be deleted on
// their own thread, so from elsewhere the deletion is queued there; the captured QPointer turns it
// into a no-op if the window has gone by then.
ProgressDlg::~ProgressDlg()
{
    QPointer<QDialog> window = shared_->window;
    shared_->windowPtr.store(nullptr);
    if (!window)
        return;
    if (onAppThread())
        delete window.data();
    else
        QMetaObject::invokeMethod(
            window.data(), [window] { delete window.data(); }, Qt::QueuedConnection);
}

bool ProgressDlg::Create(QWidget* parent)
{
    // A second call keeps the window it finds and ignores the new parent.
    if (shared_->window)
        return true;
    if (!onAppThread())
        return false;
    MessageBox::prepareWorkerBoxes();
    if (!parent)
        parent = QApplication::activeWindow();
    auto* dialog = new ProgressWindow(parent, shared_);
    dialog->setObjectName(QStringLiteral("ProgressDlg"));
    dialog->setModal(false);
    const QString caption = captionId_ != 0 ? LoadStringToWstr(captionId_) : LoadStringToWstr(ErrorText::progressTitle);
    dialog->setWindowTitle(caption + QStringLiteral(" - ") + QString::fromStdU16String(key_Celvane_Title));

    auto* label = new QLabel(dialog);
    label->setMinimumWidth(360);
    label->setWordWrap(true);
    auto* bar = new QProgressBar(dialog);
    bar->setTextVisible(true);
    auto* cancel = new QPushButton(LoadStringToWstr(ErrorText::progressCancel), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    std::weak_ptr<Shared> weak = shared_;
    QObject::connect(cancel, &QPushButton::clicked, dialog, [weak] {
        if (auto shared = weak.lock())
            shared->cancel.store(true);
    });

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(label);
    layout->addWidget(bar);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    layout->addLayout(row);

    shared_->window = dialog;
    shared_->windowThread = std::this_thread::get_id();
    // Publishes the window: keep this store after windowThread is set, because changed reads that
    // field without a lock once it sees a pointer.
    shared_->windowPtr.store(dialog);
    // These may follow the publication, as only this thread uses them and a refresh queued
    // meanwhile waits until it processes events again.
    shared_->statusLabel = label;
    shared_->bar = bar;
    shared_->cancelPush = cancel;
    shared_->show();
    dialog->show();
    return true;
}

bool ProgressDlg::HasWindow() const { return shared_->windowPtr.load() != nullptr; }

// The ProgressDlg keeps ownership; the pointer must not be used after it is destroyed.
QDialog* ProgressDlg::window() const { return shared_->windowPtr.load(); }

void ProgressDlg::changed(bool redraw)
{
    // The window and its thread are set before the window is published.
    if (!shared_->windowPtr.load(std::memory_order_acquire))
        return;
    if (redraw && std::this_thread::get_id() == shared_->windowThread)
        shared_->paintNow();
    else
        Shared::queueRefresh(shared_);
}

void ProgressDlg::SetCancelButton(bool show)
{
    shared_->cancelButton.store(show);
    changed(false);
}

void ProgressDlg::SetStatus(const QString& text, bool redraw)
{
    {
        // The lock must end before changed is called: paintNow leads to show, which takes the same
        // non-recursive mutex and would deadlock.
        std::lock_guard lock(shared_->statusMutex);
        shared_->status = text;
    }
    changed(redraw);
}

void ProgressDlg::SetStatus(unsigned id, bool redraw) { SetStatus(LoadStringToWstr(id), redraw); }

QString ProgressDlg::GetStatus() const
{
    std::lock_guard lock(shared_->statusMutex);
    return shared_->status;
}

void ProgressDlg::SetRange(int low, int high)
{
    // The two bounds are stored one after the other. Going from 0..100 to 200..300, a refresh in
    // between sees 200 and 100 and shows 200..200; the one requested below puts it right.
    shared_->low.store(low);
    shared_->high.store(high);
    changed(false);
}

void ProgressDlg::GetRange(int& low, int& high) const
{
    low = shared_->low.load();
    high = shared_->high.load();
}

int ProgressDlg::SetStep(int step, bool redraw)
{
    const int old = shared_->step.exchange(step);
    changed(redraw);
    return old;
}

int ProgressDlg::SetPos(int pos, bool redraw)
{
    const int old = shared_->pos.exchange(pos);
    changed(redraw);
    return old;
}

int ProgressDlg::StepIt(bool redraw)
{
    // With step 5 and range 0..100, position 98 becomes 103, the call answers 98 and the bar shows
    // 100.
    const int old = shared_->pos.fetch_add(shared_->step.load(std::memory_order_relaxed));
    changed(redraw);
    return old;
}

// A negative offset moves back; the stored position may leave the range on either side.
int ProgressDlg::OffsetPos(int offset, bool redraw)
{
    const int old = shared_->pos.fetch_add(offset);
    changed(redraw);
    return old;
}

int ProgressDlg::GetPos() const { return shared_->pos.load(); }

bool ProgressDlg::IsCancel() const { return shared_->cancel.load(); }

void ProgressDlg::ResetCancel() { shared_->cancel.store(false); }

void ProgressDlg::Cancel() { shared_->cancel.store(true); }

} // namespace Kestrova

#include "common/error/message_box.h"

#include "afx/cmd/message_map.h"
#include "afx/wnd/message_queue.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_ids.h"
#include "common/error/report.h"
#include "common/product/messages.h"
#include "common/strings/string_table.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <memory>

namespace Kestrova::MessageBox {

unsigned typeWithIcon(unsigned type, int icon)
{
    if (icon == boxIconForType) {
        if ((type & 0xF0) != 0)
            return type;
        const unsigned buttons = type & 0xF;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? type | MB_ICONQUESTION : type;
    }
    if (icon > 0 && (type & 0xF0) == 0)
        return type | (unsigned(icon) & 0xF0);
    return type;
}

bool onUserInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace Kestrova::MessageBox

namespace {

// Places the box shown during its lifetime: the first dialog window that
// shows is moved to the point, or centred on the window that was active
// when the box was asked for. Boxes are modal, so the first one is ours.
class BoxPlacement : public QObject {
public:
    BoxPlacement(int pos, QPoint point) : pos_(pos), point_(point)
    {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            anchor_ = QApplication::activeWindow();
            app->installEventFilter(this);
            installed_ = true;
        }
    }
    ~BoxPlacement() override
    {
        if (installed_)
            QCoreApplication::instance()->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!box_) {
                auto* dialog = qobject_cast<QDialog*>(watched);
                if (dialog && dialog->isWindow()) {
                    box_ = dialog;
                    place();
                }
            }
            break;
        // A box settles its size while it is first shown: keep it placed
        // until it has painted once.
        case QEvent::Resize:
            if (watched == box_ && !painted_)
                place();
            break;
        case QEvent::Paint:
            if (watched == box_)
                painted_ = true;
            break;
        default: break;
        }
        return false;
    }

private:
    void place()
    {
        QRect frame = box_->frameGeometry();
        if (pos_ == MessageBoxPos_AtPoint)
            frame.moveTopLeft(point_);
        else if (anchor_ && anchor_ != box_)
            frame.moveCenter(anchor_->frameGeometry().center());
        else if (const QScreen* screen = box_->screen())
            frame.moveCenter(screen->availableGeometry().center());
        box_->move(keptOnScreen(frame).topLeft());
    }

    // The frame moved into the available geometry of the screen it lies
    // most on (a point near an edge, an anchor partly off the screen); one
    // larger than the screen keeps its top-left corner on it.
    QRect keptOnScreen(QRect frame) const
    {
        const QScreen* screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = box_->screen();
        if (!screen)
            return frame;
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
        frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
        return frame;
    }

    int pos_;
    QPoint point_;
    QPointer<QWidget> anchor_;
    QPointer<QDialog> box_;
    bool installed_ = false;
    bool painted_ = false;
};

int showOnThisThread(const QString& text, unsigned type, int pos, QPoint point)
{
    BoxPlacement placement(pos, point);
    return AfxMessageBox(text, type);
}

// A box asked for on a worker, sent to the user-interface thread.
struct BoxRequest : MessagePayload {
    QString text;
    unsigned type = 0;
    int pos = 0;
    QPoint point;
};

// A hidden window of the user-interface thread that shows the boxes
// workers send it. The framework serves such sends while that thread waits,
// so a worker's box never hangs behind a waiting user-interface thread.
struct BoxHost : CWnd {
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    LRESULT OnShowBox(WPARAM, LPARAM, const MessagePayload* payload)
    {
        const auto* request = dynamic_cast<const BoxRequest*>(payload);
        return request ? showOnThisThread(request->text, request->type, request->pos, request->point) : 0;
    }
};

const MessageMap* BoxHost::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {onMessage<&BoxHost::OnShowBox>(WM_SHOW_WORKER_BOX)};
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

std::atomic<HWND> boxHost{nullHwnd};
// The host lives until the process ends (its window must not outlive the
// application's teardown order, so it is never destroyed).
BoxHost* volatile boxHostObject = nullptr;

int showBox(const QString& text, unsigned type, int icon, int pos, QPoint point)
{
    const unsigned boxType = Kestrova::MessageBox::typeWithIcon(type, icon);
    if (Kestrova::MessageBox::onUserInterfaceThread()) {
        Kestrova::MessageBox::prepareWorkerBoxes();
        return showOnThisThread(text, boxType, pos, point);
    }
    // A worker waits while the user-interface thread shows the box; a box
    // that cannot be shown (no host yet, shutdown) answers as unattended.
    const int unattended = AfxUnattendedAnswer(boxType);
    const HWND host = boxHost.load();
    if (host == nullHwnd || QCoreApplication::closingDown())
        return unattended;
    auto request = std::make_unique<BoxRequest>();
    request->text = text;
    request->type = boxType;
    request->pos = pos;
    request->point = point;
    const LRESULT answer = MessageQueue::send(host, WM_SHOW_WORKER_BOX, 0, 0, std::move(request));
    return answer != 0 ? int(answer) : unattended;
}

} // namespace

void Kestrova::MessageBox::prepareWorkerBoxes()
{
    if (boxHost.load() != nullHwnd || !qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        !onUserInterfaceThread())
        return;
    auto* host = new BoxHost;
    if (!host->CreateEx(new QWidget)) {
        delete host;
        return;
    }
    boxHostObject = host;
    boxHost.store(host->GetSafeHwnd());
}

int ShowMessageBox(const QString& text, unsigned type, int icon, int pos, QPoint point)
{
    return showBox(text, type, icon, pos, point);
}

int ShowMessageBox(unsigned id, unsigned type, int icon, int pos, QPoint point)
{
    return showBox(Kestrova::LoadStringToWstr(id), type, icon, pos, point);
}

int ShowPathAndMessageBox(const QString& path, const QString& text, unsigned type, int icon, int pos, QPoint point)
{
    return showBox(path + QStringLiteral("\n\n") + text, type, icon, pos, point);
}

int ShowPathAndMessageBox(const QString& path, unsigned id, unsigned type, int icon, int pos, QPoint point)
{
    return ShowPathAndMessageBox(path, Kestrova::LoadStringToWstr(id), type, icon, pos, point);
}

int ErrMessageBox(const QString& text) { return showBox(text, MB_OK | MB_ICONERROR, 0, 0, {}); }

WaitCursor::WaitCursor(bool show)
{
    if (!show || !Kestrova::MessageBox::onUserInterfaceThread() || !QCoreApplication::instance())
        return;
    app_ = AfxGetApp();
    if (app_)
        app_->DoWaitCursor(1);
}

WaitCursor::~WaitCursor()
{
    if (app_)
        app_->DoWaitCursor(-1);
}

QString Kestrova::MessageBox::nameList(const QStringList& names, int shown)
{
    if (names.size() <= shown)
        return names.join(u'\n');
    return QStringList(names.mid(0, shown)).join(u'\n') + u'\n' +
           Kestrova::LoadStringToWstr(Kestrova::ErrorText::moreNames).arg(names.size() - shown);
}

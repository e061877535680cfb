/*
 * Stores error entries in a mutex-guarded list and shows them in a modeless window on the
 * application's thread. An append stores its entry first and then queues a refresh, which copies
 * over the entries past the count already listed. Removing entries raises a generation number; a
 * refresh that sees a new number drops its rows and starts again from index 0. Entries stay in the
 * list when there is no window or no QApplication, so a later refresh can still show them.
 */
#include "common/error/error_msg_dlg.h"

#include "afx/wnd/wnd.h"
#include "common/error/error_ids.h"
#include "common/error/message_box.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Kestrova {

ErrorMsgDlg theErrDlg;

namespace {

constexpr auto refreshInterval = std::chrono::milliseconds(16);

QApplication* widgetApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

bool onAppThread()
{
    // False also without a QApplication, so a program that has only a core application never makes
    // the window.
    QApplication* app = widgetApp();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void ErrorEntries::append(unsigned id, const QString& text)
{
    if (text.isEmpty())
        return;
    Entry entry;
    entry.id = id;
    entry.operation = LoadStringToWstr(id);
    // An id without a string is shown as its number, so 6895 without text gives "6895".
    if (entry.operation.isEmpty())
        entry.operation = QString::number(id);
    entry.time = QDateTime::currentDateTime();
    // Drops one closing line feed only; the separators between entries are added when they are
    // joined.
    entry.text = text.endsWith(u'\n') ? text.chopped(1) : text;
    // Locked only now, so the string lookup above never holds up other threads.
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

std::size_t ErrorEntries::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::vector<ErrorEntries::Entry> ErrorEntries::from(std::size_t first, std::uint64_t& generation) const
{
    std::lock_guard lock(mutex_);
    // The caller's index counts only within its own generation. Example: 5 entries were listed,
    // then cleared, and 2 new ones came; asking from 5 with the old number returns both from index
    // 0 and hands back the new number.
    if (generation != generation_) {
        generation = generation_;
        first = 0;
    }
    if (first >= entries_.size())
        return {};
    return {entries_.begin() + std::ptrdiff_t(first), entries_.end()};
}

QString ErrorEntries::format(const Entry& entry)
{
    return entry.operation + QStringLiteral("  ") + entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\n' +
           entry.text;
}

QString ErrorEntries::text() const
{
    std::lock_guard lock(mutex_);
    QStringList parts;
    parts.reserve(qsizetype(entries_.size()));
    for (const Entry& entry : entries_)
        parts.append(format(entry));
    return parts.join(QStringLiteral("\n\n"));
}

QString ErrorEntries::takeAll()
{
    std::vector<Entry> taken;
    {
        std::lock_guard lock(mutex_);
        // The swap empties the list under the lock; the formatting below runs after it is
        // released, so appending threads need not wait for it.
        taken.swap(entries_);
        ++generation_;
    }
    QStringList parts;
    parts.reserve(qsizetype(taken.size()));
    for (const Entry& entry : taken)
        parts.append(format(entry));
    return parts.join(QStringLiteral("\n\n"));
}

void ErrorEntries::clear()
{
    // Declared before the lock, so it is destroyed after it: the old entries are freed with the
    // mutex already released.
    std::vector<Entry> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(entries_);
    ++generation_;
}

ErrorMsgDlg::ErrorMsgDlg() = default;

ErrorMsgDlg::~ErrorMsgDlg()
{
    // The window can outlive neither its owner nor the application: the pointer is null once the
    // owner has deleted it, and without an application object no widget may be touched.
    if (window_ && QCoreApplication::instance())
        delete window_.data();
}

void ErrorMsgDlg::appendEntry(unsigned id, const QString& text)
{
    entries_.append(id, text);
    scheduleRefresh();
}

QString ErrorMsgDlg::TakeAllMessages()
{
    QString all = entries_.takeAll();
    scheduleRefresh();
    return all;
}

// One queued refresh at a time; the user-interface thread shows all that
// arrived in the meantime.
void ErrorMsgDlg::scheduleRefresh()
{
    QApplication* app = widgetApp();
    // The exchange lets only the first caller queue a call; later ones find true and rely on that
    // pending refresh, since their entries are already stored.
    if (!app || refreshPending_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        app, [this] { refreshOnUiThread(); }, Qt::QueuedConnection);
}

void ErrorMsgDlg::refreshOnUiThread()
{
    const auto now = std::chrono::steady_clock::now();
    const auto since = now - lastRefresh_;
    // Too soon after the last refresh, the rest is waited out with the pending flag still set.
    // Example: after 5.4 ms, 10.6 ms remain, cut to 10, and the added 1 makes the timer 11 ms, so
    // it doesn't fire early.
    if (since < refreshInterval) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(refreshInterval - since);
        QTimer::singleShot(int(wait.count()) + 1, widgetApp(), [this] { refreshOnUiThread(); });
        return;
    }
    // Cleared before the entries are read: one that arrives during Refresh queues another call.
    // Clearing it afterwards could leave that entry unseen.
    refreshPending_.store(false);
    Refresh();
}

// A window made before its owner existed (an entry during the start)
// becomes the owner's once it is given or the main window exists.
void ErrorMsgDlg::takeOwner(QWidget* parent)
{
    // A given parent replaces a different owner, but a null parent never takes the window from the
    // owner it has.
    if (!window_ || (parent ? window_->parentWidget() == parent : window_->parentWidget() != nullptr))
        return;
    // Changing a widget's parent hides it in Qt, so the visibility is read before and restored
    // after.
    const bool shown = window_->isVisible();
    AfxMakeOwnedWindow(window_, parent);
    if (shown)
        window_->show();
}

bool ErrorMsgDlg::Create(QWidget* parent)
{
    // Widgets may be made on the application's thread only; elsewhere this just tells whether the
    // window exists.
    if (!onAppThread())
        return bool(window_);
    if (window_) {
        takeOwner(parent);
        return true;
    }
    MessageBox::prepareWorkerBoxes();
    // A window of its owner's (the main window when none is given), which
    // stays above it: the frame never covers its errors.
    auto* dialog = new QDialog;
    AfxMakeOwnedWindow(dialog, parent);
    dialog->setWindowTitle(LoadStringToWstr(ErrorText::errorWindowTitle) + QStringLiteral(" - ") +
                           QString::fromStdU16String(key_Celvane_Title));
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog->setObjectName(QStringLiteral("ErrorMsgDlg"));

    auto* list = new QTreeWidget(dialog);
    list->setColumnCount(3);
    list->setHeaderLabels({LoadStringToWstr(ErrorText::errorColumnOperation),
                           LoadStringToWstr(ErrorText::errorColumnTime), LoadStringToWstr(ErrorText::errorColumnText)});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(false);
    list->setWordWrap(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->header()->setStretchLastSection(true);
    list->setColumnWidth(0, 180);
    list->setColumnWidth(1, 140);

    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* copy = buttons->addButton(LoadStringToWstr(ErrorText::errorCopy), QDialogButtonBox::ActionRole);
    QPushButton* clear = buttons->addButton(LoadStringToWstr(ErrorText::errorClear), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(LoadStringToWstr(ErrorText::errorClose), QDialogButtonBox::RejectRole);
    copy->setObjectName(QStringLiteral("copy"));
    clear->setObjectName(QStringLiteral("clear"));
    close->setObjectName(QStringLiteral("close"));
    QObject::connect(copy, &QPushButton::clicked, dialog, [this] { copyAll(); });
    QObject::connect(clear, &QPushButton::clicked, dialog, [this] { clearAll(); });
    // Close only hides: entries and rows stay, and the next new entry shows the window again.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::hide);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog->resize(720, 320);

    window_ = dialog;
    list_ = list;
    // A new window lists every entry.
    shown_ = 0;
    // A number the entries do not use, so the next Refresh counts as a rebuild and reads from the
    // start.
    shownGeneration_ = ~std::uint64_t(0);
    return true;
}

void ErrorMsgDlg::Refresh()
{
    if (!onAppThread())
        return;
    // Set on direct calls too, so a queued refresh keeps its distance from them as well.
    lastRefresh_ = std::chrono::steady_clock::now();
    // No window is made while there is nothing to list.
    if (!window_ && (entries_.size() == 0 || !Create()))
        return;
    takeOwner(nullptr);
    std::uint64_t generation = shownGeneration_;
    std::vector<ErrorEntries::Entry> fresh = entries_.from(shown_, generation);
    // After a rebuild, fresh holds all entries of the new generation, so the old rows must go
    // before these are added.
    const bool rebuilt = generation != shownGeneration_;
    if (rebuilt) {
        shownGeneration_ = generation;
        shown_ = 0;
        list_->clear();
    }
    // After a clear the list is empty by now, and the window is neither shown nor raised.
    if (fresh.empty())
        return;
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(fresh.size()));
    for (const ErrorEntries::Entry& entry : fresh) {
        auto* item = new QTreeWidgetItem(
            QStringList{entry.operation, entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), entry.text});
        for (int column = 0; column < 3; ++column)
            item->setTextAlignment(column, Qt::AlignLeft | Qt::AlignTop);
        items.append(item);
    }
    list_->addTopLevelItems(items);
    list_->scrollToItem(items.back());
    shown_ += fresh.size();
    // New entries are seen: a hidden window shows and a covered one comes
    // forward, neither taking the focus.
    if (!window_->isVisible()) {
        // Some platforms activate every window shown; hand the focus back.
        QPointer<QWidget> active = QApplication::activeWindow();
        window_->show();
        if (active && active != window_)
            QTimer::singleShot(0, active, [this, active] {
                // Checked again once the event loop runs: the earlier window may be gone, or the
                // user may have moved on to another one, and then the focus is left alone.
                if (active && QApplication::activeWindow() == window_)
                    active->activateWindow();
            });
    }
    window_->raise();
}

void ErrorMsgDlg::copyAll()
{
    // Copies from the stored entries, not the rows, so entries still waiting for a refresh are
    // included.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(entries_.text());
}

void ErrorMsgDlg::clearAll()
{
    entries_.clear();
    // Refreshes at once instead of queueing, so the rows vanish with the click.
    Refresh();
}

QDialog* ErrorMsgDlg::window() const { return window_.data(); }

QString ErrorMsgDlg::SavePlacement() const
{
    if (!window_)
        return QString();
    // Base64 makes the binary geometry plain ASCII text. Without a window the result is empty,
    // which RestorePlacement refuses.
    return QString::fromLatin1(window_->saveGeometry().toBase64());
}

bool ErrorMsgDlg::RestorePlacement(const QString& placement)
{
    if (placement.isEmpty() || (!window_ && !Create()))
        return false;
    return window_->restoreGeometry(QByteArray::fromBase64(placement.toLatin1()));
}

} // namespace Kestrova

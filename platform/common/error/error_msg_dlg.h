// ErrorMsgDlg: a modeless QDialog that lists the error entries operations
// append (the operation's name from a string id, the time, the text), with
// Copy, Clear and Close; theErrDlg is its one instance.
//
// Append may be called from any thread. The entries live in ErrorEntries
// (no window needed); the window is made and updated on the user-interface
// thread, at most 60 times a second, and shows itself and comes forward
// without taking the focus when entries arrive. It is a window of the main
// window's (or of the owner Create is given), kept above it.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QTreeWidget;
class QWidget;

namespace Kestrova {

// The entries of the error window, guarded by one mutex.
class ErrorEntries {
public:
    struct Entry {
        unsigned id = 0;
        QString operation;
        QDateTime time;
        QString text;
    };

    // Adds one entry; an empty text adds nothing.
    void append(unsigned id, const QString& text);
    std::size_t size() const;
    // Entries from index first on, with the generation they belong to; a
    // new generation starts whenever entries are removed.
    std::vector<Entry> from(std::size_t first, std::uint64_t& generation) const;
    // All entries as one text (see ErrorMsgDlg::TakeAllMessages).
    QString text() const;
    QString takeAll();
    void clear();

    // One entry as text: "<operation>  <yyyy-MM-dd hh:mm:ss>", a line
    // feed, the text; entries are separated by an empty line.
    static QString format(const Entry& entry);

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t generation_ = 0;
};

class ErrorMsgDlg {
public:
    ErrorMsgDlg();
    ~ErrorMsgDlg();
    ErrorMsgDlg(const ErrorMsgDlg&) = delete;
    ErrorMsgDlg& operator=(const ErrorMsgDlg&) = delete;

    // Adds an entry under the text of string id and shows the window
    // without taking the focus. An empty text does nothing.
    void Append(unsigned id, const QString& text)
    {
        if (!text.isEmpty())
            appendEntry(id, text);
    }
    // A narrow text, UTF-8.
    void Append(unsigned id, std::string_view text)
    {
        if (!text.empty())
            appendEntry(id, QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    void Append(unsigned id, const char* text) { Append(id, std::string_view(text ? text : "")); }

    // All entries as one text, oldest first; the window is emptied.
    QString TakeAllMessages();

    // Makes the window, owned by parent's window or else by the main
    // window (user-interface thread only); true when it exists. A window
    // that exists already becomes parent's.
    bool Create(QWidget* parent = nullptr);
    bool HasWindow() const { return !window_.isNull(); }
    QDialog* window() const;

    // The window's placement as a text for the settings, and back.
    QString SavePlacement() const;
    bool RestorePlacement(const QString& placement);

    ErrorEntries& entries() { return entries_; }

    // Brings the window up to date now (user-interface thread only).
    void Refresh();

private:
    void appendEntry(unsigned id, const QString& text);
    // Makes the window parent's (none: the main window's, if it has no
    // owner yet), shown as it was.
    void takeOwner(QWidget* parent);
    void scheduleRefresh();
    void refreshOnUiThread();
    void copyAll();
    void clearAll();

    ErrorEntries entries_;
    QPointer<QDialog> window_;
    QTreeWidget* list_ = nullptr;
    std::size_t shown_ = 0;
    std::uint64_t shownGeneration_ = 0;
    std::atomic<bool> refreshPending_{false};
    std::chrono::steady_clock::time_point lastRefresh_{};
};

extern ErrorMsgDlg theErrDlg;

} // namespace Kestrova

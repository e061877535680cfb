// The docking layout as stored: a version, the main window's dock and bar
// state, per pane its auto-hide side, visibility and height at its side
// and its width docked (which the window state scales to the window's size
// at the restore), and the floating
// frames of several panes (place, maximised, their panes in order). A plain value that
// needs no window: written to and read from a settings-store key, where a
// record of another version or with a damaged part reads as none.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class CSettingsStore;

struct DockLayoutRecord {
    static constexpr int currentVersion = 1;

    struct PaneState {
        unsigned autoHideSide = 0; // 0: not auto-hidden, else CBRS_ALIGN_* of its strip
        bool visible = true;
        int height = 0;     // 0: none, else its height docked at the left or right
        bool given = false; // that height was given by a drop, even below its need
        int placed = 0;     // when the user last placed it (0: never), by the run's count
        int width = 0;      // 0: none, else its width docked (at the left or right, its column's)
    };

    struct FloatingFrame {
        int x = 0, y = 0, width = 0, height = 0; // screen coordinates
        bool maximized = false;
        std::vector<unsigned> panes; // pane ids, top to bottom
        bool operator==(const FloatingFrame&) const = default;
    };

    QByteArray windowState;
    std::map<unsigned, PaneState> panes; // by pane id
    std::vector<FloatingFrame> frames;

    // "x,y,w,h,maximised:id,id;" entries; a malformed entry, or one
    // without a pane or of no size, is skipped.
    QByteArray encodeFrames() const;
    static std::vector<FloatingFrame> decodeFrames(const QByteArray& text);

    // "id:side:visible:height:given:placed:width;" entries (a record without
    // the last four reads as no height, one without the last two as never
    // placed, one without the last as no width); unknown or malformed
    // entries are skipped.
    QByteArray encodePanes() const;
    static std::map<unsigned, PaneState> decodePanes(const QByteArray& text);

    bool write(CSettingsStore& store, const QString& key) const;
    // None when the key is missing; a record of another version, or one
    // without a window state, reads as damaged (damaged set).
    static std::optional<DockLayoutRecord> read(CSettingsStore& store, const QString& key, bool* damaged = nullptr);
    // A bar's buttons: commands separated by ",", 0 for a separator;
    // entries that are no command are skipped.
    static QByteArray encodeButtons(const std::vector<unsigned>& buttons);
    static std::vector<unsigned> decodeButtons(const QByteArray& text);

    // Moves the key's values to key + "-damaged" and removes the key.
    static void setAside(CSettingsStore& store, const QString& key);
};

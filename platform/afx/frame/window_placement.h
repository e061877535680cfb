// WindowPlacement: where a top-level window stands between runs; stands on
// no Qt class. It holds the window's normal rectangle (its place when it
// is neither maximised nor minimised) and the way it shows, and adds the
// rules around them: a minimised window is kept as the state it returns
// to (a program never starts minimised), a normal rectangle that lies off
// every screen comes back onto the nearest one, and the placement is read
// from and written to a settings store key ("MainWindowRect" as
// "left,top,width,height", "ShowCmd"). CWinAppEx applies it to the frame.
#pragma once

#include "afx/app/settings_store.h"
#include "afx/frame/frame_wnd.h"

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

struct WindowPlacement {
    QRect normal;
    int showCommand = SW_SHOWNORMAL; // or SW_SHOWMAXIMIZED

    // The normal rectangle as shown on screens (their available areas): a
    // rectangle that meets one stays; one off every screen moves into the
    // nearest, made no larger than it.
    static QRect onScreen(const QRect& normal, const std::vector<QRect>& screens);

    // A rectangle as the text "left,top,width,height", and back: none for
    // a text that is not four numbers with a positive size.
    static QString rectText(const QRect& rect);
    static std::optional<QRect> parseRect(const QString& text);

    bool write(CSettingsStore& store, const QString& key) const;
    // Nothing when the key holds no usable placement.
    static std::optional<WindowPlacement> read(CSettingsStore& store, const QString& key);
};

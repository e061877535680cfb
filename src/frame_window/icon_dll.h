// IconDLL: the icon bundle of one screen-scaled icon size, opened for the
// time of one image load. A bundle is a Qt binary resource file
// "icons/icon<size>.rcc" of the program folder (drawn at build time), read
// as data only when the launcher's checked manifest lists it with its size
// and digest; it holds each toolbar's normal image strip under the toolbar's
// number and its disabled strip under its disabled-image number
// ("<number>.png"). Registered bundles stay registered for the run, so a
// second IconDLL of the same size opens it without reading the file again.
#pragma once

#include "afx/wnd/rect.h"

#include <QImage>
#include <QString>

namespace Kestrova {

class IconDLL {
public:
    // Size index 0..4 into iconSizes; anything else is clamped into it.
    explicit IconDLL(int sizeIndex);
    ~IconDLL();
    IconDLL(const IconDLL&) = delete;
    IconDLL& operator=(const IconDLL&) = delete;

    int iconSize = 0;
    CSize imageSize;  // iconSize by iconSize
    CSize buttonSize; // iconSize + int(7 x iconSizes[0] / 16 + 0.5) each way
    // The bundle's resource root (":/celvane-icons/<size>"), empty when the
    // bundle could not be opened.
    QString module;

    bool IsLoaded() const { return !module.isEmpty(); }
    // Bitmap id of the bundle; a null image when there is no module or no
    // such bitmap. On the event loop's thread a bitmap is decoded once
    // until the loop next waits, then shared.
    QImage LoadBitmap(unsigned id) const;

    // "icons/icon<size>.rcc", relative to the program folder.
    static QString bundleName(int size);
    // The margin of the button size for a first icon size.
    static int buttonMargin(int firstIconSize);
    // Forgets which bundles were registered, their decoded bitmaps and
    // whether the failure text was given (tests; registered resources stay
    // with Qt).
    static void resetForTests();
};

} // namespace Kestrova

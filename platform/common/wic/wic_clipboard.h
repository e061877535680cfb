// The clipboard's image as a bitmap source for the wrappers' loads.
#pragma once

#include "common/wic/wic.h"

#include <QByteArray>

#include <memory>

namespace Kestrova::WIC {

// The encoded bytes and the source decoded from them (the bytes live as
// long as the source reads them).
struct ClipboardImage {
    QByteArray bytes;
    std::unique_ptr<IWICBitmapSource> source;
};

// The clipboard's image (the program's own copy or another program's);
// none when the clipboard holds no image or its header does not decode.
std::unique_ptr<ClipboardImage> GetClipboard();

} // namespace Kestrova::WIC

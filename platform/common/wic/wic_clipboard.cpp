/*
 * Turns the clipboard's PNG bytes into a bitmap source, answering null when there are none or when
 * opening them throws a standard exception.
 */
#include "common/wic/wic_clipboard.h"

#include "os/clipboard/clipboard.h"
#include "os/image/bitmap_source.h"
#include "os/image/byte_stream.h"

#include <exception>

namespace Kestrova::WIC {

std::unique_ptr<ClipboardImage> GetClipboard()
{
    // Filled in place, so the pointer passed on below is that of the bytes returned.
    auto image = std::make_unique<ClipboardImage>();
    image->bytes = OS::Clipboard::imagePng();
    if (image->bytes.isEmpty())
        return nullptr;
    try {
        auto stream = OS::Image::memoryStream(image->bytes.constData(), std::size_t(image->bytes.size()), "clipboard");
        image->source = std::make_unique<IWICBitmapSource>(
            OS::Image::openBitmapSource(std::move(stream), 0, OS::Image::DecodeLimits{}));
    } catch (const std::exception&) {
        return nullptr;
    }
    return image;
}

} // namespace Kestrova::WIC

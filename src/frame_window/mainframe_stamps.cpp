// The pencil and pen stamps, built when the main window is first shown
// from the module's bitmaps through the stamp set's loader hook.
#include "frame_window/mainframe.h"

#include "common/error/ladder.h"
#include "common/property/main.h"
#include "lib/simd/image/class/pen/pen_thread.h"
#include "lib/simd/image/class/pen/pencil_image.h"

#include "afx/draw/image.h"

#include <memory>
#include <vector>

namespace Kestrova {

namespace {

constexpr const char* createSource = "src\\frame_window\\mainframe_create";

// A bitmap of the module's resources as 8-bit grey rows (the pictures are
// grey: any colour channel is the value).
bool loadModuleBitmap(std::uint32_t number, SIMD::PencilBitmap& bitmap)
{
    CImage image;
    if (!image.LoadFromResource(number & 0xFFFF) || image.IsNull())
        return false;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    auto rows = std::make_shared<std::vector<std::uint8_t>>(std::size_t(width) * std::size_t(height));
    const auto* bits = static_cast<const std::uint8_t*>(std::as_const(image).GetBits());
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(bits + std::ptrdiff_t(y) * image.GetPitch());
        for (int x = 0; x < width; ++x)
            (*rows)[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint8_t(in[x]);
    }
    bitmap.topRow = rows->data();
    bitmap.pitch = width;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.keepAlive = rows;
    return true;
}

} // namespace

void MainFrame::InitStamps()
{
    RunInErrorLadderBox({createSource, __LINE__, {}, {}}, [&] {
        SIMD::setPencilBitmapLoader(&loadModuleBitmap);
        Property::ToolOptionsSection& options = Property::theProp.toolOptions;
        SIMD::thePencilImages().init(4624, 4638, 4608, 4622, &options.pencilBlur.get(), &options.pencilBlur.minimum(),
                                     &options.pencilBlur.maximum(), &options.paint.get());
        SIMD::updatePencilImages();
        SIMD::updatePenImages();
    });
}

} // namespace Kestrova

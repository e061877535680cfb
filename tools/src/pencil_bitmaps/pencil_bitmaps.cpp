// Writes the 30 pencil bitmaps as 8-bit grey PNG files named by their
// number (4608.png ... 4622.png, 4624.png ... 4638.png) into the folder
// given as the only argument.
#include "pencil_bitmap_drawing.h"

#include <png.h>

#include <cstdio>
#include <string>

namespace {

// Saves each drawn tip as a grey PNG through libpng and stops at the first file that fails. main
// takes fifteen numbers from firstSoft and fifteen from firstHard, and writeGrey passes on the
// pixels from draw one row of 144 bytes at a time.
bool writeGrey(const std::string& path, const std::vector<std::uint8_t>& rows)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports an error by jumping back here with a non-zero value, which leads to the else
    // branch, so the clean-up below still runs.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, PencilBitmapDrawing::side, PencilBitmapDrawing::side, 8, PNG_COLOR_TYPE_GRAY,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < PencilBitmapDrawing::side; ++y)
            png_write_row(png, rows.data() + std::size_t(y) * PencilBitmapDrawing::side);
        png_write_end(png, info);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed even when ok is false; an error in its last
    // flush also counts as failure.
    return std::fclose(file) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (std::uint32_t first : {PencilBitmapDrawing::firstSoft, PencilBitmapDrawing::firstHard}) {
        for (std::uint32_t number = first; number < first + 15; ++number) {
            const std::string path = std::string(argv[1]) + "/" + std::to_string(number) + ".png";
            if (!writeGrey(path, PencilBitmapDrawing::draw(number))) {
                std::fprintf(stderr, "%s: cannot write\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}

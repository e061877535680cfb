// Plain libpng for the benchmarks' peers: the error jump and a whole-image
// write of 8-bit rows (B, G, R order when bgr is set), as a program that
// uses libpng alone would write it.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace BenchSupport {

struct PlainPng {
    std::jmp_buf jump;
};

inline void plainPngError(png_structp png, png_const_charp)
{
    std::longjmp(static_cast<PlainPng*>(png_get_error_ptr(png))->jump, 1);
}
inline void plainPngWarning(png_structp, png_const_charp) {}

// 0 on success, 1 when libpng failed.
inline int plainPngWrite(const char* path, const std::uint8_t* pixels, std::size_t stride, std::uint32_t width,
                         std::uint32_t height, int colorType, bool bgr)
{
    PlainPng ctx;
    FILE* f = std::fopen(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, plainPngError, plainPngWarning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(ctx.jump)) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return 1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (bgr)
        png_set_bgr(png);
    for (std::uint32_t y = 0; y < height; ++y)
        png_write_row(png, pixels + y * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return 0;
}

} // namespace BenchSupport

#include <png.h>
#include <tiffio.h>

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdio>

// The library opens that read or write, here beside the library's writers.
void changes(const char* path, const char* mode, std::FILE* file, AVIOContext** io, void* row)
{
    TIFF* tiff = TIFFOpen(path, mode);              // reported: TIFFOpen; compiled: TIFFOpen
    TIFF* other = TIFFOpenExt(path, mode, nullptr); // compiled: TIFFOpenExt
    TIFFWriteScanline(tiff, row, 0, 0);
    TIFFWriteScanline(other, row, 0, 0);
    avio_open(io, path, AVIO_FLAG_WRITE);                    // reported: avio_open; compiled: avio_open
    avio_open2(io, path, AVIO_FLAG_WRITE, nullptr, nullptr); // reported: avio_open2; compiled: avio_open2
    avio_write(*io, static_cast<const unsigned char*>(row), 1);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_init_io(png, file); // reported: png_init_io; compiled: png_init_io
}

#include <png.h>
#include <tiffio.h>

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdio>

void changes(const char* path, const char* mode, FILE* file, png_structp given, AVIOContext** io)
{
    TIFFOpen(path, "w");  // reported: TIFFOpen
    TIFFOpen(path, "a");  // reported: TIFFOpen
    TIFFOpen(path, "r+"); // reported: TIFFOpen
    TIFFOpen(path, mode); // reported: TIFFOpen
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_init_io(png, file);                                       // reported: png_init_io
    png_init_io(given, file);                                     // reported: png_init_io
    avio_open(io, path, AVIO_FLAG_WRITE);                         // reported: avio_open
    avio_open2(io, path, AVIO_FLAG_READ_WRITE, nullptr, nullptr); // reported: avio_open2
}

void reads(const char* path, FILE* file, AVIOContext** io)
{
    TIFFOpen(path, "r");
    TIFFOpen(path, "rm");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_init_io(png, file);
    avio_open(io, path, AVIO_FLAG_READ);
    // TIFFOpen(path, "w") in a comment, and in a text:
    const char* text = "avio_open(io, path, AVIO_FLAG_WRITE)";
    (void)text;
}

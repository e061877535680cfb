#include <png.h>
#include <tiffio.h>

int changes(const char* path, const char* mode, png_image* image, const void* pixels, void* row)
{
    TIFF* tiff = TIFFOpen(path, mode); // reported: TIFFOpen; compiled: TIFFOpen
    TIFFWriteScanline(tiff, row, 0, 0);
    TIFFClose(tiff);
    // compiled: png_image_write_to_file
    return png_image_write_to_file(image, path, 0, pixels, 0, nullptr); // reported: png_image_write_to_file
}

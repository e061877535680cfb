/*
 * Opens or queries paths in reading forms only, while the two image writers are given a device
 * instead of a path.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <tiffio.h>
#include <unistd.h>

// Only reads, and writes to a device in memory: neither check names them.
bool reads(const QString& path, const std::filesystem::path& p, const char* name, QIODevice* device, void* row)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    std::FILE* stream = std::fopen(name, "rb");
    TIFF* tiff = TIFFOpen(name, "r");
    TIFFReadScanline(tiff, row, 0, 0);
    TIFFClose(tiff);
    // The path is only loaded from here; the encoded image goes to the device.
    QImage(path).save(device, "PNG");
    QImageWriter writer(device, "png");
    // Without a time argument this overload returns the stamp; the one that takes a time sets it.
    const auto when = std::filesystem::last_write_time(p);
    (void)when;
    // The unqualified exists(p) is found through the namespace of its argument, std::filesystem.
    return opened && fd >= 0 && stream && exists(p) && QDir(path).exists() && QFile::exists(path);
}

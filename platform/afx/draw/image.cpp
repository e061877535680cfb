/*
 * Keeps one picture as premultiplied 32-bit pixels, with a flag saying whether the fourth byte is
 * real alpha, and moves it between files, byte buffers, resources and drawing targets. Both ways
 * of loading end in adopt, which decodes; saving to a path first encodes through the overload that
 * fills a byte vector. The flag must change together with the pixels, since it picks the pixel
 * formats used when saving.
 */
#include "afx/draw/image.h"

#include "afx/d2d/bitmap.h"
#include "afx/res/resources.h"
#include "os/image/bitmap_source.h"
#include "os/image/byte_stream.h"
#include "os/image/codec_error.h"
#include "os/image/image_writer.h"
#include "os/image/pixel_convert.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace Image = Kestrova::OS::Image;

// The old picture goes before the arguments are checked, so a false return leaves the image empty.
// A negative height counts by its size: 10 by -20 gives a picture of 10 by 20.
bool CImage::Create(int width, int height, int bpp, std::uint32_t flags)
{
    Destroy();
    height = std::abs(height);
    if (bpp != 32 || width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return false;
    QImage made(width, height, QImage::Format_ARGB32_Premultiplied);
    // The largest size allowed, 32768 by 32768 at four bytes a pixel, needs 4 GiB, so the
    // allocation can still fail after the range check.
    if (made.isNull())
        return false;
    alpha_ = (flags & createAlphaChannel) != 0;
    // Without alpha the fourth byte is 255, as an opaque picture's.
    made.fill(alpha_ ? 0u : 0xFF000000u);
    image_ = std::move(made);
    return true;
}

void CImage::Destroy()
{
    image_ = QImage();
    alpha_ = false;
}

// Decodes into a local picture and replaces the member only once every row is converted, so a
// failed load keeps the former picture and its flag. Codec and memory exceptions end here as
// result codes.
HRESULT CImage::adopt(const void* bytes, std::size_t size, const std::string& name)
{
    try {
        auto source = Image::openBitmapSource(Image::memoryStream(bytes, size, name), 0, Image::DecodeLimits{});
        QImage made(int(source->width()), int(source->height()), QImage::Format_ARGB32_Premultiplied);
        if (made.isNull())
            return E_OUTOFMEMORY;
        for (std::uint32_t y = 0; y < source->height(); ++y)
            Image::convertRow(source->format(), source->row(y), Image::PixelFormat::PBGRA32, made.scanLine(int(y)),
                              source->width());
        // Destroy resets the flag too, so it has to run before the flag is set from the source.
        Destroy();
        image_ = std::move(made);
        alpha_ = source->hasAlpha();
        lastError_.clear();
        return S_OK;
    } catch (const Image::CodecError& e) {
        lastError_ = QString::fromStdString(e.what());
        return E_FAIL;
    } catch (const std::bad_alloc&) {
        lastError_ = QStringLiteral("out of memory");
        return E_OUTOFMEMORY;
    }
}

HRESULT CImage::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError_ = path + QStringLiteral(": cannot open");
        // Any failure to open gives this code, a refused permission as much as a missing file.
        return STG_E_FILENOTFOUND;
    }
    const QByteArray bytes = file.readAll();
    return adopt(bytes.constData(), std::size_t(bytes.size()), path.toStdString());
}

HRESULT CImage::Load(const void* bytes, std::size_t size) { return adopt(bytes, size, "stream"); }

// Writes PNG. An empty image fails before the vector is touched.
HRESULT CImage::Save(std::vector<std::uint8_t>& bytes) const
{
    if (IsNull())
        return E_FAIL;
    // The encoder writes to a descriptor: an anonymous memory file.
    const int fd = ::memfd_create("celvane-image", MFD_CLOEXEC);
    if (fd < 0)
        return E_OUTOFMEMORY;
    try {
        Image::ByteSink sink(fd, "stream");
        const Image::EncodePage page{image_.constBits(),
                                     std::size_t(image_.bytesPerLine()),
                                     std::size_t(image_.sizeInBytes()),
                                     alpha_ ? Image::PixelFormat::PBGRA32 : Image::PixelFormat::BGR32,
                                     {}};
        Image::EncodeSettings settings;
        // PNG stores colours not multiplied by alpha, hence BGRA32 from premultiplied rows; an
        // opaque picture drops its fourth byte.
        settings.output = alpha_ ? Image::PixelFormat::BGRA32 : Image::PixelFormat::BGR24;
        Image::encodeImage(Image::FileFormat::Png, sink, std::uint32_t(image_.width()), std::uint32_t(image_.height()),
                           {page}, settings);
        bytes.resize(std::size_t(sink.end()));
        // A short read back counts as failure, though the vector has then already been resized.
        const bool complete = sink.readAt(0, bytes.data(), bytes.size()) == bytes.size();
        ::close(fd);
        return complete ? S_OK : E_FAIL;
    } catch (const Image::CodecError&) {
        ::close(fd);
        return E_FAIL;
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return E_OUTOFMEMORY;
    }
}

// The content is PNG whatever the path's extension, and the file is not opened unless encoding
// succeeded.
HRESULT CImage::Save(const QString& path) const
{
    std::vector<std::uint8_t> bytes;
    if (HRESULT hr = Save(bytes); FAILED(hr))
        return hr;
    // Written aside and renamed into place: a failed save keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit())
        return E_FAIL;
    return S_OK;
}

bool CImage::LoadFromResource(unsigned id)
{
    const QImage bitmap = AfxLoadBitmap(id);
    if (bitmap.isNull())
        return false;
    Destroy();
    image_ = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Asked of the loaded bitmap, because the converted format has an alpha channel in every case.
    alpha_ = bitmap.hasAlphaChannel();
    return !image_.isNull();
}

void CImage::Draw(CRenderTarget* target, const D2D1_RECT_F& dest, FLOAT opacity) const
{
    if (!target || IsNull())
        return;
    // A bitmap over the picture's own rows: nothing is copied.
    CD2DBitmap bitmap(nullptr);
    // The surface points into this image's rows, so they must stay in place until the drawing is
    // done.
    D2DSurfacePtr surface;
    if (FAILED(target->CreateBitmapOverRows(D2D1::SizeU(image_.width(), image_.height()),
                                            const_cast<uchar*>(image_.constBits()), UINT32(image_.bytesPerLine()),
                                            D2D1::BitmapProperties(), &surface)))
        return;
    bitmap.Attach(std::move(surface));
    target->DrawBitmap(&bitmap, dest, opacity, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
}

// Scales the picture to fill dest, smoothed or not as the painter's render hints say.
void CImage::Draw(QPainter& painter, const QRectF& dest) const
{
    if (!IsNull())
        painter.drawImage(dest, image_);
}

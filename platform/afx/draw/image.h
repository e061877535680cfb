// CImage: the class library's 32-bit picture, on a QImage of
// Format_ARGB32_Premultiplied over its own rows. Create makes a transparent
// picture (with or without the alpha flag, the words are B, G, R, A;
// without it the alpha byte is 255). Rows are kept top-down whatever the
// sign of the height: GetBits is the top row and GetPitch the positive
// distance to the next, so callers that follow the pitch's sign read it
// either way. Load and Save go through the codec layer: any image it reads
// (PNG, TIFF, JPEG, BMP) by path or from bytes, PNG out with straight alpha
// (premultiplied rows written and read back come out byte for byte).
// LoadFromResource takes a program bitmap by number.
#pragma once

#include "afx/d2d/d2d_types.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;
class CRenderTarget;

class CImage {
public:
    enum : std::uint32_t { createAlphaChannel = 0x01 };

    CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // width x |height| at 32 bits per pixel (other depths are refused);
    // frees what was held first. False for a bad size or no memory.
    bool Create(int width, int height, int bpp, std::uint32_t flags = 0);
    void Destroy();
    bool IsNull() const { return image_.isNull(); }
    int GetWidth() const { return image_.width(); }
    int GetHeight() const { return image_.height(); }
    int GetBPP() const { return IsNull() ? 0 : 32; }
    bool hasAlphaChannel() const { return alpha_; }
    void* GetBits() { return IsNull() ? nullptr : image_.bits(); }
    const void* GetBits() const { return IsNull() ? nullptr : image_.constBits(); }
    int GetPitch() const { return IsNull() ? 0 : int(image_.bytesPerLine()); }

    // S_OK, E_FAIL for a file the codecs refuse (with the codec's text in
    // lastError), E_OUTOFMEMORY.
    HRESULT Load(const QString& path);
    HRESULT Load(const void* bytes, std::size_t size);
    // PNG.
    HRESULT Save(const QString& path) const;
    HRESULT Save(std::vector<std::uint8_t>& bytes) const;
    bool LoadFromResource(unsigned id);
    const QString& lastError() const { return lastError_; }

    // Draws the picture into dest (its own size at (x, y) by default).
    void Draw(CRenderTarget* target, const D2D1_RECT_F& dest, FLOAT opacity = 1) const;
    void Draw(QPainter& painter, const QRectF& dest) const;

    const QImage& image() const { return image_; }

private:
    HRESULT adopt(const void* bytes, std::size_t size, const std::string& name);

    QImage image_;
    bool alpha_ = false;
    QString lastError_;
};

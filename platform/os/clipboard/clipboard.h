// The system clipboard over QClipboard, in the terms the program uses:
// plain text; an image copied by the program, stored as "image/png" at the
// depth of its view mode (8, 24 or 32 bits) with a private record of its
// width, height and bit depth (a PNG read back by Qt reports 32 bits for a
// 24-bit image, which the paste test must not see); and the size and depth
// of another program's image, 32 bits when it carries alpha, else 24.
// Everything runs on the user-interface thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Kestrova::OS::Clipboard {

// The program's own record of a copied image: "width height bits".
inline constexpr char privateImageType[] = "application/x-celvane-image";

struct ImageInfo {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    friend bool operator==(const ImageInfo&, const ImageInfo&) = default;
};

// Why a write failed; the texts are the program's clipboard failure texts.
enum class Failure { None, Open, Empty, SetData };
QString failureText(Failure failure);

bool hasText();
// The clipboard's text (empty when there is none).
QString text();
bool hasImage();
// The image's size and depth; all zero when there is no image or its data
// cannot be had.
ImageInfo imageInfo();
// The image as PNG bytes (another program's image is encoded); empty when
// there is none.
QByteArray imagePng();

Failure setText(const QString& text);
// image holds the pixels at the depth given (8: gray, 24, 32 bits).
Failure setImage(const QImage& image, int bitCount);
// Encodes the image for the clipboard as setImage does, without putting it
// there.
QByteArray encodeImage(const QImage& image, int bitCount);
Failure clear();

// Tests: while set, every write fails at this stage (another program holds
// the clipboard open).
void setRefusedForTests(Failure failure);

} // namespace Kestrova::OS::Clipboard

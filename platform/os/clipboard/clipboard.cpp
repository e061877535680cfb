/*
 * Reads and writes text and images through QClipboard. Reads look at the current mime data and
 * answer empty values when there is no GUI application or nothing suitable. Writes first pass
 * openFor, which yields the clipboard or the stage that fails, then hand over new mime data and
 * read it back to tell whether it arrived. An image travels as PNG bytes beside a private size and
 * depth record, which imageInfo prefers to decoding the image.
 */
#include "os/clipboard/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>

namespace Kestrova::OS::Clipboard {

namespace {

// Shared by every write: the stage at which openFor refuses. None lets writes through, and reads
// do not consult it.
Failure refused = Failure::None;

QClipboard* board()
{
    // QGuiApplication::clipboard() needs a GUI application, so a missing or plain core application
    // gives null here.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

const QString pngType = QStringLiteral("image/png");

// Nothing may reach the clipboard while a refusal is set, nor without one.
Failure openFor(QClipboard*& clipboard, Failure stage)
{
    // stage is the furthest step the caller will take. With refused at Empty, setText (SetData)
    // and clear (Empty) both fail with Empty; with refused at SetData, setText fails but clear
    // goes through.
    clipboard = board();
    if (!clipboard || refused == Failure::Open)
        return Failure::Open;
    if (refused == Failure::Empty && stage != Failure::Open)
        return Failure::Empty;
    if (refused == Failure::SetData && stage == Failure::SetData)
        return Failure::SetData;
    return Failure::None;
}

} // namespace

QString failureText(Failure failure)
{
    switch (failure) {
    case Failure::None: return {};
    case Failure::Open: return QStringLiteral("Cannot open the Clipboard");
    case Failure::Empty: return QStringLiteral("Cannot empty the Clipboard");
    case Failure::SetData: return QStringLiteral("Unable to set Clipboard data");
    }
    return {};
}

void setRefusedForTests(Failure failure) { refused = failure; }

bool hasText()
{
    const QClipboard* clipboard = board();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

QString text()
{
    const QClipboard* clipboard = board();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText() ? data->text() : QString();
}

bool hasImage()
{
    const QClipboard* clipboard = board();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && (data->hasFormat(pngType) || data->hasImage());
}

ImageInfo imageInfo()
{
    const QClipboard* clipboard = board();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return {};
    if (data->hasFormat(QString::fromLatin1(privateImageType))) {
        // A record such as "640 480 24" gives width 640, height 480 and depth 24. One that lacks
        // three integers or a positive size is passed over, and the image data decides instead.
        const QList<QByteArray> fields = data->data(QString::fromLatin1(privateImageType)).split(' ');
        if (fields.size() == 3) {
            bool w = false, h = false, b = false;
            ImageInfo info{fields[0].toInt(&w), fields[1].toInt(&h), fields[2].toInt(&b)};
            if (w && h && b && info.width > 0 && info.height > 0)
                return info;
        }
    }
    if (!data->hasImage())
        return {};
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return {};
    return {image.width(), image.height(), image.hasAlphaChannel() ? 32 : 24};
}

QByteArray imagePng()
{
    const QClipboard* clipboard = board();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return {};
    // PNG bytes are handed on as they are, undecoded; only an image without them is encoded here.
    if (data->hasFormat(pngType))
        return data->data(pngType);
    if (!data->hasImage())
        return {};
    const QImage image = qvariant_cast<QImage>(data->imageData());
    return image.isNull() ? QByteArray() : encodeImage(image, image.hasAlphaChannel() ? 32 : 24);
}

QByteArray encodeImage(const QImage& image, int bitCount)
{
    QImage converted;
    switch (bitCount) {
    case 8: converted = image.convertToFormat(QImage::Format_Grayscale8); break;
    case 24: converted = image.convertToFormat(QImage::Format_RGB888); break;
    // Depth 32 and any unlisted depth keep the alpha channel, which 8 and 24 drop.
    default: converted = image.convertToFormat(QImage::Format_ARGB32); break;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Fast deflate: a copy is read back soon and thrown away.
    writer.setCompression(1);
    if (!writer.write(converted))
        return {};
    return bytes;
}

Failure setText(const QString& text)
{
    QClipboard* clipboard = nullptr;
    if (const Failure failure = openFor(clipboard, Failure::SetData); failure != Failure::None)
        return failure;
    auto* data = new QMimeData;
    data->setText(text);
    // The clipboard takes ownership of data, so it is not deleted here.
    clipboard->setMimeData(data);
    // setMimeData returns nothing; reading the text back is how a failed write is noticed.
    return hasText() && board()->text() == text ? Failure::None : Failure::SetData;
}

Failure setImage(const QImage& image, int bitCount)
{
    QClipboard* clipboard = nullptr;
    if (const Failure failure = openFor(clipboard, Failure::SetData); failure != Failure::None)
        return failure;
    // Encoded before the clipboard is touched, so a failed encoding leaves its old content in
    // place.
    const QByteArray png = encodeImage(image, bitCount);
    if (png.isEmpty())
        return Failure::SetData;
    auto* data = new QMimeData;
    data->setData(pngType, png);
    data->setData(QString::fromLatin1(privateImageType), QByteArray::number(image.width()) + ' ' +
                                                             QByteArray::number(image.height()) + ' ' +
                                                             QByteArray::number(bitCount));
    clipboard->setMimeData(data);
    const QMimeData* now = clipboard->mimeData();
    return now && now->hasFormat(pngType) ? Failure::None : Failure::SetData;
}

Failure clear()
{
    QClipboard* clipboard = nullptr;
    if (const Failure failure = openFor(clipboard, Failure::Empty); failure != Failure::None)
        return failure;
    clipboard->clear();
    return Failure::None;
}

} // namespace Kestrova::OS::Clipboard

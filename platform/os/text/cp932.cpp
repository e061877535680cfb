#include "os/text/cp932.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace Kestrova::OS::Text {

namespace {

// One converter per call: iconv descriptors keep shift state and may not be
// shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from))
    {
        if (cd_ == iconv_t(-1))
            throw std::runtime_error(std::string("no text converter from ") + from + " to " + to);
    }
    ~Converter() { ::iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; answers iconv's errno (0 when all went).
    int convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        char* source = const_cast<char*>(in);
        const std::size_t r = ::iconv(cd_, &source, &inLeft, &out, &outLeft);
        in = source;
        return r == std::size_t(-1) ? errno : 0;
    }

private:
    iconv_t cd_;
};

} // namespace

std::optional<QString> decodeCp932(QByteArrayView bytes, BadBytes bad, qsizetype* replaced)
{
    Converter converter("UTF-16LE", "CP932");
    // One byte of CP932 gives at most one UTF-16 unit.
    QString text(bytes.size(), Qt::Uninitialized);
    const char* in = bytes.data();
    std::size_t inLeft = std::size_t(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    std::size_t outLeft = std::size_t(text.size()) * 2;
    while (inLeft > 0) {
        const int error = converter.convert(in, inLeft, out, outLeft);
        if (error == 0)
            break;
        if (bad == BadBytes::Refuse || (error != EILSEQ && error != EINVAL))
            return std::nullopt;
        // A bad byte, or a lead byte without its trail at the end: one
        // replacement character, or the byte's escape, then go on after it.
        const unsigned char byte = static_cast<unsigned char>(*in);
        const char16_t replacement =
            bad == BadBytes::Keep && byte >= 0x80 ? char16_t(0xDC00 + byte) : char16_t(u'\uFFFD');
        std::memcpy(out, &replacement, 2);
        out += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        if (replaced)
            ++*replaced;
    }
    text.truncate((reinterpret_cast<QChar*>(out) - text.data()));
    return text;
}

QByteArray encodeCp932(const QString& text, qsizetype* replaced)
{
    Converter converter("CP932", "UTF-16LE");
    // A UTF-16 unit gives at most two bytes of CP932.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    const char* in = reinterpret_cast<const char*>(text.constData());
    std::size_t inLeft = std::size_t(text.size()) * 2;
    char* out = bytes.data();
    std::size_t outLeft = std::size_t(bytes.size());
    while (inLeft > 0) {
        const int error = converter.convert(in, inLeft, out, outLeft);
        if (error == 0)
            break;
        // A character without a CP932 form, or half a surrogate pair.
        *out++ = '?';
        --outLeft;
        if (replaced)
            ++*replaced;
        const char16_t unit = char16_t(uchar(in[0]) | uchar(in[1]) << 8);
        const bool pair = unit >= 0xD800 && unit < 0xDC00 && inLeft >= 4;
        const std::size_t skip = pair ? 4 : 2;
        in += std::min(skip, inLeft);
        inLeft -= std::min(skip, inLeft);
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

} // namespace Kestrova::OS::Text

#include "common/strings/text.h"

#include "common/strings/string_table.h"
#include "os/text/cp932.h"

#include <QStringDecoder>

namespace Kestrova {

QString to_wstring(unsigned id) { return LoadStringToWstr(id); }
QString to_wstring1(unsigned id, const QString& arg1) { return FormatString(LoadStringToWstr(id), {arg1}); }
QString to_wstring2(unsigned id, const QString& arg1, const QString& arg2)
{
    return FormatString(LoadStringToWstr(id), {arg1, arg2});
}
QString to_CString(unsigned id) { return LoadStringToWstr(id); }

namespace String {

namespace {

// The operating-system layer's code page converter, named once.
namespace codepage = ::Kestrova::OS::Text;

template <typename Map>
QString mapCodePoints(const QString& text, Map map)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const char32_t m = map(c);
        if (QChar::requiresSurrogates(m)) {
            out.append(QChar(QChar::highSurrogate(m)));
            out.append(QChar(QChar::lowSurrogate(m)));
        } else {
            out.append(QChar(char16_t(m)));
        }
    }
    return out;
}

} // namespace

QString lower(const QString& text)
{
    return mapCodePoints(text, [](char32_t c) { return QChar::toLower(c); });
}

QString upper(const QString& text)
{
    return mapCodePoints(text, [](char32_t c) { return QChar::toUpper(c); });
}

bool multiToWide(QString& target, QByteArrayView bytes, unsigned codePage)
{
    if (codePage == kCodePageUtf8) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes);
        if (decoder.hasError())
            return false;
        target = std::move(text);
        return true;
    }
    if (codePage == kCodePageCp932) {
        try {
            std::optional<QString> text = codepage::decodeCp932(bytes, codepage::BadBytes::Refuse);
            if (!text)
                return false;
            target = std::move(*text);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

} // namespace String

} // namespace Kestrova

#include "common/strings/string_table.h"

#include "afx/res/resources.h"

#include <QHash>

namespace Kestrova {

// The table belongs to the layer's resource registry.
QString LoadStringToWstr(unsigned id) { return AfxLoadString(id); }

QString LoadStringToCstr(unsigned id) { return AfxLoadString(id); }

std::u16string LoadStringToU16(unsigned id) { return AfxLoadString(id).toStdU16String(); }

QString FormatString(const QString& text, const QStringList& args)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n >= u'1' && n <= u'9') {
                const int index = n.unicode() - u'1';
                if (index < args.size()) {
                    out += args[index];
                    ++i;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::u16string FormatString(const std::u16string& text, const std::u16string& arg1)
{
    return FormatString(QString::fromStdU16String(text), {QString::fromStdU16String(arg1)}).toStdU16String();
}

QString to_CString1(unsigned id, const QString& arg1) { return FormatString(LoadStringToCstr(id), {arg1}); }

QString to_CString2(unsigned id, const QString& arg1, const QString& arg2)
{
    return FormatString(LoadStringToCstr(id), {arg1, arg2});
}

} // namespace Kestrova

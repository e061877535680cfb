#include "common/strings/string_table.h"

#include <QFile>
#include <QHash>

namespace Kestrova {

namespace StringTable {

QHash<unsigned, QString> parse(const QByteArray& utf8)
{
    QHash<unsigned, QString> table;
    for (const QByteArray& rawLine : utf8.split('\n')) {
        QByteArray line = rawLine;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        bool ok = false;
        const unsigned id = line.left(tab).toUInt(&ok);
        if (!ok)
            continue;
        const QString raw = QString::fromUtf8(line.mid(tab + 1));
        QString text;
        text.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw[i];
            if (c == u'\\' && i + 1 < raw.size()) {
                const QChar n = raw[++i];
                if (n == u'n')
                    text += u'\n';
                else if (n == u't')
                    text += u'\t';
                else
                    text += n;
            } else {
                text += c;
            }
        }
        table.insert(id, text);
    }
    return table;
}

} // namespace StringTable

namespace {

const QHash<unsigned, QString>& table()
{
    static const QHash<unsigned, QString> loaded = [] {
        QFile file(QStringLiteral(":/celvane/strings/ja.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return QHash<unsigned, QString>();
        return StringTable::parse(file.readAll());
    }();
    return loaded;
}

} // namespace

QString LoadStringToWstr(unsigned id) { return table().value(id); }

QString LoadStringToCstr(unsigned id) { return table().value(id); }

std::u16string LoadStringToU16(unsigned id) { return table().value(id).toStdU16String(); }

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

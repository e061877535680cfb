#include "afx/res/resource_text.h"

#include <QStringDecoder>

namespace Resources {

namespace {

class Reader {
public:
    Reader(const QByteArray& text, const QString& fileName, ResourceSet& set)
        : lines_(text.split('\n')), file_(fileName), set_(set)
    {
    }

    void run()
    {
        while (next()) {
            const QString keyword = word();
            if (keyword == u"MENU")
                menu();
            else if (keyword == u"ACCELERATORS")
                accelerators();
            else if (keyword == u"TOOLBAR")
                toolbar();
            else if (keyword == u"DIALOG")
                dialog();
            else if (keyword == u"CURSOR")
                cursor();
            else if (keyword == u"BITMAP")
                bitmap();
            else if (keyword == u"STRINGS")
                set_.stringFiles << quoted();
            else
                fail("unknown statement \"" + keyword + "\"");
            end();
        }
    }

private:
    [[noreturn]] void fail(const QString& reason) const
    {
        throw ResourceError(QStringLiteral("%1:%2: %3").arg(file_).arg(lineNo_).arg(reason).toStdString());
    }

    // Moves to the next line that holds a statement; false at the end.
    bool next()
    {
        while (index_ < lines_.size()) {
            QByteArray raw = lines_[index_++];
            lineNo_ = int(index_);
            if (raw.endsWith('\r'))
                raw.chop(1);
            QStringDecoder utf8(QStringDecoder::Utf8);
            line_ = utf8(raw);
            if (utf8.hasError())
                fail(QStringLiteral("the line is not UTF-8"));
            at_ = 0;
            skipBlanks();
            if (at_ < line_.size() && line_[at_] != u'#')
                return true;
        }
        return false;
    }

    void skipBlanks()
    {
        while (at_ < line_.size() && (line_[at_] == u' ' || line_[at_] == u'\t'))
            ++at_;
    }

    QString word()
    {
        skipBlanks();
        const qsizetype start = at_;
        while (at_ < line_.size() && line_[at_] != u' ' && line_[at_] != u'\t')
            ++at_;
        if (start == at_)
            fail(QStringLiteral("a word is missing"));
        return line_.mid(start, at_ - start);
    }

    long long number(const char* what, long long low, long long high)
    {
        const QString text = word();
        bool ok = false;
        const long long value = text.startsWith(u"0x") ? text.mid(2).toLongLong(&ok, 16) : text.toLongLong(&ok, 10);
        if (!ok || value < low || value > high)
            fail(QStringLiteral("bad %1 \"%2\"").arg(QLatin1String(what), text));
        return value;
    }

    unsigned id(const char* what = "id") { return unsigned(number(what, 1, 65535)); }
    int coordinate() { return int(number("coordinate", -32768, 32767)); }

    QString quoted()
    {
        skipBlanks();
        if (at_ >= line_.size() || line_[at_] != u'"')
            fail(QStringLiteral("a quoted text is missing"));
        ++at_;
        QString text;
        while (at_ < line_.size() && line_[at_] != u'"') {
            QChar c = line_[at_++];
            if (c == u'\\') {
                if (at_ >= line_.size())
                    break;
                const QChar e = line_[at_++];
                c = e == u't' ? QChar(u'\t') : e == u'n' ? QChar(u'\n') : e;
                if (e != u't' && e != u'n' && e != u'"' && e != u'\\')
                    fail(QStringLiteral("bad escape \"\\%1\"").arg(e));
            }
            text += c;
        }
        if (at_ >= line_.size())
            fail(QStringLiteral("the text has no closing quote"));
        ++at_;
        return text;
    }

    // Nothing may follow a statement.
    void end()
    {
        skipBlanks();
        if (at_ < line_.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(line_.mid(at_)));
    }

    // The next line of a block; false at its END.
    bool blockLine(const QString& statement, int startLine)
    {
        if (!next()) {
            lineNo_ = startLine;
            fail(statement + QStringLiteral(" has no END"));
        }
        const qsizetype mark = at_;
        if (word() == u"END") {
            end();
            return false;
        }
        at_ = mark;
        return true;
    }

    template <class Map>
    void unique(const Map& map, unsigned key, const char* kind)
    {
        if (map.count(key))
            fail(QStringLiteral("%1 %2 is defined twice").arg(QLatin1String(kind)).arg(key));
    }

    void menuItems(std::vector<MenuItem>& items, const QString& statement)
    {
        const int start = lineNo_;
        while (blockLine(statement, start)) {
            const QString keyword = word();
            MenuItem item;
            if (keyword == u"ITEM") {
                item.id = id("command id");
                item.text = quoted();
            } else if (keyword == u"SEPARATOR") {
                item.kind = MenuItem::Kind::Separator;
            } else if (keyword == u"POPUP") {
                item.kind = MenuItem::Kind::Popup;
                item.text = quoted();
                end();
                menuItems(item.children, QStringLiteral("POPUP"));
                items.push_back(std::move(item));
                continue;
            } else {
                fail("unknown menu statement \"" + keyword + "\"");
            }
            end();
            items.push_back(std::move(item));
        }
    }

    void menu()
    {
        const unsigned key = id();
        unique(set_.menus, key, "menu");
        end();
        std::vector<MenuItem> items;
        menuItems(items, QStringLiteral("MENU"));
        set_.menus[key] = std::move(items);
        at_ = line_.size();
    }

    void accelerators()
    {
        const unsigned key = id();
        unique(set_.accelerators, key, "accelerator table");
        const int start = lineNo_;
        end();
        std::vector<Accelerator> table;
        while (blockLine(QStringLiteral("ACCELERATORS"), start)) {
            if (word() != u"KEY")
                fail(QStringLiteral("KEY expected"));
            Accelerator a;
            a.command = id("command id");
            const QString keys = quoted();
            a.keys = QKeySequence::fromString(keys, QKeySequence::PortableText);
            if (a.keys.count() != 1 || a.keys[0].key() == Qt::Key_unknown ||
                a.keys.toString(QKeySequence::PortableText) != keys)
                fail("bad keys \"" + keys + "\"");
            end();
            table.push_back(a);
        }
        set_.accelerators[key] = std::move(table);
        at_ = line_.size();
    }

    void toolbar()
    {
        const unsigned key = id();
        unique(set_.toolbars, key, "toolbar");
        const int start = lineNo_;
        Toolbar bar;
        bar.buttonWidth = int(number("button width", 1, 256));
        bar.buttonHeight = int(number("button height", 1, 256));
        end();
        while (blockLine(QStringLiteral("TOOLBAR"), start)) {
            const QString keyword = word();
            if (keyword == u"BUTTON")
                bar.buttons.push_back(id("command id"));
            else if (keyword == u"SEPARATOR")
                bar.buttons.push_back(0);
            else
                fail("unknown toolbar statement \"" + keyword + "\"");
            end();
        }
        set_.toolbars[key] = std::move(bar);
        at_ = line_.size();
    }

    QRect rectangle()
    {
        const int x = coordinate();
        const int y = coordinate();
        const int w = int(number("width", 0, 32767));
        const int h = int(number("height", 0, 32767));
        return QRect(x, y, w, h);
    }

    void dialog()
    {
        const unsigned key = id();
        unique(set_.dialogs, key, "dialog");
        const int start = lineNo_;
        DialogTemplate dlg;
        dlg.caption = quoted();
        dlg.rect = rectangle();
        end();
        while (blockLine(QStringLiteral("DIALOG"), start)) {
            const QString keyword = word();
            if (keyword == u"ITEMS") {
                if (dlg.controls.empty())
                    fail(QStringLiteral("ITEMS follows a CONTROL"));
                QStringList& items = dlg.controls.back().items;
                do {
                    items << quoted();
                    skipBlanks();
                } while (at_ < line_.size());
                continue;
            }
            if (keyword != u"CONTROL")
                fail(QStringLiteral("CONTROL expected"));
            DialogControl control;
            control.id = unsigned(number("control id", 0, 65535));
            control.kind = word();
            control.text = quoted();
            control.style = unsigned(number("style", 0, 0xFFFFFFFFll));
            control.rect = rectangle();
            end();
            dlg.controls.push_back(std::move(control));
        }
        set_.dialogs[key] = std::move(dlg);
        at_ = line_.size();
    }

    void cursor()
    {
        const unsigned key = id();
        unique(set_.cursors, key, "cursor");
        Cursor c;
        c.file = quoted();
        const int x = coordinate();
        const int y = coordinate();
        c.hotSpot = QPoint(x, y);
        set_.cursors[key] = c;
    }

    void bitmap()
    {
        const unsigned key = id();
        unique(set_.bitmaps, key, "bitmap");
        const QString file = quoted();
        if (!file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            fail("a bitmap is a PNG file: \"" + file + "\"");
        set_.bitmaps[key] = file;
    }

    QList<QByteArray> lines_;
    QString file_;
    ResourceSet& set_;
    qsizetype index_ = 0;
    int lineNo_ = 0;
    QString line_;
    qsizetype at_ = 0;
};

} // namespace

void parse(const QByteArray& text, const QString& fileName, ResourceSet& set) { Reader(text, fileName, set).run(); }

QHash<unsigned, QString> parseStringTable(const QByteArray& utf8)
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
        const unsigned key = line.left(tab).toUInt(&ok);
        if (!ok)
            continue;
        const QString raw = QString::fromUtf8(line.mid(tab + 1));
        QString text;
        text.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw[i];
            if (c == u'\\' && i + 1 < raw.size()) {
                const QChar n = raw[++i];
                text += n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n;
            } else {
                text += c;
            }
        }
        table.insert(key, text);
    }
    return table;
}

} // namespace Resources

#include "afx/res/resource_text.h"

#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <set>

namespace Resources {

namespace {

bool isName(QStringView text)
{
    if (text.isEmpty() || text[0] < u'A' || text[0] > u'Z')
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'; });
}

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

    void addName(IdKind kind, unsigned key, const QString& name)
    {
        if (!isName(name))
            fail("bad name \"" + name + "\"");
        set_.names.push_back({kind, key, name, file_, lineNo_});
    }

    // The name after an id, where a word that starts with a letter follows.
    void optionalName(IdKind kind, unsigned key)
    {
        skipBlanks();
        if (at_ < line_.size() && line_[at_].isLetter())
            addName(kind, key, word());
    }

    unsigned namedId(IdKind kind, const char* what = "id")
    {
        const unsigned key = id(what);
        optionalName(kind, key);
        return key;
    }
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
                item.id = namedId(IdKind::Command, "command id");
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
        const unsigned key = namedId(IdKind::Resource);
        unique(set_.menus, key, "menu");
        end();
        std::vector<MenuItem> items;
        menuItems(items, QStringLiteral("MENU"));
        set_.menus[key] = std::move(items);
        at_ = line_.size();
    }

    void accelerators()
    {
        const unsigned key = namedId(IdKind::Resource);
        unique(set_.accelerators, key, "accelerator table");
        const int start = lineNo_;
        end();
        std::vector<Accelerator> table;
        while (blockLine(QStringLiteral("ACCELERATORS"), start)) {
            if (word() != u"KEY")
                fail(QStringLiteral("KEY expected"));
            Accelerator a;
            a.command = namedId(IdKind::Command, "command id");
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
        const unsigned key = namedId(IdKind::Resource);
        unique(set_.toolbars, key, "toolbar");
        const int start = lineNo_;
        Toolbar bar;
        bar.buttonWidth = int(number("button width", 1, 256));
        bar.buttonHeight = int(number("button height", 1, 256));
        end();
        while (blockLine(QStringLiteral("TOOLBAR"), start)) {
            const QString keyword = word();
            if (keyword == u"BUTTON")
                bar.buttons.push_back(namedId(IdKind::Command, "command id"));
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
        const unsigned key = namedId(IdKind::Dialog);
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
            // A kind is a word too: the first of two words is the name.
            control.kind = word();
            skipBlanks();
            if (at_ < line_.size() && line_[at_] != u'"') {
                addName(IdKind::Control, control.id, control.kind);
                control.kind = word();
            }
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
        const unsigned key = namedId(IdKind::Cursor);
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
        const unsigned key = namedId(IdKind::Bitmap);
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

namespace {

QString unescape(const QString& raw)
{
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
    return text;
}

// One entry of a string table: the id, the name ("" without one) and the
// raw text. False for a line that holds no entry.
struct StringLine {
    unsigned id = 0;
    QString name;
    QString text;
};

bool readStringLine(const QByteArray& rawLine, StringLine& entry)
{
    QByteArray line = rawLine;
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty() || line.startsWith('#'))
        return false;
    const int tab = line.indexOf('\t');
    if (tab <= 0)
        return false;
    bool ok = false;
    entry.id = line.left(tab).toUInt(&ok);
    if (!ok)
        return false;
    entry.text = QString::fromUtf8(line.mid(tab + 1));
    entry.name.clear();
    // Texts write their tabs as \t, so a second tab ends the name.
    const qsizetype nameEnd = entry.text.indexOf(u'\t');
    if (nameEnd >= 0 && isName(QStringView(entry.text).left(nameEnd))) {
        entry.name = entry.text.left(nameEnd);
        entry.text.remove(0, nameEnd + 1);
    }
    return true;
}

const char* prefixOf(IdKind kind)
{
    switch (kind) {
    case IdKind::Command: return "ID_";
    case IdKind::Resource: return "IDR_";
    case IdKind::String: return "IDS_";
    case IdKind::Dialog: return "IDD_";
    case IdKind::Control:
    case IdKind::Cursor: return "IDC_";
    case IdKind::Bitmap: return "IDB_";
    }
    return "";
}

QString kindName(IdKind kind)
{
    switch (kind) {
    case IdKind::Command: return QStringLiteral("command");
    case IdKind::Resource: return QStringLiteral("menu, accelerator table or toolbar");
    case IdKind::String: return QStringLiteral("string");
    case IdKind::Dialog: return QStringLiteral("dialog");
    case IdKind::Control: return QStringLiteral("control");
    case IdKind::Cursor: return QStringLiteral("cursor");
    case IdKind::Bitmap: return QStringLiteral("bitmap");
    }
    return QString();
}

const char* sectionTitle(IdKind kind)
{
    switch (kind) {
    case IdKind::Command: return "\n// Commands: menu items, keys and toolbar buttons\n";
    case IdKind::Resource: return "\n// Menus, accelerator tables and toolbars\n";
    case IdKind::String: return "\n// Strings\n";
    case IdKind::Dialog: return "\n// Dialogs\n";
    case IdKind::Control: return "\n// Dialog controls\n";
    case IdKind::Cursor: return "\n// Cursors\n";
    case IdKind::Bitmap: return "\n// Bitmaps\n";
    }
    return "\n";
}

QString place(const IdName& n) { return QStringLiteral("%1:%2").arg(n.file).arg(n.line); }

[[noreturn]] void failAt(const IdName& n, const QString& reason)
{
    throw ResourceError((place(n) + QStringLiteral(": ") + reason).toStdString());
}

const PlatformName* findPlatform(const std::vector<PlatformName>& platform, const QString& name)
{
    for (const PlatformName& p : platform)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

} // namespace

QHash<unsigned, QString> parseStringTable(const QByteArray& utf8)
{
    QHash<unsigned, QString> table;
    StringLine entry;
    for (const QByteArray& rawLine : utf8.split('\n'))
        if (readStringLine(rawLine, entry))
            table.insert(entry.id, unescape(entry.text));
    return table;
}

void parseStringNames(const QByteArray& utf8, const QString& fileName, ResourceSet& set)
{
    const QList<QByteArray> lines = utf8.split('\n');
    StringLine entry;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!readStringLine(lines[i], entry))
            continue;
        const int lineNo = int(i + 1);
        auto fail = [&](const QString& reason) {
            throw ResourceError(QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNo).arg(reason).toStdString());
        };
        const qsizetype tab = entry.text.indexOf(u'\t');
        if (tab >= 0) {
            if (entry.name.isEmpty())
                fail("bad name \"" + entry.text.left(tab) + "\"");
            fail(QStringLiteral("a tab in the text: write it as \\t"));
        }
        if (!entry.name.isEmpty())
            set.names.push_back({IdKind::String, entry.id, entry.name, fileName, lineNo});
    }
}

const std::vector<PlatformName>& platformNames()
{
    // afx/app/winapp.h, afx/bar/status_bar.h, afx/bar/toolbar.h,
    // afx/dlg/property_sheet.h, afx/doc/recent_file_list.h,
    // afx/frame/frame_wnd.h and afx/frame/mdi.h define these; a test holds
    // the list to them.
    static const std::vector<PlatformName> names = {
        {"IDOK", 1},
        {"IDCANCEL", 2},
        {"IDABORT", 3},
        {"IDRETRY", 4},
        {"IDIGNORE", 5},
        {"IDYES", 6},
        {"IDNO", 7},
        {"ID_SEPARATOR", 0},
        {"AFX_IDW_STATUS_BAR", 59393},
        {"AFX_IDW_TOOLBAR", 59392},
        {"AFX_IDW_MENUBAR", 59398},
        {"AFX_IDW_FIRST_USER_TOOLBAR", 59432},
        {"AFX_IDW_LAST_USER_TOOLBAR", 59441},
        {"ID_APPLY_NOW", 0x3021},
        {"ID_WIZBACK", 12323},
        {"ID_WIZNEXT", 12324},
        {"ID_WIZFINISH", 12325},
        {"ID_FILE_MRU_FILE1", 57616},
        {"ID_FILE_MRU_LAST", 57631},
        {"AFX_IDW_PANE_FIRST", 0xE900},
        {"AFX_IDS_IDLEMESSAGE", 57345},
        {"ID_WINDOW_NEW", 57648},
        {"ID_WINDOW_ARRANGE", 57649},
        {"ID_WINDOW_CASCADE", 57650},
        {"ID_WINDOW_TILE_HORZ", 57651},
        {"ID_WINDOW_TILE_VERT", 57652},
    };
    return names;
}

void checkNames(const ResourceSet& set, const std::vector<PlatformName>& platform)
{
    std::map<QString, const IdName*> byName;
    std::map<std::pair<IdKind, unsigned>, const IdName*> byNumber;
    auto check = [&](const IdName& n) {
        const PlatformName* own = findPlatform(platform, n.name);
        if (own && own->id != n.id)
            failAt(
                n,
                QStringLiteral("\"%1\" is the class library's name of %2, not %3").arg(n.name).arg(own->id).arg(n.id));
        const auto named = byName.find(n.name);
        if (named != byName.end() && named->second->id != n.id)
            failAt(n, QStringLiteral("\"%1\" names %2 here and %3 at %4")
                          .arg(n.name)
                          .arg(n.id)
                          .arg(named->second->id)
                          .arg(place(*named->second)));
        // A string at a command's number may carry the command's name.
        const bool commandsPrompt =
            n.kind == IdKind::String && named != byName.end() && named->second->kind == IdKind::Command;
        if (!own && !commandsPrompt && !n.name.startsWith(QLatin1String(prefixOf(n.kind))))
            failAt(n, QStringLiteral("the name \"%1\" of %2 %3 does not start with %4")
                          .arg(n.name, kindName(n.kind))
                          .arg(n.id)
                          .arg(QLatin1String(prefixOf(n.kind))));
        if (!own && !commandsPrompt && named != byName.end() && named->second->kind != n.kind)
            failAt(n, QStringLiteral("\"%1\" names a %2 here and a %3 at %4")
                          .arg(n.name, kindName(n.kind), kindName(named->second->kind), place(*named->second)));
        const auto key = std::make_pair(n.kind, n.id);
        const auto numbered = byNumber.find(key);
        if (numbered != byNumber.end() && numbered->second->name != n.name)
            failAt(n, QStringLiteral("%1 %2 is named \"%3\" here and \"%4\" at %5")
                          .arg(kindName(n.kind))
                          .arg(n.id)
                          .arg(n.name, numbered->second->name, place(*numbered->second)));
        byName.emplace(n.name, &n);
        byNumber.emplace(key, &n);
    };
    // Strings last: a string may take the name of a command read later.
    for (const IdName& n : set.names)
        if (n.kind != IdKind::String)
            check(n);
    for (const IdName& n : set.names)
        if (n.kind == IdKind::String)
            check(n);
}

QByteArray idHeader(const ResourceSet& set, const QStringList& sources, const std::vector<PlatformName>& platform)
{
    std::map<std::pair<IdKind, unsigned>, QString> ids;
    for (const IdName& n : set.names)
        if (!findPlatform(platform, n.name))
            ids.emplace(std::make_pair(n.kind, n.id), n.name);
    QByteArray out = "// Named resource ids, generated by celvane-rescheck from the resource\n"
                     "// texts; do not edit: name an id where the resource text gives it.\n"
                     "// The class library's own names (IDOK, ID_WINDOW_NEW, ...) come from\n"
                     "// its headers and are left out. Sources:\n";
    QByteArray line = "//";
    for (const QString& source : sources) {
        if (line.size() + 1 + source.size() > 78) {
            out += line + '\n';
            line = "//";
        }
        line += ' ' + source.toUtf8();
    }
    out += line + "\n#pragma once\n";
    std::set<QString> written;
    IdKind section = IdKind::Bitmap;
    bool first = true;
    for (const auto& [key, name] : ids) {
        if (!written.insert(name).second)
            continue;
        if (first || key.first != section) {
            out += sectionTitle(key.first);
            section = key.first;
            first = false;
        }
        out += "constexpr unsigned " + name.toUtf8() + " = " + QByteArray::number(key.second) + ";\n";
    }
    return out;
}

} // namespace Resources

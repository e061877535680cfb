// The text form of the launcher's resources (resources/ui/*.res), read by
// the build's checker and by the registry at run time. One statement a
// line; "#" starts a comment line; texts are in double quotes with the
// escapes \" \\ \t \n; ids are decimal numbers 1..65535, each optionally
// followed by its name ([name] below).
//
//   MENU <id> [name]                a menu; its items until END
//     POPUP "<text>" ... END        a submenu
//     ITEM <command> [name] "<text>"  an item ("\t" before its shortcut text)
//     SEPARATOR
//   END
//   ACCELERATORS <id> [name]
//     KEY <command> [name] "<keys>" keys as Qt writes them ("Ctrl+O", "F5")
//   END
//   TOOLBAR <id> [name] <button width> <button height>
//     BUTTON <command> [name]
//     SEPARATOR
//   END
//   DIALOG <id> [name] "<caption>" <x> <y> <width> <height>
//     CONTROL <id> [name] <kind> "<text>" <style> <x> <y> <width> <height>
//     ITEMS "<text>" ...            the initial list of the control above
//   END                             (a combo or list box); rectangles in
//                                    dialog units; style a number, 0x for
//                                    hexadecimal
//   CURSOR <id> [name] "<png file>" <hot x> <hot y>
//   BITMAP <id> [name] "<png file>"
//   STRINGS "<string table file>"
//
// A name is upper case, [A-Z][A-Z0-9_]*, with the prefix of its kind: ID_
// for commands (menu items, keys, buttons), IDR_ for menus, accelerator
// tables and toolbars, IDD_ dialogs, IDC_ dialog controls and cursors, IDB_
// bitmaps, IDS_ strings (a string at a command's number may carry the
// command's name instead). A number may carry its name at one place and
// stand bare at the others; every name given to it must agree, and a name
// means one number of one kind (checkNames). The class library's own names
// (platformNames) keep their spelling and number.
//
// File names are relative to the resources folder. Every failure names the
// file and line: "<file>:<line>: <reason>".
#pragma once

#include <QByteArray>
#include <QHash>
#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <stdexcept>
#include <vector>

namespace Resources {

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MenuItem {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    unsigned id = 0;
    QString text;
    std::vector<MenuItem> children;
};

struct Accelerator {
    unsigned command = 0;
    QKeySequence keys;
};

struct Toolbar {
    int buttonWidth = 16;
    int buttonHeight = 16;
    std::vector<unsigned> buttons; // 0 = separator
};

struct DialogControl {
    unsigned id = 0;
    QString kind;
    QString text;
    unsigned style = 0;
    QRect rect;
    QStringList items; // initial strings of a combo or list box
};

struct DialogTemplate {
    QString caption;
    QRect rect;
    std::vector<DialogControl> controls;
};

struct Cursor {
    QString file;
    QPoint hotSpot;
};

// The kinds of id that share one list of names.
enum class IdKind { Command, Resource, String, Dialog, Control, Cursor, Bitmap };

// A name given to an id, and where.
struct IdName {
    IdKind kind = IdKind::Command;
    unsigned id = 0;
    QString name;
    QString file;
    int line = 0;
};

struct ResourceSet {
    std::map<unsigned, std::vector<MenuItem>> menus;
    std::map<unsigned, std::vector<Accelerator>> accelerators;
    std::map<unsigned, Toolbar> toolbars;
    std::map<unsigned, DialogTemplate> dialogs;
    std::map<unsigned, Cursor> cursors;
    std::map<unsigned, QString> bitmaps;
    QStringList stringFiles;
    std::vector<IdName> names; // in the order they were read
};

// A name the class library defines itself, which the resource texts may
// give its number under any kind and the generated header leaves out.
struct PlatformName {
    const char* name;
    unsigned id;
};

// The class library's names that the resource texts use.
const std::vector<PlatformName>& platformNames();

// Adds the statements of one file to set; throws ResourceError.
void parse(const QByteArray& text, const QString& fileName, ResourceSet& set);

// The string table's text form: one entry a line, the id, a tab, the text
// (UTF-8, escapes \n \t \\); the id may be followed by a tab and its name
// ("4097<TAB>IDS_CPU_UNSUPPORTED<TAB>text"). Empty lines, lines starting
// with "#" and lines without a valid id are skipped.
QHash<unsigned, QString> parseStringTable(const QByteArray& utf8);

// The checker's reading of a string table: adds its names to set; throws
// ResourceError for a line whose name is not one, or whose text holds a tab.
void parseStringNames(const QByteArray& utf8, const QString& fileName, ResourceSet& set);

// Checks the names of set against their kinds and each other, and the
// class library's names against their numbers; throws ResourceError naming
// the file and line of the first fault.
void checkNames(const ResourceSet& set, const std::vector<PlatformName>& platform = platformNames());

// The header of named ids: one constexpr unsigned a line, sorted by kind and
// number, the class library's names left out; sources are named in its
// first comment.
QByteArray idHeader(const ResourceSet& set, const QStringList& sources,
                    const std::vector<PlatformName>& platform = platformNames());

} // namespace Resources

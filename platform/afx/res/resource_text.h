// The text form of the launcher's resources (resources/ui/*.res), read by
// the build's checker and by the registry at run time. One statement a
// line; "#" starts a comment line; texts are in double quotes with the
// escapes \" \\ \t \n; ids are decimal numbers 1..65535.
//
//   MENU <id>                       a menu; its items until END
//     POPUP "<text>" ... END        a submenu
//     ITEM <command> "<text>"       an item ("\t" before its shortcut text)
//     SEPARATOR
//   END
//   ACCELERATORS <id>
//     KEY <command> "<keys>"        keys as Qt writes them ("Ctrl+O", "F5")
//   END
//   TOOLBAR <id> <button width> <button height>
//     BUTTON <command>
//     SEPARATOR
//   END
//   DIALOG <id> "<caption>" <x> <y> <width> <height>
//     CONTROL <id> <kind> "<text>" <style> <x> <y> <width> <height>
//     ITEMS "<text>" ...            the initial list of the control above
//   END                             (a combo or list box); rectangles in
//                                    dialog units; style a number, 0x for
//                                    hexadecimal
//   CURSOR <id> "<png file>" <hot x> <hot y>
//   BITMAP <id> "<png file>"
//   STRINGS "<string table file>"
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

struct ResourceSet {
    std::map<unsigned, std::vector<MenuItem>> menus;
    std::map<unsigned, std::vector<Accelerator>> accelerators;
    std::map<unsigned, Toolbar> toolbars;
    std::map<unsigned, DialogTemplate> dialogs;
    std::map<unsigned, Cursor> cursors;
    std::map<unsigned, QString> bitmaps;
    QStringList stringFiles;
};

// Adds the statements of one file to set; throws ResourceError.
void parse(const QByteArray& text, const QString& fileName, ResourceSet& set);

// The string table's text form: one entry a line, the id, a tab, the text
// (UTF-8, escapes \n \t \\); empty lines, lines starting with "#" and lines
// without a valid id are skipped.
QHash<unsigned, QString> parseStringTable(const QByteArray& utf8);

} // namespace Resources

// Colour-key list files: the export settings' key colours with their names
// as comma-separated lines in the system code page (CP932) with CR LF,
//   "name","colour"
// the colour a 24-bit word (blue in the lowest byte) in lower-case
// hexadecimal. A quote inside a name is doubled; a comma inside the quotes
// belongs to the name. Lines of three fields (title, name, colour) are the
// palette files' form; quotes are optional.
#pragma once

#include "afx/file/stdio_file.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CMenu;
class CWnd;

namespace Kestrova {

namespace Property {
class FileDialogSection;
}

// Reads the next entry: 1 with the title ("(no title)" for two fields), the
// name and the colour; 0 at the end of the file. Empty lines are skipped;
// lineCounter counts every line read. A line that is no entry throws the
// class library's archive exception (bad index, file "パレットファイル").
int ReadColorCsvLine(CStdioFile& file, QString& title, QString& name, unsigned& color, int& lineCounter);
// One non-empty line of such a file; throws as ReadColorCsvLine does.
void ParseColorCsvLine(const QString& line, QString& title, QString& name, unsigned& color);

// Asks for a file and whether to add to the list; then reads the whole file
// and changes the lists only when it was read to its end ("No" first empties
// them and puts the pair to keep first, unless keepColor is -1 or keepName
// empty). A pair already in the list is not added again. 1 loaded, 0
// cancelled or failed (an error box tells why; the lists are unchanged).
int LoadColorKeyList(std::vector<std::uint32_t>& colors, QStringList& names, int keepColor, const QString& keepName,
                     CWnd* parent);
// Asks for a file name and writes one line for each pair. 1 written, 0
// cancelled or failed. Characters the code page lacks are written as "?"
// and named in the error window.
int SaveColorKeyList(const std::vector<std::uint32_t>& colors, const QStringList& names, CWnd* parent);

// Drops the popup below the button: its top-left corner at the button's
// bottom-left corner moved up one pixel, or its top-right corner at the
// bottom-right one where menus drop right-aligned (right-to-left layouts).
// The chosen command goes to owner (the main window when none).
void ShowMenuBelow(CWnd* button, CMenu* menu, CWnd* owner);

// The file-dialog settings of colour-key list files.
Property::FileDialogSection& colorKeyListSection();

} // namespace Kestrova

// CutCelTables: the two tables behind the copy, rename and delete cel
// dialogs, kept in step with the disk by polling. The cel name table holds
// the cut's cel folders (every take when copying, else the folders of the
// newest take of the whole cut) with a check flag and a typed new name; the
// cel number table holds, for each checked folder, one item per drawing
// stem with the line, paint and cel images of it that exist as regular
// files. Items are keyed by the pair (folder, stem), so folders that share
// stems never merge.
//
// New names become path components: a name is stored only when it is a
// valid cel name (no forbidden, separator or control character, not "." or
// "..", no trailing dot or space, no reserved device name) and differs,
// ignoring case, from every other listed folder and new name. The plans
// are built only from such names, and a plan whose destination would leave
// its tree is never built.
//
// Headless: the dialogs show these tables and forward the user's edits.
#pragma once

#include "common/cut/cut_path.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kestrova {

// An existing image file to its new path or the path of its copy.
using MovePlan = std::map<fos::wpath_class, fos::wpath_class>;

struct CelNameEntry {
    QString newName;
    bool checked = false;
};

struct CelNumberItem {
    fos::wpath_class celName; // the cel folder it was found under
    QString text;             // the row text of the cel number list
    std::set<fos::wpath_class> files;
    bool checked = true;
};

// Keeps path's membership of files equal to "path is a regular file";
// sets changed when it adds or removes.
void UpdateFileExistence(std::set<fos::wpath_class>& files, const fos::wpath_class& path, bool& changed);

// The new file name of an image: newName followed by fileName from its
// first digit on (fileName unchanged without a digit), then the file-name
// case (0 as is, 1 lower, 2 upper) over the whole name.
QString NewCelFileName(const QString& fileName, const QString& newName, int prefixCase);

// A character a typed cel name may not hold: one of the settings'
// forbidden characters, a path separator or a control character.
bool IsRefusedCelNameChar(QChar c);
// A whole cel name that may become a folder name.
bool IsValidCelName(const QString& name);

class CutCelTables {
public:
    enum class Mode { Copy, Rename, Delete };
    using NumberKey = std::pair<fos::wpath_class, fos::wpath_class>; // folder, stem

    // The reasons a name is refused; the dialogs map them to their texts.
    enum Message { NoneChecked, NameMissing, Duplicate, UsedByAnother, SameName, InvalidName };
    struct Refusal {
        Message message;
        QString name;            // the %1 of the message
        fos::wpath_class folder; // the folder whose name was refused
    };

    CutCelTables(const CutPath* cut, Mode mode, QString arrowText);

    // Polls: true when the table changed.
    bool RefreshCelNames();
    bool RefreshCelNumbers();

    // Stores a typed new name (empty clears it); a refusal stores nothing.
    std::optional<Refusal> SetNewName(const fos::wpath_class& folder, const QString& name);
    // true when the cel number table changed.
    bool SetCelNameChecked(const fos::wpath_class& folder, bool checked);
    void SetCelNumberChecked(const NumberKey& key, bool checked);
    // The checks of Start: nothing when the names may be used.
    std::optional<Refusal> CheckForOK() const;

    // The copy's output take choices (text, take) and their choice.
    std::vector<std::pair<QString, int>> TakeItems(const QString& compositeName, const QString& retakeName) const;
    // Sets the output take as its combo choice; true when it changed.
    bool SelectOutputTake(int take);
    // The take of the output extension (0 for none, -1 for one no choice names).
    int OutputTake() const;
    // After an output take change: every new name that now names a listed
    // folder is emptied; the refusals in table order.
    std::vector<Refusal> CheckOutputTake();

    bool GetCopyPlan(MovePlan& plan) const;
    bool GetRenamePlan(MovePlan& plan) const;
    bool GetCheckedFiles(std::set<fos::wpath_class>& files) const;
    // The new file name a target image gets; empty when its folder has no
    // new name.
    QString ExampleFor(const fos::wpath_class& image) const;

    const CutPath* cut;
    const Mode mode;
    const QString arrowText;
    QString newestTakeExtension; // upper case, "" without retakes
    QString outputTakeExtension; // copy mode only
    std::map<fos::wpath_class, CelNameEntry> celNames;
    std::map<NumberKey, CelNumberItem> celNumbers;

private:
    QString folderNameFor(const QString& newName) const;
    QString itemText(const QString& folderText, const CelNameEntry& entry, const QString& stem,
                     const QString& fileName) const;
    bool hasImages(const fos::wpath_class& folder) const;
    bool offeredTake(const QString& extension) const;
    // The image's path under folderName in its own tree.
    static fos::wpath_class destinationOf(const fos::wpath_class& image, const std::string& folderName,
                                          const QString& newName);
};

} // namespace Kestrova

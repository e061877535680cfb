/*
 * Polls the cut's directories into two ordered maps, the cel folders and the drawings under them,
 * and turns typed new names into maps from present to future file paths. RefreshCelNames has to
 * run before RefreshCelNumbers, which builds items just for the checked entries the first has left
 * in celNames. SetNewName, SetCelNameChecked and SelectOutputTake edit that state between polls,
 * CheckForOK judges the names as a set, and the plan methods read the result. The two take
 * extensions feed folder names, row texts and the take choices alike. Nothing here writes to the
 * disk; the plans are only computed.
 */
#include "dialog/cut/cut_cel_tables.h"

#include "common/property/main.h"
#include "common/strings/text.h"
#include "os/text/file_name.h"

#include <QStringList>

#include <filesystem>

namespace Kestrova {

namespace {

QString upper(const QString& text) { return String::upper(text); }

// Folds both sides to upper case, so "a.r1" and "A.R1" count as one folder name.
bool sameIgnoringCase(const QString& a, const QString& b) { return upper(a) == upper(b); }

QString extensionOf(const fos::wpath_class& folder) { return CutPath::takeExtension(folder).str(); }

// Read afresh on each call, so a change of the setting shows in the next example and the next plan
// without a refresh.
int prefixCase() { return Property::theProp.mainSection.fileNamePrefixCase.get(); }

} // namespace

void UpdateFileExistence(std::set<fos::wpath_class>& files, const fos::wpath_class& path, bool& changed)
{
    // The flag is raised but never lowered here, so a caller can pass one flag through many calls
    // and learn whether any of them changed something.
    if (fos::is_regular(path)) {
        if (files.insert(path).second)
            changed = true;
    } else if (files.erase(path) > 0) {
        changed = true;
    }
}

QString NewCelFileName(const QString& fileName, const QString& newName, int caseSetting)
{
    // Only ASCII digits end the prefix. With newName "B", "A0001.png" stops at p = 1 and gives
    // "B0001.png".
    qsizetype p = 0;
    while (p < fileName.size() && !(fileName[p] >= u'0' && fileName[p] <= u'9'))
        ++p;
    QString result = p == fileName.size() ? fileName : newName + fileName.mid(p);
    // The case setting covers the number and extension too, and a name without a digit as well:
    // "B0001.png" becomes "B0001.PNG" for 2.
    if (caseSetting == 1)
        result = String::lower(result);
    else if (caseSetting == 2)
        result = String::upper(result);
    return result;
}

bool IsRefusedCelNameChar(QChar c)
{
    // These are refused whatever the setting holds, because a separator inside a name would add a
    // level to the destination path.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'/' || c == u'\\')
        return true;
    return Property::theProp.mainSection.cellNameInvalidChars.get().contains(c);
}

bool IsValidCelName(const QString& name)
{
    // "." and ".." pass the character test but name directories, so they are refused by value.
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (IsRefusedCelNameChar(c))
            return false;
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    // Device names stay reserved on the volumes a cut may be copied to.
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    // The part before the first dot decides, so "con.x" is refused like "CON". Trimming also
    // catches "CON .x", whose base ends in a space.
    const QString base = upper(name.section(u'.', 0, 0)).trimmed();
    if (devices.contains(base))
        return false;
    // Exactly four characters are tested: "COM1" and "lpt9" are refused, while "COM0" and "COM10"
    // pass.
    if (base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) && base[3] >= u'1' && base[3] <= u'9')
        return false;
    return true;
}

CutCelTables::CutCelTables(const CutPath* cutPath, Mode m, QString arrow)
    : cut(cutPath), mode(m), arrowText(std::move(arrow))
{
}

bool CutCelTables::hasImages(const fos::wpath_class& folder) const
{
    return cut->hasLineFile(folder) || cut->hasPaintFile(folder) || cut->hasCellFile(folder);
}

bool CutCelTables::RefreshCelNames()
{
    if (!cut || !cut->isValid()) {
        // Only the first poll after the cut becomes invalid reports a change; later ones find both
        // already empty and return false.
        if (newestTakeExtension.isEmpty() && celNames.empty())
            return false;
        newestTakeExtension.clear();
        outputTakeExtension.clear();
        celNames.clear();
        return true;
    }
    bool changed = false;
    CutPath::NameSet folders;
    // One set collects the folder names of the line, paint and cel trees, so a folder is known by
    // its bare name wherever it occurs.
    cut->enumLineSubDir(folders);
    cut->enumPaintSubDir(folders);
    cut->enumCellSubDir(folders);

    const QString newest = CutPath::curExtension(folders).str();
    if (mode == Mode::Copy) {
        // The newest take only grows; the output take stays while the take
        // choices still offer it.
        if (newest.compare(newestTakeExtension) > 0) {
            newestTakeExtension = newest;
            // With output ".R3", a newest take going from ".R1" to ".R2" leaves the choice alone;
            // at ".R4" the choice is no longer offered and follows to ".R4".
            if (!offeredTake(outputTakeExtension))
                outputTakeExtension = newestTakeExtension;
            changed = true;
        }
    } else if (newest != newestTakeExtension) {
        newestTakeExtension = newest;
        // The next loop drops only folders that vanished or lost their images, so folders of the
        // former take have to be cleared here. Their checks and typed names go with them.
        celNames.clear();
        changed = true;
    }

    for (auto it = celNames.begin(); it != celNames.end();) {
        // A folder that leaves the table loses its check and new name; if it comes back, it starts
        // as a fresh entry.
        if (!folders.count(it->first) || !hasImages(it->first)) {
            it = celNames.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (const fos::wpath_class& folder : folders) {
        if (mode != Mode::Copy && !sameIgnoringCase(extensionOf(folder), newestTakeExtension))
            continue;
        // Listed folders are skipped, which keeps their check and typed name across polls.
        if (celNames.count(folder) || !hasImages(folder))
            continue;
        celNames.emplace(folder, CelNameEntry{});
        changed = true;
    }
    return changed;
}

QString CutCelTables::folderNameFor(const QString& newName) const
{
    // A rename stays within the newest take, while a copy goes to the chosen output take: "B"
    // becomes "B.R2" when that take is ".R2".
    return newName + (mode == Mode::Copy ? outputTakeExtension : newestTakeExtension);
}

QString CutCelTables::itemText(const QString& folderText, const CelNameEntry& entry, const QString& stem,
                               const QString& fileName) const
{
    // A title is "folder stem"; the new one names the new folder.
    if (mode == Mode::Delete)
        return folderText + u'/' + fileName;
    // In copy mode with output take ".R1", folder "A", stem "A0001" and new name "B" give "A
    // A0001", the arrow text, then "B.R1 A0001". A missing new name shows as "?" after the arrow.
    QString text = folderText + u' ' + stem + arrowText;
    if (entry.newName.isEmpty())
        text += u'?';
    else
        text += entry.newName + outputTakeExtension + u' ' + stem;
    return text;
}

bool CutCelTables::RefreshCelNumbers()
{
    if (!cut || !cut->isValid()) {
        if (celNumbers.empty())
            return false;
        celNumbers.clear();
        return true;
    }
    bool changed = false;
    // Items whose folder was unchecked or has left celNames go first; the second loop visits
    // checked folders alone and would never reach them.
    for (auto it = celNumbers.begin(); it != celNumbers.end();) {
        const auto name = celNames.find(it->second.celName);
        if (name == celNames.end() || !name->second.checked) {
            it = celNumbers.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (const auto& [folder, entry] : celNames) {
        if (!entry.checked)
            continue;
        // The images of the folder as listed, grouped by stem: a listed
        // file is a regular file, so the listing brings every item's files
        // in step without a test per path.
        CutPath::PathSet paths;
        cut->enumPaintPath(paths, folder);
        cut->enumLinePath(paths, folder);
        cut->enumCellPath(paths, folder);
        std::map<fos::wpath_class, std::set<fos::wpath_class>> byStem;
        for (const fos::wpath_class& p : paths)
            byStem[p.stem()].insert(p);
        const QString folderText = folder.toQString();
        // celNumbers and byStem are both sorted by stem within a folder, so one forward walk
        // merges them. An empty stem as lower bound starts at the folder's first item.
        auto item = celNumbers.lower_bound(NumberKey{folder, {}});
        // An item of the folder whose stem is no longer listed: its files
        // are tested one by one; it goes when none is left.
        const auto testUnlisted = [&] {
            // A copy is walked because UpdateFileExistence may erase from the item's own set
            // during the loop.
            const std::set<fos::wpath_class> held = item->second.files;
            for (const fos::wpath_class& f : held)
                UpdateFileExistence(item->second.files, f, changed);
            // Both returns hand back the following item, which keeps the iterator valid after an
            // erase and lets the callers simply loop.
            if (!item->second.files.empty())
                return std::next(item);
            changed = true;
            return celNumbers.erase(item);
        };
        for (auto& [stem, files] : byStem) {
            // Items sorting before the listed stem have no listed file. With items 0001 and 0003
            // and a listing of 0003 alone, 0001 is tested here before 0003 is matched.
            while (item != celNumbers.end() && item->first.first == folder && item->first.second < stem)
                item = testUnlisted();
            const bool existed = item != celNumbers.end() && item->first.first == folder && item->first.second == stem;
            // The first file name of the stem (".png" before ".tif").
            QString fileName;
            for (const fos::wpath_class& f : files) {
                const QString n = f.filename().toQString();
                if (fileName.isEmpty() || n < fileName)
                    fileName = n;
            }
            const QString stemText = stem.toQString();
            if (!existed) {
                // The item starts with no files. A listed stem has at least one, so the comparison
                // of file sets below differs and raises the changed flag for new items too.
                item = celNumbers.emplace_hint(
                    item, NumberKey{folder, stem},
                    CelNumberItem{folder, itemText(folderText, entry, stemText, fileName), {}, true});
            } else if (mode != Mode::Delete) {
                // A typed new name or another output take alters the text while the files stay the
                // same, so the text is compared separately.
                QString text = itemText(folderText, entry, stemText, fileName);
                if (item->second.text != text) {
                    item->second.text = std::move(text);
                    changed = true;
                }
            }
            if (item->second.files != files) {
                // The set is moved out of byStem, which is local to this folder and not read again
                // for this stem.
                item->second.files = std::move(files);
                changed = true;
            }
            ++item;
        }
        // What remains of the folder sorts after the last listed stem. This also handles a checked
        // folder whose listing came back empty.
        while (item != celNumbers.end() && item->first.first == folder)
            item = testUnlisted();
    }
    return changed;
}

std::optional<CutCelTables::Refusal> CutCelTables::SetNewName(const fos::wpath_class& folder, const QString& name)
{
    const auto found = celNames.find(folder);
    if (found == celNames.end())
        return Refusal{InvalidName, name, folder};
    if (!name.isEmpty() && !IsValidCelName(name))
        return Refusal{InvalidName, name, folder};
    const QString target = folderNameFor(name);
    // The full folder name is compared, so when copying, "A" may be typed for folder "A.R1" as
    // long as the output take is not ".R1".
    if (sameIgnoringCase(folder.toQString(), target))
        return Refusal{SameName, target, folder};
    if (!name.isEmpty()) {
        for (const auto& [other, entry] : celNames) {
            if (other == folder)
                continue;
            // Two clashes are tested: the target against another folder's present name, and the
            // typed name against another entry's typed name. The second counts even if that other
            // entry is unchecked.
            if (sameIgnoringCase(other.toQString(), target) || sameIgnoringCase(entry.newName, name))
                return Refusal{UsedByAnother, target, folder};
        }
    }
    found->second.newName = name;
    return std::nullopt;
}

bool CutCelTables::SetCelNameChecked(const fos::wpath_class& folder, bool checked)
{
    const auto found = celNames.find(folder);
    // An unknown folder or an unchanged check returns early and spares the disk listing.
    if (found == celNames.end() || found->second.checked == checked)
        return false;
    found->second.checked = checked;
    // Unchecking removes the folder's items together with their own checks, so checking it again
    // lists its drawings all checked.
    return RefreshCelNumbers();
}

void CutCelTables::SetCelNumberChecked(const NumberKey& key, bool checked)
{
    // A poll may have removed the item since the row was drawn, so a missing key is ignored.
    if (const auto found = celNumbers.find(key); found != celNumbers.end())
        found->second.checked = checked;
}

std::optional<CutCelTables::Refusal> CutCelTables::CheckForOK() const
{
    bool any = false;
    for (const auto& [folder, entry] : celNames) {
        if (!entry.checked)
            continue;
        any = true;
        // Names are required of checked folders only; the first failing one in table order is
        // reported.
        if (entry.newName.isEmpty())
            return Refusal{NameMissing, {}, folder};
        if (!IsValidCelName(entry.newName))
            return Refusal{InvalidName, entry.newName, folder};
    }
    if (!any)
        return Refusal{NoneChecked, {}, {}};
    std::set<QString> seen;
    for (const auto& [folder, entry] : celNames) {
        // The set models the names side by side: checked folders enter under their new name, the
        // others under their present one. With newest take ".R1", renaming "A.R1" to "C" while
        // "C.R1" is unchecked enters "C.R1" twice, and the second is refused as "C".
        const QString name = entry.checked ? folderNameFor(entry.newName) : folder.toQString();
        if (!seen.insert(upper(name)).second)
            return Refusal{Duplicate, fos::wpath_class(name).stem().toQString(), folder};
    }
    return std::nullopt;
}

bool CutCelTables::offeredTake(const QString& extension) const
{
    // No extension is a choice only as long as the cut has no retake.
    if (extension.isEmpty())
        return newestTakeExtension.isEmpty();
    // Extensions compare as text, which for ".R1" to ".R9" is the order of their digits.
    return newestTakeExtension.compare(extension) <= 0;
}

std::vector<std::pair<QString, int>> CutCelTables::TakeItems(const QString& compositeName,
                                                             const QString& retakeName) const
{
    std::vector<std::pair<QString, int>> items;
    if (newestTakeExtension.isEmpty())
        items.emplace_back(compositeName, 0);
    // Takes older than the newest are left out: ".R7" gives the items 7, 8 and 9, and no retake
    // gives 0 followed by 1 to 9.
    for (int n = 1; n <= 9; ++n) {
        const QString s = QStringLiteral(".R%1").arg(n);
        if (newestTakeExtension.compare(s) <= 0)
            items.emplace_back(QStringLiteral("%1%2 (%3)").arg(retakeName).arg(n).arg(s), n);
    }
    return items;
}

bool CutCelTables::SelectOutputTake(int take)
{
    const QString s = take > 0 ? QStringLiteral(".R%1").arg(take) : QString();
    // False covers both a refused take and one already chosen, so the caller has nothing to update
    // in either case. A negative take would otherwise pass as the empty extension.
    if (take < 0 || take > 9 || !offeredTake(s) || s == outputTakeExtension)
        return false;
    outputTakeExtension = s;
    return true;
}

int CutCelTables::OutputTake() const
{
    if (outputTakeExtension.isEmpty())
        return 0;
    if (outputTakeExtension.size() == 3 && outputTakeExtension.startsWith(u".R") && outputTakeExtension[2] >= u'1' &&
        outputTakeExtension[2] <= u'9')
        return outputTakeExtension[2].unicode() - u'0';
    return -1;
}

std::vector<CutCelTables::Refusal> CutCelTables::CheckOutputTake()
{
    std::vector<Refusal> refusals;
    // Targets are compared with folder names, not with other typed names, so clearing an entry
    // does not affect the verdict on later ones.
    for (auto& [folder, entry] : celNames) {
        if (entry.newName.isEmpty())
            continue;
        const QString target = entry.newName + outputTakeExtension;
        if (sameIgnoringCase(folder.toQString(), target)) {
            refusals.push_back({SameName, target, folder});
            entry.newName.clear();
            continue;
        }
        for (const auto& other : celNames) {
            // If "B" was to be copied as "A" and the take changes to ".R2" while "A.R2" is listed,
            // the target is taken and the name is cleared. Leaving the loop at the first match
            // gives one refusal per folder.
            if (other.first != folder && sameIgnoringCase(other.first.toQString(), target)) {
                refusals.push_back({Duplicate, target, folder});
                entry.newName.clear();
                break;
            }
        }
    }
    return refusals;
}

fos::wpath_class CutCelTables::destinationOf(const fos::wpath_class& image, const std::string& folderName,
                                             const QString& newName)
{
    // "<tree>/<cel folder>/<file>" -> "<tree>/<folderName>/<new file>",
    // built on the native text: the tree stays the image's own.
    const std::string& text = image.native();
    const auto fileAt = text.rfind('/');
    // A slash at position 0 has no folder before it, and fileAt - 1 would wrap round and search
    // the whole text.
    if (fileAt == std::string::npos || fileAt == 0)
        return {};
    const auto folderAt = text.rfind('/', fileAt - 1);
    if (folderAt == std::string::npos)
        return {};
    const QString fileName =
        OS::Text::decodeFileName(QByteArrayView(text.data() + fileAt + 1, qsizetype(text.size() - fileAt - 1)));
    const QByteArray newFile = OS::Text::encodeFileName(NewCelFileName(fileName, newName, prefixCase()));
    std::string out;
    out.reserve(folderAt + 2 + folderName.size() + std::size_t(newFile.size()));
    // For "/cut/paint/A/A0001.png" folderAt is 10, so "/cut/paint/" is kept; folder "B.R1" and new
    // name "B" then give "/cut/paint/B.R1/B0001.png".
    out.append(text, 0, folderAt + 1)
        .append(folderName)
        .append(1, '/')
        .append(newFile.constData(), std::size_t(newFile.size()));
    return std::filesystem::path(std::move(out));
}

bool CutCelTables::GetCopyPlan(MovePlan& plan) const
{
    plan.clear();
    // A name that slipped past the edit's checks never reaches a path.
    std::map<fos::wpath_class, std::string> folderNames;
    for (const auto& [folder, entry] : celNames) {
        if (!entry.checked || entry.newName.isEmpty())
            continue;
        if (!IsValidCelName(entry.newName))
            return false;
        // The folder name is put in native form once per folder, as destinationOf joins bytes
        // rather than QString text.
        folderNames.emplace(folder, fos::wpath_class(entry.newName + outputTakeExtension).native());
    }
    for (const auto& [key, item] : celNumbers) {
        const auto folderName = folderNames.find(item.celName);
        if (!item.checked || folderName == folderNames.end())
            continue;
        // The lookup cannot fail: folderNames was filled from celNames just above, and the item's
        // folder was found in it.
        const QString& n = celNames.at(item.celName).newName;
        for (const fos::wpath_class& f : item.files)
            if (fos::wpath_class to = destinationOf(f, folderName->second, n); !to.empty())
                plan.emplace(f, std::move(to));
    }
    return !plan.empty();
}

bool CutCelTables::GetRenamePlan(MovePlan& plan) const
{
    plan.clear();
    for (const auto& [folder, entry] : celNames) {
        if (!entry.checked || entry.newName.isEmpty())
            continue;
        if (!IsValidCelName(entry.newName)) {
            // Folders handled earlier may already have added entries, and a refused plan must not
            // be left half filled.
            plan.clear();
            return false;
        }
        CutPath::PathSet files;
        // The folder is listed from the disk instead of from celNumbers, so a rename takes all its
        // listed images, whatever the checks of single drawings.
        cut->enumLinePath(files, folder);
        cut->enumPaintPath(files, folder);
        cut->enumCellPath(files, folder);
        const std::string folderName = fos::wpath_class(entry.newName + newestTakeExtension).native();
        for (const fos::wpath_class& f : files)
            if (fos::wpath_class to = destinationOf(f, folderName, entry.newName); !to.empty())
                plan.emplace(f, std::move(to));
    }
    return !plan.empty();
}

bool CutCelTables::GetCheckedFiles(std::set<fos::wpath_class>& files) const
{
    files.clear();
    // Items exist only for folders that were checked at the last refresh, so the folder's own
    // check need not be tested again.
    for (const auto& [key, item] : celNumbers)
        if (item.checked)
            files.insert(item.files.begin(), item.files.end());
    return !files.empty();
}

QString CutCelTables::ExampleFor(const fos::wpath_class& image) const
{
    // celNames is keyed by bare folder name, which is the last part of the image's parent path.
    const auto found = celNames.find(image.parent_path().filename());
    if (found == celNames.end() || found->second.newName.isEmpty())
        return {};
    return NewCelFileName(image.filename().toQString(), found->second.newName, prefixCase());
}

} // namespace Kestrova

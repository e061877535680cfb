// The import settings file of a cut: its two sections, reading, writing,
// saving under the ".ini" name, and loading with relinking of moved scans.
#include "dialog/import/data/import_all_cell_data.h"

#include "afx/file/archive.h"
#include "afx/file/file.h"
#include "afx/obj/exception.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/file/text_file.h"
#include "common/property/import_section.h"
#include "common/property/main.h"
#include "common/property/property_io.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"

#include "resource_ids.h"
#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* kSource = "src\\dialog\\import\\data\\importdata_all_cell";

// Answers whether body ran through without an error. A plain return inside body still counts as
// true, which is why Load and LoadAndRelink keep a separate loaded flag. The line comes from the
// caller's __LINE__, so each report names the call site and not this helper.
template <class Body>
bool ladder(int line, const fos::wpath_class& path, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{kSource, line, QString(), path.toQString()}, std::forward<Body>(body));
}

// Used here for its key names alone: reading and writing build their own section object from them,
// so loading a cut leaves the global option values untouched.
const Property::ImportOptionSection& globalSection() { return Property::theProp.importOption; }

QString cellSectionName() { return globalSection().key_section() + QStringLiteral("/cells"); }

// The nested form of each old section name comes first and the bare "cells" last.
// WriteSettingsFile deletes that bare section by the same literal, so the two must stay in step.
QStringList oldCellSectionNames()
{
    QStringList names;
    for (const QString& old : globalSection().key_oldSections())
        names.push_back(old + QStringLiteral("/cells"));
    names.push_back(QStringLiteral("cells"));
    return names;
}

// The extension includes its dot and is lowered first, so "CUT.INI" is taken as a settings file
// and not as an archive.
bool isIniPath(const fos::wpath_class& path) { return String::lower(path.extension()) == QStringLiteral(".ini"); }

// Cell 2 has its name under "data2" and its other keys under that same prefix; reader and writer
// both depend on this.
QString cellPrefix(std::int32_t i) { return QStringLiteral("data") + QString::number(i); }

} // namespace

void ImportAllCellData::LoadCellSection(const Property::ImportOptionSection& section)
{
    takeSwitches(section);
    // Needs withLineImages already taken from the section. FromSettings follows, so whatever it
    // sets wins over what the flag applied.
    switches.options.ApplyLeadFlag(switches.withLineImages);
    switches.options.FromSettings(section);
}

// The take is not part of this section; WriteSettingsFile puts it beside the cells as "retake".
void ImportAllCellData::StoreCellSection(Property::ImportOptionSection& section)
{
    section.withLineImages.set(switches.withLineImages);
    section.useCompositing.set(switches.useCompositing);
    section.compositeMissing.set(switches.compositeMissing);
    section.parentsOnly.set(switches.parentsOnly);
    switches.options.ToSettings(section);
}

void ImportAllCellData::ReadSettingsFile(const fos::wpath_class& path)
{
    if (path.empty())
        return;
    Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Read, QString());
    Property::ImportCellSection section(globalSection().key_section(), globalSection().key_oldSections());
    section.load(store);
    LoadCellSection(section);

    Property::IO io(cellSectionName(), oldCellSectionNames());
    // A file that exists but lacks the section gives a message and a normal return, with the
    // switches above already loaded. An absent file throws instead, and the ladder in Load turns
    // that into a failed load.
    if (!io.open(store)) {
        if (store.existed()) {
            ShowMessageBox(to_CString2(IDS_CEL_NUMBER_SECTION_MISSING, path.toQString(), cellSectionName()), MB_OK);
            return;
        }
        AfxThrowFileException(CFileException::fileNotFound, -1, path.toQString());
    }
    io.setFolder(path.parent_path());
    std::int32_t take = 0;
    io.read(store, QStringLiteral("retake"), take, 0);
    // Settled by Load, which knows the takes of the cut.
    switches.retake = take;
    // The vendor number of an ImportFileRef is an index into this table, so the table is read
    // along with the cells that refer to it.
    ReadVendorTable(io, store, QStringLiteral("data"));
    std::int32_t count = 0;
    io.read(store, QStringLiteral("data.count"), count, 0);
    // No more cells than a cell index names, nor than the keys there are.
    count = std::min({count, importCellLimit, std::int32_t(std::min<std::size_t>(io.keyCount(store), INT32_MAX))});
    if (count > 0) {
        cells.clear();
        nameIndex.clear();
    }
    for (std::int32_t i = 0; i < count; ++i) {
        QString name;
        io.read(store, cellPrefix(i), name, QString());
        if (name.isEmpty())
            continue;
        // The keys are read by the file's number i, the cell is reached by the index AddCell
        // answers. After a skipped empty name the two can differ.
        const std::int32_t index = AddCell(name);
        if (usableCell(index))
            cells[std::size_t(index)].ReadKeys(io, store, cellPrefix(i));
    }
    io.clearFolder();
    io.close();
}

void ImportAllCellData::WriteSettingsFile(const fos::wpath_class& path)
{
    if (path.empty())
        return;
    const QString name = globalSection().key_section();
    // The cut's own file, written within the cut alone.
    Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Write, name, bound());
    Property::ImportCellSection section(name, globalSection().key_oldSections());
    StoreCellSection(section);
    section.save(store);
    // No key of an earlier, longer cell list survives.
    store.DeleteKey(QStringLiteral("cells"), false);
    store.DeleteKey(cellSectionName(), false);
    Property::IO io(cellSectionName());
    // A failure is reported as denied access when the file is there, otherwise as not found.
    if (!io.create(store))
        AfxThrowFileException(fos::exists(path) ? CFileException::accessDenied : CFileException::fileNotFound, -1,
                              path.toQString());
    io.setFolder(path.parent_path());
    io.write(store, QStringLiteral("retake"), switches.retake);
    WriteVendorTable(io, store, QStringLiteral("data"));
    io.write(store, QStringLiteral("data.count"), std::int32_t(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        io.write(store, cellPrefix(std::int32_t(i)), cells[i].name);
        cells[i].WriteKeys(io, store, cellPrefix(std::int32_t(i)));
    }
    io.clearFolder();
    io.close();
    // Replaces the file whole; a failed write throws and keeps the old one.
    store.close();
}

bool ImportAllCellData::Save()
{
    if (settingsPath.empty())
        return false;
    return ladder(__LINE__, settingsPath, [&] {
        Tidy();
        if (isIniPath(settingsPath)) {
            WriteSettingsFile(settingsPath);
            return;
        }
        // Copied because replace_extension changes settingsPath in place, and the old file must
        // still be found for the trash afterwards.
        const fos::wpath_class old = settingsPath;
        settingsPath.replace_extension(QStringLiteral(".ini"));
        loadedPath = settingsPath;
        WriteSettingsFile(settingsPath);
        // Given up only once the new file is written.
        File::goTrash(old, bound());
    });
}

bool ImportAllCellData::Load(bool tidy)
{
    loadedPath.clear();
    if (settingsPath.empty() || !fos::is_regular(settingsPath))
        return false;
    bool loaded = false;
    const bool ran = ladder(__LINE__, settingsPath, [&] {
        Reset();
        if (isIniPath(settingsPath)) {
            // The inner ladder reports the error and Reset drops half-read cells; the outer one
            // then sees a normal return, so loaded stays false.
            if (!ladder(__LINE__, settingsPath, [&] { ReadSettingsFile(settingsPath); })) {
                Reset();
                return;
            }
        } else {
            CFile file;
            if (!BinFileOpen(file, settingsPath, bound()))
                return;
            CArchive ar(&file, CArchive::load, 4096);
            bool known = false;
            if (!ladder(__LINE__, settingsPath, [&] {
                    known = ReadArchive(ar);
                    ar.Close();
                })) {
                // After a failed read the archive is detached with Abort, which does not throw,
                // before the file beneath it is closed. On success Close has done this already.
                ar.Abort();
                BinFileClose(file);
                Reset();
                return;
            }
            BinFileClose(file);
            if (!known) {
                Reset();
                if (ShowMessageBox(IDS_LOG_FILE_VERSION_UNSUPPORTED, MB_YESNO) == IDYES) {
                    File::goTrash(settingsPath, bound());
                    // With the path empty, a later Save returns false at once and does not write
                    // the discarded file anew.
                    settingsPath.clear();
                }
                return;
            }
        }
        // The file's take, never below the takes the cut already has, and
        // the suffix built for it whether or not the take changed.
        const std::int32_t take = std::clamp(std::max(switches.retake, existingTake), existingTake, 9);
        switches.retake = take;
        takeSuffix = take <= 0 ? QString() : QStringLiteral(".R") + QString::number(take);
        if (tidy)
            Tidy();
        loaded = true;
    });
    if (!ran)
        Reset();
    return loaded;
}

bool ImportAllCellData::LoadAndRelink(CWnd* owner)
{
    if (!Load(false))
        return false;
    bool loaded = false;
    const bool ran = ladder(__LINE__, settingsPath, [&] {
        // Shared by all cells, so a folder move found for one cell also serves the following ones.
        FolderMap moves;
        for (ImportCell& cell : cells) {
            if (cell.RelinkSourceFiles(moves, owner))
                continue;
            // Reset may empty the list being looped over, so neither cell nor the loop may be used
            // after it; the branch ends in return.
            Reset();
            if (ShowMessageBox(IDS_LOG_FILE_READ_FAILED, MB_YESNO) == IDYES) {
                File::goTrash(settingsPath, bound());
                settingsPath.clear();
            }
            return;
        }
        if (!moves.empty()) {
            QString changes;
            for (const auto& [from, to] : moves)
                if (!from.empty() && !to.empty())
                    changes += from.toQString() + QStringLiteral(" ---> ") + to.toQString() + QStringLiteral("\n");
            fos::wpath_class target = settingsPath;
            target.replace_extension(QStringLiteral(".ini"));
            // On No the new paths stay in memory only. The message names the ".ini" target because
            // Save writes there even when an archive was loaded.
            if (ShowMessageBox(to_CString2(IDS_SCAN_FOLDERS_CHANGED, changes, target.toQString()), MB_YESNO) == IDYES)
                Save();
        }
        // Taken after Save, which may have changed settingsPath to the ".ini" name.
        loadedPath = settingsPath;
        Tidy();
        loaded = true;
    });
    if (!ran)
        Reset();
    return loaded;
}

} // namespace Kestrova

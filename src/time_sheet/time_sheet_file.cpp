// The sheet file: the header section, then one section per layer, through
// the settings store (which replaces the file through a temporary one, so
// that a failed write leaves the old file).
#include "time_sheet/time_sheet_data.h"

#include "common/property/settings_store_ini.h"
#include "time_sheet/time_sheet_sections.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace Kestrova {

// Only cells with number 0 or more get an entry. Numbers 1, -1, -1, 2 are stored as frames 0 and
// 3, and LoadSection fills the frames between them again.
void TimeSheetLayer::SaveSection(Property::TsLayerSection& section) const
{
    section.cutFolder.set(cutPath_.dir());
    section.celName.set(celName_.toQString());
    section.hidden.set(isHidden_);
    const std::int32_t n = length();
    for (std::int32_t f = 0; f < n; ++f) {
        const TimeSheetCell& cell = cells()[std::size_t(f)];
        if (cell.number >= 0)
            section.insertCell(f, cell.number, cell.letter);
    }
}

// Expects a freshly added layer and the sheet's frame count. SetFolder also reads the layer's
// image maps, so the binding is complete before the cells are.
void TimeSheetLayer::LoadSection(const Property::TsLayerSection& section, std::int32_t length)
{
    SetFolder(section.cutFolder.get(), fos::wpath_class(section.celName.get()));
    isHidden_ = section.hidden.get();
    Column& cells = writableCells();
    // A negative length would turn into a huge size_t, hence the floor of 0.
    cells.reserve(std::size_t(std::max(length, 0)));
    for (const Property::TsLayerSection::Cell& cell : section.cells()) {
        // The section keeps its cells sorted by frame, so the first one at or past the length ends
        // the loop for the rest too.
        if (cell.frame >= length || this->length() >= length)
            break;
        // Fills the column up to the entry's frame, so that push_back lands on exactly that index.
        // Entries at 0 and 3 with length 6: frames 1 and 2 are filled here, 4 and 5 by the last
        // call.
        Lengthen(cell.frame);
        cells.push_back({cell.number, cell.letter});
    }
    Lengthen(length);
}

namespace {

// Compares path text only and does not touch the disk. The folder itself does not count as below
// itself, since its relative path is ".".
bool liesBelow(const fos::wpath_class& file, const fos::wpath_class& folder)
{
    // Against an empty folder a relative file would come out as its own relative path and count as
    // below it.
    if (folder.empty())
        return false;
    // Whole path components are compared, not leading characters: /a/cut2/x seen from /a/cut gives
    // ../cut2/x, which is not below. The result is empty when one path is absolute and the other
    // is not.
    const std::filesystem::path relative =
        file.path().lexically_normal().lexically_relative(folder.path().lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

} // namespace

// Picks the bound for access to a sheet file; the first match wins: the cut, then the held folder,
// then the user's own choice.
File::Bound SheetFileBound(const fos::wpath_class& file, const CutPath& cut, const File::Bound& ownFolder)
{
    if (cut.isValid() && liesBelow(file, cut.dir()))
        return cut.bound();
    // The file must sit directly in the held folder, while a cut accepts it at any depth.
    if (ownFolder.isHeld() &&
        file.path().lexically_normal().parent_path() == std::filesystem::path(ownFolder.folder()).lexically_normal())
        return ownFolder;
    // A sheet saved through a dialog outside any cut.
    return File::Bound::usersOwnFile();
}

// Climbs from the file's folder towards the root and returns the nearest folder that passes one of
// the three cut tests, or an empty path.
fos::wpath_class SheetPlaceCutDir(const fos::wpath_class& sheetFile)
{
    const std::filesystem::path file = sheetFile.path().lexically_normal();
    for (std::filesystem::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        const fos::wpath_class named(folder);
        if (CutPath::isCutRoot(named) || CutPath::isOld3CutRoot(named) || CutPath::isOldCutRoot(named))
            return named;
        // The parent of a root is the root itself, so without this the loop would not end for an
        // absolute path.
        if (folder == folder.parent_path())
            break;
    }
    return {};
}

// The place of the file outranks the layers; among the layers the lowest index with a cut folder
// decides.
fos::wpath_class SheetCutDir(const fos::wpath_class& sheetFile, const TimeSheetData& sheet)
{
    if (fos::wpath_class place = SheetPlaceCutDir(sheetFile); !place.empty())
        return place;
    for (std::int32_t i = 0; i < sheet.layerCount(); ++i) {
        const fos::wpath_class& cut = sheet.GetLayer(i).cutPath().dir();
        if (!cut.empty())
            return cut;
    }
    return {};
}

bool TimeSheetData::SaveFile(const fos::wpath_class& path, const File::Bound& within) const
{
    if (path.empty())
        return false;
    Property::TsDataSection header;
    Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Write, QString(), within);
    header.imageKind.set(imageKind_);
    header.title.set(title_);
    header.cutName.set(cutName_);
    header.memo.set(memo_);
    // A negative value must become 0 before the cast, or -1 would be stored as 4294967295.
    header.pageSeconds.set(std::uint32_t(std::max(pageSeconds_, 0)));
    header.layerCount.set(std::uint32_t(layers_.size()));
    // Trailing cells without an entry would be lost without this count, which gives the layers
    // their length on loading.
    header.frameCount.set(std::uint32_t(frameCount()));
    movie_.Save(header.movie);
    if (!header.save(store))
        return false;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Property::TsLayerSection section{std::int32_t(i)};
        layers_[i].SaveSection(section);
        section.save(store);
    }
    store.close();
    return true;
}

// Both overloads clear the last refusal first, so that the text found after a false belongs to
// this call.
bool TimeSheetData::LoadFile(const fos::wpath_class& path)
{
    loadRefusal_.clear();
    if (path.empty()) {
        loadRefusal_ = "no file is named";
        return false;
    }
    Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Read, QString());
    return LoadFrom(path, store);
}

bool TimeSheetData::LoadFile(const fos::wpath_class& path, const File::Bound& within)
{
    loadRefusal_.clear();
    if (path.empty()) {
        loadRefusal_ = "no file is named";
        return false;
    }
    Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Read, QString(), within);
    return LoadFrom(path, store);
}

bool TimeSheetData::LoadFrom(const fos::wpath_class& path, Property::SettingsStoreINI& store)
{
    Property::TsDataSection header;
    if (!header.load(store)) {
        // The error code overload does not throw; on failure the size is not 0 and the last
        // message is chosen.
        std::error_code ec;
        if (!store.existed())
            loadRefusal_ = "the file does not exist";
        else if (std::filesystem::file_size(path.path(), ec) == 0 && !ec)
            loadRefusal_ = "the file is empty";
        else
            loadRefusal_ = "this is not a time sheet: it has no [" + header.key_section().toStdString() + "] section";
        return false;
    }
    // Both counts are clamped by their items: at most a full sheet. The
    // layers are read before the sheet is reset, so a refused file leaves
    // it as it was; a layer whose cells cannot be read refuses the file,
    // which a later save would otherwise overwrite with empty layers.
    const std::uint32_t count = header.layerCount.get();
    const std::int32_t length = std::int32_t(header.frameCount.get());
    std::vector<std::unique_ptr<Property::TsLayerSection>> sections;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto section = std::make_unique<Property::TsLayerSection>(std::int32_t(i));
        // A missing section is passed over and the later layers move up: with Layer0 and Layer2
        // present out of three, the sheet gets two layers.
        if (!section->load(store))
            continue;
        if (section->cellsUnreadable()) {
            loadRefusal_ = "the cells of layer " + std::to_string(i) +
                           " are in a form this program cannot read (frame=number entries separated by blanks)";
            return false;
        }
        sections.push_back(std::move(section));
    }
    Reset();
    imageKind_ = header.imageKind.get();
    SetTextFields(header.title.get(), header.cutName.get(), header.memo.get());
    pageSeconds_ = std::int32_t(header.pageSeconds.get());
    // Must precede UpdateSheetSize, which fits the loaded movie size to the sheet.
    movie_.Load(header.movie);
    for (const auto& section : sections) {
        layers_.emplace_back();
        layers_.back().LoadSection(*section, length);
    }
    EqualizeLayerLengths();
    // Kind 2 without a single such image falls back to kind 1, also for a sheet without layers.
    // This must come before the sizes are measured, as they depend on the kind.
    if (imageKind_ == 2 &&
        std::none_of(layers_.begin(), layers_.end(), [](const TimeSheetLayer& l) { return !l.imageMap(2).empty(); }))
        imageKind_ = 1;
    UpdateSheetSize();
    return true;
}

} // namespace Kestrova

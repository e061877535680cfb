// The build settings files of one cut folder, per take, and which of them
// applies to a cel folder.
//
// Every take that has cel folders has a default file, "Build" + the take's
// suffix (".ini", ".R1.ini" .. ".R9.ini"), written when missing, and any
// number of named files "Build_" + name + suffix, each claiming a set of
// cel folders (its targets); the default applies to the folders no named
// file claims. Only the latest take's files are added, renamed, deleted and
// edited; older takes' files are read and used as they are. File and
// folder names compare ignoring case (fos::upper_less), so A.R2 and a.r2
// are one folder.
//
// Everything runs on the user-interface thread, except the queries a
// build job's workers make on the job's own instance while nothing changes
// it: SectionFor, GetSectionName, FindSectionByName and the sections'
// getters.
#pragma once

#include "common/cut/cut_listing.h"
#include "common/cut/cut_path.h"
#include "common/fos/wpath.h"
#include "common/property/build_section.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Kestrova {

class BuildOptions {
public:
    static constexpr std::size_t takeCount = 10;
    using PathSet = std::set<fos::wpath_class, fos::upper_less>;
    using FolderSet = Property::BuildSection::TargetSet;
    using SectionMap = std::map<fos::wpath_class, std::unique_ptr<Property::BuildSection>, fos::upper_less>;
    using TargetMap = std::map<fos::wpath_class, fos::wpath_class, fos::upper_less>;

    // Bound to the main frame's cut (not owned), and loaded from it; the
    // frame builds its instance this way before any cut is open.
    explicit BuildOptions(CutPath& cut);
    // A cut folder of its own; empty when the folder is no cut folder.
    explicit BuildOptions(const fos::wpath_class& cutFolder);
    virtual ~BuildOptions();
    BuildOptions(const BuildOptions&) = delete;
    BuildOptions& operator=(const BuildOptions&) = delete;

    void Clear();
    // Reads every settings file of the cut and writes the missing default
    // files. A failure is shown in an error box and leaves the object empty.
    // listing: the cut's folders as the caller read them a moment ago;
    // without it they are read here.
    void Load(const CutListing* listing = nullptr);
    // Writes every changed section, or every section when force is true.
    void Save(bool force);

    // The take a settings path is registered for; 0 when it is not.
    std::size_t TakeOf(const fos::wpath_class& path) const;
    Property::BuildSection* FindSectionByName(const fos::wpath_class& path) const;
    // The path under which section is held; empty when it is held nowhere.
    fos::wpath_class GetSectionName(const Property::BuildSection* section) const;
    // The section that applies to the cels of a cel folder (the folder of
    // the paint image): a named file of the folder's take that lists it,
    // else the take's default; an empty name gives take 0's default.
    Property::BuildSection* SectionFor(const fos::wpath_class& folder) const;
    // Every section's targets mapped to its path; a folder listed twice
    // keeps its first path (takes ascending, paths in order).
    TargetMap MapTargetsToSections() const;
    bool GetTargets(FolderSet& targets, const fos::wpath_class& path) const;
    bool SetTargets(const FolderSet& targets, const fos::wpath_class& path);
    fos::wpath_class DefaultPathOf(std::size_t take) const;

    // New named files of the latest take, and new names of them. The name
    // must be usable as it stands (see IsValidSettingsName); each answers
    // false, changing nothing, when it is not, when the file exists among
    // the take's named files, or when the file cannot be written.
    bool AddSettings(fos::wpath_class& path, const QString& name);
    bool DuplicateSettings(fos::wpath_class& path, const QString& name, const fos::wpath_class& source);
    // Writes the new file first and then moves the old one to the trash;
    // when the trash refuses, the new file is removed again.
    bool RenameSettings(fos::wpath_class& path, const QString& name, const fos::wpath_class& oldPath);
    // Moves a named file of the latest take to the trash (clearing its
    // read-only flag) and gives its targets back to the take's default.
    bool DeleteSettings(const fos::wpath_class& path);
    // Runs the basic settings sheet on the section at path, read-only for
    // a file of an older take; true when it ended with OK on an editable
    // file, which is then saved. False without a section there.
    bool EditSettings(const fos::wpath_class& path);
    // The name part of a named file: without "Build_" and its take suffix.
    QString DisplayName(const fos::wpath_class& path) const;

    bool SettingsVersionDiffers() const;
    // Tells the user once that settings of another program version were
    // loaded; afterwards every section reports this program's version.
    void ReportSettingsVersions();
    // The cut is valid and the latest take's default file is loaded.
    bool HasSelectedSettings() const;
    // The load was refused because the cut's folder was moved or replaced
    // while it was open; the user was told so.
    bool Refused() const { return refused_; }

    // What the build pane lists.
    const CutPath& cut() const { return *cut_; }
    std::size_t latestTake() const { return latestTake_; }
    bool hasLineImages() const { return hasLineImages_; }
    const fos::wpath_class& defaultPath(std::size_t take) const { return defaultPaths_.at(take); }
    const PathSet& namedPaths(std::size_t take) const { return namedPaths_.at(take); }
    const FolderSet& takeFolders(std::size_t take) const { return takeFolders_.at(take); }

    // A name the three file operations accept: not empty, none of the
    // eleven characters " .:*?\"<>|/\\" nor a control character, no device
    // name, and unchanged by File::toValidFileName.
    static bool IsValidSettingsName(const QString& name);

private:
    void loadFiles(const CutListing* listing);
    void loadTake(std::size_t take);
    std::unique_ptr<Property::BuildSection> makeSection(const fos::wpath_class& path) const;
    // The path of a new named file of the latest take; empty when the name
    // or the path it makes is refused.
    fos::wpath_class namedPathFor(const QString& name) const;
    bool addNamed(fos::wpath_class& path, const QString& name, const Property::BuildSection* model);
    void registerNamed(std::size_t take, const fos::wpath_class& path, std::unique_ptr<Property::BuildSection> s);
    void unregisterNamed(std::size_t take, const fos::wpath_class& path);

    CutPath ownCut_;
    CutPath* cut_;
    std::array<SectionMap, takeCount> sections_;
    std::array<FolderSet, takeCount> takeFolders_;
    std::array<fos::wpath_class, takeCount> defaultPaths_;
    std::array<PathSet, takeCount> namedPaths_;
    std::map<fos::wpath_class, std::size_t, fos::upper_less> takeOf_;
    bool hasLineImages_ = false;
    bool refused_ = false;
    std::size_t latestTake_ = 0;
};

// The take suffixes ".ini", ".R1.ini" .. ".R9.ini", the default file names
// and the search patterns of the named files, by take; an index of 10 or
// more throws std::out_of_range.
const std::array<QString, BuildOptions::takeCount>& buildFileSuffixes();
const std::array<QString, BuildOptions::takeCount>& MakeBuildFileNames();
const std::array<QString, BuildOptions::takeCount>& MakeBuildFilePatterns();
// "Celvane\1.4\Build", "Celvane/1.5/Build": the names older files used.
const QStringList& MakeOldBuildSectionNames();
// "Celvane/1.6/Build".
const QString& buildSectionName();

// The text that tells of settings of another program version, by the
// lowest version found: empty when it equals own.
QString settingsVersionNotice(std::int32_t lowest, std::int32_t own);

} // namespace Kestrova

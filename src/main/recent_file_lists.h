// The application's ten recent-file lists. Each is a framework recent-file
// list described by one file-dialog section (profile section, entry name
// format, display length). In memory the entries are full paths; in the
// profile they are relative to the settings folder, so moving that folder
// together with the listed files keeps the lists. Files that no longer
// exist are dropped when a list is read and when it is written.
//
// The ten sections (file kind: section name, profile section, entries,
// display length; entry format "File%d"):
//   1 image files          "OpenImageFile"     "Recent File List"       16 40
//   2 cut folders          "OpenCutFolder"     "Recent Cut Folders"     16 40
//   3 checker image sets   "OpenCheckerSet"    "Recent Checker Sets"    16 40
//   4 palettes             "OpenPalette"       "Recent Palettes"        16 40
//   5 reference images     "OpenReference"     "Recent References"      16 40
//   6-8 conversion tables  "OpenConvertTableN" "Recent Convert Tables N" 16 40 (N = 0, 1, 2)
//   9 time sheets of a cut "OpenCutTimeSheet"  "Recent Cut Time Sheets" 32 40
//  10 time-sheet colours   "OpenTimeSheetColor" "Recent Time Sheet Colors" 16 40
// The ten sections are sections of theProp as well, so their folder, filter
// and last path are saved with the settings.
#pragma once

#include "afx/doc/recent_file_list.h"
#include "common/property/file_dialog.h"

#include <array>

namespace Kestrova {

inline constexpr int recentListCount = 10;

// The sections in creation order (index 0 is list 1).
std::array<Property::FileDialogSection*, recentListCount>& recentListSections();
// The number of entries of list index (0-based).
int recentListSize(int index);

// Makes and reads a list; none (after an error box) when that fails.
CRecentFileList* CreateRecentFileList(Property::FileDialogSection& section, int entries);
void ReadRecentFileList(CRecentFileList& list);
// Nothing when the settings are not to be written.
void WriteRecentFileList(CRecentFileList& list);
// Writes (an error is shown and the release goes on) and deletes the list.
void ReleaseRecentFileList(CRecentFileList*& list);
void RemoveMissingRecentFiles(CRecentFileList* list);
void ClearRecentFileList(CRecentFileList* list);

} // namespace Kestrova

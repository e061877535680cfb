// The application's time sheet menu entries beside New: the time sheets of
// the current cut, the colour sets of the sheet editor and the separate
// empty-cell background.
#include "main/celvane_app.h"

#include "common/error/ladder.h"
#include "common/property/main.h"
#include "document_view/tsview_usage.h"
#include "main/recent_file_lists.h"
#include "resource_ids.h"
#include "time_sheet/time_sheet_editor.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/doc/recent_file_list.h"
#include "afx/obj/exception.h"

#include <QDirIterator>

#include <set>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\celvane_cmd";
constexpr int cutTimeSheetList = 8;
constexpr int colorSetList = 9;

Property::TsColorSection& colours() { return Property::theProp.tsColor; }

// The list's entry n as a path; throws for an index outside the list.
fos::wpath_class entryOf(CRecentFileList& list, int index)
{
    if (index < 0 || index >= list.GetSize())
        AfxThrowInvalidArgException();
    return fos::wpath_class(list[index]);
}

// The chosen set's colours into the settings, then every editor redrawn.
void applyColorSet(const QString& name)
{
    colours().colorSet.set(name);
    std::array<std::uint32_t, Property::TsColorSection::count> scheme = Property::TsColorSection::whiteScheme();
    if (!name.isEmpty())
        Property::TsColorSection::ReadSchemeFile(
            recentListSections()[colorSetList]->folder.get() / fos::wpath_class(name + QStringLiteral(".ini")), scheme);
    Property::theProp.loadTsColor(scheme);
    TimeSheetEditor::RefreshAll();
    TsViewUsage::RefreshAll();
}

// The list's entry at index when it names a file (the list keeps empty
// slots up to its size).
bool hasEntry(CRecentFileList* list, int index)
{
    return list && index >= 0 && index < list->GetSize() && !(*list)[index].isEmpty();
}

// A colour set's name: its file's name less ".ini", the name it is chosen,
// stored and read back by.
QString colorSetName(const fos::wpath_class& file) { return file.stem().toQString(); }

// The set an entry of the list names (the entries are the folder and the
// set's name, without extension).
QString colorSetOf(const QString& entry) { return fos::wpath_class(entry).filename().toQString(); }

} // namespace

std::set<fos::wpath_class> CCelvaneApp::FindTimeSheetFiles(const fos::wpath_class& folder)
{
    std::set<fos::wpath_class> found;
    QDirIterator files(folder.toQString(), {QStringLiteral("*.tolmi_ts")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found.insert(fos::wpath_class(files.next()));
    return found;
}

bool CCelvaneApp::OnOpenCutTimeSheet(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        if (!recentCutTimeSheets)
            return;
        const int index = int(id) - int(ID_SHEET_IN_CUT_FIRST);
        const fos::wpath_class path = entryOf(*recentCutTimeSheets, index);
        if (fos::exists(path))
            OpenImageDocument(path);
        else
            recentCutTimeSheets->Remove(index);
    });
    return true;
}

void CCelvaneApp::OnUpdateCutTimeSheetMenu(CCmdUI* cmdUI)
{
    CRecentFileList* list = recentCutTimeSheets;
    const fos::wpath_class cut = GetCurrentCutDir();
    if (!list || cut.empty()) {
        cmdUI->Enable(false);
        return;
    }
    if (cmdUI->m_pSubMenu)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        recentListSections()[cutTimeSheetList]->folder.set(cut);
        for (int i = list->GetSize(); i-- > 0;)
            list->Remove(i);
        int added = 0;
        for (const fos::wpath_class& file : FindTimeSheetFiles(cut)) {
            if (added++ == recentListSize(cutTimeSheetList))
                break;
            list->Add(file.toQString());
        }
        list->m_strCurrentFolder = settingsFolder.toQString();
        list->m_nMaxDisplayLength = 256;
        list->UpdateMenu(cmdUI);
    });
}

bool CCelvaneApp::OnSelectTimeSheetColors(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        const int index = int(id) - int(ID_SHEET_COLOR_SETTINGS);
        if (!hasEntry(recentTimeSheetColors, index))
            return;
        applyColorSet(colorSetOf((*recentTimeSheetColors)[index]));
    });
    return true;
}

void CCelvaneApp::OnUpdateTimeSheetColorMenu(CCmdUI* cmdUI)
{
    CRecentFileList* list = recentTimeSheetColors;
    if (!list || cmdUI->m_pSubMenu) {
        cmdUI->Enable(false);
        cmdUI->SetRadio(false);
        return;
    }
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        for (int i = list->GetSize(); i-- > 0;)
            list->Remove(i);
        const fos::wpath_class folder = recentListSections()[colorSetList]->folder.get();
        std::set<fos::wpath_class> files;
        for (const QString& name : QDir(folder.toQString()).entryList({QStringLiteral("*.ini")}, QDir::Files))
            files.insert(folder / fos::wpath_class(name));
        int added = 0;
        for (const fos::wpath_class& file : files) {
            if (added == recentListSize(colorSetList))
                break;
            const QString name = colorSetName(file);
            if (name.isEmpty())
                continue;
            list->Add((folder / fos::wpath_class(name)).toQString());
            ++added;
        }
        // Entries of the colour folder show as the sets' names alone.
        list->m_strCurrentFolder = folder.toQString();
        list->m_nMaxDisplayLength = 256;
        list->UpdateMenu(cmdUI);
        OnUpdateTimeSheetColorItem(cmdUI);
    });
}

void CCelvaneApp::OnUpdateTimeSheetColorItem(CCmdUI* cmdUI)
{
    CRecentFileList* list = recentTimeSheetColors;
    const int index = int(cmdUI->m_nID) - int(ID_SHEET_COLOR_SETTINGS);
    const bool inside = hasEntry(list, index);
    cmdUI->Enable(inside);
    cmdUI->SetRadio(inside && colorSetOf((*list)[index]) == colours().colorSet.get());
}

void CCelvaneApp::OnTimeSheetColorsDefault()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { applyColorSet(QString()); });
}

void CCelvaneApp::OnUpdateTimeSheetColorsDefault(CCmdUI* cmdUI)
{
    const bool listed = recentTimeSheetColors != nullptr;
    cmdUI->Enable(listed);
    cmdUI->SetRadio(listed && colours().colorSet.get().isEmpty());
}

void CCelvaneApp::OnToggleEmptyCellBackground()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        colours().emptyCellColor.set(!colours().emptyCellColor.get());
        TimeSheetEditor::RefreshAll();
        TsViewUsage::RefreshAll();
    });
}

void CCelvaneApp::OnUpdateEmptyCellBackground(CCmdUI* cmdUI)
{
    // Only a set with an empty-cell colour (its alpha byte) can show it.
    const bool hasColour = (colours().color(18) >> 24) != 0;
    cmdUI->Enable(hasColour);
    cmdUI->SetCheck(hasColour && colours().emptyCellColor.get() ? 1 : 0);
}

} // namespace Kestrova

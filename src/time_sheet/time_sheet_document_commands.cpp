// The time sheet document's menu commands: save, save a copy, export, the
// two per-layer movie commands and the sheet settings, with the rules that
// enable them.
#include "time_sheet/time_sheet_document.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "common/error/ladder.h"
#include "common/property/file_dialog.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

// Each menu id is tied to an update handler, which greys or enables the item, and to a command
// handler, which acts on the sheet. The commands that open dialogs run inside RunInErrorLadderBox
// and leave without a change when the user cancels. Dialog settings live in function-local
// statics, so all sheet documents share them while the program runs. The two per-layer commands
// meet in SaveLayerMoviesTo and differ there by one flag.
constexpr const char* sourceName = "src\\time_sheet\\TimeSheetDocument";

// The three entries share one filter and one extension list and differ only in their name. The
// index is used unchecked, so it must be 0, 1 or 2; the returned reference stays valid until the
// program ends.
Property::FileDialogSection& exportSection(int which)
{
    static const QString filter = QStringLiteral("XPS (*.xps);;ARD (*.ard);;ARDJ (*.ardj);;TSH (*.tsh);;CSV (*.csv)");
    static const QString extensions = QStringLiteral(".xps;.ard;.ardj;.tsh;.csv");
    static Property::FileDialogSection sections[] = {
        {QStringLiteral("TimeSheetExport"), filter, extensions},
        {QStringLiteral("TimeSheetExport2"), filter, extensions},
        {QStringLiteral("TimeSheetExport3"), filter, extensions},
    };
    return sections[which];
}

Property::FileDialogSection& layerFolderSection(bool materials)
{
    static Property::FileDialogSection materialsSection(QStringLiteral("TimeSheetLayerMaterialsFolder"), QString(),
                                                        QString());
    static Property::FileDialogSection moviesSection(QStringLiteral("TimeSheetLayerMoviesFolder"), QString(),
                                                     QString());
    return materials ? materialsSection : moviesSection;
}

} // namespace

// Ids without an entry here go on to the TolmiDocument map named as the base. The table and the
// map are static because the caller keeps a pointer to them.
const MessageMap* TimeSheetDocument::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onUpdate<&TimeSheetDocument::OnUpdateSave>(ID_FILE_SAVE),
        onCommand<&TimeSheetDocument::OnSaveCopyAs>(ID_FILE_SAVE_COPY_AS),
        onUpdate<&TimeSheetDocument::OnUpdateHasFrames>(ID_FILE_SAVE_COPY_AS),
        onCommand<&TimeSheetDocument::OnExport>(ID_SHEET_EXPORT),
        onUpdate<&TimeSheetDocument::OnUpdateSavedHasFrames>(ID_SHEET_EXPORT),
        onCommand<&TimeSheetDocument::OnSaveLayerMaterials>(ID_SHEET_SAVE_LAYER_MATERIAL_AVI),
        onUpdate<&TimeSheetDocument::OnUpdateSavedHasFrames>(ID_SHEET_SAVE_LAYER_MATERIAL_AVI),
        onCommand<&TimeSheetDocument::OnSaveLayerMovies>(ID_SHEET_SAVE_LAYER_MOVIE_AVI),
        onUpdate<&TimeSheetDocument::OnUpdateHasFrames>(ID_SHEET_SAVE_LAYER_MOVIE_AVI),
        onCommand<&TimeSheetDocument::OnSheetSettings>(ID_SHEET_SETTINGS),
    };
    static constexpr MessageMap map{&TolmiDocument::GetThisMessageMap, entries};
    return &map;
}

bool TimeSheetDocument::HasFrames() const { return sheet_->layerCount() > 0 && sheet_->frameCount() > 0; }

// Picks the settings by frame rate: 12 and 15 share the second entry, 24 and 30 the third, and any
// other rate, such as 25, falls to the first.
Property::FileDialogSection& TimeSheetDocument::ExportDialogSection(std::int32_t framesPerSecond)
{
    switch (framesPerSecond) {
    case 12:
    case 15: return exportSection(1);
    case 24:
    case 30: return exportSection(2);
    default: return exportSection(0);
    }
}

void TimeSheetDocument::OnUpdateSave(CCmdUI* cmdUI)
{
    cmdUI->Enable(IsModified());
    cmdUI->SetCheck(0);
}

// Asks for frames but not for a file, so a sheet never saved can still be copied or have its layer
// movies made.
void TimeSheetDocument::OnUpdateHasFrames(CCmdUI* cmdUI)
{
    cmdUI->Enable(HasFrames());
    cmdUI->SetCheck(0);
}

// Stricter than OnUpdateHasFrames: a sheet with frames but no file path yet keeps the item grey.
void TimeSheetDocument::OnUpdateSavedHasFrames(CCmdUI* cmdUI)
{
    cmdUI->Enable(!filePath_.empty() && HasFrames());
    cmdUI->SetCheck(0);
}

// The empty path names no target, and false asks DoSave not to take the copy's path as the
// document's own.
void TimeSheetDocument::OnSaveCopyAs() { DoSave(QString(), false); }

void TimeSheetDocument::OnExport()
{
    RunInErrorLadderBox({sourceName, 790, {}, {}}, [&] {
        fos::wpath_class chosen;
        // With no folder remembered the export starts in the sheet's cut.
        if (!Dialog::saveFile(chosen, ExportDialogSection(sheet_->movie().frameRate),
                              LoadStringToWstr(IDS_SHEET_EXPORT_TITLE), theApp.GetMainWnd(), cutPath_.dir()) ||
            chosen.empty())
            return;
        // Never over an image the sheet shows; another letter case is
        // another file here.
        if (chosen == currentSet().path)
            return;
        // Calls the base class's DoSave by name, past this class's override, with the chosen path
        // and without making it the document's own.
        CDocument::DoSave(chosen.toQString(), false);
    });
}

void TimeSheetDocument::SaveLayerMoviesTo(bool materials, int line)
{
    RunInErrorLadderBox({sourceName, line, {}, {}}, [&] {
        // Checked before the folder dialog, so nobody is asked for a folder when the cel images
        // fail the check.
        if (!sheet_->CheckLayerCelImages(true))
            return;
        Property::FileDialogSection& section = layerFolderSection(materials);
        // Only an empty remembered folder is filled with the cut's folder; one chosen earlier is
        // kept.
        if (section.folder.get().empty())
            section.folder.set(cutPath_.dir());
        const QString title = LoadStringToWstr(materials ? IDS_SHEET_MATERIALS_TITLE : IDS_SHEET_MOVIES_TITLE) +
                              LoadStringToWstr(IDS_SHEET_FOLDER_PROMPT);
        fos::wpath_class folder;
        if (!Dialog::openFolder(folder, section, title, theApp.GetMainWnd()) || folder.empty())
            return;
        sheet_->SaveLayerMovies(folder, materials);
    });
}

void TimeSheetDocument::OnSaveLayerMaterials() { SaveLayerMoviesTo(true, 823); }

void TimeSheetDocument::OnSaveLayerMovies() { SaveLayerMoviesTo(false, 856); }

void TimeSheetDocument::OnSheetSettings() { EditSettings(false); }

} // namespace Kestrova

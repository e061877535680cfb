#include "main/recent_file_lists.h"

#include "afx/app/settings_store.h"
#include "common/error/ladder.h"
#include "common/file/file.h"
#include "common/property/main.h"

#include <memory>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\extern";
constexpr int displayLength = 40;

Property::FileDialogSection makeSection(const char* name, const char* recentSection, QString filter = QString(),
                                        QString extensions = QString())
{
    return Property::FileDialogSection(QString::fromLatin1(name), std::move(filter), std::move(extensions),
                                       QString::fromLatin1(recentSection), QStringLiteral("File%d"), displayLength);
}

// One extension for the tables of the three convert kinds.
QString convertTableFilter() { return QStringLiteral("変換テーブル (*.tolmi_convert);;すべてのファイル (*)"); }
QString convertTableExtension() { return QStringLiteral("tolmi_convert"); }

fos::wpath_class baseFolder() { return Property::theProp.settingsFile().parent_path(); }

} // namespace

std::array<Property::FileDialogSection*, recentListCount>& recentListSections()
{
    static Property::FileDialogSection sections[recentListCount] = {
        makeSection("OpenImageFile", "Recent File List",
                    QStringLiteral("画像ファイル (*.png *.tif *.tiff *.jpg *.jpeg *.bmp);;すべてのファイル (*)")),
        makeSection("OpenCutFolder", "Recent Cut Folders"),
        makeSection("OpenCheckerSet", "Recent Checker Sets",
                    QStringLiteral("チェッカー設定 (*.tolmi_checker);;すべてのファイル (*)"),
                    QStringLiteral("tolmi_checker")),
        // Palettes of every form; the form follows the extension.
        makeSection("OpenPalette", "Recent Palettes",
                    QStringLiteral("パレット・ファイル (*.tolmi_palette *.kpl *.csv);;すべてのファイル (*)"),
                    QStringLiteral("tolmi_palette;kpl;csv")),
        makeSection("OpenReference", "Recent References"),
        makeSection("OpenConvertTable0", "Recent Convert Tables 0", convertTableFilter(), convertTableExtension()),
        makeSection("OpenConvertTable1", "Recent Convert Tables 1", convertTableFilter(), convertTableExtension()),
        makeSection("OpenConvertTable2", "Recent Convert Tables 2", convertTableFilter(), convertTableExtension()),
        makeSection("OpenCutTimeSheet", "Recent Cut Time Sheets"),
        makeSection("OpenTimeSheetColor", "Recent Time Sheet Colors"),
    };
    static std::array<Property::FileDialogSection*, recentListCount> pointers = [] {
        std::array<Property::FileDialogSection*, recentListCount> all{};
        // Each is a section of the settings file too (its folder, filter
        // and last path are kept between runs).
        for (int i = 0; i < recentListCount; ++i) {
            all[i] = &sections[i];
            Property::theProp.addSection(sections[i]);
        }
        return all;
    }();
    return pointers;
}

int recentListSize(int index) { return index == 8 ? 32 : 16; }

CRecentFileList* CreateRecentFileList(Property::FileDialogSection& section, int entries)
{
    std::unique_ptr<CRecentFileList> list;
    section.setRecentEntryCount(entries);
    const bool done = RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        list = std::make_unique<CRecentFileList>(0, section.recentSection(), section.recentEntryFormat(), entries,
                                                 section.recentDisplayLength());
        ReadRecentFileList(*list);
    });
    return done ? list.release() : nullptr;
}

void ReadRecentFileList(CRecentFileList& list)
{
    const fos::wpath_class base = baseFolder();
    ClearRecentFileList(&list);
    const AfxProfileReadScope reads; // one parse for the list's entries
    list.ReadList();
    for (int i = 0; i < list.GetSize(); ++i)
        if (!list[i].isEmpty())
            list[i] = File::toComplatePath(base, fos::wpath_class(list[i])).toQString();
    RemoveMissingRecentFiles(&list);
}

void WriteRecentFileList(CRecentFileList& list)
{
    if (Property::theProp.skipSettingsSave)
        return;
    const fos::wpath_class base = baseFolder();
    RemoveMissingRecentFiles(&list);
    for (int i = 0; i < list.GetSize(); ++i)
        if (!list[i].isEmpty())
            list[i] = File::toRelativePath(base, fos::wpath_class(list[i])).toQString();
    list.WriteList();
    ClearRecentFileList(&list);
}

void ReleaseRecentFileList(CRecentFileList*& list)
{
    if (!list)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { WriteRecentFileList(*list); });
    delete std::exchange(list, nullptr);
}

void RemoveMissingRecentFiles(CRecentFileList* list)
{
    if (!list)
        return;
    for (int i = list->GetSize() - 1; i >= 0; --i)
        if (!(*list)[i].isEmpty() && !fos::exists(fos::wpath_class((*list)[i])))
            list->Remove(i);
}

void ClearRecentFileList(CRecentFileList* list)
{
    if (!list)
        return;
    for (int i = list->GetSize() - 1; i >= 0; --i)
        list->Remove(i);
}

} // namespace Kestrova

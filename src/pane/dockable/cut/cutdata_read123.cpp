// The old project archives of CutData: read once through
// OldProjectReader, their checked cels, view settings and palette taken
// over, then replaced by the project file.
#include "pane/dockable/cut/cutdata.h"

#include "pane/dockable/cut/old_project_archive.h"
#include "pane/dockable/palette/colordatas.h"

#include "afx/file/file.h"
#include "common/error/ladder.h"
#include "common/file/file.h"

#include <chrono>
#include <thread>

namespace Kestrova {

namespace {

constexpr const char* source = "src\\pane\\dockable\\cut\\cutdata_read123";
constexpr int openAttempts = 10;
constexpr int paletteNumbers = 1000;

const QString paletteExtension = QStringLiteral(".tolmi_palette");

// The cut's palette access as the reader sees it.
class CutPalette : public OldProjectPalette {
public:
    explicit CutPalette(CutData& cut) : cut_(cut) {}
    ColorData& current() override { return cut_.palette->current(); }
    bool open(const fos::wpath_class& path) override { return cut_.palette->Open(path, nullptr, cut_.cutPath->dir()); }
    void adopt() override { cut_.AdoptOldPalette(); }

private:
    CutData& cut_;
};

// The titles joined by "_" ("palette" when that is empty), made a valid
// file name short enough for three digits and the extension in 255 bytes.
QString paletteStem(const QStringList& titles)
{
    QString name;
    for (const QString& title : titles) {
        if (!name.isEmpty())
            name += u'_';
        name += title;
    }
    if (name.isEmpty())
        name = QStringLiteral("palette");
    name = File::toValidFileName(name);
    // A leading dot would hide the file in the cut folder.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("palette");
    const int room = 255 - int(paletteExtension.size()) - 3;
    while (name.toUtf8().size() > room)
        name.chop(name.size() >= 2 && name[name.size() - 1].isLowSurrogate() ? 2 : 1);
    return name;
}

} // namespace

void CutData::addCheckedFiles(CheckedFiles& checked, int letter, const std::vector<std::int32_t>& numbers) const
{
    const QChar upper(u'A' + letter), lower(u'a' + letter);
    const fos::wpath_class folder{QString(upper)};
    if (cutPath->cellDir(folder).empty())
        return;
    for (std::int32_t n : numbers)
        checked[folder].push_back(
            fos::wpath_class(QString(lower) + QStringLiteral("%1.png").arg(n, 3, 10, QChar(u'0'))));
}

void CutData::AdoptOldPalette()
{
    if (palette == nullptr)
        return;
    bool adopted = true;
    RunInErrorLadderBox({source, 465, {}, {}}, [&] {
        ColorData& list = palette->current();
        QStringList titles;
        list.GetGroupNames(titles);
        if (titles.isEmpty())
            return;
        const Property::PaletteTabValues values{-1, -1, -1, -1, -1, 0, 0};
        if (!list.path.empty()) {
            section->palettePanel.add(list.path, values);
            return;
        }
        const QString stem = paletteStem(titles);
        const fos::wpath_class folder = cutPath->dir();
        fos::wpath_class file = folder / fos::wpath_class(stem + paletteExtension);
        for (int j = 0; fos::exists(file); ++j) {
            if (j == paletteNumbers) {
                // Every name is taken: nothing is saved, the list stays.
                adopted = false;
                return;
            }
            file = folder / fos::wpath_class(stem + QString::number(j) + paletteExtension);
        }
        list.within = folder;
        list.SetPath(file);
        if (list.SaveIfModified())
            section->palettePanel.add(file, values);
    });
    if (!adopted)
        return;
    closePalette();
    section->colourTabShown.set(false);
}

bool CutData::readOldProjectFile(const fos::wpath_class& path)
{
    if (path.empty() || !fos::is_regular(path))
        return false;
    CFile file;
    bool opened = false;
    RunInErrorLadderBox({source, 391, {}, path.toQString()}, [&] {
        // Opened for writing for its exclusive lock only; it is never
        // written. Within the cut folder: no link, no second name.
        const File::Bound within = cutPath->bound();
        for (int attempt = 0; attempt < openAttempts && !opened; ++attempt) {
            CFileException error;
            opened = file.OpenWithin(path.toQString(), within, CFile::modeReadWrite | CFile::shareExclusive, &error);
            // Only a lock held elsewhere is waited for.
            if (!opened && error.m_cause != CFileException::sharingViolation)
                break;
            if (!opened && attempt + 1 < openAttempts)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    if (!opened)
        return false;
    Clear();
    CutPalette cutPalette(*this);
    OldProjectReader reader(*section, palette != nullptr ? &cutPalette : nullptr);
    OldProjectReader::CheckedCels cels;
    const bool read = reader.ReadOldArchive(cels, file);
    file.Abort();
    if (!read)
        return false;
    CheckedFiles checked;
    for (const auto& [letter, numbers] : cels)
        addCheckedFiles(checked, letter, numbers);
    bool applied = false;
    RunInErrorLadderBox({source, 418, {}, path.toQString()}, [&] {
        Refresh(false);
        for (const auto& [folder, names] : checked)
            for (const auto& name : names)
                cutPath->setReadOnly(folder, name, true);
        cutPath->removeOldProjectFiles();
        SaveProject();
        applied = true;
    });
    return applied;
}

} // namespace Kestrova

// The jobs of an export: output paths, the up-to-date test, folders that
// differ only in case, the background key and folders that cannot be made.
#include "export_fixture.h"
#include "support/cut_swap.h"
#include "support/file_time.h"

#include "common/cut/cut_path.h"
#include "common/error/error_ids.h"
#include "common/strings/string_table.h"
#include "lib/image/img_base.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

using namespace ExportTest;
using Export::Settings;

namespace {

// Two routes are tested here. Some checks call the worker's static steps CollectCelFiles and
// BuildJob and look at the planned paths and flags; others start a worker, let it run to its end
// and look at the files on disk, the count of queued files and the error lines. Cuts live in
// temporary folders, so a test can plant files and links without touching another's. The global
// transparentColor and the hook OS::testHooks::beforeChange outlive a test, so the tests that
// change them put them back. Format index 4 gives names ending in ".psd", index 0 names ending in
// ".png".
constexpr std::int32_t psd = 4;

// Collects the cel files with no worker started, grouped by cel folder name. A collecting error
// fails the calling test, but EXPECT_TRUE doesn't stop it, so the files found are still returned.
Export::CelFiles collect(const Settings& settings)
{
    Export::CelFiles files;
    std::vector<QString> errors;
    Export::Thread::CollectCelFiles(settings, files, errors);
    EXPECT_TRUE(errors.empty());
    return files;
}

// Plants an empty output with a chosen write time; the up-to-date test goes by time, so the file
// needs no content. An ASSERT in here leaves only this helper: the calling test is marked failed
// but goes on.
void touchAt(const fos::wpath_class& path, std::int64_t fileTime)
{
    File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
    QFile f(path.toQString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(path, fileTime));
}

} // namespace

// The ".M" of a mask folder goes before the take, not at the end: cel folder "A.R1" gives colour
// in "A.R1" and mask in "A.M.R1", with the same file name in both. The collected paths and the
// built job must agree on this.
TEST(ExportJobs, ColorAndMaskPutsEachMaskInTheMaskFolderOfItsTake)
{
    ExportCut cut;
    cut.cel("A.R1", "a001.tif");
    const Settings s = cut.settings(Settings::ColorAndMask);
    const Export::CelFiles files = collect(s);
    // Checked first with ASSERT, because at() below throws for a missing key.
    ASSERT_EQ(files.count(QStringLiteral("A.R1")), 1u);
    const Export::JobFile& file = files.at(QStringLiteral("A.R1")).front();
    EXPECT_EQ(file.target, cut.output() / "A.R1" / "a001.png");
    EXPECT_EQ(file.maskTarget, cut.output() / "A.M.R1" / "a001.png");

    Export::Job job;
    Export::Thread::BuildJob(job, QStringLiteral("A.R1"), files.at(QStringLiteral("A.R1")), s);
    EXPECT_TRUE(job.hasMaskFolder);
    EXPECT_EQ(job.folder, cut.output() / "A.R1");
    EXPECT_EQ(job.maskFolder, cut.output() / "A.M.R1");
    EXPECT_EQ(job.maskStyle.bits, 8);
}

// An output counts as up to date only when its time is later than the cel's; an equal time means
// export again. With a mask, both files must pass. In multi-page mode the one file for the whole
// folder decides, and the per-cel target is ignored.
TEST(ExportJobs, UpToDateOnlyWhenEveryOutputIsNewer)
{
    constexpr std::int64_t t = 133'000'000'000'000'000; // a FILETIME in 2022
    struct Case {
        const char* what;
        Settings::Mode mode;
        bool updateAll;
        std::int64_t target, mask, multi; // output times, 0: missing
        bool needsExport;
    };
    // FILETIME counts units of 100 ns, so 10'000'000 is one second: "older target" lies one second
    // before the cel and "newer target" one second after it.
    const Case cases[] = {
        {"no target", Settings::Alpha32, false, 0, 0, 0, true},
        {"equal times", Settings::Alpha32, false, t, 0, 0, true},
        {"older target", Settings::Alpha32, false, t - 10'000'000, 0, 0, true},
        {"newer target", Settings::Alpha32, false, t + 10'000'000, 0, 0, false},
        {"update all", Settings::Alpha32, true, t + 10'000'000, 0, 0, true},
        {"mask missing", Settings::ColorAndMask, false, t + 10'000'000, 0, 0, true},
        {"mask and colour newer", Settings::ColorAndMask, false, t + 10'000'000, t + 10'000'000, 0, false},
        {"multi-page: per-file target newer, no multi file", Settings::MultiAlpha32, false, t + 10'000'000, 0, 0, true},
        {"multi-page: multi file newer", Settings::MultiAlpha32, false, 0, 0, t + 10'000'000, false},
        {"multi-page: multi file equal", Settings::MultiAlpha32, false, 0, 0, t, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new cut for each case, so that outputs planted for one case can't make the next look
        // up to date.
        ExportCut cut;
        cut.cel("A", "a001.tif");
        ASSERT_TRUE(Kestrova::Test::setLastWriteTime(cut.celFile("A", "a001.tif"), t));
        const bool multi = c.mode == Settings::MultiAlpha32;
        Settings s = cut.settings(c.mode, multi ? psd : 0);
        s.setUpdateAll(c.updateAll);
        // In multi-page mode a001.psd inside "_Export/A" is the per-cel target, while the multi
        // file is "A.psd" beside that folder.
        const char* ext = multi ? "a001.psd" : "a001.png";
        if (c.target)
            touchAt(cut.output() / "A" / ext, c.target);
        if (c.mask)
            touchAt(cut.output() / "A.M" / "a001.png", c.mask);
        if (c.multi)
            touchAt(cut.output() / "A.psd", c.multi);
        const Export::CelFiles files = collect(s);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.begin()->second.front().needsExport, c.needsExport);
    }
}

// Cel folders "A" and "a" become one entry with both files, found under the key "A", and one
// output folder. Two jobs would otherwise write to two folders whose names differ only in case.
TEST(ExportJobs, FoldersThatDifferOnlyInCaseExportIntoOneFolder)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    cut.cel("a", "a002.tif");
    const Settings s = cut.settings(Settings::Alpha32);
    const Export::CelFiles files = collect(s);
    ASSERT_EQ(files.size(), 1u);
    const std::vector<Export::JobFile>& list = files.at(QStringLiteral("A"));
    ASSERT_EQ(list.size(), 2u);
    for (const Export::JobFile& f : list)
        EXPECT_EQ(f.target.parent_path(), cut.output() / "A") << f.target.toQString().toStdString();

    // An output folder already there under another case is used as it is.
    ExportCut lower;
    lower.cel("a", "a001.tif");
    File::makeFolder(lower.output() / "a", File::Bound::usersOwnFile());
    const Export::CelFiles again = collect(lower.settings(Settings::Alpha32));
    // The key is "A" even though the only cel folder is "a", while the target keeps the spelling
    // of the folder on disk. Key and path can therefore differ in case.
    EXPECT_EQ(again.at(QStringLiteral("A")).front().target, lower.output() / "a" / "a001.png");

    // Back to the first cut, now with a real run: a001 came from "A" and a002 from "a", and both
    // must arrive in "_Export/A".
    const RunResult r = runExport(s);
    EXPECT_EQ(r.queued, 2u);
    EXPECT_TRUE(fos::is_regular(cut.output() / "A" / "a001.png"));
    EXPECT_TRUE(fos::is_regular(cut.output() / "A" / "a002.png"));
}

// The background is 0 when the key equals the colour that loads as transparent, otherwise the key
// with full alpha. Key 0x112233 has red 0x33, green 0x22 and blue 0x11, which as a pixel with
// alpha 0xFF on top reads 0xFF332211.
TEST(ExportJobs, BackgroundIsTheKeyOpaqueUnlessItIsTheTransparentColour)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    Settings s = cut.settings(Settings::ColorFill);
    // transparentColor is global and other tests read it through the export. The loop uses EXPECT,
    // so a failed case still reaches the line that restores it.
    const PaletteColor saved = transparentColor;
    struct Case {
        std::uint32_t key, transparent, background;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x00FFFFFF, 0},          // white while white loads as transparent
        {0xFFFFFF, 0xFF000000, 0xFFFFFFFF}, // no transparent colour
        {0x112233, 0x00FFFFFF, 0xFF332211}, // red in the key's low byte, blue in the pixel's
    };
    for (const Case& c : cases) {
        transparentColor = PaletteColor(c.transparent);
        s.setBgKey(SIMD::Bgr24u(c.key));
        Export::Job job;
        // An empty file list is enough here, as the background depends on the key and the
        // transparent colour, not on the cels.
        Export::Thread::BuildJob(job, QStringLiteral("A"), {}, s);
        EXPECT_EQ(job.background, c.background) << std::hex << c.key << " " << c.transparent;
    }
    transparentColor = saved;
}

// A regular file stands where the folder "_Export/A" should be. Job A is dropped before its cel is
// queued, and job B must still be written in full.
TEST(ExportJobs, AFileInPlaceOfAnOutputFolderDropsThatJobOnly)
{
    ExportCut cut;
    cut.cel("A", "a001.tif");
    cut.cel("B", "b001.tif");
    cut.cel("B", "b002.tif");
    // The output folder has to exist first, since QFile::open creates a file but not its parent
    // folders.
    File::makeFolder(cut.output(), File::Bound::usersOwnFile());
    QFile blocker((cut.output() / "A").toQString());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const RunResult r = runExport(cut.settings(Settings::Alpha32));
    // Two, not three: the cel of the dropped job A isn't counted.
    EXPECT_EQ(r.queued, 2u);
    ASSERT_EQ(r.errors.size(), 1u);
    // Message 4848 is for a file in the folder's own place. A folder that can't be made for
    // another reason gets message 4853, as a later test expects.
    EXPECT_EQ(r.errors[0], to_wstring1(4848, (cut.output() / "A").toQString()));
    EXPECT_EQ(r.written.size(), 2u);
    EXPECT_TRUE(fos::is_regular(cut.output() / "B" / "b002.png"));
}

// The cel folder "A" exists but is empty. AddJobs must then return 0 and leave the worker idle at
// once, which is why there is no wait before IsIdle.
TEST(ExportJobs, NoCelFoldersGiveNoJobAndNoError)
{
    ExportCut cut;
    File::makeFolder(cut.cut() / "_Cell" / "A", File::Bound::usersOwnFile());
    Export::Thread worker(3);
    ASSERT_TRUE(worker.Start());
    EXPECT_EQ(worker.AddJobs(cut.settings(Settings::Alpha32)), 0u);
    EXPECT_TRUE(worker.IsIdle());
    std::deque<QString> errors;
    worker.TakeErrors(errors);
    EXPECT_TRUE(errors.empty());
}

namespace {

// Replaces the whole content of the file. The parent folder must already exist.
void writeBytesTo(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray fileBytes(const fos::wpath_class& path)
{
    QFile f(path.toQString());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

// Outputs planted as links out of the cut, or a folder the export writes in
// linked out: nothing outside changes, a linked output file is replaced by
// the output (even when the file it names is newer than the cel: a link is
// no up-to-date output), and a refused folder or file is said in the job's errors with
// its reason, as any failed output is. A folder the user chose elsewhere is
// the user's: reached through a link it is written, but below it no link is
// followed. A file on the way to the output folder is a folder that could
// not be made, with its reason; only a file in the folder's own place is the
// file of the same name.
TEST(ExportJobs, OutputsAreWrittenWithinTheirFolderAndARefusalIsSaid)
{
    enum Plant {
        OutputFileLinks,
        OutputFolderLink,
        CelFolderLink,
        ChosenFolderThroughALink,
        ChosenCelFolderLink,
        OutputFolderIsAFile
    };
    const struct {
        const char* what;
        Plant plant;
        int refusal;           // the reason's errno; 0: written
        bool updateAll = true; // else the outside files are newer than the cel
    } cases[] = {
        {"_Export/A/a001.png links to a file outside", OutputFileLinks, 0},
        {"_Export/A/a001.png links to a newer file outside, update all off", OutputFileLinks, 0, false},
        {"_Export links to a folder outside", OutputFolderLink, ELOOP},
        {"_Export/A links to a folder outside", CelFolderLink, ELOOP},
        {"the chosen folder elsewhere is reached through a link", ChosenFolderThroughALink, 0},
        {"the chosen folder's A links to a folder outside it", ChosenCelFolderLink, ELOOP},
        {"_Export is a file: _Export/A cannot be made", OutputFolderIsAFile, ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportCut cut;
        QTemporaryDir temp;
        const QString outside = temp.filePath(QStringLiteral("outside"));
        QDir().mkpath(outside + QStringLiteral("/A"));
        // One file lies where a write through a linked "_Export" or "_Export/A" would land, the
        // other is the target of the linked output file. Whichever link were followed, known bytes
        // would change.
        writeBytesTo(outside + QStringLiteral("/A/a001.png"), "the user's");
        writeBytesTo(outside + QStringLiteral("/a001.png"), "the user's");
        cut.cel("A", "a001.tif");
        if (!c.updateAll) {
            // A link is no output, however new the file it names.
            const QDateTime later = QFileInfo(cut.celFile("A", "a001.tif").toQString()).lastModified().addSecs(3600);
            for (const char* name : {"/A/a001.png", "/a001.png"}) {
                // ReadWrite opens the file without truncating it, so the user's bytes stay as they
                // were while the time moves an hour past the cel's.
                QFile f(outside + QLatin1String(name));
                ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(later, QFileDevice::FileModificationTime));
            }
        }
        Settings s = cut.settings(Settings::Alpha32);
        s.setUpdateAll(c.updateAll);
        const fos::wpath_class chosen(temp.filePath(QStringLiteral("chosen")));
        // The folder that the output must land in or that a refusal must name. The two cases with
        // a chosen folder point it there instead.
        fos::wpath_class folder = cut.output() / "A";
        switch (c.plant) {
        case OutputFileLinks:
            File::makeFolder(folder, File::Bound::usersOwnFile());
            // QFile::link takes the existing target first and the name of the new link second.
            ASSERT_TRUE(QFile::link(outside + QStringLiteral("/a001.png"), (folder / "a001.png").toQString()));
            break;
        case OutputFolderLink: ASSERT_TRUE(QFile::link(outside, cut.output().toQString())); break;
        case CelFolderLink:
            File::makeFolder(cut.output(), File::Bound::usersOwnFile());
            ASSERT_TRUE(QFile::link(outside + QStringLiteral("/A"), folder.toQString()));
            break;
        case ChosenFolderThroughALink:
            // The link leads to an empty folder, so the export has to make "A" itself below it.
            File::makeFolder(fos::wpath_class(temp.filePath(QStringLiteral("real"))), File::Bound::usersOwnFile());
            ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("real")), chosen.toQString()));
            s.setExportPath(chosen.toQString());
            folder = chosen / "A";
            break;
        case ChosenCelFolderLink:
            File::makeFolder(chosen, File::Bound::usersOwnFile());
            ASSERT_TRUE(QFile::link(outside + QStringLiteral("/A"), (chosen / "A").toQString()));
            s.setExportPath(chosen.toQString());
            folder = chosen / "A";
            break;
        // With a regular file as a parent in the path, making "_Export/A" fails with ENOTDIR
        // rather than with a name clash.
        case OutputFolderIsAFile: writeBytesTo(cut.output().toQString(), "the user's"); break;
        }
        const QByteArray before = fileBytes(fos::wpath_class(outside + QStringLiteral("/A/a001.png"))) +
                                  fileBytes(fos::wpath_class(outside + QStringLiteral("/a001.png")));

        const RunResult r = runExport(s);
        EXPECT_EQ(fileBytes(fos::wpath_class(outside + QStringLiteral("/A/a001.png"))) +
                      fileBytes(fos::wpath_class(outside + QStringLiteral("/a001.png"))),
                  before);
        // The folder "A" and a001.png make two entries, and "A" holds one file. Hidden entries are
        // counted too, so a temporary file left outside would show.
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
        EXPECT_EQ(QDir(outside + QStringLiteral("/A")).entryList(QDir::Files | QDir::Hidden).size(), 1);
        if (!c.refusal) {
            EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0].toStdString());
            const QFileInfo output((folder / "a001.png").toQString());
            // isFile follows links, so it would also be true for a link to a file; the isSymLink
            // check shows that the link itself was replaced.
            EXPECT_TRUE(output.isFile() && !output.isSymLink());
            continue;
        }
        EXPECT_TRUE(r.written.empty());
        // One line: the folder that could not be made, with the reason.
        QString errors;
        for (const QString& line : r.errors)
            errors += line + u'\n';
        ASSERT_EQ(r.errors.size(), 1u) << errors.toStdString();
        const QString& entry = r.errors[0];
        const QString message = to_wstring1(4853, folder.toQString());
        EXPECT_TRUE(entry.startsWith(message)) << entry.toStdString();
        if (c.refusal == ELOOP) {
            EXPECT_TRUE(entry.contains(QStringLiteral("symbolic link"))) << entry.toStdString();
        }
        // The message's lines, then the reason as one more line, indented as
        // the message's second line; no empty line.
        const QStringList lines = entry.split(u'\n');
        // The entry is split with its empty parts kept, so a blank line in it is found. The bare
        // message drops them, so that a line break at its end doesn't count as a line. Two message
        // lines plus the reason make three.
        const QStringList own = message.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(own.size(), 2) << message.toStdString();
        // The indent is the whitespace that trimming removes: a line of 12 characters that trims
        // to 8 gives its first 4.
        const QString indent = own[1].left(own[1].size() - own[1].trimmed().size());
        ASSERT_FALSE(indent.isEmpty());
        EXPECT_FALSE(lines.contains(QString())) << entry.toStdString();
        ASSERT_EQ(lines.size(), own.size() + 1) << entry.toStdString();
        EXPECT_EQ(lines.last().toStdString(),
                  (indent + QString::fromLocal8Bit(std::strerror(c.refusal))).toStdString());
    }
}

// The open cut's folder swapped for a link to another cut of the same
// layout, before the export or at its first check: no export lands in the
// other cut, and the refusal is said.
TEST(ExportJobs, AnExportNeverFollowsTheCutFoldersNameElsewhere)
{
    for (const bool beforeTheJob : {true, false}) {
        SCOPED_TRACE(beforeTheJob ? "swapped before the export" : "swapped at its first check");
        Kestrova::Test::CutSwap swap;
        std::vector<std::uint32_t> words(8 * 6, 0xFFCC3311u);
        const std::vector<WIC::BitmapData> pages{{8 * 4, std::uint32_t(words.size() * 4),
                                                  reinterpret_cast<const std::uint8_t*>(words.data()),
                                                  QStringLiteral("cel")}};
        // Both cuts get the same cels and the same older outputs, so a write that reached the
        // other cut would find matching paths and change known bytes.
        for (const QString& base : {swap.cut(), swap.other()})
            for (const char* name : {"a001.tif", "a002.tif", "a003.tif"}) {
                const fos::wpath_class path(base + QStringLiteral("/_Cell/A/") + QString::fromLatin1(name));
                ASSERT_TRUE(File::makeFolder(path.parent_path(), File::Bound::usersOwnFile()));
                WIC::EncodeBitmapToFile(path, 8, 6, pages, GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormatDontCare,
                                        nullptr, false, File::Bound::usersOwnFile());
                QDir().mkpath(base + QStringLiteral("/_Export/A"));
                writeBytesTo(base + QStringLiteral("/_Export/A/") + QString::fromLatin1(name).replace(".tif", ".png"),
                             "an older export");
            }
        CutPath open;
        // The cut is opened and its settings are made while the name still leads to the right
        // folder; the swap comes afterwards.
        ASSERT_TRUE(open.openDir(fos::wpath_class(swap.cut())));
        Settings s(open.dir() / "Export.ini");
        s.setMode(Settings::Alpha32);
        // The planted outputs were written after their cels, so without this they could pass as up
        // to date and the run would write nothing.
        s.setUpdateAll(true);
        // Must come before the swap and the run, as the state that otherUnchanged is held against.
        swap.hashOther();
        if (beforeTheJob)
            swap.swapNow();
        else
            swap.swapAtFirstChange();
        const RunResult r = runExport(s);
        // The hook is global, so it is cleared before the checks and before the next round.
        OS::testHooks::beforeChange = nullptr;
        // Shows that the swap took place; without it, an unchanged other cut would prove nothing.
        EXPECT_TRUE(swap.swapped());
        EXPECT_TRUE(swap.otherUnchanged()) << swap.otherListing();
        QString errors;
        for (const QString& e : r.errors)
            errors += e + u'\n';
        for (const QString& e : r.log)
            errors += e + u'\n';
        // Either wording will do, and it may stand in the errors or in the log, as the two were
        // joined above.
        EXPECT_TRUE(errors.contains(QStringLiteral("moved or replaced")) ||
                    errors.contains(LoadStringToWstr(ErrorText::boundFolderReplaced)))
            << errors.toStdString();
    }
}

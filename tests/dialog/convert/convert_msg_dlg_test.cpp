// The conversion job into other cels: one item's cases (what is written,
// carried, trashed or refused), the pixels against the per-pixel rules,
// and whole runs with one and four workers with their error log.
#include "dialog/convert/convert_msg_dlg.h"

#include "../../pane/dockable/convert/convert_fixture.h"
#include "dialog/other/job_test_support.h"
#include "resource_ids.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

using namespace ConvertTest;

namespace {

// Table colours (red low) and the image words (0xAARRGGBB) of the fixture.
constexpr std::uint32_t colourX = 0x302010, colourY = 0x908070, colourZ = 0x605040;
constexpr std::uint32_t argbX = 0xFF102030, argbY = 0xFF708090, argbZ = 0xFF405060;

class ConvertJob : public ConvertFixture {
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        options = MakeConvertRunOptions(nullptr);
        options.within = File::Bound::usersOwnFile();
    }
    // A paint image: X on the left three columns, Y on the rest; its line
    // image a grey ramp and a cel image.
    void drawing(const char* cel, const char* name, bool withLine = true, bool withCel = true)
    {
        File::makeFolder(paint(cel, name).parent_path(), File::Bound::usersOwnFile());
        QImage image(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                image.setPixel(x, y, x < 3 ? argbX : argbY);
        ASSERT_TRUE(image.save(paint(cel, name).toQString(), "PNG"));
        if (withLine) {
            QImage lineImage(7, 5, QImage::Format_Grayscale8);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x)
                    lineImage.setPixel(x, y, qRgb(x * 20, x * 20, x * 20));
            File::makeFolder(line(cel, name).parent_path(), File::Bound::usersOwnFile());
            ASSERT_TRUE(lineImage.save(line(cel, name).toQString(), "PNG"));
        }
        if (withCel) {
            const fos::wpath_class c =
                cell(cel, name).parent_path() / fos::wpath_class(fos::wpath_class(name).stem().toQString() + ".tif");
            writeBytes(c, "cel image");
        }
    }
    // The table's run over cel A, its outputs into cel B.
    static void intoCelB(ConvertData& data)
    {
        data.SetOutputToOtherCel(true);
        data.SetTargetMode(3);
        data.SetCelChecked(u"A", true);
        ASSERT_TRUE(data.SetOutputName(u"A", u"B"));
    }
    ConvertItem item(const char* cel, const char* name, const char* outCel, const char* outName) const
    {
        const fos::wpath_class in = paint(cel, name), out = paint(outCel, outName);
        return ConvertItem{in,
                           CutPath::toLinePath(in),
                           CutPath::toCellPath(in),
                           out,
                           CutPath::toLinePath(out),
                           CutPath::toCellPath(out),
                           nullptr,
                           SIMD::Rect()};
    }
    bool run(ConvertItem& it, const ConvertColorMap& map, const ConvertColorSet& set, bool whenNoMatch, QString& error)
    {
        return ProcessConvertItem(it, slot, map, set, 0, whenNoMatch, running, error, options);
    }
    static std::vector<std::uint32_t> pixels(const fos::wpath_class& path)
    {
        const QImage image(path.toQString());
        std::vector<std::uint32_t> v;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                v.push_back(image.pixel(x, y));
        return v;
    }
    std::size_t trashed() const
    {
        std::size_t n = 0;
        for (QDirIterator it((root() / "data" / "Trash" / "files").toQString(), QDir::Files); it.hasNext(); it.next())
            ++n;
        return n;
    }

    JobWorkerSlot slot;
    std::atomic<std::uint8_t> running{1};
    ConvertRunOptions options;
    const ConvertColorMap replaceXZ{{PaletteColor(colourX), PaletteColor(colourZ)}};
};

} // namespace

TEST_F(ConvertJob, ReplaceWritesThePaintCopiesTheLineAndNeverTheCel)
{
    drawing("A", "a001.png");
    ConvertItem it = item("A", "a001.png", "B", "B001.png");
    QString error;
    ASSERT_TRUE(run(it, replaceXZ, {}, false, error)) << error.toStdString();
    // The per-pixel rule: X becomes Z, every other pixel stays.
    std::vector<std::uint32_t> expected;
    for (std::uint32_t p : pixels(it.inputPaint))
        expected.push_back(p == argbX ? argbZ : p);
    EXPECT_EQ(pixels(it.outputPaint), expected);
    EXPECT_EQ(readBytes(it.outputLine), readBytes(it.sourceLine));
    EXPECT_FALSE(fos::exists(it.outputCel));
    EXPECT_TRUE(slot.previewImage.HasBitmap());
    EXPECT_TRUE(slot.statusText.startsWith(QStringLiteral("B B001")));
}

TEST_F(ConvertJob, ItemCases)
{
    struct Case {
        const char* name;
        ConvertColorMap map;
        ConvertColorSet set;
        bool whenNoMatch;
        bool done;
        unsigned error; // string id the error holds, 0 none
        bool paintWritten, lineWritten, celWritten;
    };
    const ConvertColorMap absent{{PaletteColor(0x010203), PaletteColor(colourZ)}};
    const std::vector<Case> cases = {
        {"no match, option off: nothing", absent, {}, false, true, 0, false, false, false},
        {"no match, option on: unchanged paint and line", absent, {}, true, true, 0, true, true, false},
        {"no colours at all carry the cel", {}, {}, true, true, 0, true, true, true},
        {"extract never carries the cel", {}, {PaletteColor(colourX)}, false, true, 0, true, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray in = QByteArray("I") + QByteArray::number(++n);
        drawing(in.constData(), "a001.png");
        const QByteArray out = QByteArray("O") + QByteArray::number(n);
        ConvertItem it = item(in.constData(), "a001.png", out.constData(), "O001.png");
        QString error;
        EXPECT_EQ(run(it, c.map, c.set, c.whenNoMatch, error), c.done);
        EXPECT_EQ(error.isEmpty(), c.error == 0) << error.toStdString();
        EXPECT_EQ(fos::exists(it.outputPaint), c.paintWritten);
        EXPECT_EQ(fos::exists(it.outputLine), c.lineWritten);
        EXPECT_EQ(fos::exists(it.outputCel), c.celWritten);
        if (c.paintWritten && c.map == absent) {
            EXPECT_EQ(pixels(it.outputPaint), pixels(it.inputPaint));
        }
    }

    QString error;
    ConvertItem noOutput = item("I1", "a001.png", "O9", "x.png");
    noOutput.outputPaint.clear();
    EXPECT_TRUE(run(noOutput, replaceXZ, {}, true, error));
    ConvertItem missing = item("I1", "zz001.png", "O9", "O001.png");
    EXPECT_FALSE(run(missing, replaceXZ, {}, true, error));
    EXPECT_TRUE(error.contains(LoadStringToWstr(6392)));
    EXPECT_TRUE(error.startsWith(missing.inputPaint.toQString()));

    // A stopped job writes nothing and records nothing.
    error.clear();
    running = 0;
    ConvertItem stopped = item("I1", "a001.png", "O9", "O001.png");
    EXPECT_FALSE(run(stopped, replaceXZ, {}, true, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(fos::exists(stopped.outputPaint));
}

TEST_F(ConvertJob, ExtractWhitensTheLineUnderTheResult)
{
    drawing("A", "a001.png");
    ConvertItem it = item("A", "a001.png", "B", "B001.png");
    QString error;
    ASSERT_TRUE(run(it, {}, {PaletteColor(colourX)}, false, error)) << error.toStdString();
    // Width 0: the chosen colour stays, every other pixel becomes 0 (saved
    // as white); the line is 255 where the result has a pixel, else as it
    // was.
    const std::vector<std::uint32_t> in = pixels(it.inputPaint), lineIn = pixels(it.sourceLine);
    std::vector<std::uint32_t> paintExpected, lineExpected;
    for (std::size_t i = 0; i < in.size(); ++i) {
        paintExpected.push_back(in[i] == argbX ? argbX : 0xFFFFFFFFu);
        lineExpected.push_back(in[i] == argbX ? 0xFFFFFFFFu : lineIn[i]);
    }
    EXPECT_EQ(pixels(it.outputPaint), paintExpected);
    EXPECT_EQ(pixels(it.outputLine), lineExpected);

    // A result without any pixel copies the line as it is.
    drawing("C", "a001.png");
    ConvertItem none = item("C", "a001.png", "D", "D001.png");
    ASSERT_TRUE(run(none, {}, {PaletteColor(0x010203)}, true, error)) << error.toStdString();
    EXPECT_EQ(readBytes(none.outputLine), readBytes(none.sourceLine));
}

TEST_F(ConvertJob, ReplacedOutputsGoToTheTrashAndARefusedTrashWritesNothing)
{
    drawing("A", "a001.png");
    ConvertItem it = item("A", "a001.png", "B", "B001.png");
    writeImage(it.outputPaint, argbY);
    writeImage(it.outputLine, 0xFF000000);
    File::setReadOnly(it.outputPaint, true, File::Bound::usersOwnFile());
    QString error;
    ASSERT_TRUE(run(it, replaceXZ, {}, false, error)) << error.toStdString();
    EXPECT_EQ(trashed(), 2u);
    EXPECT_FALSE(File::isReadOnly(it.outputPaint));

    // Its own output: read, then trashed, then written converted.
    ConvertItem own = item("A", "a001.png", "A", "a001.png");
    ASSERT_TRUE(run(own, replaceXZ, {}, false, error)) << error.toStdString();
    EXPECT_EQ(trashed(), 4u); // its paint and its old cel image; its line stays
    EXPECT_EQ(pixels(own.outputPaint).front(), argbZ);
    EXPECT_TRUE(fos::is_regular(own.outputLine));
    const ConvertItem ownExtract = item("A", "a001.png", "A", "a001.png");
    ConvertItem e = ownExtract;
    ASSERT_TRUE(run(e, {}, {PaletteColor(colourZ)}, false, error)) << error.toStdString();
    EXPECT_EQ(pixels(e.outputLine).front(), 0xFFFFFFFFu); // read before it went to the trash
    EXPECT_EQ(trashed(), 6u);

    // A trash that cannot be made: the old output stays untouched.
    writeBytes(root() / "notafolder", "x");
    qputenv("XDG_DATA_HOME", (root() / "notafolder").toQString().toUtf8());
    drawing("C", "a001.png");
    ConvertItem refused = item("C", "a001.png", "B", "B001.png");
    const QByteArray before = readBytes(refused.outputPaint);
    error.clear();
    EXPECT_FALSE(run(refused, replaceXZ, {}, false, error));
    EXPECT_TRUE(error.contains(refused.outputPaint.toQString()));
    EXPECT_EQ(readBytes(refused.outputPaint), before);
}

TEST_F(ConvertJob, ACachedPreviewIsTakenOverNotConvertedAgain)
{
    drawing("A", "a001.png");
    writeImage(root() / "preview.png", 0xFF0A0B0C, 7, 5);
    ViewBitmap cached;
    cached.Load(root() / "preview.png", nullptr, nullptr);
    ConvertItem it = item("A", "a001.png", "B", "B001.png");
    it.preview = &cached;
    QString error;
    it.changedRect = SIMD::Rect(); // nothing changed, option off: skipped
    ASSERT_TRUE(run(it, replaceXZ, {}, false, error));
    EXPECT_FALSE(fos::exists(it.outputPaint));
    EXPECT_TRUE(cached.HasBitmap());
    it.changedRect = SIMD::Rect(0, 0, 0, 0);
    ASSERT_TRUE(run(it, replaceXZ, {}, false, error)) << error.toStdString();
    EXPECT_EQ(pixels(it.outputPaint), std::vector<std::uint32_t>(35, 0xFF0A0B0Cu));
    EXPECT_FALSE(cached.HasBitmap()); // swapped out, the wrapper stays the cache's
}

namespace {

class ConvertJobRun : public ConvertJob, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(ConvertJobRun, RunsThePlanAndLogsTheFailuresInterleaved)
{
    Property::theProp.mainSection.batchThreadCount.set(GetParam());
    const std::vector<int> processors = JobTest::someProcessors(std::size_t(GetParam()));
    setProcessorSource([processors] { return processors; });
    CutPath cut(cutDir());
    for (const char* n : {"a001.png", "a002.png", "a003.png"})
        drawing("A", n);
    ConvertData data(&cut, 1);
    data.path = root() / "table.tolmi_convert";
    ASSERT_NO_FATAL_FAILURE(intoCelB(data));
    // Five more whose inputs are missing: errors in plan order.
    for (int i = 4; i <= 8; ++i) {
        const fos::wpath_class in =
            paint("A", QStringLiteral("a%1.png").arg(i, 3, 10, QChar(u'0')).toUtf8().constData());
        data.jobs[in] = ConvertJobPaths{{}, {}, paint("B", "x.png"), {}, {}};
    }
    ConvertedImages cache;
    ConvertMsgDlg dialog(LoadStringToWstr(3185), cache, ConvertTable::ReplaceMap{{colourX, colourZ}}, data);
    EXPECT_LE(dialog.workerCount(), GetParam());
    JobTest::runOnClock(dialog, [&](unsigned long long) {
        if (dialog.isDone())
            dialog.OnOK();
    });
    setProcessorSource({});
    EXPECT_EQ(dialog.progress(), 8);
    for (const char* n : {"B001.png", "B002.png", "B003.png"})
        EXPECT_EQ(pixels(paint("B", n)).front(), argbZ) << n;
    const QString log = JobTest::readLog(cutDir() / "ReplaceError.txt");
    QStringList lines = log.split(u'\n');
    for (QString& l : lines)
        l = l.trimmed();
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], QString(62, u'*'));
    EXPECT_EQ(lines[1], (cutDir() / "ReplaceError.txt").toQString());
    EXPECT_EQ(lines[3], QString(62, u'*'));
    for (int i = 4; i <= 8; ++i)
        EXPECT_TRUE(lines[4 + i - 3].startsWith(
            paint("A", QStringLiteral("a%1.png").arg(i, 3, 10, QChar(u'0')).toUtf8().constData()).toQString()))
            << lines[4 + i - 3].toStdString();
    JobTest::grab(dialog, QStringLiteral("convert-job-%1.png").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Workers, ConvertJobRun, ::testing::Values(1, 4));

TEST_F(ConvertJob, NoErrorLeavesNoLog)
{
    CutPath cut(cutDir());
    drawing("A", "a001.png");
    writeBytes(cutDir() / "ExtractError.txt", "old log");
    ConvertData data(&cut, 2);
    ASSERT_NO_FATAL_FAILURE(intoCelB(data));
    ConvertedImages cache;
    ConvertMsgDlg dialog(LoadStringToWstr(3186), cache, ConvertTable::ColorSet{colourX}, data);
    JobTest::runOnClock(dialog, [&](unsigned long long) {
        if (dialog.isDone())
            dialog.OnOK();
    });
    EXPECT_TRUE(fos::exists(paint("B", "B001.png")));
    EXPECT_EQ(readBytes(cutDir() / "ExtractError.txt"), QByteArray("old log"));
}

namespace {

// Every entry below folder, links not followed: its bytes and mode, a
// link's target, or "<folder>".
std::map<std::string, std::string> contentsOf(const fos::wpath_class& folder)
{
    std::map<std::string, std::string> out;
    const QString base = folder.toQString();
    for (QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        QFile f(info.filePath());
        const QByteArray entry = info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8()
                                 : info.isDir()   ? QByteArray("<folder>")
                                 : f.open(QIODevice::ReadOnly)
                                     ? f.readAll() + " mode " + QByteArray::number(int(info.permissions()), 8)
                                     : QByteArray("<unreadable>");
        out[info.filePath().mid(base.size()).toStdString()] = entry.toStdString();
    }
    return out;
}

bool isRegularOfOneName(const fos::wpath_class& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

} // namespace

// A run into cel B with its output folders linked to a folder outside the
// cut (one holding a file of the output's name), its outputs linked to files
// outside (one of them read-only) or second names of them: nothing outside
// changes, not even a file's flags, nothing goes to the trash through a
// linked folder, a linked folder fails the item in the job's log with its
// reason (a linked paint tree is not planned at all), and a linked output is
// replaced by the output in the cut.
TEST_F(ConvertJob, OutputsAreWrittenWithinTheCutAndARefusalIsLogged)
{
    struct Case {
        const char* what;
        const char* planted; // under the cut
        enum { FolderLink, FileLink, HardLink } kind;
        const char* refused; // under the cut: what the log refuses; a folder link without, no plan
        int held;            // the mode of the output's name in the linked folder, 0 none
    };
    const Case cases[] = {
        {"the paint cel folder links out", "_Paint/B", Case::FolderLink, "_Paint/B", 0},
        {"the line cel folder links out", "_Line/B", Case::FolderLink, "_Line/B", 0},
        {"the cel image folder links out", "_Cell/B", Case::FolderLink, "_Cell/B", 0},
        {"the paint tree links out: nothing is planned", "_Paint", Case::FolderLink, nullptr, 0},
        {"the linked paint cel folder holds the output", "_Paint/B", Case::FolderLink, "_Paint/B/B001.png", 0644},
        {"the linked line cel folder holds it read-only", "_Line/B", Case::FolderLink, "_Line/B/B001.png", 0444},
        {"the paint output links to a read-only file", "_Paint/B/B001.png", Case::FileLink, nullptr, 0},
        {"the line output links to a read-only file", "_Line/B/B001.png", Case::FileLink, nullptr, 0},
        {"the paint output is a second name", "_Paint/B/B001.png", Case::HardLink, nullptr, 0},
        {"the line output is a second name", "_Line/B/B001.png", Case::HardLink, nullptr, 0},
    };
    // The job opens its log with the desktop.
    const OS::OpenUrlHook savedOpen = OS::setOpenUrlHook([](const QUrl&) { return true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Property::convertPanelSection(1).reset();
        QDir(cutDir().toQString()).removeRecursively();
        QDir((root() / "home").toQString()).removeRecursively();
        QDir((root() / "data").toQString()).removeRecursively();
        const fos::wpath_class home = root() / "home", outsideFile = home / "user.png";
        File::makeFolder(home / "folder", File::Bound::usersOwnFile());
        writeBytes(home / "folder" / "kept.txt", "the user's");
        writeBytes(outsideFile, "the user's image");
        ASSERT_TRUE(File::setReadOnly(outsideFile, true, File::Bound::usersOwnFile()));
        drawing("A", "a001.png");
        const fos::wpath_class planted = cutDir() / c.planted;
        if (c.kind == Case::FolderLink) {
            if (fos::exists(planted))
                ASSERT_TRUE(QDir().rename(planted.toQString(), (home / "folder" / "tree").toQString()));
            else
                File::makeFolder(home / "folder" / "tree", File::Bound::usersOwnFile());
            File::makeFolder(planted.parent_path(), File::Bound::usersOwnFile());
            ASSERT_EQ(::symlink((home / "folder" / "tree").c_str(), planted.c_str()), 0);
            if (c.held != 0) {
                writeBytes(home / "folder" / "tree" / "B001.png", "the user's image");
                ASSERT_EQ(::chmod((home / "folder" / "tree" / "B001.png").c_str(), mode_t(c.held)), 0);
            }
        } else {
            File::makeFolder(planted.parent_path(), File::Bound::usersOwnFile());
            if (c.kind == Case::FileLink)
                ASSERT_EQ(::symlink(outsideFile.c_str(), planted.c_str()), 0);
            else
                ASSERT_EQ(::link(outsideFile.c_str(), planted.c_str()), 0);
        }
        const auto before = contentsOf(home);
        CutPath cut(cutDir());
        ConvertData data(&cut, 1);
        data.path = root() / "table.tolmi_convert";
        ASSERT_NO_FATAL_FAILURE(intoCelB(data));
        // The plan does not enter a linked tree.
        const bool planned = c.kind != Case::FolderLink || c.refused;
        ASSERT_EQ(data.jobs.size(), planned ? 1u : 0u);
        ConvertedImages cache;
        ConvertMsgDlg dialog(LoadStringToWstr(3185), cache, ConvertTable::ReplaceMap{{colourX, colourZ}}, data);
        JobTest::runOnClock(dialog, [&](unsigned long long) {
            if (dialog.isDone())
                dialog.OnOK();
        });
        ASSERT_TRUE(dialog.isDone());
        EXPECT_EQ(contentsOf(home), before) << "a file outside the cut was written";
        const QString log = JobTest::readLog(cutDir() / "ReplaceError.txt");
        if (!planned) {
            EXPECT_TRUE(log.isEmpty()) << log.toStdString();
        } else if (c.kind == Case::FolderLink) {
            EXPECT_TRUE(log.contains((cutDir() / c.refused).toQString() + QStringLiteral(" : ") +
                                     QString::fromLocal8Bit(std::strerror(ELOOP))))
                << log.toStdString();
            EXPECT_TRUE(log.contains(LoadStringToWstr(IDS_CONVERT_FAILED))) << log.toStdString();
            EXPECT_EQ(trashed(), 0u);
        } else {
            EXPECT_TRUE(log.isEmpty()) << log.toStdString();
            EXPECT_TRUE(isRegularOfOneName(planted)) << "the output replaced what was planted";
            EXPECT_EQ(pixels(paint("B", "B001.png")).front(), argbZ);
        }
    }
    OS::setOpenUrlHook(savedOpen);
}

// The replace and extract logs planted as a link to a file outside the cut
// and as a second name of one: a run with errors leaves the outside file as
// it was and writes its log as a file of its own in the cut.
TEST_F(ConvertJob, TheLogIsWrittenWithinTheCut)
{
    const OS::OpenUrlHook savedOpen = OS::setOpenUrlHook([](const QUrl&) { return true; });
    for (const bool extract : {false, true})
        for (const bool hardLink : {false, true}) {
            SCOPED_TRACE(std::string(extract ? "extract" : "replace") + (hardLink ? ", hard link" : ", link"));
            Property::convertPanelSection(extract ? 2 : 1).reset();
            QDir(cutDir().toQString()).removeRecursively();
            const fos::wpath_class outside = root() / "profile";
            writeBytes(outside, "export PATH=/usr/bin\n");
            drawing("A", "a001.png");
            const fos::wpath_class log = cutDir() / (extract ? "ExtractError.txt" : "ReplaceError.txt");
            ASSERT_EQ(hardLink ? ::link(outside.c_str(), log.c_str()) : ::symlink(outside.c_str(), log.c_str()), 0);
            CutPath cut(cutDir());
            ConvertData data(&cut, extract ? 2 : 1);
            ASSERT_NO_FATAL_FAILURE(intoCelB(data));
            // An input that is missing: the job logs it.
            data.jobs[paint("A", "a002.png")] = ConvertJobPaths{{}, {}, paint("B", "x.png"), {}, {}};
            ConvertedImages cache;
            std::unique_ptr<ConvertMsgDlg> dialog =
                extract ? std::make_unique<ConvertMsgDlg>(LoadStringToWstr(3186), cache,
                                                          ConvertTable::ColorSet{colourX}, data)
                        : std::make_unique<ConvertMsgDlg>(LoadStringToWstr(3185), cache,
                                                          ConvertTable::ReplaceMap{{colourX, colourZ}}, data);
            JobTest::runOnClock(*dialog, [&](unsigned long long) {
                if (dialog->isDone())
                    dialog->OnOK();
            });
            EXPECT_EQ(readBytes(outside), QByteArray("export PATH=/usr/bin\n"));
            EXPECT_TRUE(isRegularOfOneName(log));
            EXPECT_TRUE(JobTest::readLog(log).contains(paint("A", "a002.png").toQString()));
        }
    OS::setOpenUrlHook(savedOpen);
}

// The per-layer movies (names, the path list, the cel check, frame counts
// read back, the mended run: the chooser first, a cancel or failure ends
// the run and leaves the old files, an unmakeable folder is reported), the
// compressor chooser, and encode and play (the movie's name, the player's
// argument list).
#include "common/error/error_msg_dlg.h"
#include "common/error/progress_dlg.h"
#include "common/os/desktop.h"
#include "common/property/playback.h"
#include "common/strings/string_table.h"
#include "movie_support.h"
#include "os/file/file_access.h"
#include "os/video/avi_writer.h"
#include "time_sheet/compressor_chooser.h"
#include "time_sheet/time_sheet_document.h"

#include <QCoreApplication>
#include <QDir>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

const QColor red(255, 0, 0), blue(0, 0, 255);

// Reads exactly four characters, so the literal must have at least four; short codes are padded
// with a space, as in "DIB " and "x.2 ".
std::uint32_t code(const char* text) { return OS::Video::fourCC(text[0], text[1], text[2], text[3]); }

// An empty path stays in the result as an empty string, so index i here is still index i in paths
// and the tests can check which layer got no file.
std::vector<QString> leaves(const std::vector<fos::wpath_class>& paths)
{
    std::vector<QString> out;
    for (const auto& p : paths)
        out.push_back(p.empty() ? QString() : p.filename().toQString());
    return out;
}

// Answers the compressor chooser (and counts it); the record as shown.
class ChooserAnswer {
public:
    // The hook captures this, so the object must stay where it was built for as long as the hook
    // is set. SetHook hands back the hook it replaces, and the destructor restores that one, so an
    // inner ChooserAnswer must end before an outer one begins or nest wholly within it.
    explicit ChooserAnswer(int answer)
        : previous_(CompressorChooserDlg::SetHook([this, answer](CompressorChooserDlg&) {
              ++asked;
              return answer;
          }))
    {
    }
    ~ChooserAnswer() { CompressorChooserDlg::SetHook(previous_); }
    int asked = 0;

private:
    CompressorChooserDlg::Hook previous_;
};

// One layer A of 10 cells over 7 cel images, and B.
struct LayerSheet {
    // A has seven images but its cells show only 1, 2 and 3, so a movie by cells (10) and one by
    // images (7) differ in length and can't be mistaken for each other. The output folder is only
    // named here, not made; a test that needs an old file in it makes it first.
    LayerSheet()
    {
        for (const char* stem : {"a001", "a002", "a003", "a004", "a005", "a006", "a007"})
            cut.image("_Cell", "A", stem, red, 8, 4);
        cut.image("_Cell", "B", "b001", blue, 6, 4);
        addLayers(sheet, cut.cut(), {{"A", "1,h,2,h,h,3,h,h,h,h"}, {"B", "1,h,h,h,h,h,h,h,h,h"}});
        folder = cut.root() / fos::wpath_class("out");
    }
    MovieCut cut;
    // Declared after cut, so the sheet is destroyed before the cut whose layers it was given.
    TimeSheetData sheet{nullptr};
    fos::wpath_class folder;
};

} // namespace

TEST(LayerMovies, OutputNamesPathListAndTheCelCheck)
{
    MovieCut cut;
    cut.image("_Cell", "A", "a001", red, 8, 4);
    cut.image("_Cell", "B", "b001", red, 8, 4);
    cut.image("_Cell", "A", "a001", red, 8, 4, -1, "C002");
    TimeSheetData sheet(nullptr);
    addLayers(sheet, cut.cut(), {{"A", "1,h"}, {"B", "1,h"}});
    addLayers(sheet, cut.cut("C002"), {{"A", "1,h"}});
    // Together with the three layers above this makes five, and the path list has one slot for
    // each: 0 and 1 from the first cut, 2 from C002, 3 the second A, 4 the N without images.
    addLayers(sheet, cut.cut(), {{"A", "1,h"}, {"N", "1,h"}}); // a duplicate; a cel without images
    sheet.SetImageKind(2);
    const fos::wpath_class out("/movies");
    std::vector<fos::wpath_class> paths;
    // Named by cel, a second use of the same cel needs no second movie, so slot 3 is empty. The A
    // of C002 is a different cel with the same name and is told apart by its cut: C002_A.avi.
    sheet.MakeLayerMoviePaths(paths, true, out);
    EXPECT_EQ(leaves(paths), (std::vector<QString>{"A.avi", "B.avi", "C002_A.avi", "", ""}));
    EXPECT_EQ(paths[0], out / fos::wpath_class("A.avi"));
    // Here the two-digit position keeps the names apart, so the repeated A gets its own 03_A.avi
    // and the A of C002 needs no cut in its name. The vector still has five entries after this
    // second call: the old contents are replaced, not added to.
    sheet.MakeLayerMoviePaths(paths, false, out);
    EXPECT_EQ(leaves(paths), (std::vector<QString>{"00_A.avi", "01_B.avi", "02_A.avi", "03_A.avi", ""}))
        << "by position; an empty layer size gets no file";

    // A cel name that leads out of the chosen folder gets no file, and is
    // named.
    TimeSheetData climbing(nullptr);
    addLayers(climbing, cut.cut(), {{"A", "1,h"}, {"../../C002/_Cell/A", "1,h"}});
    climbing.SetImageKind(2);
    QStringList refused;
    climbing.MakeLayerMoviePaths(paths, true, out, &refused);
    // The refused layer keeps an empty slot, so the paths still match the layers by index.
    EXPECT_EQ(paths, (std::vector<fos::wpath_class>{out / fos::wpath_class("A.avi"), {}}));
    EXPECT_EQ(refused, QStringList{QStringLiteral("../../C002/_Cell/A")});

    std::vector<fos::wpath_class> six;
    for (const char* n : {"a", "b", "c", "d", "e", "f"})
        six.push_back(out / fos::wpath_class(n));
    // The common folder is written once, then the names four to a line: six names give a row of
    // four and a row of two.
    EXPECT_EQ(FormatPathList(six), QStringLiteral("  /movies\n    a, b, c, d\n    e, f"));

    TimeSheetData missing(nullptr);
    // Only a001 exists for A, so 2 and 3a are missing. Cell 2 is used twice but is listed once, h
    // asks for no image of its own, and B, which has its b001, isn't mentioned.
    addLayers(missing, cut.cut(), {{"A", "1,2,h,3a,2"}, {"B", "1,h,h,h,h"}});
    BoxWatch boxes;
    EXPECT_FALSE(missing.CheckLayerCelImages(true));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], LoadStringToWstr(18513) + QStringLiteral("\n\nA: 2, 3a"));
    TimeSheetData complete(nullptr);
    // The e cell needs no image, so B passes with b001 alone.
    addLayers(complete, cut.cut(), {{"A", "1,h"}, {"B", "e,1"}});
    EXPECT_TRUE(complete.CheckLayerCelImages(false));
}

TEST(LayerMovies, MoviesAndMaterialsReadBackWithTheirFrameCounts)
{
    LayerSheet s;
    ChooserAnswer chooser(QDialog::Accepted);
    // The single answer is for the completion box that lists the written movies; with no old files
    // in the folder there is no question about replacing before it.
    BoxWatch boxes({IDNO});
    s.sheet.SaveLayerMovies(s.folder, false);
    EXPECT_EQ(theErrDlg.TakeAllMessages(), QString());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(LoadStringToWstr(18471) + LoadStringToWstr(18467)));
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("00_A.avi, 01_B.avi")));
    s.sheet.SaveLayerMovies(s.folder, true);
    EXPECT_EQ(theErrDlg.TakeAllMessages(), QString());
    EXPECT_EQ(s.sheet.imageKind(), 1) << "the image kind is set back";
    // What stands above is checked without the ffmpeg tools as well; from here on the files are
    // read back through them.
    SKIP_WITHOUT_FFMPEG();
    const fos::wpath_class movie = s.folder / fos::wpath_class("00_A.avi");
    auto p = probe(movie);
    EXPECT_EQ(p["nb_frames"], "11") << "10 cells and the last again";
    EXPECT_EQ(p["pix_fmt"], "bgra");
    const auto frames = decodeFrames(movie, 8, 4);
    // An ASSERT, not an EXPECT, because the next line indexes frame 10 and a shorter movie must
    // stop the test first.
    ASSERT_EQ(frames.size(), 11u);
    EXPECT_EQ(frames[10].pixel(1, 1), red.rgba());
    const fos::wpath_class materials = s.folder / fos::wpath_class("A.avi");
    EXPECT_EQ(probe(materials)["nb_frames"], "8") << "7 materials and an empty frame";
    const auto pictures = decodeFrames(materials, 8, 4);
    ASSERT_EQ(pictures.size(), 8u);
    // Index 6 is the seventh and last image, index 7 the added empty frame.
    EXPECT_EQ(pictures[6].pixel(1, 1), red.rgba());
    EXPECT_EQ(qAlpha(pictures[7].pixel(1, 1)), 0) << "the last frame is empty and transparent";
}

// The blocks run in order on one folder and each relies on what the one before left: "old movie"
// must survive every cancel and failure, so that the last block still has an old file to replace.
// Each run's messages are taken from theErrDlg, so a later check for no messages sees its own run
// only.
TEST(LayerMovies, ChooserCancelOrRunCancelAndFailureLeaveTheOldFiles)
{
    LayerSheet s;
    File::makeFolder(s.folder, File::Bound::usersOwnFile());
    const fos::wpath_class first = s.folder / fos::wpath_class("00_A.avi");
    const fos::wpath_class second = s.folder / fos::wpath_class("01_B.avi");
    writeBytes(first, "old movie");
    {
        // Cancel in the chooser: the old file is neither trashed nor touched.
        ChooserAnswer chooser(QDialog::Rejected);
        // Yes to replacing lets the run go on to the chooser. Rejecting there must still leave the
        // old file, so it can't be moved away as soon as the question is answered.
        BoxWatch boxes({IDYES});
        s.sheet.SaveLayerMovies(s.folder, false);
        EXPECT_EQ(chooser.asked, 1);
        ASSERT_EQ(boxes.texts.size(), 1) << "only the question before replacing";
        EXPECT_TRUE(boxes.texts[0].startsWith(LoadStringToWstr(18474)));
        EXPECT_EQ(fileBytes(first), QByteArray("old movie"));
    }
    ChooserAnswer chooser(QDialog::Accepted);
    ColourRenderer renderer;
    renderer.colours = {red, blue};
    int passes = 0;
    // The hook is called more than once per run and cancels on its second call only. That call
    // comes before the first movie has taken its name, which is why 00_A.avi is expected to be
    // unchanged too.
    s.sheet.SetMovieHooks(&renderer, [&](ProgressDlg& progress) {
        if (++passes == 2)
            progress.Cancel();
    });
    {
        // Cancel at the second pass: no later layer, no message, the old file.
        BoxWatch boxes({IDYES});
        s.sheet.SaveLayerMovies(s.folder, false);
        EXPECT_EQ(boxes.texts.size(), 1) << "no completion message";
        EXPECT_EQ(theErrDlg.TakeAllMessages(), QString());
        EXPECT_EQ(fileBytes(first), QByteArray("old movie"));
        EXPECT_FALSE(fos::exists(fos::status(second)));
    }
    {
        // A failure in the first layer: reported, nothing more written.
        renderer.failAt = 2;
        // The cancelling hook is dropped, but the same renderer stays, now set to fail.
        s.sheet.SetMovieHooks(&renderer, nullptr);
        BoxWatch boxes({IDYES});
        s.sheet.SaveLayerMovies(s.folder, false);
        EXPECT_TRUE(theErrDlg.TakeAllMessages().contains(QStringLiteral("render failed")));
        EXPECT_EQ(fileBytes(first), QByteArray("old movie"));
        EXPECT_FALSE(fos::exists(fos::status(second)));
    }
    {
        // The new movie cannot take the name: reported, and the old file is
        // back in its place, not left in the trash.
        renderer.failAt = -1;
        // A global switch, so it is set back straight after the run; otherwise the commits of the
        // last block would fail as well.
        OS::testHooks::failCommit = true;
        BoxWatch boxes({IDYES});
        s.sheet.SaveLayerMovies(s.folder, false);
        OS::testHooks::failCommit = false;
        EXPECT_TRUE(theErrDlg.TakeAllMessages().contains(QStringLiteral("cannot replace")));
        EXPECT_EQ(fileBytes(first), QByteArray("old movie"));
        EXPECT_FALSE(fos::exists(fos::status(second)));
        EXPECT_TRUE(
            QDir((s.cut.root() / fos::wpath_class("data/Trash/files")).toQString()).entryList(QDir::Files).isEmpty());
    }
    {
        // A finished run trashes the old file as its movie takes the name.
        renderer.failAt = -1;
        // Two answers, because a finished run shows two boxes: the question about replacing, then
        // the completion message that the cancelled and failed runs never reach.
        BoxWatch boxes({IDYES, IDNO});
        s.sheet.SaveLayerMovies(s.folder, false);
        EXPECT_EQ(theErrDlg.TakeAllMessages(), QString());
        EXPECT_NE(fileBytes(first), QByteArray("old movie"));
        EXPECT_TRUE(fos::exists(fos::status(second)));
        QStringList trashed =
            QDir((s.cut.root() / fos::wpath_class("data/Trash/files")).toQString()).entryList(QDir::Files);
        // Only 00_A.avi had an old file; 01_B.avi was new, so nothing of that name goes to the
        // trash.
        EXPECT_EQ(trashed, QStringList{"00_A.avi"});
    }
    // The sheet lives in s, which was declared before renderer and passes and so outlives them;
    // clearing the hooks keeps it from holding pointers to destroyed locals.
    s.sheet.SetMovieHooks(nullptr, nullptr);
}

// The output folder swapped for a link to a folder outside after the old
// movie went to the trash: the new one is refused at its commit, and the
// old one is brought back into the folder held or stays in the trash,
// never through the link; nothing lands outside.
TEST(LayerMovies, AnOldMovieComesBackIntoTheHeldFolderAlone)
{
    LayerSheet s;
    File::makeFolder(s.folder, File::Bound::usersOwnFile());
    const fos::wpath_class outside = s.cut.root() / fos::wpath_class("outside");
    File::makeFolder(outside, File::Bound::usersOwnFile());
    writeBytes(s.folder / fos::wpath_class("00_A.avi"), "old movie");
    const fos::wpath_class inTrash = s.cut.root() / fos::wpath_class("data/Trash/files/00_A.avi");
    const fos::wpath_class moved = s.cut.root() / fos::wpath_class("out.before");
    bool swapped = false;
    // At the next change once the old movie is in the trash: the commit.
    OS::testHooks::beforeChange = [&](const std::string&) {
        // Changes made before the old movie reaches the trash pass through untouched, and after
        // one successful swap the hook does nothing more.
        if (swapped || !fos::exists(fos::status(inTrash)))
            return;
        // The link is made only if the rename has freed the folder's name. If either call fails,
        // swapped stays false and the ASSERT after the run stops the test, so it can't pass
        // without the swap having happened.
        swapped = ::rename(s.folder.c_str(), moved.c_str()) == 0 && ::symlink(outside.c_str(), s.folder.c_str()) == 0;
    };
    ChooserAnswer chooser(QDialog::Accepted);
    ColourRenderer renderer;
    renderer.colours = {red, blue};
    s.sheet.SetMovieHooks(&renderer, nullptr);
    {
        BoxWatch boxes({IDYES});
        s.sheet.SaveLayerMovies(s.folder, false);
    }
    // The hook is global and captures locals by reference, so it must be cleared before this test
    // returns.
    OS::testHooks::beforeChange = nullptr;
    s.sheet.SetMovieHooks(nullptr, nullptr);
    ASSERT_TRUE(swapped);
    const QString errors = theErrDlg.TakeAllMessages();
    EXPECT_TRUE(errors.contains(QStringLiteral("00_A.avi"))) << errors.toStdString();
    // Hidden and System widen the listing to dot files and broken links, so a leftover temporary
    // file would be noticed as well as a finished movie.
    EXPECT_TRUE(QDir(outside.toQString()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        << "nothing landed outside";
    const fos::wpath_class back = moved / fos::wpath_class("00_A.avi");
    // Either place is accepted, but the bytes must be the old ones. The folder is looked up under
    // its new name, out.before, since its old name now leads to the outside folder.
    EXPECT_EQ(fos::exists(fos::status(inTrash)) ? fileBytes(inTrash) : fileBytes(back), QByteArray("old movie"));
}

TEST(LayerMovies, AnUnmakeableFolderIsReportedAndLeftOutOfTheList)
{
    LayerSheet s;
    // renderSheetMovie is called directly here, without SaveLayerMovies around it, so the test
    // sets the image kind itself.
    s.sheet.SetImageKind(2);
    const fos::wpath_class blocker = s.cut.root() / fos::wpath_class("blocker");
    writeBytes(blocker, "a file where a folder should be");
    // One path for each layer, in layer order: A goes to a folder that can't be made, because its
    // parent is a plain file, and B to one that can.
    std::vector<fos::wpath_class> paths{blocker / fos::wpath_class("sub/00_A.avi"),
                                        s.folder / fos::wpath_class("01_B.avi")};
    MovieSettings settings;
    // The result is true although A got no movie: a folder that can't be made skips its layer and
    // the run goes on to B, unlike a failed render or commit, which ends the run. The vector is
    // also output, as the skipped path is emptied in place.
    EXPECT_TRUE(s.sheet.renderSheetMovie(paths, settings, false, s.cut.root()));
    const QString errors = theErrDlg.TakeAllMessages();
    EXPECT_TRUE(errors.contains(LoadStringToWstr(18672)));
    EXPECT_TRUE(errors.contains((blocker / fos::wpath_class("sub")).toQString())) << errors.toStdString();
    EXPECT_TRUE(paths[0].empty()) << "left out of the completion list";
    EXPECT_TRUE(fos::exists(fos::status(paths[1])));
}

TEST(CompressorChooser, EntriesCancelConfirmAndTheGrab)
{
    const CompressorChoices choices;
    ASSERT_GE(choices.entries().size(), 3u);
    EXPECT_EQ(choices.entries()[0].label, LoadStringToWstr(18433));
    EXPECT_EQ(choices.entries()[0].codec, kMovieCodecDib);
    const std::size_t mpeg4 = choices.IndexOf(code("FMP4"));
    const std::size_t mjpeg = choices.IndexOf(code("MJPG"));
    // Entry 0 is also what IndexOf gives for a code it doesn't know, so an index above 0 is the
    // proof that the codec was found.
    ASSERT_GT(mpeg4, 0u);
    ASSERT_GT(mjpeg, 0u);
    EXPECT_EQ(choices.entries()[mpeg4].label, QStringLiteral("MPEG-4 part 2 (FMP4)"));
    EXPECT_TRUE(choices.entries()[mpeg4].usesKeyFrames);
    EXPECT_FALSE(choices.entries()[mjpeg].usesKeyFrames) << "intra only";
    EXPECT_EQ(choices.IndexOf(code("xvid")), mpeg4) << "another code of the same encoder, any case";
    // An unknown code falls back to entry 0, the uncompressed one, not to an error value.
    EXPECT_EQ(choices.IndexOf(code("x.2 ")), 0u);

    MovieSettings settings;
    settings.codec = code("FMP4");
    settings.quality = 5000;
    // A copy of the whole record, so a change to any field that its comparison covers shows up
    // after Cancel.
    const MovieSettings before = settings;
    {
        const auto previous =
            CompressorChooserDlg::SetHook([](CompressorChooserDlg&) { return int(QDialog::Rejected); });
        EXPECT_FALSE(settings.ChooseCompressor());
        EXPECT_TRUE(settings == before) << "Cancel leaves the record";
        CompressorChooserDlg::SetHook(previous);
    }
    // The dialog must open on the entry of the current codec, FMP4. The hook then picks another
    // and accepts; since nothing else selects MJPG, the codec check after the call also proves
    // that the hook ran. The grabbed picture is only saved to the temp folder, not compared.
    const auto previous = CompressorChooserDlg::SetHook([&](CompressorChooserDlg& dialog) {
        EXPECT_EQ(dialog.selectedEntry(), mpeg4);
        dialog.SelectEntry(mjpeg);
        dialog.show();
        dialog.grab().save(QDir::temp().filePath(QStringLiteral("compressor_chooser.png")));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(settings.ChooseCompressor());
    EXPECT_EQ(settings.codec, code("MJPG"));
    // Changing the codec leaves the quality of the record as it was.
    EXPECT_EQ(settings.quality, 5000);
    CompressorChooserDlg::SetHook(previous);
}

TEST(EncodeAndPlay, MovieNameRefusalsAndThePlayersArguments)
{
    MovieCut cut;
    TimeSheetData sheet(nullptr);
    // All cells are e, so these layers need no image files. The names of the visible layers are
    // joined without a separator: "a b" and "c" give "a bc", and the hidden layer between them
    // adds nothing.
    addLayers(sheet, cut.cut(), {{"a b", "e"}, {"hidden", "e"}, {"c", "e"}});
    const_cast<TimeSheetLayer&>(sheet.GetLayer(1)).SetHidden(true);
    sheet.movie().frameRate = 12;
    sheet.movie().frameSize = SIMD::Size(640, 360);
    struct Case {
        const char* code;
        // The name is built from the sheet's stem, the joined cel names, the rate, the size and
        // the codec. Characters of the code that don't suit a name are dropped: "x.2 " becomes x2
        // and "DIB " becomes DIB. The × is not ASCII, so the expected text is read as UTF-8.
        const char* name;
    } cases[] = {{"mp4v", "s_a bc_12fps_640×360_mp4v.avi"},
                 {"x.2 ", "s_a bc_12fps_640×360_x2.avi"},
                 {"DIB ", "s_a bc_12fps_640×360_DIB.avi"}};
    for (const Case& c : cases) {
        sheet.movie().codec = code(c.code);
        // Starts at 1 so that the 0 expected below must have been written by the call.
        unsigned refusal = 1;
        const fos::wpath_class path = WholeSheetMoviePath(fos::wpath_class("/f/s.tolmi_ts"), sheet, refusal);
        EXPECT_EQ(refusal, 0u);
        EXPECT_EQ(path.toQString(), QStringLiteral("/f/") + QString::fromUtf8(c.name));
    }
    unsigned refusal = 0;
    EXPECT_TRUE(WholeSheetMoviePath(fos::wpath_class(), sheet, refusal).empty());
    EXPECT_EQ(refusal, 18483u);
    // A visible cel name that would name another folder makes no movie.
    for (const char* cel : {"x/../../y", "..", "a\\b"}) {
        TimeSheetData named(nullptr);
        addLayers(named, cut.cut(), {{"A", "e"}, {cel, "e"}});
        QString refused;
        EXPECT_TRUE(WholeSheetMoviePath(fos::wpath_class("/f/s.tolmi_ts"), named, refusal, &refused).empty()) << cel;
        EXPECT_EQ(refusal, 18490u) << cel;
        EXPECT_EQ(refused, QString::fromUtf8(cel));
    }
    // With every layer hidden there is no cel name left to build from, which has its own refusal
    // number.
    for (std::int32_t i = 0; i < 3; ++i)
        const_cast<TimeSheetLayer&>(sheet.GetLayer(i)).SetHidden(true);
    EXPECT_TRUE(WholeSheetMoviePath(fos::wpath_class("/f/s.tolmi_ts"), sheet, refusal).empty());
    EXPECT_EQ(refusal, 18487u);

    {
        BoxWatch boxes;
        TimeSheetDocument doc;
        doc.EncodeAndPlay(1);
        EXPECT_EQ(boxes.texts, QStringList{LoadStringToWstr(18483)}) << "a sheet never saved";
    }

    // The player: one argument, the movie; no setting opens the movie with
    // the desktop's program; a non-executable setting starts nothing and
    // says so.
    std::vector<std::pair<QString, QStringList>> started;
    // Records the program and its arguments instead of starting anything; returning true tells
    // play that the start worked.
    const auto previous = Property::SetDetachedLauncher([&](const QString& program, const QStringList& arguments) {
        started.emplace_back(program, arguments);
        return true;
    });
    QStringList opened;
    const OS::OpenUrlHook previousHook = OS::setOpenUrlHook([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    // Spaces, both kinds of quotes and a semicolon would split or change the name if it went
    // through a shell command line; it must arrive whole as a single argument.
    const fos::wpath_class movie("/f/it's a \"movie\"; rm -rf.avi");
    Property::DataT<fos::wpath_class> player(nullptr, QStringLiteral("player"), fos::wpath_class());
    {
        BoxWatch boxes;
        EXPECT_TRUE(Property::play(player, movie));
        EXPECT_EQ(opened, QStringList{movie.toQString()});
        // A player is set now, but no such file exists. play must fail with one box and start
        // nothing.
        player.set(cut.cut() / fos::wpath_class("none"));
        EXPECT_FALSE(Property::play(player, movie));
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(started.empty());
    }
    OS::setOpenUrlHook(previousHook);
    // Still one from the first play: a bad player setting doesn't fall back to the desktop's
    // program.
    EXPECT_EQ(opened.size(), 1);
    // The test's own binary serves as the player, as it is sure to exist and be executable; the
    // launcher hook is still set, so it isn't really started.
    player.set(fos::wpath_class(QCoreApplication::applicationFilePath()));
    EXPECT_TRUE(Property::play(player, movie));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, QCoreApplication::applicationFilePath());
    EXPECT_EQ(started[0].second, QStringList{movie.toQString()});
    Property::SetDetachedLauncher(previous);
}

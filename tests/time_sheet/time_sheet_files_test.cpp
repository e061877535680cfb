// The sheet over a real cut: material numbers, frame images and their
// cache, the sheet size, the sheet file (round trip, repairs, hostile
// counts) and the five exports (golden files, readers, failures).
#include "time_sheet/time_sheet_data.h"
#include "time_sheet/time_sheet_export.h"
#include "time_sheet/time_sheet_sections.h"

#include "afx/app/winapp.h"
#include "common/error/error_msg_dlg.h"
#include "common/file/file.h"
#include "common/os/desktop.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "support/image_set_fixture.h"
#include "time_sheet_test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// The unset marker. Given as the frame of a selection, it selects whole layers instead of cells.
constexpr std::int32_t U = kTimeSheetUnset;

// A cut folder whose cels get paint (and optionally line and cel) images
// of chosen labels and sizes.
class SheetCut {
public:
    // The folder lies in a temporary directory that is removed with this object, so a sheet that
    // reads images must not outlive it.
    SheetCut() { File::makeFolder(cut(), File::Bound::usersOwnFile()); }
    fos::wpath_class cut() const { return fos::wpath_class(dir_.path()) / fos::wpath_class("cut"); }
    // These paths lie beside the cut folder, not in it, so sheet files and exports never mix with
    // the images. Only the path is built; no file is created.
    fos::wpath_class file(const char* name) const { return fos::wpath_class(dir_.path()) / fos::wpath_class(name); }
    // Builds cut, tree, cel and stem into one path and writes an image there. For example
    // "_Paint", "A" and "a001" give _Paint/A/a001.png below the cut.
    fos::wpath_class image(const char* tree, const char* cel, const QString& stem, int w = 4, int h = 3) const
    {
        const fos::wpath_class folder = cut() / fos::wpath_class(tree) / fos::wpath_class(cel);
        File::makeFolder(folder, File::Bound::usersOwnFile());
        const bool tif = QLatin1String(tree) == QLatin1String("_Cell");
        const fos::wpath_class path =
            folder / fos::wpath_class(stem + (tif ? QStringLiteral(".tif") : QStringLiteral(".png")));
        // The pixels are left unset, since the tests use only the name and the size of these
        // images.
        QImage(w, h, QImage::Format_RGB32).save(path.toQString());
        return path;
    }
    void paints(const char* cel, std::initializer_list<const char*> stems) const
    {
        for (const char* stem : stems)
            image("_Paint", cel, QString::fromLatin1(stem));
    }

private:
    QTemporaryDir dir_;
};

// Answers every box with No and keeps its text.
class BoxWatch {
public:
    // The hook keeps a pointer to this object, so the watch has to stay where it was built until
    // its destructor puts the former hook back.
    BoxWatch()
        : previous_(AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
              texts.push_back(text);
              return IDNO;
          }))
    {
    }
    ~BoxWatch() { AfxSetMessageBoxHook(previous_); }
    QStringList texts;

private:
    // Declared after texts on purpose of order: the hook is installed while this member is
    // initialised, and by then the list it fills already exists.
    AfxMessageBoxHook previous_;
};

std::map<QString, std::int32_t> materials(const TimeSheetLayer& layer) { return layer.materialNumbers(); }

} // namespace

TEST(TimeSheetImages, MaterialNumbersFromImageLabels)
{
    SheetCut cut;
    cut.paints("A", {"a001", "a002", "a005", "a003a"});
    cut.paints("B", {"b010a", "b010b"});
    TimeSheetData sheet(nullptr);
    sheet.InsertLayerAt(0, cut.cut(), fos::wpath_class("A"));
    sheet.InsertLayerAt(1, cut.cut(), fos::wpath_class("B.R1"));
    EXPECT_EQ(sheet.GetLayer(1).celName(), fos::wpath_class("B")) << "the extension is dropped";
    // Plain numbers keep their own value up to the highest one found, here 5, even where no image
    // exists as for 3 and 4. The lettered cel comes after them and gets 6.
    const std::map<QString, std::int32_t> a{{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"3a", 6}};
    EXPECT_EQ(materials(sheet.GetLayer(0)), a);
    // Without plain numbers the lettered ones start at 1.
    const std::map<QString, std::int32_t> b{{"10a", 1}, {"10b", 2}};
    EXPECT_EQ(materials(sheet.GetLayer(1)), b);
    EXPECT_EQ(sheet.GetLayer(0).GetMaterialNumber({3, 'a'}), 6);
    // Cel 6 has no image and gives 0, although the material number 6 is in use for 3a.
    EXPECT_EQ(sheet.GetLayer(0).GetMaterialNumber({6, 0}), 0);
    // A cel name differing in case is another folder on Linux.
    TimeSheetLayer& layer = const_cast<TimeSheetLayer&>(sheet.GetLayer(0));
    EXPECT_TRUE(layer.SetCelName(fos::wpath_class("a")));
    EXPECT_TRUE(layer.imageMap(1).empty());
    // The extension is dropped before the names are compared, so "a.R2" is the name the layer
    // already has and nothing changes.
    EXPECT_FALSE(layer.SetCelName(fos::wpath_class("a.R2")));
}

TEST(TimeSheetImages, FrameImagesAndTheCache)
{
    SheetCut cut;
    cut.paints("A", {"a001", "a002"});
    cut.paints("B", {"b001"});
    RecordingImageHost host;
    TimeSheetData sheet(&host);
    sheet.InsertLayerAt(0, cut.cut(), fos::wpath_class("A"));
    sheet.InsertLayerAt(1, cut.cut(), fos::wpath_class("B"));
    TimeSheetClip clip;
    clip.columns = {parseColumn("1,h,2,e,3"), parseColumn("h,1,h,e,h")};
    // Paste reads the shared clip, not the local one. The columns get there by way of text:
    // ClipText writes them out and ParseClipText reads them into the clip.
    TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
    sheet.SetSelection(0, 0, 0, 0);
    ASSERT_TRUE(sheet.Paste());
    TimeSheetData::clip().clear();
    std::vector<fos::wpath_class> paths;
    EXPECT_FALSE(sheet.CollectFrameImagePaths(paths, 0, 2, 3)) << "an empty cell and a cel without image";
    // The arguments are the first layer, the end layer and the frame. At frame 1 layer A holds its
    // cel 1 and layer B starts its own, so both images are found.
    EXPECT_TRUE(sheet.CollectFrameImagePaths(paths, 0, 2, 1));
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].filename(), fos::wpath_class("a001.png"));
    EXPECT_EQ(paths[1].filename(), fos::wpath_class("b001.png"));
    // The list now has one path after holding two, so each call replaces what an earlier one
    // collected.
    EXPECT_TRUE(sheet.CollectFrameImagePaths(paths, 0, 1, 1));
    EXPECT_EQ(paths.size(), 1u) << "the end layer is left out";
    sheet.SetSelection(1, U, 1, U);
    sheet.SetHiddenForSelection(true);
    EXPECT_TRUE(sheet.CollectFrameImagePaths(paths, 0, 2, 1));
    EXPECT_EQ(paths.size(), 1u) << "hidden layers are left out";

    EXPECT_TRUE(sheet.LoadFrameImages(host, paths));
    // The result tells whether the picture changed. The same paths are already shown, so the
    // second load has nothing to do.
    EXPECT_FALSE(sheet.LoadFrameImages(host, paths));
    EXPECT_EQ(host.sheetSize.width(), 4) << "the first load measures the sheet";

    std::vector<fos::wpath_class> sixty;
    for (int i = 0; i < 60; ++i)
        sixty.push_back(cut.file(qPrintable(QStringLiteral("img%1.png").arg(i))));
    // One path more than the host can open. It is left out, and the other sixty are still shown.
    sixty.push_back(cut.file("missing.png"));
    // Emptying the cache removes the image loaded above, so the numbers below count only the
    // sixty.
    host.cache.clear();
    EXPECT_TRUE(sheet.LoadFrameImages(host, sixty));
    EXPECT_EQ(host.shown.size(), 60u);
    // The cache holds fewer images than one frame may show. Of sixty images 49 stay, so the first
    // eleven, 0 to 10, are dropped and number 11 is the oldest left.
    ASSERT_EQ(host.cache.size(), 49u);
    EXPECT_EQ(host.cache.front(), sixty[11]) << "the oldest went first";
    const int opens = host.opens;
    // These are images 50 to 59, all among the 49 kept.
    std::vector<fos::wpath_class> again(sixty.begin() + 50, sixty.begin() + 60);
    EXPECT_TRUE(sheet.LoadFrameImages(host, again));
    EXPECT_EQ(host.opens, opens) << "cached images are not opened again";
    // Two files that differ only in case are two images.
    std::vector<fos::wpath_class> upper{cut.file("IMG59.png")};
    host.shown = {cut.file("img59.png")};
    // A comparison that ignored case would take this for the image already shown and return false.
    EXPECT_TRUE(sheet.LoadFrameImages(host, upper));
}

TEST(TimeSheetImages, SheetSizeAndMovieSize)
{
    SheetCut cut;
    // No single image has the sheet's size: the width 2000 comes from a002 and the height 1080
    // from a001.
    cut.image("_Paint", "A", QStringLiteral("a001"), 1920, 1080);
    cut.image("_Paint", "A", QStringLiteral("a002"), 2000, 1000);
    cut.image("_Paint", "B", QStringLiteral("b001"), 80, 60);
    struct Fit {
        const char* cel;
        SIMD::Size movie;
        SIMD::Size sheet;
        SIMD::Size fitted;
    };
    // The movie keeps its width and takes the sheet's proportions: 1000 wide gives 1000 * 1080 /
    // 2000 = 540. An unset size becomes the sheet size, and so does one larger than the sheet, as
    // for B with 80 by 60.
    for (const Fit& f : std::vector<Fit>{{"A", {1000, 500}, {2000, 1080}, {1000, 540}},
                                         {"A", {0, 0}, {2000, 1080}, {2000, 1080}},
                                         {"B", {1000, 500}, {80, 60}, {80, 60}}}) {
        RecordingImageHost host;
        TimeSheetData sheet(&host);
        sheet.InsertLayerAt(0, cut.cut(), fos::wpath_class(f.cel));
        TimeSheetClip clip;
        clip.columns = {parseColumn("1,2")};
        TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
        sheet.SetSelection(0, 0, 0, 0);
        sheet.Paste();
        // The movie size has to be set before the update, because the update is what fits it to
        // the sheet.
        sheet.movie().frameSize = f.movie;
        sheet.UpdateSheetSize();
        EXPECT_EQ(sheet.sheetSize().width(), f.sheet.width()) << f.cel;
        EXPECT_EQ(sheet.sheetSize().height(), f.sheet.height()) << f.cel;
        EXPECT_EQ(host.sheetSize.width(), f.sheet.width());
        EXPECT_EQ(sheet.movie().frameSize.width(), f.fitted.width());
        EXPECT_EQ(sheet.movie().frameSize.height(), f.fitted.height());
        ASSERT_EQ(sheet.layerSizes().size(), 1u);
        // False has two causes here: 3 is not an image kind the sheet accepts, and 1 is the kind
        // it already has.
        EXPECT_FALSE(sheet.SetImageKind(3));
        EXPECT_FALSE(sheet.SetImageKind(1));
    }
    TimeSheetData::clip().clear();
}

TEST(TimeSheetLayerPick, FileDialogPicksTheCelFolder)
{
    SheetCut cut;
    const fos::wpath_class picked = cut.image("_Paint", "C", QStringLiteral("c001"));
    Dialog::FileRequest asked;
    std::optional<Dialog::FileAnswer> answer = Dialog::FileAnswer{{picked.toQString()}, 0};
    // The hook refers to answer itself, so each later assignment to answer decides what the next
    // dialog returns. An empty answer is a cancelled dialog.
    const Dialog::FileDialogHook previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
        asked = request;
        return answer;
    });
    TimeSheetData sheet(nullptr);
    fillLayers(sheet, {"1,h", "2,h"});
    sheet.SetSelection(0, U, 1, U);
    // The picked file is c001.png in _Paint/C. The layer gets the folder name C as its cel and the
    // folder above the tree as its cut; the file itself only shows the way.
    EXPECT_TRUE(sheet.AddLayerLeft(CutPath(cut.cut()), nullptr));
    EXPECT_EQ(sheet.GetLayer(0).celName(), fos::wpath_class("C"));
    EXPECT_EQ(sheet.GetLayer(0).cutPath().dir(), cut.cut());
    // The new layer took index 0, so the selection moved from layers 0 and 1 to 1 and 2 and still
    // covers the same two.
    EXPECT_EQ(sheet.firstLayer(), 1);
    EXPECT_EQ(sheet.lastLayer(), 2);
    // The new layer has the length of the sheet, two frames, and consists of holds.
    EXPECT_EQ(layerText(sheet, 0), "h,h");
    EXPECT_EQ(asked.title, LoadStringToWstr(18448));
    answer.reset();
    EXPECT_FALSE(sheet.AddLayerRight(CutPath(cut.cut()), nullptr)) << "cancelled";
    {
        BoxWatch boxes;
        // This path does not lie in a cut folder, so no cel can be taken from it. The user is told
        // once and the layer stays as it is.
        answer = Dialog::FileAnswer{{QStringLiteral("/picked.png")}, 0};
        EXPECT_FALSE(sheet.ChangeLayerFolder(0, nullptr));
        EXPECT_EQ(boxes.texts.size(), 1);
    }
    answer = Dialog::FileAnswer{{picked.toQString()}, 0};
    EXPECT_FALSE(sheet.ChangeLayerFolder(0, nullptr)) << "the folder it has";
    Dialog::setFileDialogHook(previous);
    // Only the first call added a layer; the cancelled and refused ones left the two old layers
    // and the one from C.
    EXPECT_EQ(sheet.layerCount(), 3);
    std::set<fos::wpath_class> names;
    EXPECT_TRUE(sheet.GetLayer(0).ListCelFolders(names));
    EXPECT_EQ(names, std::set<fos::wpath_class>{fos::wpath_class("C")});
}

TEST(TimeSheetFile, RoundTripKeepsCellsHoldsAndFlags)
{
    SheetCut cut;
    cut.paints("A", {"a001"});
    TimeSheetData sheet(nullptr);
    sheet.InsertLayerAt(0, cut.cut(), fos::wpath_class("A"));
    // A layer without a folder has to survive the round trip too, and come back with a cut path
    // that is not valid.
    sheet.InsertLayerAt(1, fos::wpath_class(), fos::wpath_class());
    fillLayers(sheet, {});
    TimeSheetClip clip;
    // The columns hold a lettered cel, a hold after an empty cell and a column that begins with
    // holds, so the file has to keep holds and empty cells apart.
    clip.columns = {parseColumn("1,e,h,2a,e"), parseColumn("h,h,3,h,h")};
    TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
    sheet.SetSelection(0, 0, 0, 0);
    sheet.Paste();
    TimeSheetData::clip().clear();
    sheet.SetSelection(1, U, 1, U);
    sheet.SetHiddenForSelection(true);
    // The file consists of lines with a key, an equals sign and a value. A line break or an equals
    // sign inside a text must therefore not be taken for the end of the value or of the key.
    sheet.SetTitle(QStringLiteral("T\nwith = signs"));
    sheet.SetCutName(QStringLiteral("12"));
    sheet.SetMemo(QStringLiteral("memo"));
    sheet.SetPageSeconds(12);
    sheet.SetFrameRate(30);
    sheet.UpdateSheetSize();
    const fos::wpath_class file = cut.file("s.tolmi_ts");
    ASSERT_TRUE(sheet.SaveFile(file, File::Bound::usersOwnFile()));
    TimeSheetData back(nullptr);
    ASSERT_TRUE(back.LoadFile(file));
    EXPECT_TRUE(back == sheet);
    EXPECT_EQ(back.title(), sheet.title());
    EXPECT_EQ(layerText(back, 0), "1,e,h,2a,e");
    EXPECT_EQ(layerText(back, 1), "h,h,3,h,h");
    EXPECT_TRUE(back.GetLayer(1).isHidden());
    EXPECT_FALSE(back.GetLayer(0).isHidden());
    EXPECT_FALSE(back.GetLayer(1).cutPath().isValid());
    EXPECT_EQ(back.GetLayer(0).cutPath().dir(), cut.cut());
    EXPECT_EQ(back.movie().frameRate, 30);
    EXPECT_FALSE(back.LoadFile(cut.file("none.tolmi_ts")));
    EXPECT_FALSE(back.LoadFile(fos::wpath_class()));
    EXPECT_TRUE(back == sheet) << "a failed load leaves the sheet";

    // Kind 2 without cel images reopens as paint.
    ASSERT_TRUE(sheet.SetImageKind(2));
    ASSERT_TRUE(sheet.SaveFile(file, File::Bound::usersOwnFile()));
    ASSERT_TRUE(back.LoadFile(file));
    // The load checks the stored kind against the folders, because a sheet opened as kind 2 would
    // have no images to show here.
    EXPECT_EQ(back.imageKind(), 1);
    File::makeFolder(cut.cut() / fos::wpath_class("_Cell/A"), File::Bound::usersOwnFile());
    // An empty file is enough: the name in the folder decides, and the image is not read to choose
    // the kind.
    QFile cel((cut.cut() / fos::wpath_class("_Cell/A/a001.tif")).toQString());
    ASSERT_TRUE(cel.open(QIODevice::WriteOnly));
    cel.close();
    ASSERT_TRUE(back.LoadFile(file));
    EXPECT_EQ(back.imageKind(), 2);
}

TEST(TimeSheetFile, HostileCountsAndCellsAreBounded)
{
    SheetCut cut;
    const fos::wpath_class file = cut.file("h.tolmi_ts");
    QFile f(file.toQString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The counts are far larger than the file's content, and Layer1 is missing between the two
    // sections present. In the cells, the value 1000, the negative one, the key x and the huge
    // frame number are dropped one by one; the readable entries stay, though 5 stands before 4.
    f.write("[TimeSheet]\nimageKind=-7\nlayerCount=4294967295\nframeCount=999999999999\npageSeconds=0\n"
            "movieCodec=\nmovieQuality=0\nmovieFrameRate=25\nmovieBackground=3\n"
            "[Layer0]\ncells=0=5 2=1000 3=-4 x=1 99999999999=3 5=7q 40000=2 4=9\n"
            "[Layer2]\ncells=\n");
    f.close();
    TimeSheetData sheet(nullptr);
    ASSERT_TRUE(sheet.LoadFile(file));
    // The count in the header does not decide how many layers are made; the sections found do,
    // Layer0 and Layer2.
    EXPECT_EQ(sheet.layerCount(), 2) << "missing sections are skipped";
    // A frame count out of range is replaced by the default length.
    EXPECT_EQ(sheet.frameCount(), kTimeSheetFrameCount);
    EXPECT_EQ(sheet.imageKind(), 0);
    EXPECT_EQ(sheet.pageSeconds(), 1) << "never 0";
    // Frames without a usable entry become holds, so frames 1 to 3 hold the 5 of frame 0.
    EXPECT_EQ(
        columnText(TimeSheetLayer::Column(sheet.GetLayer(0).cells().begin(), sheet.GetLayer(0).cells().begin() + 6)),
        "5,h,h,h,9,7q");
    EXPECT_EQ(sheet.movie().codec, kMovieCodecDib) << "an empty code is uncompressed";
    // Movie values that are not accepted fall back one by one: quality 0 to -1, frame rate 25 to
    // 24 and background 3 to 0.
    EXPECT_EQ(sheet.movie().quality, -1);
    EXPECT_EQ(sheet.movie().frameRate, 24);
    EXPECT_EQ(sheet.movie().background, 0);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Other]\nx=1\n");
    f.close();
    // Without the [TimeSheet] section the file is no sheet at all. The load fails before anything
    // is taken over, so the two layers of the earlier load remain.
    EXPECT_FALSE(sheet.LoadFile(file));
    EXPECT_EQ(sheet.layerCount(), 2);

    // A cell at or past the header's frame count is dropped: the header's
    // length holds.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[TimeSheet]\nlayerCount=1\nframeCount=3\n[Layer0]\ncells=0=5 4=8\n");
    f.close();
    ASSERT_TRUE(sheet.LoadFile(file));
    EXPECT_EQ(sheet.frameCount(), 3);
    EXPECT_EQ(layerText(sheet, 0), "5,h,h");
}

// A layer whose cells line is in a form the reader cannot take (commas
// between the entries, or entries of this form's characters of which not one
// can be read) refuses the file, saying so, and leaves the sheet as it was:
// opened as empty layers, its next save would wipe the cells.
TEST(TimeSheetFile, CellsInAnotherFormRefuseTheFile)
{
    SheetCut cut;
    const fos::wpath_class file = cut.file("c.tolmi_ts");
    QFile f(file.toQString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A readable file comes first, so the refusals below have a sheet with known cells to leave
    // untouched.
    f.write("[TimeSheet]\nlayerCount=1\nframeCount=2\n[Layer0]\ncells=0=5 1=6\n");
    f.close();
    TimeSheetData sheet(nullptr);
    ASSERT_TRUE(sheet.LoadFile(file));
    for (const char* cells : {"0=1,1=2,2=3", "0=1, 1=2, 2=3", "0;1 1;2", "[[0,1],[1,2]]", "0-2=1 3-5=2"}) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Layer0 can be read and only Layer1 cannot. One such layer is enough to refuse the whole
        // file, and the reason names it by the index in its section name, counted from 0.
        f.write(QByteArray("[TimeSheet]\nlayerCount=2\nframeCount=3\n[Layer0]\ncells=0=7\n[Layer1]\ncells=") + cells +
                "\n");
        f.close();
        EXPECT_FALSE(sheet.LoadFile(file)) << cells;
        EXPECT_NE(sheet.loadRefusal().find("layer 1"), std::string::npos) << cells << ": " << sheet.loadRefusal();
        // The refused file has two layers. Still finding one shows that not even its readable
        // layer was taken over.
        EXPECT_EQ(sheet.layerCount(), 1) << "the sheet is left as it was";
        EXPECT_EQ(layerText(sheet, 0), "5,6");
    }
}

TEST(TimeSheetFile, MovieSettingsLoadAndSave)
{
    struct Code {
        QString text;
        std::uint32_t code;
    };
    Property::MovieSection section(QStringLiteral("m"));
    // Only a text of the right form becomes a code; one that is too long, too short or has other
    // signs falls back to uncompressed. In a code the first character is the lowest byte: X, V, I,
    // D are 58, 56, 49 and 44, which gives 0x44495658.
    for (const Code& c : std::vector<Code>{{QStringLiteral("DIB"), kMovieCodecDib},
                                           {QStringLiteral("DIVXY"), kMovieCodecDib},
                                           {QStringLiteral("a-b"), kMovieCodecDib},
                                           {QStringLiteral(""), kMovieCodecDib},
                                           {QStringLiteral("XVID"), 0x44495658u}}) {
        section.movie.codec.set(c.text);
        MovieSettings m;
        m.Load(section.movie);
        EXPECT_EQ(m.codec, c.code) << c.text.toStdString();
    }
    MovieSettings m;
    // The bytes of this code are control characters and would not make a readable text, so the
    // save writes the uncompressed code, padded with a space to four characters.
    m.codec = 0x01020304u;
    m.quality = -1;
    m.keyFrameInterval = -5;
    m.Save(section.movie);
    EXPECT_EQ(section.movie.codec.get(), QStringLiteral("DIB "));
    MovieSettings back;
    back.Load(section.movie);
    EXPECT_EQ(back.quality, -1) << "the default quality survives a save";
    // A negative interval does not come back: -5 ends as 0 after the save and the load.
    EXPECT_EQ(back.keyFrameInterval, 0);
}

namespace {

// The A/B sheet of the exports: A shows 1, a hold, 2; B shows 1 and two
// holds but changes at frame 2 in the long form; every cel has a paint
// image of its own number.
struct ExportFixture {
    SheetCut cut;
    TimeSheetData sheet{nullptr};
    std::int64_t changeTime = 1715072703; // 2024-05-07 09:05:03 UTC
    explicit ExportFixture(std::vector<std::string> layers = {"1,h,2", "1,h,e"})
    {
        // Export stamps are written in local time. With the zone fixed the golden files match on
        // every machine; tzset is needed for the change to take effect. The setting stays for the
        // rest of the process.
        setenv("TZ", "UTC", 1);
        tzset();
        cut.paints("A", {"a001", "a002"});
        cut.paints("B", {"b001"});
        sheet.InsertLayerAt(0, cut.cut(), fos::wpath_class("A"));
        sheet.InsertLayerAt(1, cut.cut(), fos::wpath_class("B"));
        TimeSheetClip clip;
        for (const std::string& l : layers)
            clip.columns.push_back(parseColumn(l));
        TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip));
        sheet.SetSelection(0, 0, 0, 0);
        sheet.Paste();
        sheet.ClearSelection();
        TimeSheetData::clip().clear();
        sheet.SetTitle(QStringLiteral("T"));
        sheet.SetCutName(QStringLiteral("12"));
        // The images are read once layers, cells and files are all there. A test that adds images
        // later has to call this again before it exports.
        sheet.RefreshImages();
    }
    // Each call builds a new export from the sheet as it stands, so changes to the sheet belong
    // before the call. The second argument is the text for an empty cell; the xps calls pass "X".
    TimeSheetExport table(const char* name, const char* emptyCel = "0")
    {
        return TimeSheetExport(cut.file(name), changeTime, sheet, QString::fromLatin1(emptyCel),
                               File::Bound::usersOwnFile());
    }
};

QByteArray golden(const char* name)
{
    QFile f(QString::fromLocal8Bit(std::getenv("CELVANE_SOURCE_DIR")) + QStringLiteral("/tests/time_sheet/golden/") +
            QString::fromLatin1(name));
    // A file that cannot be opened gives a text no format produces, so the comparison fails and
    // names the reason.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file");
}

} // namespace

TEST(TimeSheetExports, GoldenFilesOfTheFiveFormats)
{
    ExportFixture fx;
    fx.sheet.SetMemo(QStringLiteral("memo"));
    // With this variable set the golden files are rewritten from the present output first. The
    // comparisons below then agree by themselves and prove nothing, so the changed files have to
    // be read by a person.
    if (std::getenv("CELVANE_WRITE_GOLDEN")) {
        const QString dir =
            QString::fromLocal8Bit(std::getenv("CELVANE_SOURCE_DIR")) + QStringLiteral("/tests/time_sheet/golden/");
        for (auto [name, bytes] :
             std::vector<std::pair<const char*, QByteArray>>{{"ab.ard", fx.table("s.ard").ArdBytes()},
                                                             {"ab.ardj", fx.table("s.ardj").ArdjBytes()},
                                                             {"ab.xps", fx.table("s.xps", "X").XpsBytes()},
                                                             {"ab.tsh", fx.table("s.tsh").TshBytes()},
                                                             {"ab.csv", fx.table("s.csv").CsvBytes()}}) {
            QFile f(dir + QString::fromLatin1(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    }
    EXPECT_EQ(fx.table("s.ard").ArdBytes(), golden("ab.ard"));
    EXPECT_EQ(fx.table("s.ardj").ArdjBytes(), golden("ab.ardj"));
    EXPECT_EQ(fx.table("s.xps", "X").XpsBytes(), golden("ab.xps"));
    EXPECT_EQ(fx.table("s.tsh").TshBytes(), golden("ab.tsh"));
    EXPECT_EQ(fx.table("s.csv").CsvBytes(), golden("ab.csv"));
}

TEST(TimeSheetExports, FormatDetails)
{
    ExportFixture fx({"1,h,2", "1,h,h"});
    // A layer lists only the frames where it changes, as pairs of frame and number: "1,h,2" gives
    // [0,1] and [2,2], and the holds of B give nothing after [0,1].
    EXPECT_EQ(
        fx.table("s.ardj").ArdjBytes(),
        QByteArray("{\"caption\": [\"A\",\"B\"],\"cellCount\": 2,\"cells\": [[[0,1],[2,2]],[[0,1]]],\"frameCount\": 3,"
                   "\"frameRate\": 24,\"sheetName\": \"T, 12\"}"))
        << "no line end";
    fx.sheet.SetTitle(QString());
    fx.sheet.SetCutName(QString());
    // Without a title and a cut name the sheet is named after the file, less its extension.
    EXPECT_TRUE(fx.table("sheet.ardj").ArdjBytes().endsWith("\"sheetName\": \"sheet\"}"));
    fx.sheet.SetTitle(QStringLiteral("a \"b\" \\ \t"));
    // The cut name is still empty, so no comma follows the title. Quote and backslash get a
    // backslash, and the tab is written by its code.
    EXPECT_TRUE(fx.table("x.ardj").ArdjBytes().endsWith("\"sheetName\": \"a \\\"b\\\" \\\\ \\u0009\"}"));

    // Layer A is empty at index 6, which the ard output lists as frame 0007 with the text for an
    // empty cell.
    ExportFixture longer({"1,h,h,h,h,h,e,h,2,h", "1,h,h,h,h,h,h,h,h,2"});
    const QByteArray ard = longer.table("s.ard").ArdBytes();
    EXPECT_TRUE(ard.contains("\r\n0007\t0\r\n")) << "frame 6 counts from 1";
    EXPECT_TRUE(ard.endsWith("\r\n\r\n*End"));
    EXPECT_FALSE(ard.contains("*Comment")) << "no memo";
    EXPECT_TRUE(ard.startsWith("#TimeSheetGrid SheetData\r\n\r\n*ParamStart\r\n"));
    const QByteArray tsh = longer.table("s.tsh").TshBytes();
    // The sheet has two layers, yet the column letters go on to Z.
    EXPECT_TRUE(tsh.startsWith("\"A\tB\tC\tD\t"));
    EXPECT_TRUE(tsh.contains("Y\tZ\r"));
    EXPECT_TRUE(tsh.endsWith("\t\"\r\n"));

    // The form is seconds and remaining frames: 150 frames at 24 are 6 seconds and 6 frames. The
    // rest has two digits at 24 and one at 8, where it can never reach 10. A rate of 0 gives an
    // empty text instead of a division by zero.
    EXPECT_EQ(FormatSheetTime(150, 24), QStringLiteral("6 + 06"));
    EXPECT_EQ(FormatSheetTime(75, 8), QStringLiteral("9 + 3"));
    EXPECT_EQ(FormatSheetTime(75, 30), QStringLiteral("2 + 15"));
    EXPECT_EQ(FormatSheetTime(5, 0), QString());
    // Month and day are padded to two digits, the time is not. The expected hour holds because the
    // fixture set the zone to UTC.
    EXPECT_EQ(FormatExportStamp(1715072703), QStringLiteral("2024/05/07 9:5:3"));
}

TEST(TimeSheetExports, LongSheetsAndSeparators)
{
    std::string a = "1", b = "1";
    for (int i = 1; i < 150; ++i) {
        // The second cel at index 75 lies halfway through the 150 frames; all others are holds.
        a += i == 75 ? ",2" : ",h";
        b += ",h";
    }
    ExportFixture fx({a, b});
    EXPECT_TRUE(fx.table("s.xps", "X").XpsBytes().contains("\n##TIME=6 + 06 .\n"));
    fx.sheet.SetFrameRate(8);
    // At 8 frames a second 150 frames are 18 seconds and 6 frames. Rows count from 1, and a hold
    // leaves its field empty, as in the second row.
    EXPECT_TRUE(fx.table("s.csv").CsvBytes().startsWith("\"(18 + 6)\",\"A\",\"B\"\r\n1,1,1\r\n2,,\r\n"));
    // 30 frames a second: separators every seventh frame, "=" at 210.
    std::string c = "1", d = "1";
    for (int i = 1; i < 220; ++i) {
        c += i == 100 ? ",2" : ",h";
        d += ",h";
    }
    ExportFixture thirty({c, d});
    thirty.sheet.SetFrameRate(30);
    const QByteArray xps = thirty.table("t.xps", "X").XpsBytes();
    const QByteArray equals = "#" + QByteArray(48, '=') + "\n";
    const QByteArray hyphens = "#" + QByteArray(48, '-') + "\n";
    EXPECT_EQ(xps.count(equals), 4) << "header, frames 0 and 210, closing";
    // Frames 0 to 219 hold 32 multiples of 7, from 0 to 217. Two of them, 0 and 210, get equals
    // signs instead, which leaves 30 lines of hyphens.
    EXPECT_EQ(xps.count(hyphens), 220 / 7 + 1 - 2);
}

TEST(TimeSheetExports, ImagesRenumberLetteredCelsAfterPlainOnes)
{
    ExportFixture fx({"1,2,3,3a,10b", "1,h,h,h,h"});
    fx.cut.paints("A", {"a003", "a003a", "a010b"});
    // The fixture read the folders before these three images existed, so without this call the new
    // cels would have no numbers.
    fx.sheet.RefreshImages();
    const TimeSheetExport t = fx.table("s.csv");
    ASSERT_EQ(t.exportedLayers, (std::set<std::uint64_t>{0, 1}));
    // The plain cels keep 1 to 3 and the lettered ones follow in the order of their text, not of
    // their number: "10b" sorts before "3a", so it gets 4 and 3a gets 5.
    EXPECT_EQ(t.rows[0], (std::vector<QString>{"1", "2", "3", "5", "4"}));
}

TEST(TimeSheetExports, DispatchWritesReportsAndKeepsTheOldFileOnFailure)
{
    ExportFixture fx;
    // The expected bytes are taken while the sheet still shows paint images. The export below
    // starts from kind 2 and has to give the same bytes, then put kind 2 back.
    const QByteArray expected = fx.table("s.csv").CsvBytes();
    fx.sheet.SetImageKind(2);
    BoxWatch boxes;
    ErrorWatch errors;
    QUrl opened;
    const OS::OpenUrlHook previous = OS::setOpenUrlHook([&](const QUrl& url) {
        opened = url;
        return true;
    });
    const fos::wpath_class csv = fx.cut.file("s.csv");
    // The formats count from 0, with 4 for csv, so 5 is the first that does not exist. Neither
    // this call nor the next shows a box, as the count of one after the real export proves.
    EXPECT_FALSE(fx.sheet.Export(csv, fx.changeTime, 5, File::Bound::usersOwnFile()));
    EXPECT_FALSE(fx.sheet.Export(fos::wpath_class("s.csv"), fx.changeTime, 4, File::Bound::usersOwnFile()))
        << "no folder";
    ASSERT_TRUE(fx.sheet.Export(csv, fx.changeTime, 4, File::Bound::usersOwnFile()));
    EXPECT_EQ(fx.sheet.imageKind(), 2) << "the kind shown before";
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(csv.toQString()));
    EXPECT_EQ(fileBytes(csv), expected);

    // A target that another open file holds locked cannot be replaced.
    const int fd = ::open(csv.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // The braces set all fields to zero. A length of zero locks to the end of the file, and this
    // kind of lock requires a process id of zero.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // The lock belongs to the open file, not to the process. An ordinary record lock would not
    // stand in the way of the export, because that runs in the same process.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    const QByteArray old = fileBytes(csv);
    fx.sheet.SetCutName(QStringLiteral("changed"));
    EXPECT_FALSE(fx.sheet.Export(csv, fx.changeTime, 4, File::Bound::usersOwnFile()));
    ::close(fd);
    EXPECT_EQ(errors.takeIds(), std::vector<unsigned>{18673});
    EXPECT_EQ(boxes.texts.size(), 1) << "no completion box";
    EXPECT_EQ(fileBytes(csv), old);
    // The image kind is put back after a failed export too, not only after a good one.
    EXPECT_EQ(fx.sheet.imageKind(), 2);

    TimeSheetData empty(nullptr);
    // A sheet without layers is refused with a message, unlike the unknown format above, which
    // fails silently.
    EXPECT_FALSE(empty.Export(csv, fx.changeTime, 0, File::Bound::usersOwnFile()));
    EXPECT_EQ(boxes.texts.size(), 2) << "nothing to export";
    OS::setOpenUrlHook(previous);
}

TEST(TimeSheetExports, PythonReadsTheJsonAndCsv)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    ExportFixture fx;
    fx.sheet.SetTitle(QStringLiteral("a \"quoted\" \\ title"));
    const QByteArray ardj = fx.table("s.ardj").ArdjBytes();
    const QByteArray csv = fx.table("s.csv").CsvBytes();
    QProcess p;
    // Both outputs are passed as arguments and read by Python's own parsers. The empty newline
    // setting keeps the line ends of the csv as they are, so its reader sees what was written.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys, json, csv, io\n"
                                    "d = json.loads(sys.argv[1])\n"
                                    "rows = list(csv.reader(io.StringIO(sys.argv[2], newline='')))\n"
                                    "print(d['sheetName'], d['cells'], len(rows), rows[0][1])"),
                     QString::fromUtf8(ardj), QString::fromUtf8(csv)});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The csv has one heading and three frames, hence 4 rows. Layer B ends with an empty cell,
    // which the JSON gives as the number 0 at frame 2.
    EXPECT_EQ(p.readAllStandardOutput().trimmed(),
              QByteArray("a \"quoted\" \\ title, 12 [[[0, 1], [2, 2]], [[0, 1], [2, 0]]] 4 A"));
}

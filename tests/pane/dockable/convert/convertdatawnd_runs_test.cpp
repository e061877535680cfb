// The runs, the colour search and the preview of the table window, on the
// real main frame with paint views over a fixture cut.
#include "pane/dockable/convert/convertdatawnd.h"

#include "pane/dockable/convert/convertdata.h"

#include "frame_window/frame_fixture.h"
#include "support/image_view_templates.h"

#include "afx/dlg/controls.h"
#include "common/cut/cut_path.h"
#include "common/error/progress_dlg.h"
#include "common/file/file.h"
#include "common/property/convert_panel.h"
#include "common/strings/string_table.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

// 0xFF102030 on screen is the table colour 0x302010 (red lowest).
constexpr std::uint32_t shownX = 0xFF102030, shownW = 0xFF0A0B0C;
// The screen's three colour bytes mirrored: colourZ, 0x605040, has red 0x40 in its lowest byte, so
// a saved file shows it as 0xFF405060. holds() and the table take values in this order,
// writePaint() and fileShows() in the screen's.
constexpr std::uint32_t colourX = 0x302010, colourZ = 0x605040;

struct Host : CWnd {
    Host() { CreateEx(new QWidget, nullptr, 0); }
};

// Holds one table window and the objects under it. A test writes its paint files, calls make(),
// opens the views it needs and then calls the window's handlers directly; the outcome is read from
// the messages in boxes, from the views and from the files on disk.
class ConvertRuns : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        // The panel sections and sdiMode are reached through global accessors and outlive a test,
        // so they are put back before each test and again in TearDown.
        for (int k = 0; k < 3; ++k)
            Property::convertPanelSection(k).reset();
        Property::frameSettings().sdiMode.set(false);
        templates = std::make_unique<ImageViewTemplates>();
        File::makeFolder(cutDir(), File::Bound::usersOwnFile());
    }
    void TearDown() override
    {
        // The window goes first, while the data it was given by pointer and the main frame still
        // exist.
        wnd.reset();
        templates.reset();
        for (int k = 0; k < 3; ++k)
            Property::convertPanelSection(k).reset();
        Property::frameSettings().sdiMode.set(false);
        FrameFixture::TearDown();
    }
    fos::wpath_class cutDir() const { return fos::wpath_class(dir.path()) / "cut"; }
    fos::wpath_class paint(const char* cel, const char* name) const { return cutDir() / "_Paint" / cel / name; }
    // An ASSERT in a helper returns from the helper alone: after a failed save the calling test
    // runs on, already marked as failed. The fill in one colour lets a single pixel speak for the
    // whole image.
    static void writePaint(const fos::wpath_class& path, std::uint32_t argb)
    {
        File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(argb);
        ASSERT_TRUE(image.save(path.toQString(), "PNG"));
    }
    // Decodes the file anew, so a colour changed in an open view but not yet saved does not show
    // here. The comparison includes the alpha byte, hence the 0xFF at the head of the screen
    // constants.
    static bool fileShows(const fos::wpath_class& path, std::uint32_t argb)
    {
        return QImage(path.toQString()).pixel(1, 1) == argb;
    }
    // Builds bottom up, since data takes a pointer to cut and wnd one to data. The X to Z row goes
    // in behind the rows NewTable() made, so its index is kept in xRow for the tests that clear
    // its checks.
    void make(int kind, int target)
    {
        cut = std::make_unique<CutPath>(cutDir());
        data = std::make_unique<ConvertData>(cut.get(), kind);
        data->NewTable();
        xRow = data->table.AddRow(colourX, colourZ, true, true);
        data->targetMode = target;
        wnd = std::make_unique<ConvertDataWnd>(data.get(), QStringLiteral("t"));
        ASSERT_TRUE(wnd->Create(&host));
    }
    PaintView* open(const fos::wpath_class& path)
    {
        return dynamic_cast<PaintView*>(ImageViewTemplates::viewOf(templates->open(path)));
    }
    void activate(PaintView* view) { frame->MDIActivate(view->GetParentFrame()); }
    static bool holds(PaintView* view, std::uint32_t colour) { return view->ContainsAnyColor({PaletteColor(colour)}); }
    // Matches on the first ten characters of the string, so whatever a message carries after them
    // is ignored. boxes keeps growing until it is cleared, so a message from an earlier step would
    // still count.
    bool saw(unsigned id) const
    {
        const QString text = LoadStringToWstr(id).left(10);
        return std::any_of(boxes.begin(), boxes.end(), [&](const QString& b) { return b.contains(text); });
    }

    QTemporaryDir dir;
    Host host;
    std::unique_ptr<ImageViewTemplates> templates;
    std::unique_ptr<CutPath> cut;
    std::unique_ptr<ConvertData> data;
    std::unique_ptr<ConvertDataWnd> wnd;
    int xRow = -1;
};

TEST_F(ConvertRuns, ApplyConvertsTheActiveViewOnly)
{
    writePaint(paint("A", "a001.png"), shownX);
    make(1, 0);
    wnd->OnApply();
    EXPECT_TRUE(saw(6379)) << "no view yet";
    boxes.clear();

    PaintView* view = open(paint("A", "a001.png"));
    ASSERT_NE(view, nullptr);
    wnd->OnApply();
    EXPECT_TRUE(holds(view, colourZ));
    EXPECT_FALSE(holds(view, colourX));
    EXPECT_TRUE(boxes.empty()) << "no message follows";

    // Apply with the results going to other cels, and apply-all on the
    // active-view target, do nothing.
    view->GetDocument()->SetModifiedFlag(false);
    // After the first apply the view holds Z and no X. With a row from Z to X, a run that did take
    // place would change the image, so finding Z afterwards shows that both calls did nothing.
    data->table.AddRow(colourZ, colourX, true, true);
    data->targetMode = 2;
    data->outputToOtherCel = true;
    wnd->OnApply();
    data->targetMode = 0;
    wnd->OnApplyAll();
    EXPECT_TRUE(holds(view, colourZ));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConvertRuns, OpenViewsCountOnlyWhenTheyHeldAColour)
{
    writePaint(paint("A", "a001.png"), shownX);
    writePaint(paint("A", "a002.png"), shownW);
    make(1, 1);
    PaintView* x = open(paint("A", "a001.png"));
    PaintView* w = open(paint("A", "a002.png"));
    ASSERT_TRUE(x && w);

    // In this mode the run over the open views ends with message 6376 and x keeps its colour,
    // which the real run below still needs.
    Property::frameSettings().sdiMode.set(true);
    wnd->OnApplyAll();
    EXPECT_TRUE(saw(6376));
    EXPECT_TRUE(holds(x, colourX));
    Property::frameSettings().sdiMode.set(false);

    boxes.clear();
    wnd->OnApplyAll();
    EXPECT_TRUE(saw(6280));
    EXPECT_TRUE(holds(x, colourZ));
    EXPECT_FALSE(w->GetDocument()->IsModified()) << "a view without the colour is left alone";

    // Nothing of the colour is left: the run says so instead of success.
    boxes.clear();
    wnd->OnApplyAll();
    EXPECT_TRUE(saw(6375));
    EXPECT_FALSE(saw(6280));
}

TEST_F(ConvertRuns, FilesInPlaceOpenOnlyThoseWithTheColours)
{
    writePaint(paint("A", "a001.png"), shownX);
    writePaint(paint("A", "a002.png"), shownW);
    writePaint(paint("B", "b001.png"), shownX);
    for (const bool saveAndClose : {false, true}) {
        SCOPED_TRACE(saveAndClose);
        // The second round must find nothing open from the first, or b001 would count as a view
        // that was already there.
        theApp.CloseAllDocuments(false);
        writePaint(paint("A", "a001.png"), shownX);
        writePaint(paint("B", "b001.png"), shownX);
        make(1, 2);
        data->saveAndCloseViews = saveAndClose;
        PaintView* already = open(paint("A", "a001.png"));
        ASSERT_NE(already, nullptr);
        boxes.clear();
        wnd->OnApplyAll();
        EXPECT_TRUE(saw(6280));
        EXPECT_EQ(theApp.FindOpenPaintView(paint("A", "a002.png")), nullptr) << "never opened";
        // The open view is converted in its view, neither saved nor closed.
        EXPECT_EQ(theApp.FindOpenPaintView(paint("A", "a001.png")), already);
        EXPECT_TRUE(holds(already, colourZ));
        EXPECT_TRUE(fileShows(paint("A", "a001.png"), shownX));
        PaintView* opened = theApp.FindOpenPaintView(paint("B", "b001.png"));
        if (saveAndClose) {
            EXPECT_EQ(opened, nullptr);
            EXPECT_TRUE(fileShows(paint("B", "b001.png"), 0xFF405060));
        } else {
            ASSERT_NE(opened, nullptr);
            EXPECT_TRUE(holds(opened, colourZ));
            // Left open, the converted image lives in the view alone; the file keeps the old
            // colour.
            EXPECT_TRUE(fileShows(paint("B", "b001.png"), shownX));
        }
    }
}

TEST_F(ConvertRuns, FilesRefusalsAndCancel)
{
    for (const char* n : {"a001.png", "a002.png", "a003.png"})
        writePaint(paint("A", n), shownX);
    make(1, 2);
    data->table.PairCheckedAt(xRow) = false;
    wnd->OnApplyAll();
    EXPECT_TRUE(saw(6381));
    data->table.PairCheckedAt(xRow) = true;

    int steps = 0;
    // The hook cancels during the first step. The file of that step is still converted and stays
    // open, and no second step is reported, so a cancel takes effect between two files.
    wnd->progressStepHook = [&](ProgressDlg& progress) {
        if (++steps == 1)
            progress.Cancel();
    };
    boxes.clear();
    wnd->OnApplyAll();
    EXPECT_TRUE(saw(6279));
    EXPECT_EQ(steps, 1);
    ASSERT_NE(theApp.FindOpenPaintView(paint("A", "a001.png")), nullptr);
    EXPECT_TRUE(holds(theApp.FindOpenPaintView(paint("A", "a001.png")), colourZ));
    EXPECT_EQ(theApp.FindOpenPaintView(paint("A", "a002.png")), nullptr);

    data->targetMode = 3; // no checked cel
    boxes.clear();
    wnd->OnApplyAll();
    EXPECT_TRUE(saw(6383));
}

// A target file that cannot be decoded, before one that holds the colour:
// the search and the run over the files show the error and stop there.
TEST_F(ConvertRuns, ADamagedTargetFileStopsTheSearchAndTheRun)
{
    const struct {
        const char* name;
        int kind;
        std::function<void(ConvertDataWnd&)> start;
    } cases[] = {
        {"search", 0,
         [](ConvertDataWnd& w) {
             const bool forward = true;
             w.FindColor(&forward);
         }},
        {"run", 1, [](ConvertDataWnd& w) { w.OnApplyAll(); }},
    };
    for (const auto& c : cases) {
        const fos::wpath_class damaged = paint("A", "a001.png");
        File::makeFolder(damaged.parent_path(), File::Bound::usersOwnFile());
        {
            // The block closes the file, which flushes the bytes before the window reads them. The
            // content begins with the PNG signature and no valid chunk follows, so it looks like a
            // PNG until the decoder reads on.
            QFile file(damaged.toQString());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("\x89PNG\r\n\x1a\n not the rest of an image");
        }
        writePaint(paint("A", "a002.png"), shownX);
        make(c.kind, 3);
        data->ResetTargets();
        data->SetCelChecked(u"A", true);
        boxes.clear();
        c.start(*wnd);
        EXPECT_EQ(boxes.size(), 1u) << c.name << ": the error shows";
        EXPECT_FALSE(saw(6375)) << c.name;
        EXPECT_FALSE(saw(6280)) << c.name;
        // a002 comes after the damaged file and holds X, so it would have been opened had the loop
        // gone on.
        EXPECT_EQ(theApp.FindOpenPaintView(paint("A", "a002.png")), nullptr) << c.name << ": stopped there";
        EXPECT_TRUE(fileShows(paint("A", "a002.png"), shownX)) << c.name;
        // The next round's make() replaces cut and data, so the window that points to them goes
        // first.
        wnd.reset();
    }
}

TEST_F(ConvertRuns, SearchWrapsOverTheViewsFromTheActiveOne)
{
    writePaint(paint("A", "a001.png"), shownX);
    writePaint(paint("A", "a002.png"), shownW);
    writePaint(paint("A", "a003.png"), shownX);
    make(0, 1);
    PaintView* a = open(paint("A", "a001.png"));
    PaintView* b = open(paint("A", "a002.png"));
    PaintView* c = open(paint("A", "a003.png"));
    ASSERT_TRUE(a && b && c);
    activate(a);
    const bool forward = true, backward = false;
    wnd->FindColor(&forward);
    EXPECT_EQ(theApp.GetActivePaintView(true), a) << "the active view first, while it does not show the colours";
    EXPECT_TRUE(a->IsColorSearchCurrent({PaletteColor(colourX)}));
    wnd->FindColor(&forward);
    EXPECT_EQ(theApp.GetActivePaintView(true), c) << "past b, which has none";
    activate(a);
    wnd->FindColor(&backward);
    EXPECT_EQ(theApp.GetActivePaintView(true), c) << "backward wraps to the last";
    EXPECT_TRUE(boxes.empty());

    // A change of the checks starts again at the active entry.
    activate(a);
    // No view holds 0x999999; the row just alters the set of checked colours, so the search a
    // already shows no longer matches that set.
    data->table.AddRow(0x999999, colourZ, true, true);
    wnd->FindColor(&forward);
    EXPECT_EQ(theApp.GetActivePaintView(true), a);

    // No hit: the message, and the active view's selection stays.
    data->table.FromCheckedAt(xRow) = false;
    wnd->FindColor(&forward);
    EXPECT_TRUE(saw(6375));
    EXPECT_EQ(theApp.GetActivePaintView(true), a);
}

TEST_F(ConvertRuns, SearchOneViewTwiceAndAnActiveViewOutsideTheFiles)
{
    writePaint(paint("A", "a001.png"), shownX);
    writePaint(paint("B", "b001.png"), shownX);
    make(0, 3);
    data->ResetTargets();
    data->SetCelChecked(u"A", true);
    // The active view belongs to cel B, which is not checked, so it is no entry among the targets
    // and the search cannot start from it.
    PaintView* outside = open(paint("B", "b001.png"));
    ASSERT_NE(outside, nullptr);
    const bool forward = true;
    wnd->FindColor(&forward);
    PaintView* found = theApp.FindOpenPaintView(paint("A", "a001.png"));
    ASSERT_NE(found, nullptr) << "the file with the colour is opened and shown";
    EXPECT_EQ(theApp.GetActivePaintView(true), found);
    // With a single hit the search goes round and ends on the same view, not with the message that
    // nothing was found.
    wnd->FindColor(&forward);
    EXPECT_EQ(theApp.GetActivePaintView(true), found) << "the wrap comes back to the one hit";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConvertRuns, PreviewToggleFollowsTheActiveView)
{
    writePaint(paint("A", "a001.png"), shownX);
    make(1, 0);
    wnd->OnPreview();
    EXPECT_TRUE(saw(6379));
    PaintView* view = open(paint("A", "a001.png"));
    ASSERT_NE(view, nullptr);
    wnd->OnPreview();
    EXPECT_TRUE(view->IsReplacePreviewOn());
    EXPECT_EQ(wnd->GetTargetView(), view);
    EXPECT_EQ(wnd->m_previewCheck->GetCheck(), 1);
    wnd->OnPreview();
    EXPECT_FALSE(view->IsReplacePreviewOn());
    EXPECT_EQ(wnd->m_previewCheck->GetCheck(), 0);

    // An extract preview gives way to the replace preview; the window's
    // end restores the image.
    view->BeginExtractPreview();
    wnd->OnPreview();
    EXPECT_TRUE(view->IsReplacePreviewOn());
    EXPECT_FALSE(view->IsExtractPreviewOn());
    // Closing the window with the preview on, without a second OnPreview(), must still switch it
    // off in the view, which lives on.
    wnd->DestroyWindow();
    EXPECT_FALSE(view->IsReplacePreviewOn());
}

TEST_F(ConvertRuns, ColoursOfTheActiveViewJoinTheTable)
{
    writePaint(paint("A", "a001.png"), shownW);
    make(2, 0);
    ASSERT_NE(open(paint("A", "a001.png")), nullptr);
    wnd->OnGetColorsFromView();
    // W reads 0xFF0A0B0C on screen, so the table has it as 0x0C0B0A. X, put in by make(), is still
    // there: the view's colours are added and do not replace the table.
    EXPECT_TRUE(data->table.ContainsFrom(0x0C0B0A));
    EXPECT_TRUE(data->table.ContainsFrom(colourX));
}

} // namespace

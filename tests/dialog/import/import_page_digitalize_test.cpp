// The digitalise page offscreen inside the wizard, on a cut of one scanned
// drawing, with the test clock driving the window timers: the one pending
// preview timer, pane previews from every stage against a run from stage
// 1, the tab row per mode, the version notice, the eyedropper pick of the
// source line colour, the tabs' edit, slider and limit rules, the repair
// tab's connect-now, the rotate-and-trim dialog; and the rules those stand
// on, as tables. Every tab and the dialog are grabbed to PNG.
#include "dialog/import/import_page_digitalize.h"

#include "../build/modal_steps.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/import_pages.h"
#include "dialog/import/import_wizard.h"
#include "dialog/import/importpreviewdlg.h"
#include "dialog/import/tab/desitalize_rotate_and_trimming_dlg.h"
#include "dialog/import/tab/digitalize_rules.h"
#include "frame_window/mainframe.h"
#include "import_keys.h"
#include "import_test_support.h"
#include "platform/afx/support/afx_fixture.h"
#include "support/cut_texts.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/tab_ctrl.h"
#include "common/error/error_msg_dlg.h"
#include "common/property/import_section.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace Kestrova;
using BuildTest::runModal;
namespace Rules = Kestrova::DigitalizeRules;

namespace {

constexpr std::uint32_t redStroke = 0x1E1EFAu; // (250, 30, 30) as R | G << 8 | B << 16

// Draws a 96 by 72 scan whose strokes several tests lean on: the eyedropper test looks for the
// exact red, the emphasis test needs pixels between black and white, and the repair test needs a
// gap to join. QPainter doesn't smooth lines unless told to, so the strokes keep their exact
// colours.
void writeScan(const QString& path)
{
    QImage img(96, 72, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.drawRect(4, 4, 84, 60);
    p.drawLine(4, 36, 48, 36);
    p.setPen(QPen(QColor(250, 30, 30), 2));
    p.drawLine(10, 10, 76, 52);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(32, 8, 32, 64);
    p.end();
    img.save(path, "PNG");
}

// Copies an image row by row so that two runs can be compared after the cache has been
// overwritten. No bitmap gives an empty list, and two empty lists are equal, so a test that
// compares results should first make sure there is something in them.
std::vector<std::uint32_t> pixels(const ViewBitmap& image)
{
    std::vector<std::uint32_t> out;
    if (!image.HasBitmap())
        return out;
    const auto& s = image.image.source();
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x) {
            std::uint32_t v = 0;
            image.GetPixelInMask(v, SIMD::Point(x, y), -1);
            out.push_back(v);
        }
    return out;
}

void grab(CWnd& window, const QString& name)
{
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-digitalise-grabs"));
    QDir().mkpath(out);
    const QImage image = window.widget()->grab().toImage();
    EXPECT_TRUE(image.save(out + u'/' + name));
    // A window that failed to paint is one flat colour. Every third pixel in both directions is
    // compared with the corner, and the search stops at the first that differs.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << name.toStdString();
}

// As the user types: the edit tells its tab.
void type(CEdit* edit, const QString& value)
{
    // Qt's setText does not emit textEdited, which stands for the user's typing, so the signal is
    // sent by hand.
    edit->edit()->setText(value);
    Q_EMIT edit->edit()->textEdited(value);
}

// One scanned drawing in cell A, the test clock and a recorder for message boxes. Members are
// destroyed in reverse order, so data goes before the clock, the recorder and the scratch folder
// that its paths point into.
struct Digitalise {
    AfxTest::ThreadScope scope;
    ImportTest::Scratch scratch;
    ImportTest::BoxRecorder boxes{IDOK};
    AfxTimerClock clock;
    std::unique_ptr<ImportData> data;

    Digitalise()
    {
        // The properties are global, so they are reset here and again in the destructor; otherwise
        // one test's settings would show in the next.
        Property::theProp.importOption.reset();
        Property::theProp.mainSection.reset();
        Property::theProp.mainSection.defaultCellNames.set({});
        const fos::wpath_class cut = scratch.path(QStringLiteral("cut"));
        QDir().mkpath(cut.toQString());
        QDir().mkpath(scratch.path(QStringLiteral("scans")).toQString());
        const QString scan = scratch.path(QStringLiteral("scans/a001.png")).toQString();
        writeScan(scan);
        data = std::make_unique<ImportData>(cut);
        data->data.AddCell(QStringLiteral("A"));
        // The tests reach the drawing as cells[0].entries[0]; the default cell names were emptied
        // before the data was made, and A is the one cell the fixture adds.
        ImportCell& c = data->data.cells[0];
        // An inserted entry has no source yet; the path and the flags below make it a drawing.
        c.InsertEntries(0, 1);
        c.entries[0].source.path = fos::wpath_class(scan);
        c.entries[0].flags = ImportFlagLine | ImportFlagPaint;
    }
    ~Digitalise()
    {
        // While this flag is set the preview timers wait, so it is cleared here however the test
        // ended.
        MainFrame::routingCommand = false;
        Property::theProp.importOption.reset();
        Property::theProp.mainSection.reset();
    }

    // Runs body on the digitalise page, entered and set up.
    void run(const std::function<void(ImportWizard&, CImportPageDigitalize&)>& body)
    {
        // The wizard lives as long as this call, so body must not keep the references it is given.
        // Options that the wizard should open with have to be set in data before run.
        ImportWizard wizard(*data);
        CImportPageDigitalize& page = wizard.pageDigitalize;
        runModal(wizard, {
                             [&] { EXPECT_TRUE(wizard.SetActivePage(wizard.GetPageCount() - 2)); },
                             [&] {
                                 // The page is addressed by its place, last but one, so this check
                                 // catches a change in the order of pages.
                                 EXPECT_EQ(wizard.GetActivePage(), &page);
                                 // A failed ASSERT inside body returns from body alone, and the
                                 // next line still ends the modal loop.
                                 body(wizard, page);
                                 wizard.EndModalLoop(IDCANCEL);
                             },
                         });
    }
};

QStringList tabCaptions(const CImportPageDigitalize& page)
{
    QStringList captions;
    for (int i = 0; i < page.tabControl->GetItemCount(); ++i)
        captions << page.tabControl->GetItemText(i);
    return captions;
}

} // namespace

TEST(DigitalizeRules, TypedNumbersAnglesAndSelections)
{
    // Leading digits count and what follows is dropped, so "12ab" is 12. An empty text is no
    // number at all, unlike "-" or "abc", which are 0; a tab can thus leave its value alone while
    // a field is being cleared. Numbers too large stop at the largest 32-bit value.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } integers[] = {{"12ab", 12}, {"", std::nullopt},         {"-", 0}, {"abc", 0}, {"  -3", -3},
                    {"+7", 7},    {"99999999999", 2147483647}};
    for (const auto& c : integers)
        EXPECT_EQ(Rules::typedInteger(QString::fromLatin1(c.text)), c.value) << c.text;

    // Angles are kept in hundredths of a degree and cut toward zero, not rounded: 12.345 gives
    // 1234 and -0.015 gives -1. 0.29 gives 28 because 0.29 * 100 in double arithmetic is slightly
    // less than 29. The shown text comes from the hundredths, so it can differ from what was
    // typed.
    const struct {
        const char* text;
        std::int32_t hundredths;
        const char* shown;
    } angles[] = {{"12.345", 1234, "12.34"}, {"-0.015", -1, "-0.01"},  {"0.29", 28, "0.28"},
                  {"abc", 0, "0.00"},        {" +1e1", 1000, "10.00"}, {"90", 9000, "90.00"}};
    for (const auto& c : angles) {
        EXPECT_EQ(Rules::angleFromText(QString::fromLatin1(c.text)), c.hundredths) << c.text;
        EXPECT_EQ(Rules::angleText(c.hundredths), QString::fromLatin1(c.shown)) << c.text;
    }
    // Too large an angle is the largest, not 0; "nan" is no number.
    EXPECT_EQ(Rules::angleFromText(QStringLiteral("1e999")), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Rules::angleFromText(QStringLiteral("-1e999")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Rules::angleFromText(QStringLiteral("nan")), 0);

    // Rectangle edges are inclusive, so the width is 109 - 10 + 1 = 100 and the height 219 - 20 +
    // 1 = 200.
    const auto trim = Rules::trimOfSelection(SIMD::Rect(10, 20, 109, 219));
    EXPECT_EQ(trim, (std::array<std::int32_t, 4>{10, 20, 100, 200}));
    // The way back takes the one off again: 10 + 100 - 1 = 109.
    const SIMD::Rect back = Rules::rectOfTrim(10, 20, 100, 200);
    EXPECT_EQ(back.right(), 109);
    EXPECT_EQ(back.bottom(), 219);

    // The tab row: filter and width need binarisation, the density also
    // line images and grey lines.
    ImportOption o;
    // Seven tabs when everything applies. Two-value lines or missing line images cost the density
    // tab, leaving six; without binarisation filter, width and density all go, leaving four.
    const struct {
        bool binarize, twoValue, lineImages;
        int shown;
    } rows[] = {{true, false, true, 7}, {true, true, true, 6}, {true, false, false, 6}, {false, false, true, 4}};
    for (const auto& r : rows) {
        o.binarize = r.binarize;
        o.twoValueLine = r.twoValue;
        int n = 0;
        for (int t = 0; t < Rules::TabCount; ++t)
            n += Rules::tabShown(Rules::Tab(t), o, r.lineImages);
        EXPECT_EQ(n, r.shown);
    }
}

// Timer ids are the stages a preview starts from. A run from an early stage covers the later ones,
// so the lower of two requests wins, while the delay is that of the latest request, whichever id
// wins.
TEST(DigitalizePage, KeepsOnePendingTimerTheLowestIdWithTheNewestDelay)
{
    Digitalise f;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        // Activation asks a preview from loading.
        EXPECT_EQ(page.pendingTimer, 1u);
        EXPECT_EQ(f.clock.interval(page, 1), 50u);
        // Stage 1 is the lowest id and would win over the requests below, so the timer from
        // activation has to go first.
        page.KillPreviewTimer();
        // In the first case 3 replaces 8 and brings its own 50. In the third, 8 comes after 3: the
        // id stays 3 but its delay becomes 800. Ids 0 and 15 are out of range and ignored, so 14
        // followed by 0 stays 14.
        const struct {
            UINT_PTR first, second;
            UINT firstDelay, secondDelay;
            UINT_PTR pending;
            UINT interval;
        } cases[] = {{8, 3, 800, 50, 3, 50},
                     {1, 11, 50, 50, 1, 50},
                     {3, 8, 50, 800, 3, 800},
                     {0, 15, 50, 50, 0, 0},
                     {14, 0, 50, 50, 14, 50}};
        for (const auto& c : cases) {
            page.RequestPreview(c.first, c.firstDelay);
            page.RequestPreview(c.second, c.secondDelay);
            EXPECT_EQ(page.pendingTimer, c.pending) << c.first << " " << c.second;
            if (c.pending) {
                EXPECT_EQ(f.clock.interval(page, c.pending), c.interval) << c.first << " " << c.second;
            }
            // The id that lost must have no timer left, which the clock reports as interval 0. Ids
            // outside 1 to 14 are skipped, as they never had one.
            for (UINT_PTR other : {c.first, c.second}) {
                if (other != c.pending && other >= 1 && other <= 14) {
                    EXPECT_EQ(f.clock.interval(page, other), 0u) << other;
                }
            }
            // Cases must not see each other's pending id.
            page.KillPreviewTimer();
        }
        // While a command is routed the timer waits, then fires.
        page.RequestPreview(13, 50);
        MainFrame::routingCommand = true;
        // Four periods of 50 go by without the preview running or the request being lost.
        f.clock.advance(200);
        EXPECT_EQ(page.pendingTimer, 13u);
        MainFrame::routingCommand = false;
        // The request outlived the wait, so one more period after the flag is cleared is enough.
        f.clock.advance(50);
        EXPECT_EQ(page.pendingTimer, 0u);
    });
}

TEST(DigitalizePage, PanePreviewsFromAnyStageMatchARunFromLoadingAndTheRowFollowsTheMode)
{
    Digitalise f;
    f.run([&](ImportWizard& wizard, CImportPageDigitalize& page) {
        // The preview asked for on activation is due after 50; until it has run, the panes have no
        // image.
        f.clock.advance(50);
        EXPECT_TRUE(page.sourcePane.HasImage());
        EXPECT_TRUE(page.middlePane.HasImage());
        EXPECT_EQ(tabCaptions(page).size(), 7);
        grab(wizard, QStringLiteral("digitalise-page.png"));
        // Every tab, grabbed on the page, the strip's scroll buttons in the
        // row of tabs, not down the page; the ２値化 tab's texts whole, to
        // their end brackets.
        QTabBar* strip = page.tabControl->tabBar();
        for (int i = 0; i < page.tabControl->GetItemCount(); ++i) {
            // Selecting in the strip and showing the tab's page are two calls, and both are needed
            // for the grab to show tab i.
            page.tabControl->SetCurSel(i);
            page.ShowTab(i);
            if (i == 0) {
                EXPECT_EQ(Kestrova::Test::CutTexts(page.widget()), QStringList());
            }
            // The direct children of the strip that are tool buttons are its scroll buttons, and
            // they show when the tabs don't fit. The check allows one pixel below the tab's bottom
            // edge.
            for (const QToolButton* scroll : strip->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
                if (scroll->isVisible()) {
                    EXPECT_LE(scroll->geometry().bottom(), strip->tabRect(i).bottom() + 1) << "tab " << i;
                }
            grab(page, QStringLiteral("digitalise-tab-%1.png").arg(i));
        }
        page.ShowTab(0);

        page.option.repairOn = true;
        // Called directly, not through the timer, so the result is ready on return. This run from
        // loading is the reference for the later stages.
        page.RunPanePreview(1);
        const auto paint = pixels(page.cache.paint);
        const auto line = pixels(page.cache.line);
        // Without this, empty results would count as equal.
        ASSERT_FALSE(paint.empty());
        // The options stay the same between the runs, and each run starts from what the last one
        // left in the cache. A stage that worked on its own earlier output, and so applied its
        // effect twice, would show up as a difference.
        for (const std::int32_t stage : {3, 4, 5, 6, 7, 8, 9, 10, 11}) {
            page.RunPanePreview(stage);
            EXPECT_EQ(pixels(page.cache.paint), paint) << stage;
            EXPECT_EQ(pixels(page.cache.line), line) << stage;
        }

        // Already binarised, and the mode tab shows the colour
        // choice in place of the grey-line box.
        page.option.binarize = false;
        // Carries the option record into the controls; the tab row follows the new mode from
        // there.
        page.UpdateAll(false);
        page.RequestPreview(2, 50);
        f.clock.advance(50);
        // The density tab needs binarisation too: four tabs.
        EXPECT_EQ(tabCaptions(page), (QStringList{LoadStringToWstr(10048), LoadStringToWstr(10050),
                                                  LoadStringToWstr(10052), LoadStringToWstr(10054)}));
        // The row was rebuilt with fewer tabs, and the mode tab must still be the current one.
        EXPECT_EQ(page.tabControl->GetCurSel(), 0);
        // isHidden asks about the control's own state, so the answer does not depend on whether
        // the windows around it are showing.
        EXPECT_FALSE(page.modeTab.GetDlgItem(1537)->widget()->isHidden());
        EXPECT_TRUE(page.modeTab.GetDlgItem(1536)->widget()->isHidden());
    });
}

// The line pane follows the box that emphasises the solid lines, both ways
// and without a new conversion: ticked, every pixel that is not white shows
// black; cleared, the lines show as converted again.
TEST(DigitalizePage, TheLinePaneFollowsTheSolidLineEmphasisBothWays)
{
    Digitalise f;
    // Grey lines need line images, binarisation and two-value lines off; the other two are set on
    // the page below.
    f.data->data.switches.withLineImages = true;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        page.option.binarize = true;
        page.option.twoValueLine = false;
        page.viewChoice = 1; // the middle pane shows the solid lines
        page.emphasis = 0;
        page.UpdateAll(false);
        page.RunPanePreview(1);
        // Reads what the middle pane shows, not the page's cache, because the emphasis is a matter
        // of display. Each call copies the pixels, so earlier results survive the next click.
        const auto shown = [&] { return pixels(page.middlePane.viewData.currentSet().image); };
        const auto converted = shown();
        // The top byte is masked off. Any colour that is neither black nor white counts, so
        // coloured pixels are caught as well as grey ones.
        const auto isGrey = [](std::uint32_t pixel) {
            const std::uint32_t rgb = pixel & 0xFFFFFFu;
            return rgb != 0 && rgb != 0xFFFFFFu;
        };
        // If the drawing had no such pixels, the check after the click would pass without proving
        // anything.
        ASSERT_TRUE(std::any_of(converted.begin(), converted.end(), isGrey)) << "the drawing has grey lines";
        CButton* box = page.item<CButton>(IDC_CHECK_2);
        ASSERT_TRUE(box && box->widget()->isVisible());
        // The click may leave work to a preview timer, so the clock is moved on by the short delay
        // before the pane is read.
        const auto click = [&] {
            box->button()->click();
            f.clock.advance(50);
        };
        click();
        ASSERT_NE(page.emphasis, 0);
        const auto emphasised = shown();
        // The loop below uses one index for both lists, so their lengths must agree.
        ASSERT_EQ(emphasised.size(), converted.size());
        EXPECT_NE(emphasised, converted);
        EXPECT_FALSE(std::any_of(emphasised.begin(), emphasised.end(), isGrey)) << "only black and white";
        // Pixels that were not white must now be black. Together with the check above, nothing in
        // between is left and no line has vanished into white.
        for (std::size_t i = 0; i < converted.size(); ++i)
            if ((converted[i] & 0xFFFFFFu) != 0xFFFFFFu) {
                EXPECT_EQ(emphasised[i] & 0xFFFFFFu, 0u) << i;
            }
        // The emphasis has more values than on and off, so one click need not clear it. Three
        // clicks are the limit, and the ASSERT after the loop catches a box that never comes back
        // to 0.
        for (int i = 0; i < 3 && page.emphasis != 0; ++i)
            click();
        ASSERT_EQ(page.emphasis, 0);
        EXPECT_EQ(shown(), converted) << "cleared, the lines show as converted";
        grab(page, QStringLiteral("digitalise-solid-lines-plain.png"));
    });
}

// A preview from stage 9 must give the same result as a full run, whatever repair the cached paint
// already contains.
TEST(DigitalizePage, RepairChangesPreviewedFromTheRepairStageMatchARunFromLoading)
{
    // The repair tab asks its previews from stage 9, over the paint result
    // of an earlier run that has the earlier repair's joins in it.
    Digitalise f;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        ImportOption& o = page.option;
        // The lines without repair are taken first, as the state the last part of the test must
        // get back to.
        o.repairOn = false;
        page.RunPanePreview(1);
        const auto unrepaired = pixels(page.cache.paint);
        o.repairOn = true;
        page.RunPanePreview(1);
        // Shows that the repair does something on this drawing; otherwise the comparisons below
        // would prove nothing.
        ASSERT_NE(pixels(page.cache.paint), unrepaired) << "the drawing has a gap to join";
        // The changes add up: each is applied to the options the one before it left. The order
        // matters, as the gap and colour changes need the repair that the second entry switches on
        // again.
        const struct {
            const char* change;
            std::function<void(ImportOption&)> apply;
        } changes[] = {
            {"repair off", [](ImportOption& x) { x.repairOn = false; }},
            {"repair on", [](ImportOption& x) { x.repairOn = true; }},
            {"join colour", [](ImportOption& x) { x.connectColor = (x.connectColor + 1) % TraceColorCount; }},
            {"shorter gap", [](ImportOption& x) { x.gapLength = 0; }},
            {"longer gap", [](ImportOption& x) { x.gapLength = 3; }},
            {"wider space", [](ImportOption& x) { x.exclusionWidth += 500; }},
        };
        for (const auto& c : changes) {
            c.apply(o);
            // Stage 9 must come first, over a cache still holding the joins of the previous
            // options. After a run from stage 1 the cache would already match the new ones, and a
            // join left behind could not be seen.
            page.RunPanePreview(9);
            const auto paint = pixels(page.cache.paint);
            const auto line = pixels(page.cache.line);
            page.RunPanePreview(1);
            EXPECT_EQ(paint, pixels(page.cache.paint)) << c.change;
            EXPECT_EQ(line, pixels(page.cache.line)) << c.change;
        }
        // The joins must come out again completely, leaving the lines as they were before the
        // first repair.
        o.repairOn = false;
        page.RunPanePreview(9);
        EXPECT_EQ(pixels(page.cache.paint), unrepaired);
    });
}

// A page's sheet-activation step runs while the page's window exists: once
// the window is destroyed, its widget and the sheet's wait for their deferred
// deletion, and an activation arriving before it reaches no page.
TEST(DigitalizePage, TheSheetsActivationReachesThePageOnlyWhileItsWindowExists)
{
    Digitalise f;
    f.run([&](ImportWizard& wizard, CImportPageDigitalize& page) {
        int calls = 0;
        WatchSheetActivation(page, [&] { ++calls; });
        // The sheet outlives the page's window, so the same widget can be sent the event before
        // and after the page is destroyed.
        QWidget* sheet = wizard.widget();
        ASSERT_NE(sheet, nullptr);
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers at once, without the event queue, so the count can be read on the
        // next line.
        QCoreApplication::sendEvent(sheet, &activate);
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(page.DestroyWindow());
        QCoreApplication::sendEvent(sheet, &activate);
        EXPECT_EQ(calls, 1) << "the destroyed page was called";
    });
}

TEST(DigitalizePage, AForeignRecordShowsItsVersionNoticeOnceAfterAPanePreview)
{
    Digitalise f;
    // Set before the wizard is built, so the page opens on a record that counts as written by
    // another version.
    f.data->data.switches.options.codeVersion = 15000;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        // The first pane preview starts this timer; the notice itself appears a further 1000
        // later.
        EXPECT_EQ(f.clock.interval(page, CImportPageDigitalize::versionTimer), 1000u);
        EXPECT_TRUE(f.boxes.texts.isEmpty());
        f.clock.advance(1000);
        EXPECT_EQ(f.boxes.texts.size(), 1);
        // The notice has brought the record to the current version, which is why it cannot come a
        // second time.
        EXPECT_FALSE(page.option.IsOtherVersion());
        page.RequestPreview(8, 50);
        // Long enough for the preview after 50 and then a whole further notice delay.
        f.clock.advance(2000);
        EXPECT_EQ(f.boxes.texts.size(), 1);
    });
}

TEST(DigitalizePage, TheEyedropperPickOfAResultPaneTakesTheSourceLineColour)
{
    Digitalise f;
    ImportOption& o = f.data->data.switches.options;
    // The pick applies to a drawing that is already binarised, with lines turned to black and the
    // eyedropper on. The colour starts at 0, so any pick shows.
    o.binarize = false;
    o.convertLineToBlack = true;
    o.lineColorEyedropper = true;
    o.sourceLineColor = 0;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        ASSERT_TRUE(page.cache.scan.HasBitmap());
        // A point of the red stroke, in the pane's coordinates.
        SIMD::PointF at(-1.0f, -1.0f);
        for (int y = 0; y < 72 && at.x() < 0; ++y)
            for (int x = 0; x < 96 && at.x() < 0; ++x) {
                std::uint32_t c = 0;
                // The match is exact, and the position is turned from scan to pane coordinates by
                // taking off the corner of the preview rectangle. With the rectangle's left edge
                // at 10, scan column 30 would be pane column 20.
                if (page.cache.scan.GetColorAt(c, SIMD::Point(x, y), -1) && c == redStroke)
                    at = SIMD::PointF(float(x - page.cache.rect.left()), float(y - page.cache.rect.top()));
            }
        // Fails here if the red stroke was not found, before the start value is used as a click
        // position.
        ASSERT_GE(at.x(), 0.0f);
        // The solid-line view in the middle pane gives no pick; the
        // all-trace-lines view does.
        page.middlePane.NotifyClick(&at);
        EXPECT_EQ(page.option.sourceLineColor, 0u);
        // The change of view reaches the pane with the next run, so both calls are needed before
        // the click.
        page.viewChoice = 0;
        page.UpdateAll(false);
        page.RunPanePreview(1);
        EXPECT_EQ(page.middleView.toolMode, 1);
        // Another tab current: no pick.
        page.tabControl->SetCurSel(1);
        page.middlePane.NotifyClick(&at);
        EXPECT_EQ(page.option.sourceLineColor, 0u);
        page.tabControl->SetCurSel(0);
        // With nothing pending, the stage read after the pick can only come from the pick.
        page.KillPreviewTimer();
        page.middlePane.NotifyClick(&at);
        EXPECT_EQ(page.option.sourceLineColor, redStroke);
        // The source is already loaded, so the new colour asks for a preview from stage 3 and not
        // from 1.
        EXPECT_EQ(page.pendingTimer, 3u);
        // The edits show the picked colour.
        EXPECT_EQ(page.modeTab.GetDlgItemText(592), QStringLiteral("250"));
        EXPECT_EQ(page.modeTab.GetDlgItemText(594), QStringLiteral("30"));
    });
}

TEST(DigitalizePage, ScrollingTheSourcePaneKeepsThePreviewRectangleOnTheDrawingShown)
{
    // A small drawing converted with binarisation leaves its balanced image
    // in the cache; a large one, already binarised, then has none of its
    // own, and the rectangle must follow the large scan to its corner.
    Digitalise f;
    // Writes a white square of the given side with one diagonal, so the image is not blank and the
    // line reaches the last corner.
    const auto writeBlank = [&](const QString& name, int side) {
        QImage img(side, side, QImage::Format_RGB32);
        img.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so it has let go of the image
        // before the image is saved.
        QPainter(&img).drawLine(0, 0, side - 1, side - 1);
        img.save(f.scratch.path(name).toQString(), "PNG");
    };
    // Overwrites the fixture's own scan. That works because the wizard, which loads it, is not
    // built until run.
    writeBlank(QStringLiteral("scans/a001.png"), 300);
    writeBlank(QStringLiteral("scans/b002.png"), 900);
    ImportCell& c = f.data->data.cells[0];
    c.InsertEntries(1, 1);
    c.entries[1].source.path = f.scratch.path(QStringLiteral("scans/b002.png"));
    c.entries[1].flags = ImportFlagLine | ImportFlagPaint;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        ASSERT_TRUE(page.option.binarize);
        // Sets up the trap: the cache now holds a balanced image of 300, which the next drawing
        // won't replace.
        ASSERT_EQ(page.cache.balanced.image.source().width(), 300);
        page.option.binarize = false;
        page.UpdateAll(false);
        auto* drawings = page.item<CListBox>(1024);
        ASSERT_EQ(drawings->GetCount(), 2);
        // Selecting in code is followed by an explicit request from stage 1, as the other scan has
        // to be loaded.
        drawings->SetCurSel(1);
        page.RequestPreview(1, 50);
        f.clock.advance(50);
        ASSERT_EQ(page.cache.scan.image.source().width(), 900);
        // The rectangle has to be smaller than the scan, or there would be nowhere to scroll.
        ASSERT_LT(page.cache.size.width(), 900);
        ASSERT_LT(page.cache.size.height(), 900);
        float scale = 1.0f;
        // The last pixel of a side of 900 is 899.
        SIMD::PointF corner(899.0f, 899.0f);
        page.sourcePane.NotifyViewChange(&scale, &corner);
        // The right edge stops at the last pixel of the scan shown. Held to the 300 of the old
        // balanced image, it could not get past 299.
        EXPECT_EQ(page.cache.rect.right(), 899);
        EXPECT_EQ(page.cache.rect.bottom(), 899);
        // The rectangle was moved, not cut short: with inclusive edges its width is right - left +
        // 1 and still equals the size of the pane's piece.
        EXPECT_EQ(page.cache.rect.right() - page.cache.rect.left() + 1, page.cache.size.width());
    });
}

TEST(DigitalizePage, ThePointerOverTheSourceDrawingIsACross)
{
    // The source pane is clicked to place the preview rectangle; the other
    // panes keep the arrow.
    Digitalise f;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        ASSERT_TRUE(page.sourcePane.HasImage());
        for (D2DBmpWnd* pane : {&page.sourcePane, &page.middlePane}) {
            QWidget* w = pane->widget();
            const QPoint middle = w->rect().center();
            // Two positions, so the pane sees the pointer move and not just arrive.
            for (const QPoint at : {middle - QPoint(2, 2), middle}) {
                QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                // The events go straight to the pane, so the result does not depend on where a
                // real pointer is.
                QCoreApplication::sendEvent(w, &move);
            }
            EXPECT_EQ(w->cursor().shape(), pane == &page.sourcePane ? Qt::CrossCursor : Qt::ArrowCursor);
        }
    });
}

TEST(DigitalizePage, EveryTabsLettersDifferFromThePagesAndTheWizardButtons)
{
    // A letter taken twice only moves the focus between its two controls.
    Digitalise f;
    f.run([&](ImportWizard& wizard, CImportPageDigitalize& page) {
        f.clock.advance(50);
        ASSERT_TRUE(page.sourcePane.HasImage());
        // Every option on, so that the controls they enable count too.
        ImportOption& o = page.option;
        // The clash check passes over disabled controls, so a letter on a control that its option
        // has switched off would go unseen.
        o.repairOn = o.paintDustOn = o.lineDustOn = o.brightnessOn = o.contrastOn = o.sharpnessOn = o.unsharpOn = true;
        o.whiteThresholdOn = o.blackThresholdOn = o.convertLineToBlack = true;
        page.UpdateAll(false);
        for (int i = 0; i < page.tabControl->GetItemCount(); ++i) {
            page.tabControl->SetCurSel(i);
            page.ShowTab(i);
            // Hidden tabs are passed over, so the current tab is compared with the page and the
            // wizard's buttons but not with other tabs, which may use the same letters.
            EXPECT_EQ(ImportTest::mnemonicClashes(wizard.widget()), QStringList()) << "tab " << i;
        }
    });
}

TEST(DigitalizeTabs, EditsSlidersLimitsAndTheMode)
{
    Digitalise f;
    // The tabs write into this very record, so o shows at once what an edit or a slider has
    // changed.
    ImportOption& o = f.data->data.switches.options;
    o.brightnessOn = true;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        // The pending stage 1 from activation is lower than the stages below and would hide them.
        page.KillPreviewTimer();
        DigitalizeFilterTab& filter = page.filterTab;
        auto* slider = filter.item<CSliderCtrl>(2128);
        // The number is read up to the first letter, giving 12, and the slider follows. Typing
        // uses the long delay of 800, so a number of several digits does not start a preview at
        // each key.
        type(filter.item<CEdit>(592), QStringLiteral("12ab"));
        EXPECT_EQ(o.brightnessValue, 12);
        EXPECT_EQ(slider->GetPos(), 12);
        EXPECT_EQ(page.pendingTimer, 4u);
        EXPECT_EQ(f.clock.interval(page, 4), 800u);
        // An empty field gives no number, so the value stays 12 while the user clears it to type
        // another.
        type(filter.item<CEdit>(592), QString());
        EXPECT_EQ(o.brightnessValue, 12);
        // A key on the slider moves the value and asks at once.
        page.KillPreviewTimer();
        // A single step takes 12 to 13. The slider asks with the short delay of 50, unlike typing
        // in the edit.
        slider->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(o.brightnessValue, 13);
        EXPECT_EQ(filter.GetDlgItemText(592), QStringLiteral("13"));
        EXPECT_EQ(f.clock.interval(page, 4), 50u);
        // The unsharp numbers while the mask is off: data only; Enter
        // still asks its stage.
        page.KillPreviewTimer();
        // The number is stored although the mask is off, and the request is for the late stage 13,
        // since the conversion itself does not change.
        type(filter.item<CEdit>(600), QStringLiteral("70"));
        EXPECT_EQ(o.unsharpAmount, 70);
        EXPECT_EQ(page.pendingTimer, 13u);
        // Enter asks for stage 5 even with the mask off; being lower, it takes the place of the
        // pending 13.
        Q_EMIT filter.item<CEdit>(600)->edit()->returnPressed();
        EXPECT_EQ(page.pendingTimer, 5u);

        // A value beyond the limit lifts it at the next load; checking it
        // again clamps and asks stage 4.
        o.brightnessValue = 150;
        page.UpdateAll(false);
        EXPECT_EQ(filter.effectLimit, 0);
        EXPECT_EQ(slider->GetRangeMax(), Property::theProp.importOption.brightnessValue.maximum());
        EXPECT_EQ(slider->GetPos(), 150);
        page.KillPreviewTimer();
        // Setting the check in code is not a click, so the handler is called by hand afterwards.
        filter.item<CButton>(1539)->SetCheck(BST_CHECKED);
        filter.OnLimitChanged();
        // Switching the limit on is what changes the data: 150 becomes 100, and since the value
        // differs a preview is asked for.
        EXPECT_EQ(o.brightnessValue, 100);
        EXPECT_EQ(slider->GetRangeMax(), 100);
        EXPECT_EQ(page.pendingTimer, 4u);

        // A drawing of many colours while already binarised is chosen.
        o.binarize = false;
        page.UpdateAll(false);
        page.KillPreviewTimer();
        // Taking the choice away while it is in use switches the record to binarisation, disables
        // the button and asks for a preview from stage 2.
        page.modeTab.SetAlreadyBinarizedAllowed(false);
        EXPECT_TRUE(o.binarize);
        EXPECT_FALSE(page.modeTab.GetDlgItem(1793)->IsWindowEnabled());
        EXPECT_EQ(page.pendingTimer, 2u);
        // Allowing it again makes the button usable but does not bring the earlier choice back.
        page.modeTab.SetAlreadyBinarizedAllowed(true);
        EXPECT_TRUE(page.modeTab.GetDlgItem(1793)->IsWindowEnabled());
        EXPECT_TRUE(o.binarize);

        // A width row's edit and slider follow its check box.
        DigitalizeWidthTab& width = page.widthTab;
        // Row 2 has the edit 592 + 2 = 594 and the slider 2128 + 2 = 2130. Row 0, with the edit
        // 592, must not be affected.
        o.lineWidth[2].on = false;
        page.UpdateAll(false);
        EXPECT_FALSE(width.GetDlgItem(594)->IsWindowEnabled());
        EXPECT_FALSE(width.GetDlgItem(2130)->IsWindowEnabled());
        EXPECT_TRUE(width.GetDlgItem(592)->IsWindowEnabled());
    });
}

TEST(DigitalizeTabs, ConnectNowRepairsThePreviewAndKeepsAutoConnectOff)
{
    Digitalise f;
    ImportOption& o = f.data->data.switches.options;
    o.repairOn = true;
    // With the repair on but auto-connect off, a preview finds what could be joined and leaves it
    // as pending.
    o.autoConnectOnPreview = false;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        page.viewChoice = 0;
        page.UpdateAll(false);
        DigitalizeRepairLineTab& repair = page.repairLineTab;
        // Without auto-connect the pane preview leaves the lines open, and
        // the button offers to connect them.
        ASSERT_TRUE(page.cache.paint.HasBitmap());
        EXPECT_FALSE(page.cache.repaired.HasBitmap());
        EXPECT_EQ(page.repairPending, 1);
        EXPECT_TRUE(repair.GetDlgItem(1280)->IsWindowEnabled());
        // Joins the lines for the preview now shown. The option stays off, so later previews leave
        // the lines open again.
        repair.OnConnectNow();
        EXPECT_FALSE(o.autoConnectOnPreview);
        EXPECT_EQ(page.repairPending, 0);
        EXPECT_TRUE(page.cache.repaired.HasBitmap());
        // With nothing left pending there is nothing to connect, and the button goes off.
        EXPECT_FALSE(repair.GetDlgItem(1280)->IsWindowEnabled());
    });
}

TEST(DigitalizeRotateTrim, ParsesTheAngleCopiesTheSelectionAndOkAloneWrites)
{
    Digitalise f;
    ImportOption& o = f.data->data.switches.options;
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        ASSERT_TRUE(page.cache.scan.HasBitmap());
        ImportPreviewDlg& preview = page.previewDlg;
        ASSERT_NE(preview.GetSafeHwnd(), nullHwnd);
        {
            // The dialog works on values of its own and writes the record on OK. It shares the
            // page's preview window, so it sits in a block of its own and is gone before the
            // second dialog takes that window over.
            DesitalizeRotateAndTrimmingDlg dlg(o, Property::theProp.importOption, page.cache.scan, preview, &page);
            runModal(dlg, {
                              [&] {
                                  dlg.item<CButton>(1536)->SetCheck(BST_CHECKED);
                                  dlg.item<CButton>(1537)->SetCheck(BST_CHECKED);
                                  // The checks are set in code, so the dialog is told to read them
                                  // and redraw.
                                  dlg.UpdatePreview();
                                  EXPECT_TRUE(preview.preview()->HasImage());
                                  // Inclusive edges again, so the copied size is 100 by 200. The
                                  // rectangle reaches beyond the 96 by 72 scan, and the numbers
                                  // are still taken as given.
                                  SIMD::Rect selection(10, 20, 109, 219);
                                  preview.preview()->NotifySelection(&selection);
                                  // The clock is moved on before the state of the copy button is
                                  // read.
                                  f.clock.advance(500);
                                  EXPECT_TRUE(dlg.GetDlgItem(1281)->IsWindowEnabled());
                                  dlg.CopySelection();
                                  EXPECT_EQ(dlg.GetDlgItemText(593), QStringLiteral("10"));
                                  EXPECT_EQ(dlg.GetDlgItemText(594), QStringLiteral("20"));
                                  EXPECT_EQ(dlg.GetDlgItemText(595), QStringLiteral("100"));
                                  EXPECT_EQ(dlg.GetDlgItemText(596), QStringLiteral("200"));
                                  // Copying uses up the selection; the numbers in the edits are
                                  // what remains of it.
                                  EXPECT_FALSE(preview.HasSelection());
                                  // Typed as text and parsed by the dialog, this becomes 28
                                  // hundredths, not 29, by the cut toward zero that the rules test
                                  // shows.
                                  dlg.SetDlgItemText(592, QStringLiteral("0.29"));
                                  grab(dlg, QStringLiteral("digitalise-rotate-trim.png"));
                                  dlg.OnOK();
                              },
                          });
            EXPECT_TRUE(o.rotate && o.trim);
            EXPECT_EQ(o.angle, 28);
            EXPECT_EQ(o.trimX, 10);
            EXPECT_EQ(o.trimY, 20);
            EXPECT_EQ(o.trimW, 100);
            EXPECT_EQ(o.trimH, 200);
        }
        {
            // Clearing the rotation zeroes the angle at once; Cancel keeps
            // the record.
            DesitalizeRotateAndTrimmingDlg dlg(o, Property::theProp.importOption, page.cache.scan, preview, &page);
            runModal(dlg, {
                              [&] {
                                  dlg.item<CButton>(1536)->SetCheck(BST_UNCHECKED);
                                  dlg.UpdatePreview();
                                  EXPECT_EQ(dlg.angle, 0);
                                  EXPECT_EQ(dlg.GetDlgItemText(592), QStringLiteral("0.00"));
                                  dlg.item<CButton>(1537)->SetCheck(BST_UNCHECKED);
                                  dlg.UpdatePreview();
                                  // Without the trim the width goes to the largest the property
                                  // allows, so nothing is cut off.
                                  EXPECT_EQ(dlg.trimW, Property::theProp.importOption.trimW.maximum());
                                  dlg.EndDialog(IDCANCEL);
                              },
                          });
            // The angle and width changed in the dialog's own copy only; after Cancel the record
            // still has the values from the first dialog.
            EXPECT_EQ(o.angle, 28);
            EXPECT_EQ(o.trimW, 100);
        }
    });
}

TEST(DigitalizePage, ThreePanesWidenTheSheetAboutItsCentreAndCancelAsksFirst)
{
    Digitalise f;
    f.run([&](ImportWizard& wizard, CImportPageDigitalize& page) {
        QWidget* sheet = wizard.widget();
        const QRect two = sheet->geometry();
        page.OnTogglePanes();
        EXPECT_TRUE(page.threePanes);
        const QRect three = sheet->geometry();
        EXPECT_GT(three.width(), two.width());
        // An odd difference in width cannot be split evenly between the two sides, so the centre
        // may be off by one pixel.
        EXPECT_LE(std::abs((three.left() + three.width() / 2) - (two.left() + two.width() / 2)), 1);
        EXPECT_EQ(page.GetDlgItemText(1281), LoadStringToWstr(10112));
        grab(wizard, QStringLiteral("digitalise-three-panes.png"));

        // Captured by reference, so the same hook can say No first and Yes later.
        int answer = IDNO;
        QStringList asked;
        // Takes the place of the fixture's recorder for this part. It refers to local variables,
        // so the previous hook must be back before they go out of scope.
        const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
            asked << text;
            return answer;
        });
        // No means the cancel is refused and the layout stays as it is.
        EXPECT_FALSE(page.OnQueryCancel());
        EXPECT_TRUE(page.threePanes);
        answer = IDYES;
        // Yes lets the cancel through. On the way the page folds back to two panes, but first
        // keeps the three-pane choice in the main section.
        EXPECT_TRUE(page.OnQueryCancel());
        AfxSetMessageBoxHook(previous);
        EXPECT_EQ(asked, (QStringList{LoadStringToWstr(5186), LoadStringToWstr(5186)}));
        // The layout is kept for the next time, the sheet is back at two.
        EXPECT_FALSE(page.threePanes);
        EXPECT_TRUE(Property::theProp.mainSection.digitalizeThreePanes.get());
        EXPECT_EQ(sheet->geometry().width(), two.width());
    });
}

TEST(DigitalizePage, ATabsChangeReachesTheSettingsFileThatFinishWrites)
{
    Digitalise f;
    // Built by hand and not through run, because this test has to walk the pages in order and
    // finish the wizard, where run jumps to the page and cancels.
    ImportWizard wizard(*f.data);
    CImportPageDigitalize& page = wizard.pageDigitalize;
    const fos::wpath_class file = f.scratch.path(QStringLiteral("cut/Import_std.ini"));
    const auto result = runModal(wizard, {
                                             [&] {},
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageIni);
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 // The drawing pages go by as they stand.
                                                 for (int i = 0; i < 8 && wizard.GetActivePage() != &page; ++i)
                                                     EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 // The presses above are limited to eight, so a page
                                                 // that refuses to go on ends here as a failure and
                                                 // not as an endless loop.
                                                 ASSERT_EQ(wizard.GetActivePage(), &page);
                                                 // Lets the preview from activation run; left
                                                 // pending, its stage 1 would win over the stage 3
                                                 // expected below.
                                                 f.clock.advance(50);
                                                 // The white balance as the user picks it.
                                                 QComboBox* balance = page.filterTab.item<CComboBox>(768)->combo();
                                                 // setCurrentIndex does not emit activated, which Qt
                                                 // keeps for the user's choice, so the signal is sent
                                                 // by hand.
                                                 balance->setCurrentIndex(1);
                                                 Q_EMIT balance->activated(1);
                                                 EXPECT_EQ(page.pendingTimer, 3u);
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageLast);
                                                 wizard.PressButton(PSBTN_FINISH);
                                             },
                                         });
    EXPECT_EQ(result, ID_WIZFINISH);
    ASSERT_TRUE(fos::is_regular(file));
    // A second ImportData that shares nothing with the first, so the value checked can only have
    // come from the file.
    ImportData read(f.scratch.path(QStringLiteral("cut")));
    read.data.settingsPath = file;
    ASSERT_TRUE(read.data.Load(false));
    EXPECT_EQ(read.data.switches.options.whiteBalance, 1);
    ASSERT_EQ(read.data.cells.size(), f.data->data.cells.size());
}

TEST(DigitalizePage, TheWholePreviewBoxFollowsAPreviewClosedByHand)
{
    Digitalise f;
    f.run([&](ImportWizard& wizard, CImportPageDigitalize& page) {
        page.showWholePreview = true;
        page.UpdateAll(false);
        page.previewDlg.ShowWindow(true);
        // Hiding the window does not untick the box by itself; the page notices when the sheet is
        // next activated.
        page.previewDlg.ShowWindow(false); // the user closes it
        QEvent activate(QEvent::WindowActivate);
        // On activation the page compares the box with the window and clears both its flag and the
        // check.
        QCoreApplication::sendEvent(wizard.widget(), &activate);
        EXPECT_FALSE(page.showWholePreview);
        EXPECT_EQ(page.item<CButton>(1536)->GetCheck(), BST_UNCHECKED);
    });
}

TEST(DigitalizePage, TheWholePreviewShowsTheDrawingAndMarksWhatIsNotBlack)
{
    Digitalise f;
    f.data->data.switches.withLineImages = false;
    f.data->data.switches.options.ApplyLeadFlag(false);
    f.run([&](ImportWizard&, CImportPageDigitalize& page) {
        f.clock.advance(50);
        ASSERT_TRUE(page.sourcePane.HasImage());
        ImportPreviewDlg& preview = page.previewDlg;
        page.showWholePreview = true;
        page.emphasis = 2;
        page.viewChoice = 1;
        // Into the boxes, as the user sets them: the page reads its boxes
        // again on the wizard's activation, which the progress window of
        // the slow steps lets through when a step outlasts its paint
        // interval.
        page.UpdateAll(false);
        // Run directly, so window, image and title can be checked on return.
        page.RunWholePreview();
        EXPECT_TRUE(preview.IsWindowVisible());
        EXPECT_TRUE(preview.preview()->HasImage());
        EXPECT_TRUE(preview.preview()->HasSelection());
        EXPECT_TRUE(preview.widget()->windowTitle().contains(LoadStringToWstr(10160)));
        grab(preview, QStringLiteral("digitalise-whole-preview.png"));
        // Without the box the preview only empties.
        page.showWholePreview = false;
        // The same call also puts the preview away: with the flag off it removes the image and the
        // window is no longer visible.
        page.RunWholePreview();
        EXPECT_FALSE(preview.preview()->HasImage());
        EXPECT_FALSE(preview.IsWindowVisible());
    });
}

namespace {

// The progress windows that show, with their range, pressing Cancel as
// soon as one shows when asked to.
struct ProgressWatch : QObject {
    bool pressCancel = false;
    // The values stay at -1 when no progress bar was seen, which cannot be confused with a range
    // that starts at 0.
    int shown = 0, low = -1, high = -1, position = -1;
    // A filter on the application sees the events of the other objects in its thread, so the
    // progress window can be caught without knowing who creates it.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        // Objects that are not widgets give a null window and are passed over; the progress window
        // is known by its object name.
        if (event->type() != QEvent::Show || !window || window->objectName() != QStringLiteral("ProgressDlg"))
            return false;
        ++shown;
        if (auto* bar = window->findChild<QProgressBar*>()) {
            // Read at the moment of showing, so position is where the bar starts and not where it
            // ends.
            low = bar->minimum();
            high = bar->maximum();
            position = bar->value();
        }
        if (shown == 1) {
            const QString out = QDir::temp().filePath(QStringLiteral("celvane-digitalise-grabs"));
            QDir().mkpath(out);
            window->grab().save(out + QStringLiteral("/digitalise-whole-preview-progress.png"));
        }
        // The click comes from inside the show event, so the cancel is already in place when the
        // window has finished opening.
        if (pressCancel)
            if (auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancel")))
                QTest::mouseClick(cancel, Qt::LeftButton);
        // The event is watched but not held back; answering true would keep it from the window.
        return false;
    }
};

} // namespace

TEST(DigitalizePage, TheWholePreviewOfSlowStepsShowsItsProgressAndItsCancelStopsIt)
{
    // Paint dust is slow in any case. Joins count unless they are left out of the whole preview,
    // and line dust counts only when the solid lines alone are shown. The last case repeats the
    // paint dust one with Cancel pressed.
    const struct {
        const char* name;
        bool paintDust, repair, noJoinsInWhole, lineDust;
        std::int32_t viewChoice; // 0 all trace lines, 1 solid lines only
        bool progress, cancel;
    } cases[] = {
        {"nothing slow", false, false, true, false, 0, false, false},
        {"paint dust", true, false, true, false, 0, true, false},
        {"joins left out of the whole preview", false, true, true, false, 0, false, false},
        {"joins", false, true, false, false, 0, true, false},
        {"line dust, all trace lines shown", false, false, true, true, 0, false, false},
        {"line dust, solid lines shown", false, false, true, true, 1, true, false},
        {"paint dust, cancelled", true, false, true, false, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Digitalise f;
        // Has to come before the wizard, so that the error window is put away before the wizard
        // needs the activation, and before the errors are counted below.
        const ImportTest::IconReportAway icons;
        ImportOption& o = f.data->data.switches.options;
        o.paintDustOn = c.paintDust;
        o.repairOn = c.repair;
        o.noConnectInWholePreview = c.noJoinsInWhole;
        o.lineDustOn = c.lineDust;
        ImportWizard wizard(*f.data);
        CImportPageDigitalize& page = wizard.pageDigitalize;
        ProgressWatch watch;
        watch.pressCancel = c.cancel;
        // Taken after the icon report, so the comparison at the end covers just what the preview
        // adds.
        const std::size_t errorsBefore = theErrDlg.entries().size();
        using ImportTest::active;
        using ImportTest::press;
        // A step that answers false is tried again on a later tick. The steps wait for activation
        // and for the effect of a key this way, since neither comes at once.
        const auto result = ImportTest::runSteps(
            wizard, {
                        [&] { return active(wizard) && wizard.SetActivePage(wizard.GetPageCount() - 2); },
                        [&] {
                            if (wizard.GetActivePage() != &page || !active(wizard))
                                return false;
                            // The pane preview must be done first, as the whole preview's step
                            // count is later compared using the corrected image it leaves in the
                            // cache.
                            f.clock.advance(50);
                            EXPECT_TRUE(page.sourcePane.HasImage());
                            // The page opens with the solid lines chosen, so only the other view
                            // needs a key.
                            if (c.viewChoice == 0)
                                press(Qt::Key_P, Qt::AltModifier); // &P 全てのトレス線
                            return true;
                        },
                        [&] {
                            // The mnemonic clicks its button after an animation, so the step holds
                            // once the wanted radio button is checked: the first for 0, the one
                            // after it for 1.
                            if (page.item<CButton>(IDC_RADIO_1 + UINT(c.viewChoice))->GetCheck() != BST_CHECKED)
                                return false;
                            // Finishes the preview that the change of view asked for, so it is not
                            // still pending when the whole preview is requested.
                            f.clock.advance(50);
                            EXPECT_EQ(page.viewChoice, c.viewChoice);
                            press(Qt::Key_6, Qt::AltModifier); // 全体プレビューを表示(&6)
                            return true;
                        },
                        [&] {
                            if (page.item<CButton>(IDC_CHECK_1)->GetCheck() != BST_CHECKED)
                                return false;
                            // The whole preview runs inside this call, so the watch already has
                            // its figures when it returns.
                            f.clock.advance(50);
                            EXPECT_EQ(watch.shown, c.progress ? 1 : 0);
                            if (c.progress) {
                                EXPECT_EQ(watch.low, 0);
                                // The bar's upper end is the number of steps the conversion will
                                // take for this image, worked out by the same count here.
                                EXPECT_EQ(watch.high, f.data->CountConversionSteps(page.cache.corrected));
                                EXPECT_EQ(watch.position, 0);
                            }
                            // A cancelled run shows nothing and is no error.
                            EXPECT_EQ(page.previewDlg.preview()->HasImage(), !c.cancel);
                            EXPECT_EQ(theErrDlg.entries().size(), errorsBefore);
                            return true;
                        },
                        [&] {
                            // The progress window gone, the wizard has the keys again.
                            if (!active(wizard))
                                return false;
                            // Reached only when the wizard is active again, so a progress window
                            // that kept the activation would show as a step that never held.
                            wizard.EndModalLoop(IDCANCEL);
                            return true;
                        },
                    });
        // runSteps ends a dialog that stays open with -2, so IDCANCEL shows that the last step was
        // reached and closed the wizard itself.
        EXPECT_EQ(result, IDCANCEL);
    }
}

// The grid's paint: cells against the mark bitmaps their rules name (each
// mark drawn alone on the cell's background as the reference), the area
// right of the last layer, the typed preview, the resource set's colours
// and failures, a colour change through RefreshAll, and a window grab with
// a selection, a typed value and a hidden layer.
#include "time_sheet_editor_support.h"

#include "afx/app/winapp.h"
#include "afx/d2d/render_target.h"
#include "afx/frame/frame_wnd.h"
#include "common/property/main.h"
#include "time_sheet/time_sheet_d2d_resource.h"
#include "time_sheet/time_sheet_editor_private.h"
#include "time_sheet/time_sheet_input_dialogs.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// Paints the editor whole into a bitmap target of its client size; the
// resource set made for it stays, so its marks can be the references.
QImage paintWhole(EditorHost& host, CBitmapRenderTarget& target)
{
    // Bitmap pixels match the editor's layout pixels one to one, so cellOf can find a cell from
    // the grid metrics alone. The size check is an EXPECT because the ASSERT macros need a
    // function that returns void.
    const auto& L = host.layout();
    EXPECT_TRUE(target.createPixels(D2D1::SizeU(UINT32(L.width), UINT32(L.height))));
    // Draw makes a new resource set for this target, which needs the old one gone first. With
    // everything invalidated the paint covers the whole client area, not just what was pending.
    host.editor.d().resources.Release();
    host.editor.d().invalidateAll();
    target.BeginDraw();
    host.editor.Draw(&target);
    target.EndDraw();
    // The same format as reference() uses, so pixels can be compared exactly.
    return target.surface()->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A cell's pixels without its bottom row and its right column, where the
// frame lines and the next column's edge lie.
QImage cellOf(const QImage& image, int layer, int frame)
{
    // Layers start one column in, past the frame column. With rows of 18, columns of 45 and a
    // header of 27, layer 1, frame 2 starts at x 45 + 45 = 90, y 27 + 36 = 63, and the copy is 44
    // x 17.
    const int R = TimeSheetEditor::RowHeight, C = TimeSheetEditor::ColumnWidth, H = TimeSheetEditor::HeaderHeight;
    return image.copy(C + layer * C, H + frame * R, C - 1, R - 1);
}

// The mark alone at its place over the cell's background colour.
QImage reference(const TimeSheetD2DResource& set, int kind, QRgb background)
{
    const int R = TimeSheetEditor::RowHeight, C = TimeSheetEditor::ColumnWidth;
    QImage out(C, R, QImage::Format_ARGB32_Premultiplied);
    out.fill(background);
    // These kinds are drawn from the cell's left edge. The others are centred as squares of the
    // row height: with C 45 and R 18 they start at x (45 - 18) >> 1 = 13.
    const bool whole = (kind >= 6 && kind <= 9) || kind >= 16;
    QPainter p(&out);
    p.drawImage(whole ? 0 : (C - R) >> 1, 0, set.mark(kind)->Get()->image);
    p.end();
    // Cropped as cellOf crops, so both images have one size when they are compared.
    return out.copy(0, 0, C - 1, R - 1);
}

std::string repeat(const std::string& first, const std::string& rest, int count)
{
    // A count of 3 with "1" and "h" gives "1,h,h"; a count below 1 still gives the first entry.
    std::string text = first;
    for (int i = 1; i < count; ++i)
        text += "," + rest;
    return text;
}

int differing(const QImage& a, const QImage& b)
{
    // Walks a's size, so b must be at least as large. Equality is exact, without any tolerance.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

struct MarkCase {
    int layer;
    int frame;
    int mark;
    const char* why;
};

// One paint serves the whole list of cases. It returns void so that ASSERT_TRUE can stop it before
// marks of an unmade set are read.
void expectMarks(EditorHost& host, std::initializer_list<MarkCase> cases)
{
    CBitmapRenderTarget target;
    const QImage image = paintWhole(host, target);
    const TimeSheetD2DResource& set = host.editor.d().resources;
    ASSERT_TRUE(set.isMade());
    for (const MarkCase& c : cases) {
        const QImage cell = cellOf(image, c.layer, c.frame);
        // The background is read from the painted cell itself at pixel (1, 1), so a case needs no
        // knowledge of the cell's colour. That holds as long as the mark leaves this pixel
        // uncovered.
        EXPECT_EQ(differing(cell, reference(set, c.mark, cell.pixel(1, 1))), 0)
            << c.why << " (layer " << c.layer << ", frame " << c.frame << ", mark " << c.mark << ")";
    }
}

} // namespace

TEST(TimeSheetEditorDraw, CellRulesNameTheirMarks)
{
    EditorHost host({"1,h,h,2,e,h,h,h,3", "h,h,4,h,h,h,h,h,h"});
    // The cursor is parked on a cell that no case looks at. In layer 0 the frame below decides
    // between hold marks: frame 1 has another hold under it (mark 0), frame 2 has the cel 2 under
    // it (mark 1). Layer 1 opens with holds that have no cel above them, so they are drawn as an
    // empty run.
    host.editor.MoveCursorTo(1, 8, false, true);
    expectMarks(host, {
                          {0, 1, 0, "a hold under a cel"},
                          {0, 2, 1, "the last hold of a cel"},
                          {0, 4, 4, "an empty cell"},
                          {0, 5, 5, "the first hold after an empty cell"},
                          {0, 6, 2, "a hold in an empty run"},
                          {0, 7, 3, "the last hold of an empty run"},
                          {1, 0, 4, "a hold at frame 0"},
                          {1, 1, 3, "a hold run from the top ends"},
                          {1, 3, 0, "a hold under the 4"},
                      });
}

TEST(TimeSheetEditorDraw, TypedPreviewMarksAndLengthening)
{
    // An empty cell typed over layers 0 and 1, frames 2..4: before the
    // range the hold of the 1 ends, inside it the cels become an empty
    // run, past it the ordinary rules come back.
    EditorHost host({"1,h,h,h,h,h", "2,h,h,h,h,h", "3,h,h,h,h,h"});
    host.editor.MoveCursorTo(2, 0, false, true);
    host.select(0, 2, 1, 4);
    // Set directly, since typing a lone 0 leaves the buffer empty. In typedNumber 0 previews an
    // empty cell, -1 a hold, and -2 means nothing is typed.
    host.editor.d().layout.typedNumber = 0;
    expectMarks(host, {
                          {0, 1, 1, "the frame before the range ends its hold"},
                          {0, 3, 15, "the second frame of the range"},
                          {0, 4, 13, "the last frame, a cel going on after it"},
                          {2, 3, 0, "a layer outside the range"},
                      });
    EditorHost longer({"1,h,h", "2,h,h"});
    // The layers have frames 0 to 2, so a selection to frame 4 reaches two frames past the end.
    // Layer 1 lies outside the selection, yet its preview is lengthened as well.
    longer.select(0, 1, 0, 4);
    longer.editor.d().layout.typedNumber = -1;
    expectMarks(longer, {
                            {0, 3, 10, "a typed hold lengthens the layer"},
                            {1, 3, 10, "every layer goes on"},
                            {1, 4, 11, "to the new end"},
                        });
}

TEST(TimeSheetEditorDraw, FrameLabelsAndLinesAt24FramesPerSecond)
{
    EditorHost host({repeat("1", "h", 60)}, 300, 40);
    CBitmapRenderTarget target;
    const QImage image = paintWhole(host, target);
    const int R = TimeSheetEditor::RowHeight, C = TimeSheetEditor::ColumnWidth, H = TimeSheetEditor::HeaderHeight;
    const QRgb grid = qRgb(150, 155, 165);
    // The share of a frame's bottom pixel row across layer 0 in the grid
    // colour: whole for a second line, about 4 in 10 for a beat's dashes.
    auto lineShare = [&](int frame) {
        // The last pixel row of the frame: for frame 23 with rows of 18 that is 27 + 24 * 18 - 1 =
        // 458.
        const int y = H + (frame + 1) * R - 1;
        int n = 0;
        // Two pixels are left out at each side of the column, which leaves C - 4 to divide by: 41
        // for a column of 45.
        for (int x = C + 2; x < 2 * C - 2; ++x)
            n += image.pixel(x, y) == grid;
        return double(n) / double(C - 4);
    };
    // With 41 pixels the limit allows two of them to be covered by the hold line: 39 / 41 is still
    // above 0.95.
    EXPECT_GT(lineShare(23), 0.95) << "the end of the first second (the hold line crosses it)";
    // Frame 5 ends the first group of six. The bounds are wide because the share depends on where
    // in the column a dash begins.
    EXPECT_GT(lineShare(5), 0.2) << "a beat every 6 frames";
    EXPECT_LT(lineShare(5), 0.7);
    EXPECT_EQ(lineShare(2), 0.0);
    // Labels in the frame column: "p-1" on frame 0, 1" on frame 24, even
    // numbers, and nothing on frame 26 (27, odd).
    auto inked = [&](int frame) {
        // The ground colour comes from a pixel of the same row, and the loops stay clear of the
        // row's lower lines and the column's right edge, so what differs is the label's ink.
        const QRgb background = image.pixel(3, H + frame * R + 2);
        int n = 0;
        for (int y = H + frame * R + 1; y < H + (frame + 1) * R - 2; ++y)
            for (int x = 2; x < C - 6; ++x)
                n += image.pixel(x, y) != background;
        return n;
    };
    EXPECT_GT(inked(0), 0);
    EXPECT_GT(inked(24), 0);
    EXPECT_GT(inked(1), 0) << "2";
    EXPECT_EQ(inked(26), 0);
}

TEST(TimeSheetEditorDraw, BlackRightOfTheLastLayerAndTheSheetEnd)
{
    EditorHost host({"1,h,h", "2,h,h"}, 400, 10);
    CBitmapRenderTarget target;
    const QImage image = paintWhole(host, target);
    const int C = TimeSheetEditor::ColumnWidth;
    // The right edge of the second layer: the frame column and two layers, 3 * 45 = 135 with
    // columns of 45.
    const int xr = C + 2 * C;
    for (int y : {2, 40, 150})
        EXPECT_EQ(image.pixel(xr + 10, y), qRgb(0, 0, 0)) << "header included, y " << y;
    // Left of that edge the grid keeps its own ground even below the sheet's three frames: y 150
    // falls in row (150 - 27) / 18 = 6.
    EXPECT_NE(image.pixel(xr - 10, 150), qRgb(0, 0, 0));
    // "////////" in the row after the end: some text pixels there, none in
    // the row after it.
    const QImage end = cellOf(image, 0, 3), past = cellOf(image, 0, 4);
    auto marked = [](const QImage& cell) {
        QImage ground(cell.size(), cell.format());
        ground.fill(cell.pixel(1, 1));
        return differing(cell, ground);
    };
    EXPECT_GT(marked(end), 0) << "the end marker";
    EXPECT_EQ(marked(past), 0);
}

TEST(TimeSheetEditorResources, ColoursFromBothSettingForms)
{
    // The first form holds blue, green and red from the high byte down and takes its opacity as an
    // argument; the second has alpha in its top byte, then red, green and blue.
    const D2D1_COLOR_F rgb = ColorFromRGB(0x00332211u, 0.5f);
    EXPECT_FLOAT_EQ(rgb.r, 0x11 / 255.0f) << "red from the lowest byte";
    EXPECT_FLOAT_EQ(rgb.b, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(rgb.a, 0.5f);
    const D2D1_COLOR_F argb = ColorFromARGB(0x80112233u);
    EXPECT_FLOAT_EQ(argb.r, 0x11 / 255.0f) << "red from the third byte";
    EXPECT_FLOAT_EQ(argb.b, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(argb.a, 0x80 / 255.0f);
}

TEST(TimeSheetEditorResources, MadeWholeOrNotAtAll)
{
    CBitmapRenderTarget target;
    ASSERT_TRUE(target.createPixels(D2D1::SizeU(64, 64)));
    TimeSheetD2DResource set;
    EXPECT_FALSE(set.Create(nullptr, QString(), 14, D2D1::SizeU(45, 18)));
    ASSERT_TRUE(set.Create(&target, QString(), 14, D2D1::SizeU(45, 18)));
    EXPECT_EQ(set.madeCount(), 26 + 8 + 19 + 1);
    EXPECT_FLOAT_EQ(set.format(31)->GetFontSize(), 14 * 0.7f);
    EXPECT_FLOAT_EQ(set.format(32)->GetFontSize(), 14 * 0.6f);
    EXPECT_FLOAT_EQ(set.brush(8)->GetOpacity(), 0.5f);
    EXPECT_EQ(set.dashStroke()->dashes, (std::vector<FLOAT>{4, 6}));
    // The hook refuses slot 3 and allows the others. The set is full from the Create above, so the
    // zero count below also shows that a failed Create gives up what an earlier one had made.
    const auto previous = TimeSheetD2DResource::SetCreationHook([](int slot) { return slot != 3; });
    EXPECT_FALSE(set.Create(&target, QString(), 14, D2D1::SizeU(45, 18)));
    EXPECT_EQ(set.madeCount(), 0) << "a failing third brush leaves nothing";
    EXPECT_FALSE(set.isMade());
    // The hook is static and outlives the set, so a later Create would go on failing if it stayed.
    TimeSheetD2DResource::SetCreationHook(previous);
}

TEST(TimeSheetEditorResources, RefreshAllShowsAColourChange)
{
    EditorHost host({"1,h,h"}, 300, 8);
    // A point in layer 0 in the row after the last of the three frames, three pixels in from the
    // cell's corner and so off its lines.
    const QPoint inside(TimeSheetEditor::ColumnWidth + 3,
                        TimeSheetEditor::HeaderHeight + 3 * TimeSheetEditor::RowHeight + 3);
    const QRgb before = host.editor.widget()->grab().toImage().pixel(inside);
    const std::uint32_t old = Property::theProp.tsColor.color(1);
    // The lowest byte is red in this setting, so 0xFF must show as pure red. The settings object
    // is shared, which is why the old value is kept and put back.
    Property::theProp.tsColor.setColor(1, 0x000000FFu);
    EXPECT_EQ(host.editor.widget()->grab().toImage().pixel(inside), before) << "not before the refresh";
    TimeSheetEditor::RefreshAll();
    EXPECT_EQ(host.editor.widget()->grab().toImage().pixel(inside), qRgb(255, 0, 0));
    Property::theProp.tsColor.setColor(1, old);
    // Needed after the setting is restored, since a changed colour doesn't show before a refresh.
    TimeSheetEditor::RefreshAll();
}

TEST(TimeSheetEditorDraw, GrabWithSelectionTypingAndHiddenLayer)
{
    EditorHost host({"1,h,h,2,h,e,h,h,3,h,h,h", "5,h,6,h,h,h,h,h,h,h,h,h", "7,h,h,h,8,h,h,h,h,h,h,h"}, 320, 16);
    host.sheet().SetLayerCelName(0, fos::wpath_class(QStringLiteral("A")));
    host.sheet().SetLayerCelName(1, fos::wpath_class(QStringLiteral("BGLAYER")));
    host.sheet().SetLayerCelName(2, fos::wpath_class(QStringLiteral("CHARACTER")));
    host.editor.MoveCursorTo(2, 0, false, true);
    // With nothing selected this hides the cursor's layer, here layer 2, so it has to come before
    // the selection.
    host.command(37435);
    host.select(0, 3, 1, 5);
    // Typed and not committed, so the grab shows the preview over the selected cells.
    host.type("4b");
    const QImage image = host.editor.widget()->grab().toImage();
    const QString dir = QDir::tempPath() + QStringLiteral("/celvane-grabs");
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + QStringLiteral("/time_sheet_editor.png")));
    EXPECT_TRUE(host.sheet().GetLayer(2).isHidden());
    const QWidget* bar = host.editor.widget()->findChild<QWidget*>(QStringLiteral("TimeSheetEditorVertical"));
    // The pointer is used below, so a missing bar has to end the test here. The three layers end
    // well short of the window's right edge, so black at the bar's centre would be the grid's
    // empty area painted over it.
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_NE(image.pixel(bar->geometry().center()), qRgb(0, 0, 0)) << "the bar is drawn over the grid";
}

TEST(TimeSheetEditorDialogs, LimitsAndRefusals)
{
    EXPECT_EQ(TimeSheetSecKomaDlg(18451, 24, CPoint{}).secondsLimit(), 12);
    EXPECT_EQ(TimeSheetSecKomaDlg(18452, 24, CPoint{}).secondsLimit(), 360);
    int refusals = 0;
    // Counts message boxes and answers them at once, so a refusal doesn't wait for a user.
    const auto previous = AfxSetMessageBoxHook([&](const QString&, const QString&, unsigned) {
        ++refusals;
        return IDOK;
    });
    struct Case {
        const char* start;
        const char* end;
        const char* interval;
        bool accepted;
    };
    // The first three cases each break one limit: a start below 1, an end above 999, an interval
    // above 144. The last sits on the upper limits and passes.
    for (const Case& c : {Case{"0", "5", "3", false}, Case{"1", "1000", "3", false}, Case{"1", "5", "145", false},
                          Case{"1", "999", "144", true}}) {
        refusals = 0;
        TimeSheetInputNoDlg dialog(1, 5, 3, CPoint{});
        // Queued before DoModal, which doesn't return until the dialog closes. The answer presses
        // OK itself and cancels a dialog that is still modal after a refusal. Returning false
        // makes the helper cancel as well, so the verdict is the count of refusals, not DoModal's
        // result.
        answerNextDialog([&](CDialog& d) {
            d.SetDlgItemText(592, QString::fromLatin1(c.start));
            d.SetDlgItemText(593, QString::fromLatin1(c.end));
            d.SetDlgItemText(594, QString::fromLatin1(c.interval));
            d.OnOK();
            if (d.ContinueModal())
                d.OnCancel();
            return false;
        });
        dialog.DoModal();
        EXPECT_EQ(refusals == 0, c.accepted) << c.start << " " << c.end << " " << c.interval;
    }
    refusals = 0;
    TimeSheetSecKomaDlg seconds(18451, 24, CPoint{});
    answerNextDialog([&](CDialog& d) {
        // One above the insert form's limit of 12 seconds.
        d.SetDlgItemText(592, QStringLiteral("13"));
        d.SetDlgItemText(593, QStringLiteral("0"));
        d.OnOK();
        if (d.ContinueModal())
            d.OnCancel();
        return false;
    });
    seconds.DoModal();
    EXPECT_EQ(refusals, 1) << "13 seconds for an insert";
    // The hook refers to the local refusals, so it must not stay installed after this test.
    AfxSetMessageBoxHook(previous);
}

namespace {

// A main window that keeps the help calls it is asked for.
class HelpRecorder : public CFrameWnd {
public:
    void WinHelpInternal(UINT_PTR data, UINT command) override { calls.emplace_back(data, command); }
    std::vector<std::pair<UINT_PTR, UINT>> calls;
};

} // namespace

// F1 on the seconds-and-frames dialog opens the help of its form: inserting
// rows has a page of its own, the jump has the dialog's.
TEST(TimeSheetEditorDialogs, EachFormAsksForItsOwnHelp)
{
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    HelpRecorder recorder;
    CWnd* const mainWindow = app->m_pMainWnd;
    // The recorder stands in as the application's main window, where the dialog's help call
    // arrives. It lives on the stack, so the real window is put back at the end.
    app->m_pMainWnd = &recorder;
    constexpr UINT resourceHelp = 0x20000;
    for (const auto& [title, help] : {std::pair{18451u, 8196u}, {18452u, 8194u}}) {
        SCOPED_TRACE(title);
        recorder.calls.clear();
        TimeSheetSecKomaDlg dialog(title, 24, CPoint{});
        answerNextDialog([](CDialog& d) {
            d.OnHelp();
            d.OnCancel();
            return false;
        });
        dialog.DoModal();
        ASSERT_EQ(recorder.calls.size(), 1u);
        // The help context is the form's number added to the base: 0x20000 + 8196 = 139268 for
        // inserting.
        EXPECT_EQ(recorder.calls.front().first, resourceHelp + help);
    }
    app->m_pMainWnd = mainWindow;
}

// The table window of a convert tab: its list interface per kind, its
// layout over kinds, targets and widths, and its cel lists.
#include "pane/dockable/convert/convertdatawnd.h"

#include "common/property/frame_settings.h"
#include "convert_fixture.h"
#include "frame_window/support/icon_bundles.h"
#include "support/child_rects.h"

#include "afx/dlg/controls.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <memory>

namespace ConvertTest {
namespace {

struct Host : CWnd {
    Host() { CreateEx(new QWidget, nullptr, 0); }
};

// Works on the table window without the main frame: handlers are called directly, and results are
// read from the window's members, its child widgets and ConvertData. make() builds a fresh window
// and may be called again within a test; resize() then gives it a size and a layout.
class ConvertDataWndTest : public ConvertFixture {
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        // Lists one icon bundle, of IconDLL(0)'s size, and selects index 0 to match, so that the
        // icon size in the measured layouts does not vary with a stored setting.
        TestIcons::listBundles({IconDLL(0).iconSize});
        Property::frameSettings().panelIconSize.set(0);
    }
    // The old window is dropped first because it points to the data, and the data to the cut, that
    // are replaced next. With withCut the cels A and B are painted before CutPath is made on their
    // folder; without it a default CutPath stands for no cut. The target is set before the window
    // is created.
    void make(int kind, int target = 0, bool withCut = true)
    {
        wnd.reset();
        if (withCut) {
            paintCels({"A", "B"}, 2);
            cut = std::make_unique<CutPath>(cutDir());
        } else {
            cut = std::make_unique<CutPath>();
        }
        data = std::make_unique<ConvertData>(cut.get(), kind);
        data->NewTable();
        data->targetMode = target;
        wnd = std::make_unique<ConvertDataWnd>(data.get(), QStringLiteral("新規"));
        ASSERT_TRUE(wnd->Create(&host));
    }
    // The layout is called by hand because Qt holds back the resize event of a widget that is not
    // on screen, and the tests here, apart from the one for the wheel, leave the host hidden.
    void resize(int w, int h)
    {
        wnd->widget()->resize(w, h);
        wnd->RecalcLayout();
    }
    // isVisible() would be false for every child while the host is not shown, whereas isHidden()
    // tells whether the control itself was hidden. A null pointer counts as not visible.
    static bool visible(const CWnd* w) { return w && w->widget() && !w->widget()->isHidden(); }
    static QRect geometry(const CWnd* w) { return w->widget()->geometry(); }
    static QRect screenRect(const CWnd* w)
    {
        return QRect(w->widget()->mapToGlobal(QPoint(0, 0)), w->widget()->size());
    }
    // Writes the picture under a fixed name, so a later run replaces it, and returns the image for
    // pixel checks. The result of save() is not looked at: a picture that cannot be written does
    // not fail the test.
    QImage grab(const QString& name)
    {
        const QString out = QDir::temp().filePath(QStringLiteral("celvane-convert-grabs"));
        QDir().mkpath(out);
        const QImage image = wnd->widget()->grab().toImage();
        image.save(QDir(out).filePath(name + QStringLiteral(".png")));
        return image;
    }

    Host host;
    std::unique_ptr<CutPath> cut;
    std::unique_ptr<ConvertData> data;
    std::unique_ptr<ConvertDataWnd> wnd;
};

TEST_F(ConvertDataWndTest, SlotsFollowTheKind)
{
    // divisor is the expected GetTileDivisor(), second whether the kind has a destination colour.
    // Kind 1 alone has one, and it alone has the divisor 1.
    const struct {
        int kind;
        int divisor;
        bool second;
    } cases[] = {{0, 2, false}, {1, 1, true}, {2, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        make(c.kind);
        data->table = ConvertTable();
        EXPECT_EQ(wnd->GetTableTitle(), LoadStringToWstr(3184 + unsigned(c.kind)));
        EXPECT_EQ(wnd->GetTileDivisor(), c.divisor);
        EXPECT_EQ(wnd->HasDestinationColor(0), c.second);
        EXPECT_TRUE(wnd->IsEmpty());
        // A row with a from colour only: usable and checked for search and
        // extract, not for replace, which needs both colours.
        EXPECT_EQ(wnd->AddRowWithColor(SIMD::Bgr24u(0x102030), true), 0);
        EXPECT_EQ(wnd->HasCheckBox(0), c.kind != 1);
        EXPECT_EQ(wnd->IsChecked(0), c.kind != 1);
        // For kind 1 this completes the pair: the row gets its check box and is checked without a
        // further call. The other kinds keep the check they had, and store the colour all the
        // same.
        EXPECT_TRUE(wnd->SetDestinationColor(0, SIMD::Bgr24u(0x405060)));
        EXPECT_TRUE(wnd->HasCheckBox(0));
        EXPECT_TRUE(wnd->IsChecked(0));
        EXPECT_EQ(wnd->GetDestinationColor(0).value, 0x405060u);
        EXPECT_TRUE(data->modified);

        // The same colour again adds nothing; no colour twice adds two rows.
        data->modified = false;
        EXPECT_EQ(wnd->AddRowWithColor(SIMD::Bgr24u(0x102030), true), -1);
        EXPECT_FALSE(data->modified);
        // Rows without a colour are exempt from the duplicate test, so two can follow each other,
        // here at indexes 1 and 2. The -1 above means that nothing was added.
        EXPECT_EQ(wnd->AddRowWithColor(SIMD::Bgr24u::none(), true), 1);
        EXPECT_EQ(wnd->AddRowWithColor(SIMD::Bgr24u::none(), true), 2);
        EXPECT_FALSE(wnd->HasCheckBox(1));
        EXPECT_EQ(wnd->FindSourceColor(SIMD::Bgr24u(0x102030)), 0);
        EXPECT_EQ(wnd->FindSourceColor(SIMD::Bgr24u(0x111111)), -1);

        // Three rows stand here. An index of -1 and one equal to the row count both append, which
        // gives five rows and leaves 0x102030 at row 0; the insert at 0 afterwards pushes it to
        // row 1.
        wnd->InsertRow(-1);
        wnd->InsertRow(wnd->GetRowCount());
        EXPECT_EQ(wnd->GetRowCount(), 5);
        EXPECT_EQ(data->table.rows[0].fromColor, 0x102030u) << "both appended at the end";
        wnd->InsertRow(0);
        EXPECT_EQ(data->table.rows[1].fromColor, 0x102030u);
        EXPECT_THROW(wnd->IsChecked(99), std::out_of_range);

        wnd->DeleteRow(1);
        EXPECT_FALSE(wnd->HasSourceColor(SIMD::Bgr24u(0x102030)));
    }
}

TEST_F(ConvertDataWndTest, EditsRecordUndoSteps)
{
    make(0);
    // NotifyEdit(false) before the change and NotifyEdit(true) after it bracket one undo step. The
    // new row gets index 10 because NewTable() made ten rows, 0 to 9, and the undo goes back to a
    // count of 10.
    wnd->NotifyEdit(false);
    EXPECT_EQ(wnd->AddRowWithColor(SIMD::Bgr24u(0x123456), true), 10);
    wnd->NotifyEdit(true);
    ASSERT_TRUE(data->history.CanUndo());
    data->UndoTable();
    EXPECT_EQ(data->table.count(), 10);
}

TEST_F(ConvertDataWndTest, UnchangedLayoutDoesNothing)
{
    make(1, 4);
    resize(600, 500);
    // layoutPasses counts the layouts carried out and celNameFills the refills of the name list.
    // Both must stand still when neither size nor target has changed.
    const int passes = wnd->layoutPasses;
    const int fills = wnd->celNameFills;
    wnd->RecalcLayout();
    EXPECT_EQ(wnd->layoutPasses, passes);
    EXPECT_EQ(wnd->celNameFills, fills);
    // Only the height: no cel list is refilled (their width stays).
    resize(600, 520);
    EXPECT_EQ(wnd->layoutPasses, passes + 1);
    EXPECT_EQ(wnd->celNameFills, fills);
    resize(640, 520);
    EXPECT_GT(wnd->celNameFills, fills);
}

TEST_F(ConvertDataWndTest, TargetsShowTheirControls)
{
    // In these rows the cel names come with targets 3 and 4 and the cel numbers with 4 alone. Kind
    // 0 shows neither of the two options at any target listed, and at target 0, the active view,
    // the find buttons and apply-all are hidden.
    const struct {
        int kind, target;
        bool options, names, numbers, apply, applyAll, find, preview, border;
    } cases[] = {
        {0, 0, false, false, false, true, false, false, false, false},
        {0, 4, false, true, true, false, false, true, false, false},
        {1, 0, false, false, false, true, false, false, true, false},
        {1, 1, false, false, false, true, true, true, true, false},
        {1, 2, true, false, false, true, true, true, true, false},
        {2, 3, true, true, false, true, true, true, true, true},
        {2, 4, true, true, true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.target);
        make(c.kind, c.target);
        resize(700, 600);
        EXPECT_EQ(visible(wnd->m_outputCheck.get()), c.options);
        EXPECT_EQ(visible(wnd->m_saveCloseCheck.get()), c.options);
        EXPECT_EQ(visible(&wnd->m_celNameList), c.names);
        EXPECT_EQ(visible(&wnd->m_cutFolder), c.names);
        EXPECT_EQ(visible(&wnd->m_celNumberList), c.numbers);
        EXPECT_EQ(visible(wnd->m_applyButton.get()), c.apply);
        EXPECT_EQ(visible(wnd->m_applyAllButton.get()), c.applyAll);
        EXPECT_EQ(visible(wnd->m_findNextButton.get()), c.find);
        EXPECT_EQ(visible(wnd->m_findPrevButton.get()), c.find);
        EXPECT_EQ(visible(wnd->m_previewCheck.get()), c.preview);
        EXPECT_EQ(visible(&wnd->m_borderCombo), c.border);
    }
}

TEST_F(ConvertDataWndTest, CelColumnsAndSplitters)
{
    make(1, 3);
    // The smallest width that puts the cel names in a column beside the table; one pixel less
    // brings the splitter. m_layouts[0] is the table, [2] the cel names and [3] the cel numbers.
    // An empty splitter rectangle means that the bar is not in use.
    const int wide = wnd->m_minTableWidth + wnd->m_celColumnWidth + 1;
    resize(wide, 600);
    EXPECT_TRUE(wnd->m_splitterRects[0].IsRectEmpty());
    EXPECT_TRUE(wnd->m_splitterRects[1].IsRectEmpty());
    EXPECT_EQ(wnd->m_layouts[2].rect().Width(), wnd->m_celColumnWidth);
    EXPECT_EQ(wnd->m_layouts[2].rect().right, wide);

    resize(wide - 1, 600);
    ASSERT_FALSE(wnd->m_splitterRects[0].IsRectEmpty()) << "narrow: bar 0 between table and cel names";
    EXPECT_TRUE(wnd->m_splitterRects[1].IsRectEmpty());
    const CRect table = wnd->m_layouts[0].rect();
    EXPECT_EQ(wnd->m_splitterRects[0].top, table.bottom);
    EXPECT_EQ(wnd->m_splitterRects[0].Height(), wnd->m_splitterHeight);
    EXPECT_EQ(wnd->m_layouts[2].rect().top, wnd->m_splitterRects[0].bottom);

    // Target 4 wide: the width beyond both minimums is halved, the odd
    // pixel to the table; only bar 1 between the two cel lists.
    data->targetMode = 4;
    const int extra = 41;
    resize(wnd->m_minTableWidth + wnd->m_celColumnWidth + extra, 600);
    // 41 / 2 is 20, so the cel column gets 20 pixels more than its minimum and the table the other
    // 21.
    EXPECT_EQ(wnd->m_layouts[0].rect().Width(), wnd->m_minTableWidth + extra - extra / 2);
    EXPECT_EQ(wnd->m_layouts[2].rect().Width(), wnd->m_celColumnWidth + extra / 2);
    EXPECT_TRUE(wnd->m_splitterRects[0].IsRectEmpty());
    EXPECT_FALSE(wnd->m_splitterRects[1].IsRectEmpty());
    EXPECT_EQ(wnd->m_layouts[3].rect().top, wnd->m_splitterRects[1].bottom);
}

// Every window's place for each kind and target over a sweep of sizes
// that crosses each arrangement's threshold (short and tall table areas,
// cel column or splitters), pinned as one digest per kind and target.
TEST_F(ConvertDataWndTest, PlacementsOverSizesStayPinned)
{
    // Kind 0 has the same digest for targets 1 and 2, as it has no room to give to the two options
    // that target 2 brings for the other kinds. A wanted change of the layout needs new digests
    // for each case it touches.
    const struct {
        int kind, target;
        std::uint32_t digest;
    } cases[] = {
        {0, 0, 438484436u},  {0, 1, 4162252084u}, {0, 2, 4162252084u}, {0, 3, 1732038048u}, {0, 4, 59126025u},
        {1, 0, 2562497903u}, {1, 1, 3173891716u}, {1, 2, 3581152620u}, {1, 3, 288586905u},  {1, 4, 3150500872u},
        {2, 0, 750182674u},  {2, 1, 357246010u},  {2, 2, 1783495479u}, {2, 3, 1468023684u}, {2, 4, 2175720798u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.target);
        make(c.kind, c.target);
        TestSupport::PlacementDigest digest;
        std::string last;
        // 29 widths, 60 to 1096 in steps of 37, at four heights make 116 placements per digest.
        for (const int height : {160, 240, 420, 800})
            for (int width = 60; width < 1100; width += 37) {
                resize(width, height);
                last = TestSupport::childRects(*wnd->widget());
                // The splitter bars are rectangles kept by the window and not child widgets, so
                // they are added to the text from childRects() by hand.
                for (const CRect& bar : wnd->m_splitterRects)
                    last += std::to_string(bar.left) + ',' + std::to_string(bar.top) + ',' + std::to_string(bar.right) +
                            ',' + std::to_string(bar.bottom) + "; ";
                digest.add(std::to_string(width) + 'x' + std::to_string(height) + ": " + last);
            }
        // The message carries the placement at 1096 x 800, the end of the sweep. A failure
        // therefore says that something moved, not at which size.
        EXPECT_EQ(digest.value(), c.digest) << "last placement: " << last;
    }
}

// A window too low for its strips shows nothing: no child keeps the place
// a taller window gave it, below the window's edge.
TEST_F(ConvertDataWndTest, LowWindowShowsNothingOutsideIt)
{
    for (const int target : {0, 2, 4}) {
        SCOPED_TRACE(target);
        make(2, target);
        // The tall size comes first so that the children have a real place; the low sizes then
        // have to take it away again.
        resize(300, 600);
        ASSERT_FALSE(geometry(&wnd->m_tableList).isEmpty());
        for (const int height : {30, 5}) {
            resize(300, height);
            // Direct children alone, as their geometry is relative to the window and so can be
            // compared with its rect(). A child left shown but with an empty rectangle counts as
            // gone.
            for (const QWidget* child : wnd->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!child->isHidden() && !child->geometry().isEmpty()) {
                    EXPECT_TRUE(wnd->widget()->rect().contains(child->geometry()))
                        << child->metaObject()->className() << " at " << child->y() << '+' << child->height() << " in "
                        << height;
                }
        }
    }
}

TEST_F(ConvertDataWndTest, NarrowExtractButtonsTakeFourRows)
{
    make(2, 1);
    resize(wnd->m_buttonWidth * 2, 400);
    // At two buttons' width the strip stacks a row of check box height, a row of combo height and
    // two rows of buttons, which is the sum checked here.
    EXPECT_EQ(wnd->m_buttonsHeight, wnd->m_checkHeight + wnd->m_comboHeight + 2 * wnd->m_buttonHeight);
}

TEST_F(ConvertDataWndTest, TallThreshold)
{
    make(0, 0);
    const int w = 900;
    // The table area is the client height less the button strip.
    resize(w, 400);
    // The strip's height depends on the width, so it is read after a layout at the same 900
    // pixels. Strip plus m_tallAreaHeight leaves the table area exactly at the threshold, which
    // already counts as tall; one pixel less does not.
    const int strip = wnd->m_buttonsHeight;
    resize(w, wnd->m_tallAreaHeight + strip);
    EXPECT_EQ(geometry(wnd->m_colorInfo.get()).top(), 0);
    EXPECT_GT(geometry(wnd->m_colorInfo.get()).width(), wnd->m_colorInfoWidth) << "joins the header row";
    resize(w, wnd->m_tallAreaHeight + strip - 1);
    EXPECT_EQ(geometry(wnd->m_colorInfo.get()).width(), wnd->m_colorInfoWidth) << "the narrow column";
}

// Every window of the table window lies whole inside it or is placed
// empty, for each kind and target down to a window narrower than its
// buttons: none stands at a negative x or past the right edge; and at a
// pane's docking width no check box is narrower than its text.
TEST_F(ConvertDataWndTest, WindowsShowWholeAtEveryWidth)
{
    for (int kind = 0; kind < 3; ++kind)
        for (int target = 0; target < 5; ++target) {
            SCOPED_TRACE(testing::Message() << kind << "/" << target);
            make(kind, target);
            for (const int width : {300, 238, 161, 120, 97, 75, 61, 60, 41}) {
                // LeastHeight() and FullHeight() are asked after a layout at this width. The list
                // of heights is evaluated once, before the inner loop resizes the window.
                resize(width, 600);
                for (const int height : {wnd->LeastHeight(), wnd->FullHeight(), 600}) {
                    resize(width, height);
                    const QRect inside = wnd->widget()->rect();
                    for (const QWidget* child : wnd->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                        if (child->isHidden() || child->geometry().isEmpty())
                            continue;
                        EXPECT_TRUE(inside.contains(child->geometry()))
                            << child->metaObject()->className() << " at " << child->x() << ',' << child->y() << ' '
                            << child->width() << 'x' << child->height() << " in " << width << 'x' << height;
                        // At the width a pane docks with and wider, a check
                        // box shown shows its whole text.
                        if (width >= 238 && qobject_cast<const QCheckBox*>(child)) {
                            EXPECT_GE(child->width(), child->sizeHint().width())
                                << static_cast<const QCheckBox*>(child)->text().toStdString() << " in " << width << 'x'
                                << height;
                        }
                    }
                }
            }
        }
}

// From its floor up, whatever the splitter bars were left at, the window
// shows a whole line of the table under its header, and at targets 3 and
// 4 a line of each cel list: a split share never takes a list below its
// line while the window has room for all of them.
TEST_F(ConvertDataWndTest, ListsKeepTheirLineFromTheFloorUp)
{
    for (const int target : {0, 3, 4}) {
        make(1, target);
        const auto& first = data->section->firstSplit;
        const auto& second = data->section->secondSplit;
        // The last width lies above the sum of the two minimum widths, so targets 3 and 4 have the
        // cel column beside the table there, and a bar between the two at the smaller widths.
        for (const int width : {238, 300, wnd->m_minTableWidth + wnd->m_celColumnWidth + 40})
            for (const float split1 : {first.minimum(), first.get(), first.maximum()})
                for (const float split2 : {second.minimum(), second.get(), second.maximum()}) {
                    data->section->firstSplit.set(split1);
                    data->section->secondSplit.set(split2);
                    resize(width, 700);
                    const int least = wnd->LeastHeight(), full = wnd->FullHeight();
                    ASSERT_GT(least, 0);
                    for (int height = least; height <= full + 80; height += 3) {
                        resize(width, height);
                        const std::string when = "target " + std::to_string(target) + " at " + std::to_string(width) +
                                                 'x' + std::to_string(height) + ", splits " + std::to_string(split1) +
                                                 ", " + std::to_string(split2);
                        EXPECT_GE(geometry(&wnd->m_tableList).height(), wnd->m_tableList.tileHeight) << when;
                        if (target >= 3) {
                            EXPECT_GE(geometry(&wnd->m_celNameList).height(), wnd->m_labelHeight) << when;
                        }
                        if (target == 4) {
                            EXPECT_GE(geometry(&wnd->m_celNumberList).height(), wnd->m_labelHeight) << when;
                        }
                    }
                }
    }
}

// The colour above the table keeps its caption and value lines whole in
// the tall header, in the header row and on a row of its own alike.
TEST_F(ConvertDataWndTest, TheColourShowsItsTextsWholeInTheTallHeader)
{
    make(1, 0);
    for (const int width : {238, 900}) {
        resize(width, 800);
        // Makes sure that the tall header is in use, for otherwise the comparison below would
        // measure another arrangement.
        ASSERT_GE(wnd->m_layouts[0].rect().Height(), wnd->m_tallAreaHeight) << width;
        EXPECT_GE(geometry(wnd->m_colorInfo.get()).height(), D2DSpoitColorWnd::TextsHeight()) << width;
        grab(QStringLiteral("tall-header-%1").arg(width));
    }
}

TEST_F(ConvertDataWndTest, CelListsWithoutCut)
{
    make(1, 4, false);
    resize(700, 500);
    // With no cut there is nothing to choose, so each list shows string 6373 as its single row,
    // disabled and without check boxes.
    wnd->Reload({});
    for (ListCtrl* list : {&wnd->m_celNameList, &wnd->m_celNumberList}) {
        EXPECT_FALSE(list->IsWindowEnabled());
        EXPECT_FALSE(list->GetExtendedStyle() & LVS_EX_CHECKBOXES);
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 0), LoadStringToWstr(6373));
    }
}

TEST_F(ConvertDataWndTest, ReloadFillsListsAndBorderCombo)
{
    make(2, 4);
    resize(700, 500);
    data->borderWidth = 3;
    wnd->Reload({});
    // The combo has one entry per width from minimum to maximum, so an entry's index is the width
    // less the minimum. If the minimum were 1, width 3 would stand at index 2.
    const auto& width = Property::convertPanelSection(2).borderWidth;
    EXPECT_EQ(wnd->m_borderCombo.GetCount(), int(width.maximum() - width.minimum() + 1));
    EXPECT_EQ(wnd->m_borderCombo.GetCurSel(), int(3 - width.minimum()));
    wnd->Reload({});
    EXPECT_EQ(wnd->m_borderCombo.GetCount(), int(width.maximum() - width.minimum() + 1)) << "filled once";
    EXPECT_EQ(wnd->m_celNameList.GetItemCount(), 2);
    EXPECT_EQ(wnd->m_tableList.GetItemCount(), data->table.count());
    EXPECT_EQ(wnd->m_targetCombo.GetCurSel(), 4);
}

// Each kind's grab shows its table row (the from colour's swatch, and the
// to colour's where the kind has one) and its target choice.
TEST_F(ConvertDataWndTest, GrabEachKind)
{
    for (int kind : {0, 1, 2}) {
        // Kept across the two targets of a kind: target 0 stores its picture of the combo, and the
        // one of target 4 is compared with it.
        QImage firstChoice;
        for (int target : {0, 4}) {
            SCOPED_TRACE(testing::Message() << kind << "/" << target);
            make(kind, target);
            resize(560, 520);
            wnd->Reload({});
            // The two colours are each other's byte mirror: 0x3366CC has red 0xCC in its lowest
            // byte and shows as CC6633, while 0xCC6633 shows as 3366CC. With the byte order mixed
            // up, the from colour would appear in the to colour's shade, and the kinds without a
            // to colour would fail the count of zero below.
            data->table.SetFromColor(0, 0x3366CC);
            data->table.SetToColorAt(0, 0xCC6633);
            wnd->Reload({});
            const QImage shot = grab(QStringLiteral("convert_data_wnd_%1_%2").arg(kind).arg(target));
            // The values are blue, green, red: the swatches show them as RGB.
            const auto pixelsOf = [&](QRgb rgb) {
                int n = 0;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x)
                        n += (shot.pixel(x, y) & 0xFFFFFFu) == rgb;
                return n;
            };
            EXPECT_GT(pixelsOf(0xCC6633u), 100) << "the from colour's swatch";
            if (wnd->HasDestinationColor(0))
                EXPECT_GT(pixelsOf(0x3366CCu), 100) << "the to colour's swatch";
            else
                EXPECT_EQ(pixelsOf(0x3366CCu), 0) << "a kind without a to colour shows none";
            EXPECT_EQ(kind == 1, wnd->HasDestinationColor(0));

            ASSERT_EQ(wnd->m_targetCombo.GetCurSel(), target);
            // The combo's geometry is relative to the table window and the grab starts at that
            // window's corner, so the same rectangle cuts the combo out of the picture.
            const QRect combo = wnd->m_targetCombo.widget()->geometry();
            ASSERT_TRUE(shot.rect().contains(combo)) << "the target choice is on screen";
            const QImage choice = shot.copy(combo);
            if (firstChoice.isNull())
                firstChoice = choice;
            else
                EXPECT_NE(choice, firstChoice) << "the combo shows the target it holds";
        }
    }
}

TEST_F(ConvertDataWndTest, EnableRules)
{
    // Enabling does not follow visibility: at target 0 the find buttons are hidden, yet they are
    // enabled once there is a cut and a checked row.
    const struct {
        int kind, target;
        bool cut, checkedRow, output;
        bool find, apply, applyAll;
    } cases[] = {
        {1, 0, false, true, false, false, false, false}, // no cut: nothing runs
        {1, 0, true, false, false, false, false, false}, // no checked row
        {1, 0, true, true, false, true, true, true},
        {1, 2, true, true, true, true, false, true}, // output on: apply off, apply-all on
        {1, 1, true, true, true, true, true, true},  // the option does not apply to open views
        {0, 2, true, true, true, true, true, true},  // kind 0 has no output option
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.target << " cut " << c.cut);
        make(c.kind, c.target, c.cut);
        // Takes out the rows NewTable() made, so that the row added below, or its absence, decides
        // whether anything is checked.
        data->table = ConvertTable();
        if (c.checkedRow)
            data->table.AddRow(0x102030, 0x405060, true, true);
        data->outputToOtherCel = c.output;
        resize(700, 500);
        wnd->Reload({});
        EXPECT_EQ(wnd->m_findNextButton->IsWindowEnabled(), c.find);
        EXPECT_EQ(wnd->m_findPrevButton->IsWindowEnabled(), c.find);
        EXPECT_EQ(wnd->m_applyButton->IsWindowEnabled(), c.apply);
        EXPECT_EQ(wnd->m_applyAllButton->IsWindowEnabled(), c.applyAll);
    }
}

TEST_F(ConvertDataWndTest, OptionsExcludeEachOther)
{
    make(2, 3);
    resize(700, 500);
    wnd->Reload({});
    // Sent as WM_COMMAND with a zero notification code, the way a button reports a click, so the
    // routing to the handler is tested along with it.
    wnd->SendMessage(WM_COMMAND, ConvertDataWnd::idOutputCheck, 0);
    EXPECT_TRUE(data->outputToOtherCel);
    EXPECT_EQ(wnd->m_outputCheck->GetCheck(), 1);
    EXPECT_FALSE(wnd->m_saveCloseCheck->IsWindowEnabled());
    EXPECT_EQ(wnd->m_saveCloseCheck->GetCheck(), 0);
    // Cleared in the data and not through the window, so the second half starts with neither
    // option on.
    data->outputToOtherCel = false;
    wnd->SendMessage(WM_COMMAND, ConvertDataWnd::idSaveCloseCheck, 0);
    EXPECT_TRUE(data->saveAndCloseViews);
    EXPECT_FALSE(data->outputToOtherCel);
    EXPECT_FALSE(wnd->m_outputCheck->IsWindowEnabled());
    EXPECT_EQ(wnd->m_outputCheck->GetCheck(), 0);
}

TEST_F(ConvertDataWndTest, TargetCombo)
{
    make(1, 0);
    resize(700, 500);
    wnd->Reload({});
    const int passes = wnd->layoutPasses;
    // The handler is called by hand after each SetCurSel(). Choosing the target already held must
    // cost no layout; a real change costs exactly one and also fills the cel names, without a
    // Reload().
    wnd->m_targetCombo.SetCurSel(0);
    wnd->OnSelChangeTarget();
    EXPECT_EQ(wnd->layoutPasses, passes) << "the same target again";
    wnd->m_targetCombo.SetCurSel(3);
    wnd->OnSelChangeTarget();
    EXPECT_EQ(data->targetMode, 3);
    EXPECT_EQ(wnd->layoutPasses, passes + 1);
    EXPECT_TRUE(visible(&wnd->m_celNameList));
    EXPECT_EQ(wnd->m_celNameList.GetItemCount(), 2);
}

TEST_F(ConvertDataWndTest, UndoAtBothEnds)
{
    make(0);
    resize(600, 400);
    // Nothing recorded: both ends, both commands do nothing.
    const ConvertTable before = data->table;
    // 33464 undoes and 33465 redoes. With nothing recorded neither may touch the table; after the
    // recorded edit further down, the list control has to follow the undo without a Reload().
    wnd->OnCmdMsg(33464, CN_COMMAND, nullptr, nullptr);
    wnd->OnCmdMsg(33465, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(data->table, before);
    wnd->NotifyEdit(false);
    wnd->AddRowWithColor(SIMD::Bgr24u(0x123456), true);
    wnd->NotifyEdit(true);
    wnd->OnCmdMsg(33464, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(data->table, before);
    EXPECT_EQ(wnd->m_tableList.GetItemCount(), before.count());
    wnd->OnCmdMsg(33465, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(data->table.count(), before.count() + 1);
}

TEST_F(ConvertDataWndTest, CutChangeResetsOrRefreshesTargets)
{
    make(1, 3);
    resize(700, 500);
    wnd->OnCutChanged();
    ASSERT_EQ(data->cels.size(), 2u);
    ASSERT_TRUE(data->SetCelChecked(data->cels.begin()->first, true));
    paintCels({"C"});
    wnd->OnCutChanged(); // same folder: refreshed, the checked cel stays so
    ASSERT_EQ(data->cels.size(), 3u);
    EXPECT_TRUE(data->cels.begin()->second);
    // The same folder in other letter case is another cut.
    QString upper = cutDir().toQString();
    // This path replaces the folder the window remembers, not the cut's own, so the unchanged cut
    // looks like a new one. The comparison goes by exact letters, even where a file system would
    // take both spellings for one folder.
    upper.replace(QStringLiteral("/cut"), QStringLiteral("/CUT"));
    *wnd->lastCutFolder() = fos::wpath_class(upper);
    wnd->OnCutChanged();
    EXPECT_FALSE(data->cels.begin()->second) << "reset: the checks start afresh";
}

TEST_F(ConvertDataWndTest, SplitterDrag)
{
    make(1, 4);
    resize(300, 700);
    ASSERT_FALSE(wnd->m_splitterRects[0].IsRectEmpty());
    const CRect bar = wnd->m_splitterRects[0];
    const CPoint grip((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
    wnd->OnLButtonDown(MK_LBUTTON, grip);
    ASSERT_EQ(wnd->m_dragSplitter, 0);
    wnd->OnMouseMove(MK_LBUTTON, CPoint(grip.x, grip.y + 30));
    // A drag changes the stored share and the layout turns that back into pixels, so the bar may
    // land one pixel off.
    EXPECT_NEAR(wnd->m_splitterRects[0].top, bar.top + 30, 1);
    wnd->OnLButtonUp(0, CPoint(grip.x, grip.y + 30));
    EXPECT_EQ(wnd->m_dragSplitter, -1);
    // Far past the limit: the setting stays within it.
    wnd->OnLButtonDown(MK_LBUTTON, CPoint(grip.x, wnd->m_splitterRects[0].top + 1));
    wnd->OnMouseMove(MK_LBUTTON, CPoint(grip.x, 5000));
    wnd->OnLButtonUp(0, CPoint(grip.x, 5000));
    EXPECT_FLOAT_EQ(data->section->firstSplit.get(), data->section->firstSplit.maximum());

    // Off the bars, or with nothing to share out, no drag starts.
    wnd->OnLButtonDown(MK_LBUTTON, CPoint(1, 1));
    EXPECT_EQ(wnd->m_dragSplitter, -1);
    wnd->m_splitHeight = 0;
    wnd->OnLButtonDown(MK_LBUTTON, grip);
    EXPECT_EQ(wnd->m_dragSplitter, -1);
}

TEST_F(ConvertDataWndTest, SecondBarAloneUsesTheWholeHeight)
{
    make(1, 4);
    resize(wnd->m_minTableWidth + wnd->m_celColumnWidth + 40, 700);
    ASSERT_TRUE(wnd->m_splitterRects[0].IsRectEmpty());
    const CRect bar = wnd->m_splitterRects[1];
    const CPoint grip(bar.left + 5, (bar.top + bar.bottom) / 2);
    const float before = data->section->secondSplit.get();
    // The height that the share refers to, read before the drag. For a column of 600 pixels and a
    // share of 0.5, a drag of 35 pixels gives (300 + 35) / 600, about 0.558.
    const int column = wnd->m_splitHeight;
    wnd->OnLButtonDown(MK_LBUTTON, grip);
    wnd->OnMouseMove(MK_LBUTTON, CPoint(grip.x, grip.y + 35));
    wnd->OnLButtonUp(0, CPoint(grip.x, grip.y + 35));
    EXPECT_FLOAT_EQ(data->section->secondSplit.get(), (column * before + 35) / column) << "the column's whole height";
    EXPECT_NEAR(wnd->m_splitterRects[1].top, bar.top + 35, 1);
}

TEST_F(ConvertDataWndTest, WheelWithButtonHeldScrollsNothing)
{
    make(0);
    data->table = ConvertTable();
    // 200 rows are far more than fit into 300 pixels, so the list has a range to scroll.
    for (int i = 0; i < 200; ++i)
        data->table.AddEmptyRow();
    host.widget()->resize(400, 300);
    host.widget()->show();
    wnd->widget()->resize(400, 300);
    wnd->RecalcLayout();
    wnd->Reload({});
    const QRect r = screenRect(&wnd->m_tableList);
    const CPoint inside(r.center().x(), r.center().y());
    QScrollBar* bar = wnd->m_tableList.view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The refused turn comes first, while the bar is still at 0. -120 is one notch towards the
    // user, which scrolls down, so the same turn without a button raises the value.
    EXPECT_FALSE(wnd->OnMouseWheel(MK_LBUTTON, -120, inside));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(wnd->OnMouseWheel(0, -120, inside));
    EXPECT_GT(bar->value(), 0);
}

} // namespace
} // namespace ConvertTest

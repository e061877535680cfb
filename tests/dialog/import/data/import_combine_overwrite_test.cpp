// The compositing page's data (slip and source combos, the three lists kept
// selected across Add and Remove, the buttons, the options and both
// previews) and the overwrite-check page's (marks, packed rows, radios, the
// preview of the existing file).
#include "import_page_fixture.h"

#include "../import_test_support.h"

#include "d2d/d2dbmpwnd.h"
#include "lib/image/view_bitmap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace ImportPageTest;

namespace {

// Page with the compositing controls added. The controls are children of the base's parent window,
// and since derived members are destroyed before the base, they go before that window does. The
// drawings are real image files because the preview tests load them.
struct CombinePage : Page {
    std::unique_ptr<CComboBox> sourceCombo = CComboBox::make(&parent, 770);
    std::unique_ptr<CListBox> slipList = CListBox::make(&parent, 1030, LBS_EXTENDEDSEL);
    std::unique_ptr<CListBox> composable = CListBox::make(&parent, 1031, LBS_EXTENDEDSEL);
    std::unique_ptr<CListBox> composite = CListBox::make(&parent, 1032, LBS_EXTENDEDSEL);
    std::unique_ptr<CButton> add = CButton::make(CButton::Style::Push, QString(), &parent, 2400);
    std::unique_ptr<CButton> remove = CButton::make(CButton::Style::Push, QString(), &parent, 2401);
    ImportTest::Scratch scratch;

    // Cell A with two composite children, B with two drawings, a parent.
    CombinePage()
    {
        for (int c : {0, 1})
            for (int e = 0; e < 2; ++e) {
                // Flag 4 makes both entries of A composite children, which is what puts A into the
                // cell combo. B's entries carry flag 2 alone and serve as material to link.
                ImportCellEntry entry(c == 0 ? 2 | 4 : 2);
                entry.source.path = scratch.image(QStringLiteral("%1%2.png").arg(c == 0 ? "a" : "b").arg(e));
                cell(c).entries.push_back(entry);
            }
        cell(1).parents.push_back({scratch.image(QStringLiteral("bg.png")), -1});
    }
    // Goes from the general to the particular: the options first, as they may be switched by the
    // data, then the two combos, then the lists that depend on the combos' choice.
    void show()
    {
        job->AdjustCombineOptions();
        job->FillCombineCombos(*cellCombo, *sourceCombo);
        job->SyncCombineCellCombo(*cellCombo, *sourceCombo);
        refreshLists();
    }
    // The buttons are judged from the rows and selection the refill leaves, so they come second.
    // Tests that change only a selection call EnableCombineButtons by itself, which spares the
    // lists a refill.
    void refreshLists()
    {
        job->RefreshCombineLists(*cellCombo, *sourceCombo, *slipList, *composable, *composite);
        job->EnableCombineButtons(*cellCombo, *slipList, *composable, *composite, *add, *remove);
    }
    // Collects item codes instead of row numbers, because an item has another row once it has
    // moved to the other list.
    std::set<std::int32_t> selectedData(const CListBox& list)
    {
        std::set<std::int32_t> s;
        collectListSelection(s, list);
        return s;
    }
};

} // namespace

TEST(ImportCombineData, AddAndRemoveMoveItemsBetweenTheLists)
{
    CombinePage p;
    p.show();
    EXPECT_EQ(items(*p.cellCombo), QStringList{"A (2)"}); // composite children
    // compositeMissing set: no entry is missing a flag-4 drawing... the
    // source combo lists every cell with items.
    EXPECT_EQ(items(*p.sourceCombo).size(), 2);
    selectComboItemByData(*p.sourceCombo, 1);
    p.refreshLists();
    ASSERT_EQ(p.slipList->GetCount(), 2);
    // No slip selected: both buttons off, even with items selected.
    p.slipList->SetSel(-1, false);
    p.composable->SetSel(0, true);
    p.job->EnableCombineButtons(*p.cellCombo, *p.slipList, *p.composable, *p.composite, *p.add, *p.remove);
    EXPECT_FALSE(p.add->IsWindowEnabled());
    EXPECT_FALSE(p.remove->IsWindowEnabled());

    // Row 1 is the second slip of A, so the links made below land in entries[1].
    Page::select(*p.slipList, {1}, 1);
    p.refreshLists();
    const QStringList offered = rows(*p.composable);
    ASSERT_EQ(offered.size(), 3); // B's two drawings and its parent
    Page::select(*p.composable, {0, 1}, 1);
    // Has to be read before the add, since these rows then leave the composable list.
    const auto chosen = p.selectedData(*p.composable);
    p.job->EnableCombineButtons(*p.cellCombo, *p.slipList, *p.composable, *p.composite, *p.add, *p.remove);
    EXPECT_TRUE(p.add->IsWindowEnabled());
    ASSERT_TRUE(p.job->AddToComposite(*p.cellCombo, *p.sourceCombo, *p.slipList, *p.composable, *p.composite));
    // Both moved into the composite list, selected there; the composable
    // list falls back to its first row.
    EXPECT_EQ(p.composable->GetCount(), 1);
    EXPECT_EQ(selection(*p.composable), std::vector<int>{0});
    EXPECT_EQ(p.selectedData(*p.composite), chosen);
    // Key 1 is cell B, and the set holds both of its drawings.
    EXPECT_EQ(p.cell(0).entries[1].cellLinks.at(1).size(), 2u);

    // Remove: back in the composable list, selected.
    Page::select(*p.composite, {}, 0);
    // The composite list also contains the slip's own drawing, so the rows to remove are found by
    // code and not by position.
    for (int row = 0; row < p.composite->GetCount(); ++row)
        if (chosen.count(rowData(*p.composite, row)))
            p.composite->SetSel(row, true);
    p.job->EnableCombineButtons(*p.cellCombo, *p.slipList, *p.composable, *p.composite, *p.add, *p.remove);
    EXPECT_TRUE(p.remove->IsWindowEnabled());
    ASSERT_TRUE(p.job->RemoveFromComposite(*p.cellCombo, *p.sourceCombo, *p.slipList, *p.composable, *p.composite));
    EXPECT_EQ(p.composable->GetCount(), 3);
    EXPECT_EQ(p.selectedData(*p.composable), chosen);
    // With its last link gone the key for B disappears too; an empty set left behind would fail
    // here.
    EXPECT_TRUE(p.cell(0).entries[1].cellLinks.empty());
    Page::select(*p.composable, {}, 0);
    // Nothing is selected in the composable list, so there is nothing to add and the call reports
    // false.
    EXPECT_FALSE(p.job->AddToComposite(*p.cellCombo, *p.sourceCombo, *p.slipList, *p.composable, *p.composite));
}

TEST(ImportCombineData, TheOwnCodeIsNeverLinkedAndOptionsFollowTheData)
{
    CombinePage p;
    p.show();
    // One slip: its own drawing heads the composite list and is not
    // offered. Both slips of A with A-1's drawing: only A-2 gets it.
    ASSERT_EQ(getComboSelectedData(*p.sourceCombo), 0);
    // The first argument tells a drawing (true) from a parent (false); the cell index and the
    // index within that cell follow.
    const std::int32_t own = MakeItemCode(true, 0, 0);
    Page::select(*p.slipList, {0}, 0);
    p.refreshLists();
    EXPECT_EQ(rowData(*p.composite, 0), own);
    for (int row = 0; row < p.composable->GetCount(); ++row)
        EXPECT_NE(rowData(*p.composable, row), own);
    Page::select(*p.slipList, {0, 1}, 1);
    p.refreshLists();
    // SetSel gets the comparison itself, so each pass selects or clears its row, and whatever the
    // refresh left selected is gone at the end.
    for (int row = 0; row < p.composable->GetCount(); ++row)
        p.composable->SetSel(row, rowData(*p.composable, row) == own);
    ASSERT_EQ(p.composable->GetSelCount(), 1);
    p.job->EnableCombineButtons(*p.cellCombo, *p.slipList, *p.composable, *p.composite, *p.add, *p.remove);
    EXPECT_TRUE(p.add->IsWindowEnabled());
    ASSERT_TRUE(p.job->AddToComposite(*p.cellCombo, *p.sourceCombo, *p.slipList, *p.composable, *p.composite));
    // A-1 is passed over without an error, since a slip may not contain itself. The call still
    // returned true because A-2 took the link.
    EXPECT_TRUE(p.cell(0).entries[0].cellLinks.empty());
    EXPECT_EQ(p.cell(0).entries[1].cellLinks.at(0), std::set<std::int32_t>{0});

    // No parents anywhere: parentsOnly goes off; no flag 4: compositeMissing on.
    p.data().switches.parentsOnly = true;
    p.data().switches.compositeMissing = false;
    p.cell(1).parents.clear();
    // Flags 6 become 2. The cast makes the complement an unsigned 32-bit mask of the same width as
    // flags.
    for (ImportCellEntry& e : p.cell(0).entries)
        e.flags &= ~std::uint32_t(ImportFlagComposite);
    p.job->AdjustCombineOptions();
    EXPECT_FALSE(p.data().switches.parentsOnly);
    EXPECT_TRUE(p.data().switches.compositeMissing);
}

TEST(ImportCombineData, SlipAndItemPreviews)
{
    // Declared ahead of the page, so it is destroyed after it and still records message boxes
    // raised while the page goes away.
    ImportTest::BoxRecorder boxes;
    CombinePage p;
    p.show();
    selectComboItemByData(*p.sourceCombo, 1);
    Page::select(*p.slipList, {0}, 0);
    p.refreshLists();
    Page::select(*p.composable, {0}, 0);
    ASSERT_TRUE(p.job->AddToComposite(*p.cellCombo, *p.sourceCombo, *p.slipList, *p.composable, *p.composite));

    ViewBitmap image;
    QString name;
    Page::select(*p.slipList, {0}, 0);
    EXPECT_TRUE(p.job->LoadSlipPreview(image, name, *p.cellCombo, *p.slipList));
    EXPECT_TRUE(image.HasBitmap());
    EXPECT_EQ(name, p.slipList->list()->item(0)->text());
    // A preview needs exactly one slip; with two selected there is no single image to show.
    Page::select(*p.slipList, {0, 1}, 0);
    EXPECT_FALSE(p.job->LoadSlipPreview(image, name, *p.cellCombo, *p.slipList));

    // Row 0 of the composite list is the slip's own drawing, with the linked drawing of B behind
    // it.
    Page::select(*p.composite, {0}, 0);
    EXPECT_TRUE(p.job->LoadItemPreview(image, name, *p.composite));
    EXPECT_EQ(name, p.composite->list()->item(0)->text());
    // Two selected rows: no preview, the image emptied.
    Page::select(*p.composable, {0, 1}, 0);
    EXPECT_FALSE(p.job->LoadItemPreview(image, name, *p.composable));
    EXPECT_FALSE(image.HasBitmap());
    EXPECT_TRUE(name.isEmpty());
    // A file gone from the disk: no preview.
    QFile::remove(p.cell(1).parents[0].path.toQString());
    const std::int32_t parentCode = MakeItemCode(false, 1, 0);
    for (int row = 0; row < p.composable->GetCount(); ++row)
        p.composable->SetSel(row, rowData(*p.composable, row) == parentCode);
    EXPECT_FALSE(p.job->LoadItemPreview(image, name, *p.composable));
}

namespace {

// Page for the overwrite check, with a small cut folder on disk. Which rows appear depends on two
// things at once: the kinds an entry asks for and the files that already exist below _Line and
// _Paint.
struct OverwritePage : Page {
    ImportTest::Scratch scratch;
    std::unique_ptr<CListBox> overwriteList = CListBox::make(&parent, 1040, 0);
    std::unique_ptr<CButton> lineRadio = CButton::make(CButton::Style::Radio, QString(), &parent, 1792);
    std::unique_ptr<CButton> paintRadio = CButton::make(CButton::Style::Radio, QString(), &parent, 1793);
    std::unique_ptr<CEdit> pathEdit = CEdit::make(QString(), &parent, 592);
    std::vector<std::uint32_t> packed;

    OverwritePage()
    {
        QDir().mkpath(scratch.path(QStringLiteral("cut/_Line")).toQString());
        QDir().mkpath(scratch.path(QStringLiteral("cut/_Paint")).toQString());
        // The target paths are built from this folder, so it has to be set before the list is
        // filled.
        data().SetCutDir(scratch.path(QStringLiteral("cut")));
    }
    // Entries of A asking for flags; each with a source.
    void drawings(std::initializer_list<std::uint32_t> flags) { entries(0, flags); }
    // Puts an image where the import would write one, such as "_Line/A/A001.png" for the first
    // drawing of A. With readOnly the owner keeps read permission alone.
    void existing(const char* relative, bool readOnly = false)
    {
        const fos::wpath_class file = scratch.image(QStringLiteral("cut/") + QLatin1String(relative));
        if (readOnly)
            QFile::setPermissions(file.toQString(), QFileDevice::ReadOwner);
    }
    void fill()
    {
        // Cleared so that the packed values of one fill are never compared together with those of
        // the fill before.
        packed.clear();
        job->FillOverwriteList(*overwriteList, packed);
    }
};

} // namespace

TEST(ImportOverwriteData, MarksPackedRowsAndRadios)
{
    OverwritePage p;
    // A-1, A-3 and A-4 ask for both kinds, A-2 for paint only. A-4 has no file on disk and
    // therefore gets no row.
    p.drawings({1 | 2, 2, 1 | 2, 1 | 2});
    p.existing("_Line/A/A001.png", true);
    p.existing("_Paint/A/A001.png");
    p.existing("_Paint/A/A002.png");
    p.existing("_Line/A/A003.png");
    p.fill();
    // A-1's line file is read-only, and that row shows xx although its paint file can be written.
    // A dash stands for a kind that is not asked for or has no file. The packed kinds are 1 for
    // line, 2 for paint and 3 for both.
    EXPECT_EQ(rows(*p.overwriteList), (QStringList{"[xx]  A-1", "[-P]  A-2", "[L-]  A-3"}));
    EXPECT_EQ(p.packed, (std::vector<std::uint32_t>{PackOverwriteItem(0, 0, 3), PackOverwriteItem(0, 1, 2),
                                                    PackOverwriteItem(0, 2, 1)}));
    EXPECT_EQ(p.overwriteList->GetCurSel(), 0);

    // The radios of each row: both kinds keep a checked radio; one kind
    // shows only its own; the line-only row then the paint-only row
    // leaves the paint radio alone shown and checked.
    p.parent.widget()->show();
    p.lineRadio->SetCheck(BST_UNCHECKED);
    p.paintRadio->SetCheck(BST_UNCHECKED);
    // Row A-1 has both kinds and no radio is checked yet, so paint is taken as the default.
    p.job->UpdateOverwriteKindRadios(*p.lineRadio, *p.paintRadio, *p.overwriteList);
    EXPECT_EQ(p.paintRadio->GetCheck(), BST_CHECKED);
    EXPECT_TRUE(p.lineRadio->IsWindowVisible());
    // A-3 has a line file alone: the check has to move over from the paint radio, which is then
    // hidden.
    p.overwriteList->SetCurSel(2);
    p.job->UpdateOverwriteKindRadios(*p.lineRadio, *p.paintRadio, *p.overwriteList);
    EXPECT_EQ(p.lineRadio->GetCheck(), BST_CHECKED);
    EXPECT_FALSE(p.paintRadio->IsWindowVisible());
    p.overwriteList->SetCurSel(1);
    p.job->UpdateOverwriteKindRadios(*p.lineRadio, *p.paintRadio, *p.overwriteList);
    EXPECT_EQ(p.paintRadio->GetCheck(), BST_CHECKED);
    EXPECT_EQ(p.lineRadio->GetCheck(), BST_UNCHECKED);
    EXPECT_TRUE(p.paintRadio->IsWindowVisible());
    EXPECT_FALSE(p.lineRadio->IsWindowVisible());

    // Paint images only: the single mark, radios never touched.
    p.data().switches.withLineImages = false;
    // Without line images the read-only line file no longer counts, so A-1 changes from xx to P.
    // A-3, which had only a line file, drops out of the list.
    p.fill();
    EXPECT_EQ(rows(*p.overwriteList), (QStringList{"[P]  A-1", "[P]  A-2"}));
    // Shown by hand so that the call after it would be caught if it hid the radio again.
    p.lineRadio->ShowWindow(true);
    p.job->UpdateOverwriteKindRadios(*p.lineRadio, *p.paintRadio, *p.overwriteList);
    EXPECT_TRUE(p.lineRadio->IsWindowVisible());
    // Windows does not delete read-only files, so write permission is restored before the scratch
    // folder goes out of scope.
    QFile::setPermissions(p.scratch.path(QStringLiteral("cut/_Line/A/A001.png")).toQString(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(ImportOverwriteData, PackedKeysAtTheirLimits)
{
    const struct {
        std::int32_t cell, entry, kinds;
    } cases[] = {{2, 5, 3}, {4094, 998, 1}, {0, 0, 0}, {4095, 1023, 2}};
    // The cases reach the ends of the fields: 4095 fills the twelve bits above bit 20, and the
    // kinds use the lowest two bits. The outputs start at -1, which none of the cases expects.
    for (const auto& c : cases) {
        const std::uint32_t value = PackOverwriteItem(c.cell, c.entry, c.kinds);
        std::int32_t cell = -1, entry = -1, kinds = -1;
        UnpackOverwriteItem(value, cell, entry, kinds);
        EXPECT_EQ(cell, c.cell);
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(kinds, c.kinds);
    }
    // A round trip would pass with any layout, so the layout itself is pinned here: 2 << 20 is
    // 2097152, 5 << 2 is 20, and with kinds 3 the value is 2097175.
    EXPECT_EQ(PackOverwriteItem(2, 5, 3), (2u << 20) | (5u << 2) | 3u);
}

TEST(ImportOverwriteData, PreviewShowsTheChosenKindsFile)
{
    OverwritePage p;
    p.drawings({1 | 2});
    p.existing("_Line/A/A001.png");
    p.existing("_Paint/A/A001.png");
    p.fill();
    QWidget host;
    host.resize(160, 120);
    D2DBmpWnd preview;
    ASSERT_TRUE(preview.Create(nullptr, 512));
    // The preview is created without a parent and then placed in a shown host. Handling the
    // pending events lets the window appear before an image is loaded into it.
    preview.widget()->setParent(&host);
    preview.widget()->setGeometry(0, 0, 160, 120);
    host.show();
    QCoreApplication::processEvents();

    p.lineRadio->SetCheck(BST_CHECKED);
    p.paintRadio->SetCheck(BST_UNCHECKED);
    ASSERT_TRUE(p.job->ShowOverwritePreview(preview, *p.pathEdit, *p.overwriteList, *p.lineRadio, *p.paintRadio));
    EXPECT_EQ(fos::wpath_class(p.pathEdit->edit()->text()), p.data().GetLinePath(0, 0));
    EXPECT_TRUE(preview.HasImage());
    // With neither radio checked no file is chosen: the call fails and also empties the path, so
    // the line path from before does not stay on screen.
    p.lineRadio->SetCheck(BST_UNCHECKED);
    EXPECT_FALSE(p.job->ShowOverwritePreview(preview, *p.pathEdit, *p.overwriteList, *p.lineRadio, *p.paintRadio));
    EXPECT_TRUE(p.pathEdit->edit()->text().isEmpty());
    p.paintRadio->SetCheck(BST_CHECKED);
    ASSERT_TRUE(p.job->ShowOverwritePreview(preview, *p.pathEdit, *p.overwriteList, *p.lineRadio, *p.paintRadio));
    EXPECT_EQ(fos::wpath_class(p.pathEdit->edit()->text()), p.data().GetPaintPath(0, 0));
    // Taken down while the host still exists, because Qt deletes child widgets together with their
    // parent.
    preview.DestroyWindow();
}

TEST(ImportOverwriteData, DigitaliseListLeavesOutWhatMakesNoImage)
{
    OverwritePage p;
    p.drawings({1 | 2, 0, 2});
    p.cell(0).entries.push_back(ImportCellEntry(2)); // a missing number without links
    p.refresh();
    auto list = CListBox::make(&p.parent, 1050, 0);
    p.job->FillPreviewDrawingCombo(*p.cellCombo, *list);
    // A-2 asks for no image and the last entry has no file, so both are left out. The titles keep
    // their numbers, and item data holds the entry index: row 1 carries 2, not 1.
    EXPECT_EQ(rows(*list), (QStringList{"A-1", "A-3"}));
    EXPECT_EQ(list->GetItemData(1), 2u);
    EXPECT_EQ(list->GetCurSel(), 0);
}

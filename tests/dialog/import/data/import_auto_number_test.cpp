// The automatic cell numbering through its two dialogs: cells from file
// names and folders, numbers from the digits or after the registered ones,
// parent letters, taken numbers, lettered files, the take of a retake
// folder, and a cancelled run.
#include "import_page_fixture.h"

#include "dialog/build/modal_steps.h"
#include "dialog/import/import_auto_no_dlgs.h"

#include "../import_test_support.h"

#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace ImportPageTest;

namespace {

// The defaults stand for "never happened": listed stays -1 unless the method dialog was shown,
// which sets it apart from a dialog that opened with an empty list.
struct Numbering {
    bool answered = false, reported = false;
    int listed = -1;
    QStringList placed, failed;
};

// Answers the method dialog with the two choices (or cancels it) and
// records the report.
void answerDialogs(Numbering& run, int cellSource, int method, bool start = true)
{
    // Both handlers run later, while AutoNumber is showing its dialogs. The choices are therefore
    // captured by value, but run by reference, so the caller's Numbering must outlive the whole
    // run.
    BuildTest::whenShown<ImportAutoNoSetting>([&run, cellSource, method, start](ImportAutoNoSetting& dialog) {
        run.answered = true;
        run.listed = dialog.item<CListBox>(1024)->GetCount();
        if (!start) {
            dialog.OnCancel();
            return;
        }
        dialog.cellSource = cellSource;
        dialog.numberMethod = method;
        // The fields go out to the controls before OnOK, because an MFC-style OnOK reads the
        // controls back into the fields and would otherwise overwrite the two choices.
        dialog.UpdateData(false);
        BuildTest::grab(dialog, QStringLiteral("import_auto_no_setting.png"));
        dialog.OnOK();
    });
    BuildTest::whenShown<ImportAutoNoMessage>([&run](ImportAutoNoMessage& dialog) {
        run.reported = true;
        run.placed = dialog.placedLines;
        run.failed = dialog.failedLines;
        // The report's list box must show one row for each placed line.
        EXPECT_EQ(dialog.item<CListBox>(1024)->GetCount(), run.placed.size());
        dialog.EndDialog(IDOK);
    });
}

struct AutoPage : Page {
    ImportTest::Scratch scratch;
    void files(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            data().unplacedFiles.push_back({scratch.image(QString::fromUtf8(n)), -1});
    }
    bool run(Numbering& r, int cellSource, int method, bool start = true)
    {
        // The tests write to data() directly, so the page's lists are brought up to date before
        // AutoNumber gets them.
        refresh();
        // The answers have to be registered before AutoNumber is called, since it returns only
        // after its dialogs have closed.
        answerDialogs(r, cellSource, method, start);
        return job->AutoNumber(*drawingList, *takeCombo, *cellCombo, *numberList, *parentList);
    }
    // The bounds-checked at() turns a missing row into a failed test instead of a read past the
    // end.
    QString sourceOf(int c, int e) { return cell(c).entries.at(std::size_t(e)).source.path.leaf().str(); }
};

} // namespace

TEST(ImportAutoNumber, CellsFromFileNamesAndNumbersFromTheirDigits)
{
    AutoPage p;
    // Case does not matter for the cell: a001 and A002 become rows 0 and 1 of A, and b001 becomes
    // row 0 of B. c001 and a.png (no digits) stay behind, so the five listed files split into
    // three placed and two failed.
    p.files({"a001.png", "A002.png", "b001.png", "c001.png", "a.png"});
    Numbering r;
    ASSERT_TRUE(p.run(r, 0, 0));
    EXPECT_EQ(r.listed, 5);
    ASSERT_EQ(p.cell(0).entries.size(), 2u);
    EXPECT_EQ(p.sourceOf(0, 0), QStringLiteral("a001.png"));
    EXPECT_EQ(p.sourceOf(0, 1), QStringLiteral("A002.png"));
    ASSERT_EQ(p.cell(1).entries.size(), 1u);
    EXPECT_EQ(p.sourceOf(1, 0), QStringLiteral("b001.png"));
    ASSERT_EQ(r.placed.size(), 3);
    EXPECT_TRUE(r.placed[0].startsWith(QStringLiteral("A-1 ")));
    EXPECT_TRUE(r.placed[0].endsWith(QStringLiteral("/a001.png")));
    EXPECT_TRUE(r.placed[2].startsWith(QStringLiteral("B-1 ")));
    // The unplaced lines come in reverse list order with their notes.
    ASSERT_EQ(r.failed.size(), 2);
    EXPECT_TRUE(r.failed[0].endsWith(QStringLiteral("/c001.png") + LoadStringToWstr(9718)));
    EXPECT_TRUE(r.failed[1].endsWith(QStringLiteral("/a.png") + LoadStringToWstr(9719)));
    ASSERT_EQ(p.data().unplacedFiles.size(), 2u);
    EXPECT_EQ(rows(*p.drawingList), (QStringList{"a.png", "c001.png"}));
    // A completed run stores the chosen method in the shared properties.
    EXPECT_EQ(Property::theProp.mainSection.autoNumberMethod.get(), 0);
}

TEST(ImportAutoNumber, AfterTheRegisteredNumbersWhateverTheNames)
{
    AutoPage p;
    // The 8 bit makes a row a lettered one that takes no new number, so these four rows end at
    // A-3, not A-4.
    p.entries(0, {2, 2, 2 | 8, 2}); // A-2a, A-3
    // Method 2 ignores the digits: the files become A-4, A-5 and A-6, so A009 gets 5, and Ax is
    // placed although it has no number. Row index 6 is thus titled A-6.
    p.files({"A009.png", "A001.png", "Ax.png"});
    Numbering r;
    ASSERT_TRUE(p.run(r, 0, 2));
    ASSERT_EQ(p.cell(0).entries.size(), 7u);
    // In drawing-list order (sorted): A001, A009, Ax.
    EXPECT_EQ(p.sourceOf(0, 4), QStringLiteral("A001.png"));
    EXPECT_EQ(p.sourceOf(0, 5), QStringLiteral("A009.png"));
    EXPECT_EQ(p.sourceOf(0, 6), QStringLiteral("Ax.png"));
    EXPECT_EQ(p.data().EntryTitle(0, 6, false), QStringLiteral("A-6"));
    EXPECT_EQ(Property::theProp.mainSection.autoNumberMethod.get(), 2);
}

TEST(ImportAutoNumber, ParentLettersTakenNumbersAndLetteredFiles)
{
    AutoPage p;
    const QString i = LoadStringToWstr(8208).left(1);
    // This file and the next both name the parent of A with the same letter. Only one parent is
    // registered, so one of the two ends up among the failed lines; the test leaves open which.
    p.data().unplacedFiles.push_back({p.scratch.image(QStringLiteral("A") + i + QStringLiteral(".png")), -1});
    p.data().unplacedFiles.push_back({p.scratch.image(QStringLiteral("A_") + i + QStringLiteral(".png")), -1});
    p.entries(0, {2, 2});
    // The row exists but has no drawing, so its number still counts as free and A003.png fills it,
    // while A002.png meets the occupied A-2.
    p.cell(0).entries.push_back(ImportCellEntry(2)); // A-3, a missing number
    p.files({"A002.png", "A003.png", "B001.png", "B001a.png", "B001b.png"});
    // Switched off first, so that the check after the run proves that the run turned it on.
    p.data().switches.useCompositing = false;
    Numbering r;
    ASSERT_TRUE(p.run(r, 0, 1));
    ASSERT_EQ(p.cell(0).parents.size(), 1u);
    EXPECT_TRUE(p.data().switches.useCompositing);
    EXPECT_EQ(p.sourceOf(0, 2), QStringLiteral("A003.png"));
    ASSERT_EQ(p.cell(1).entries.size(), 3u);
    EXPECT_EQ(p.data().EntryTitle(1, 2, false), QStringLiteral("B-1b"));
    EXPECT_EQ(p.sourceOf(1, 1), QStringLiteral("B001a.png"));
    EXPECT_EQ(p.sourceOf(1, 2), QStringLiteral("B001b.png"));
    // The parent follows A's entries in the report.
    ASSERT_EQ(r.placed.size(), 5);
    EXPECT_TRUE(r.placed[1].startsWith(QStringLiteral("A-") + i));
    const QString taken = LoadStringToWstr(9720);
    QStringList notes;
    // Cuts the folder off each line, leaving the file name with its note. This relies on the notes
    // having no slash of their own.
    for (const QString& line : r.failed)
        notes << line.mid(line.lastIndexOf(u'/') + 1);
    // The note text has a %1 for the title of the taken number. QString::replace changes the
    // string in place, so it works on a copy of the const one.
    EXPECT_TRUE(notes.contains(QStringLiteral("A002.png") + QString(taken).replace(QStringLiteral("%1"), "A-2")))
        << notes.join(u'|').toStdString();
    EXPECT_EQ(r.failed.size(), 2);
}

// A cell whose first row carries a letter (A-1a without A-1): the plain
// drawing's file goes in before that row, and the rows after keep their
// titles.
TEST(ImportAutoNumber, APlainDrawingGoesBeforeAFirstRowWithALetter)
{
    AutoPage p;
    p.entries(0, {2 | 8, 2}); // A-1a, A-2
    p.files({"A001.png"});
    Numbering r;
    ASSERT_TRUE(p.run(r, 0, 0));
    ASSERT_EQ(p.cell(0).entries.size(), 3u);
    // Index 0 shows that the new row was inserted; an appended one would be at index 2.
    EXPECT_EQ(p.sourceOf(0, 0), QStringLiteral("A001.png"));
    const QStringList titles{p.data().EntryTitle(0, 0, false), p.data().EntryTitle(0, 1, false),
                             p.data().EntryTitle(0, 2, false)};
    EXPECT_EQ(titles, (QStringList{"A-1", "A-1a", "A-2"}));
    EXPECT_EQ(r.placed.size(), 1);
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u'|').toStdString();
    EXPECT_TRUE(p.data().unplacedFiles.empty());
}

TEST(ImportAutoNumber, ARetakeFolderRaisesTheTake)
{
    AutoPage p;
    p.data().cutIsEmpty = false;
    // With cell source 1 the folder decides: A.R2 gives cell A and take 2, while 001 and 002 give
    // the numbers.
    p.files({"A.R2/001.png", "A.R2/002.png"});
    Numbering r;
    ASSERT_TRUE(p.run(r, 1, 0));
    EXPECT_EQ(p.cell(0).entries.size(), 2u);
    // The take must agree in the combo box, the switches and the suffix.
    EXPECT_EQ(getComboSelectedData(*p.takeCombo), 2);
    EXPECT_EQ(p.data().switches.retake, 2);
    EXPECT_EQ(p.data().takeSuffix, QStringLiteral(".R2"));
    EXPECT_EQ(p.cellCombo->combo()->currentText(), QStringLiteral("A.R2 (2)"));
}

TEST(ImportAutoNumber, CancelChangesNothingAndAFailedRunStillReports)
{
    AutoPage p;
    p.files({"A001.png"});
    // The property is global and outlives a test, so it gets a known value here, one that differs
    // from the method 0 passed below; a cancelled run that stored its method would show.
    Property::theProp.mainSection.autoNumberMethod.set(1);
    Numbering cancelled;
    EXPECT_FALSE(p.run(cancelled, 0, 0, false));
    EXPECT_TRUE(cancelled.answered);
    EXPECT_FALSE(cancelled.reported);
    EXPECT_TRUE(p.cell(0).entries.empty());
    EXPECT_EQ(Property::theProp.mainSection.autoNumberMethod.get(), 1);

    AutoPage none;
    none.files({"x1.png"});
    Numbering r;
    // False here means that nothing was placed, not that the run was cancelled: the report still
    // appears, and the file stays in the unplaced list.
    EXPECT_FALSE(none.run(r, 0, 0));
    EXPECT_TRUE(r.reported);
    EXPECT_TRUE(r.placed.isEmpty());
    EXPECT_EQ(r.failed.size(), 1);
    EXPECT_EQ(none.data().unplacedFiles.size(), 1u);
}

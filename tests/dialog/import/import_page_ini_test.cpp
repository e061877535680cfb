// The settings-file panels and the save-as dialog offscreen on a scratch
// cut folder: names from size classes and descriptions with their status,
// the refused typed characters, listing, selection by the loaded file, the
// trash behind a question, and the save-as part checked before it becomes
// a path.
#include "dialog/import/import_page_ini.h"

#include "dialog/build/modal_steps.h"
#include "dialog/import/data/import_data.h"
#include "import_test_support.h"
#include "platform/afx/support/afx_fixture.h"
#include "support/immutable_file.h"

#include "afx/dlg/controls.h"
#include "common/property/import_section.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace Kestrova;

namespace {

// Member order matters here. The scope is built first and destroyed last, so the windows live
// inside it, and the scratch folder outlives the parent window and the job that points into it.
struct Panels {
    AfxTest::ThreadScope scope;
    ImportTest::Scratch scratch;
    CWnd parent;
    std::unique_ptr<ImportData> job;
    // Read by the member initializer, so it holds the value from before the constructor body
    // overrides it. qgetenv returns an empty array for an unset and for an empty variable alike,
    // so the destructor unsets it in both cases.
    QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");

    Panels()
    {
        // A home trash in the freedesktop layout lies under this directory, so pointing it at the
        // scratch folder keeps trashed test files out of the user's own trash.
        qputenv("XDG_DATA_HOME", scratch.path(QStringLiteral("data")).toQString().toUtf8());
        // The options are shared by the whole process; without the reset, values left by an
        // earlier test could change the preset names expected below.
        Property::theProp.importOption.reset();
        QDir().mkpath(cut().toQString());
        job = std::make_unique<ImportData>(cut());
        parent.CreateEx(new QWidget);
        parent.widget()->resize(700, 300);
    }
    ~Panels()
    {
        if (oldDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
    }
    fos::wpath_class cut() const { return scratch.path(QStringLiteral("cut")); }
    // Returns the full path of a file holding just "x". The content is no valid settings file, so
    // the tests rest on file names alone.
    QString file(const char* name) const
    {
        return scratch.file(QStringLiteral("cut/") + QLatin1String(name), "x").toQString();
    }
};

QString leaf(const fos::wpath_class& path) { return path.leaf().str(); }

// Sets the whole text at once, as a paste would, with no WM_CHAR going through
// PreTranslateMessage. Callers on the panel then call OnTextChanged themselves to have the name
// worked out again.
void type(CEdit* edit, const QString& text) { edit->edit()->setText(text); }

} // namespace

TEST(ImportPageIniCreate, NamesFollowTheSizeClassAndDescription)
{
    Panels f;
    f.file("Import_std.ini");
    ImportPageIniCreate panel(*f.job);
    ASSERT_TRUE(panel.Create(&f.parent));
    EXPECT_FALSE(ImportPageIniCreate(*f.job).Create(nullptr));
    panel.UpdateFileName();
    EXPECT_EQ(leaf(panel.newPath), QStringLiteral("Import_std.ini"));
    EXPECT_EQ(panel.statusText, LoadStringToWstr(8770)); // exists already
    EXPECT_TRUE(panel.widthEdit->edit()->isReadOnly());

    // Choosing this class brings its preset, 200, into the name and opens the width field while
    // the height stays locked.
    panel.item<CButton>(1793)->button()->click(); // wide
    EXPECT_EQ(leaf(panel.newPath), QStringLiteral("Import_w200.ini"));
    EXPECT_EQ(panel.statusText, LoadStringToWstr(8772));
    EXPECT_FALSE(panel.widthEdit->edit()->isReadOnly());
    EXPECT_TRUE(panel.heightEdit->edit()->isReadOnly());
    type(panel.widthEdit, QStringLiteral("250"));
    panel.OnTextChanged();
    EXPECT_EQ(leaf(panel.newPath), QStringLiteral("Import_w250.ini"));

    // The same class again puts the preset back and keeps the description;
    // another class empties it.
    type(panel.item<CEdit>(594), QStringLiteral("B"));
    panel.OnTextChanged();
    EXPECT_EQ(leaf(panel.newPath), QStringLiteral("Import_w250_B.ini"));
    // This class is already chosen, so the click only undoes the typed width: 250 goes back to 200
    // and "_B" stays.
    panel.item<CButton>(1793)->button()->click();
    EXPECT_EQ(leaf(panel.newPath), QStringLiteral("Import_w200_B.ini"));
    panel.item<CButton>(1794)->button()->click();
    EXPECT_EQ(leaf(panel.newPath), QStringLiteral("Import_h200.ini"));
    EXPECT_TRUE(panel.description.isEmpty());

    // This class uses both sizes, so both presets go into the name. The description has to be
    // typed after the click, because a change of class empties it.
    panel.item<CButton>(1795)->button()->click();
    type(panel.item<CEdit>(594), QStringLiteral("B"));
    panel.OnTextChanged();
    EXPECT_EQ(leaf(panel.newPath), QStringLiteral("Import_w150_h150_B.ini"));
    EXPECT_EQ(panel.newPath.parent_path(), f.cut());
    BuildTest::grab(panel, QStringLiteral("import_page_ini_create.png"));

    // A pasted separator is made part of the name, and the status says so.
    type(panel.item<CEdit>(594), QStringLiteral("x/y"));
    panel.OnTextChanged();
    // Taken literally, "x/y" would name a file in a subfolder; the unchanged parent folder shows
    // that the separator did not split the path.
    EXPECT_EQ(panel.newPath.parent_path(), f.cut());
    EXPECT_EQ(panel.statusText, LoadStringToWstr(8771));
    fos::wpath_class got;
    EXPECT_TRUE(panel.GetNewPath(got));
    EXPECT_EQ(got, panel.newPath);

    // A typed one is refused with the balloon.
    CEdit* description = panel.item<CEdit>(594);
    // The message is built by hand with the description field as its target. A true result means
    // the key is consumed and never reaches the field; false lets it through, as for the letter k.
    MSG msg{};
    msg.hwnd = description->m_hWnd;
    msg.message = WM_CHAR;
    msg.wParam = WPARAM(u'/');
    EXPECT_TRUE(panel.PreTranslateMessage(&msg));
    EXPECT_EQ(description->balloonCount(), 1);
    EXPECT_EQ(description->lastBalloon().title, LoadStringToWstr(8737));
    msg.wParam = WPARAM(u'k');
    EXPECT_FALSE(panel.PreTranslateMessage(&msg));
    panel.DestroyWindow();
}

TEST(ImportPageIniLoad, ListsSelectsAndTrashesBehindAQuestion)
{
    Panels f;
    const QString std = f.file("Import_std.ini");
    f.file("Import_w200.ini");
    f.file("Import_std.dat");
    f.file("Other.ini");
    // Set before Create, since nothing between Create and the check of the selection tells the
    // panel which file is loaded.
    f.job->data.loadedPath = fos::wpath_class(std);
    ImportPageIniLoad panel(*f.job);
    ASSERT_TRUE(panel.Create(&f.parent));
    // Three of the four files: the .dat file counts as well, Other.ini does not. Sorted, they are
    // Import_std.dat, Import_std.ini, Import_w200.ini.
    ASSERT_EQ(panel.list->GetCount(), 3);
    EXPECT_EQ(panel.list->list()->item(0)->text(), f.cut().toQString() + QStringLiteral("/Import_std.dat"));
    // The loaded file is chosen though another sorts before it.
    EXPECT_EQ(panel.list->GetCurSel(), 1);
    EXPECT_TRUE(panel.deleteSelectedButton->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(1537)->IsWindowVisible());

    {
        BuildTest::Answer no(IDNO);
        panel.OnDeleteSelected();
        panel.OnDeleteAll();
        // Each of the two deletes asks its own question, and a no to both leaves the list at
        // three.
        EXPECT_EQ(no.texts.size(), 2);
        EXPECT_TRUE(no.texts[0].contains(std));
    }
    EXPECT_EQ(panel.list->GetCount(), 3);
    {
        BuildTest::Answer yes(IDYES);
        panel.OnDeleteSelected();
    }
    EXPECT_FALSE(QFileInfo::exists(std));
    EXPECT_EQ(panel.list->GetCount(), 2);

    // A file queued by the batch import is neither listed nor trashed.
    const fos::wpath_class wide(f.cut().toQString() + QStringLiteral("/Import_w200.ini"));
    panel.queued.insert(wide);
    // The queued set takes effect when the list is read again: of the two files left, only
    // Import_std.dat is still shown.
    panel.Refresh();
    EXPECT_EQ(panel.list->GetCount(), 1);
    {
        BuildTest::Answer yes(IDYES);
        panel.OnDeleteAll();
    }
    EXPECT_TRUE(fos::exists(wide));
    EXPECT_EQ(panel.list->GetCount(), 0);
    EXPECT_FALSE(panel.list->IsWindowEnabled());
    EXPECT_FALSE(panel.deleteAllButton->IsWindowEnabled());
    panel.DestroyWindow();
}

// A delete of which one file is refused, the list's first or its last: the
// others go all the same and leave the list, and a box names the file that
// stays, alone, with the reason the system gave (an immutable file: not
// permitted), for the whole set and for one.
TEST(ImportPageIniLoad, ADeleteThatLeavesFilesNamesThemAndListsWhatIsThere)
{
    // With the first file refused, the run shows that a failure does not stop the later deletes;
    // with the last, that a failure at the end is still reported.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first file refused" : "the last file refused");
        Panels f;
        const QStringList files = {f.file("Import_std.ini"), f.file("Import_w200.ini"), f.file("Import_h200.ini")};
        ImportPageIniLoad panel(*f.job);
        ASSERT_TRUE(panel.Create(&f.parent));
        ASSERT_EQ(panel.list->GetCount(), 3);
        // Taken from the list and not from files, whose order differs: sorted, Import_h200.ini
        // comes first and Import_w200.ini last.
        const QString kept = panel.list->list()->item(first ? 0 : 2)->text();
        // Declared after the fixture, so it is destroyed before the scratch folder. A file that is
        // still immutable could not be removed with that folder.
        const ImmutableFile immutable(kept.toStdString());
        // Setting the attribute needs a privilege and a file system that supports it; where either
        // is missing the whole test is skipped.
        if (!immutable.set())
            GTEST_SKIP() << "the immutable attribute cannot be set here";
        const QString reason = kept + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EPERM));
        {
            BuildTest::Answer yes(IDYES);
            panel.OnDeleteAll();
            // The first text is the question, the second the report of the failure. The assertion
            // guards the indexing below.
            ASSERT_EQ(yes.texts.size(), 2);
            EXPECT_TRUE(yes.texts[1].startsWith(LoadStringToWstr(6004))) << yes.texts[1].toStdString();
            EXPECT_TRUE(yes.texts[1].contains(reason)) << yes.texts[1].toStdString();
            for (const QString& file : files) {
                if (file != kept) {
                    EXPECT_FALSE(yes.texts[1].contains(QFileInfo(file).fileName())) << "only the file that stays";
                }
            }
        }
        ASSERT_EQ(panel.list->GetCount(), 1);
        EXPECT_EQ(panel.list->list()->item(0)->text(), kept);
        for (const QString& file : files)
            EXPECT_EQ(QFileInfo::exists(file), file == kept) << file.toStdString();
        {
            BuildTest::Answer yes(IDYES);
            // Selects the remaining file explicitly, so the single delete does not depend on what
            // the earlier one left selected.
            panel.list->SetCurSel(0);
            panel.OnDeleteSelected();
            ASSERT_EQ(yes.texts.size(), 2);
            EXPECT_TRUE(yes.texts[1].contains(reason)) << yes.texts[1].toStdString();
        }
        EXPECT_EQ(panel.list->GetCount(), 1);
        EXPECT_TRUE(QFileInfo::exists(kept));
        panel.DestroyWindow();
    }
}

TEST(ImportPageIniSaveAs, ThePartBecomesANameInTheSameFolder)
{
    Panels f;
    // The only file on disk, so each "exists" case below collides with this name.
    f.file("Import_std2.ini");
    // The typed part stands between "Import" and the extension: "_new" gives Import_new.ini. The
    // result always ends in .ini, even when the given file is a .dat.
    const struct {
        const char* given;
        const char* typed;  // nullptr: unchanged
        const char* result; // nullptr: stays open
    } cases[] = {
        {"Import_w200_B.ini", nullptr, "Import_w200_B.ini"},
        {"Import_std.dat", nullptr, "Import_std.ini"},
        {"Import.ini", nullptr, "Import.ini"},
        {"Import_std.ini", "_std2", nullptr},            // exists
        {"Import_STD2.ini", "_STD2", "Import_STD2.ini"}, // unchanged
        {"Import_STD2.ini", "_std2", nullptr},           // another file that exists
        {"Import_std.ini", "/../x", nullptr},            // a separator
        {"Import_std.ini", "_a*b", nullptr},             // a character no file name holds
        {"Import_std.ini", "_new", "Import_new.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ImportPageIniSaveAsDlg dialog(f.cut() / fos::wpath_class(c.given), nullptr);
        // Answers the message box that a refused name raises and keeps its text, so the count
        // tells refusal from acceptance.
        BuildTest::Answer boxes(IDOK);
        QString shown;
        const std::intptr_t result =
            BuildTest::runModal(dialog, {
                                            [&] {
                                                shown = dialog.edit->edit()->text();
                                                if (c.typed)
                                                    type(dialog.edit, QString::fromLatin1(c.typed));
                                                dialog.OnOK();
                                            },
                                            [&] { dialog.OnCancel(); },
                                        });
        if (c.result) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.resultPath, f.cut() / fos::wpath_class(c.result));
            EXPECT_TRUE(boxes.texts.isEmpty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(boxes.texts.size(), 1);
            // A refused name leaves no trace: the result is still the path the dialog was given.
            EXPECT_EQ(dialog.resultPath, dialog.givenPath);
        }
        if (!c.typed) {
            EXPECT_EQ(shown, ImportPageIniSaveAsDlg::StripPrefix(dialog.givenPath).toQString());
        }
    }
    ImportPageIniSaveAsDlg dialog(f.cut() / fos::wpath_class("Import_std2.ini"), nullptr);
    BuildTest::Answer boxes(IDOK);
    // No cancel step here, so OnOK itself has to close the dialog; the name is free and no box
    // appears.
    BuildTest::runModal(dialog, {[&] {
                            type(dialog.edit, QStringLiteral("_std3"));
                            dialog.OnOK();
                        }});
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The underscore belongs to the part, so the typed names above start with one; for Import.ini
    // the part is empty.
    EXPECT_EQ(ImportPageIniSaveAsDlg::StripPrefix(fos::wpath_class("Import_w200_B.ini")).toQString(),
              QStringLiteral("_w200_B"));
}

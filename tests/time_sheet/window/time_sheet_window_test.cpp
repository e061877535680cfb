// Time sheet windows on the real main frame: a sheet file opens through the
// application's templates in a time sheet frame whose view hosts the grid
// editor, and saving writes the file back and clears the modified state.
#include "document_view/tsview.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"
#include "time_sheet/time_sheet_settings_dlg.h"
#include "time_sheet/time_sheet_view.h"
#include "time_sheet/window/sheet_window_fixture.h"

#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/toolbar/toolbox.h"
#include "support/mouse_drag.h"
#include "support/screen_area.h"
#include "support/window_manager.h"

#include "common/property/frame_settings.h"
#include "dialog/build/modal_steps.h"
#include "support/answered_boxes.h"
#include "support/recording_cmd_ui.h"

#include "afx/doc/doc_manager.h"
#include "afx/doc/recent_file_list.h"
#include "afx/frame/mfc_tab_ctrl.h"
#include "afx/wnd/menu.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "main/recent_file_lists.h"
#include "resource_ids.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cerrno>
#include <optional>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;
using BuildTest::whenShown;

namespace {

// Ends the next settings dialog with OK or Cancel once it shows.
void answerSettings(int answer)
{
    // Arm this before the call that opens the dialog: a modal dialog keeps its caller waiting, so
    // nothing placed after that call could answer it.
    whenShown<TimeSheetSettingsDlg>([answer](TimeSheetSettingsDlg& d) {
        // OK goes through the dialog's own OnOK, so its acceptance code runs as for a click; the
        // cancel ends the modal loop directly with IDCANCEL.
        if (answer == IDOK)
            d.OnOK();
        else
            d.EndModalLoop(IDCANCEL);
    });
}

// The number at the end of a new sheet's title ("新規-3*" gives 3).
int untitledNumber(const QString& title) { return title.section(u'-', -1).remove(u'*').toInt(); }

// Puts the id through the target's command update, as a menu does before it opens, and returns the
// state the recording UI ended with.
bool enabledBy(CCmdTarget* target, UINT id)
{
    // In MFC the second argument of DoUpdate decides whether a missing handler disables the
    // command; with false, a missing handler alone does not switch it off.
    RecordingUI ui(id);
    ui.DoUpdate(target, false);
    return ui.enabled;
}

// Runs each test against the fixture's main frame and its saved sheet, with the cut folder the
// sheet's layers come from. Settings and hooks are global to the program, so tests that replace a
// hook put the previous one back themselves.
class TimeSheetWindows : public SheetWindowFixture {
protected:
    // The sheet's own title differs from the "cut" that the tests expect as the document title, so
    // the two cannot be mistaken for each other.
    void prepare(TimeSheetData& sheet) override { sheet.SetTitle(QStringLiteral("scene 12")); }
};

TEST_F(TimeSheetWindows, ASheetFileOpensInItsFrameWithTheGridEditor)
{
    // The cast to TimeSheetDocument is part of the check: it gives null if another template took
    // the file, and also if nothing opened.
    auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFilePath(), sheetPath);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("cut"));
    // The first undo entry is the opened sheet.
    EXPECT_EQ(document->undoList().size(), 1u);
    // One entry stands for each frame: the numbers are at frames 0, 3 and 5, with h on the frames
    // between them.
    EXPECT_EQ(layerText(document->sheet(), 0), "1,h,h,2,h,3");

    TimeSheetView* view = viewOf(document);
    ASSERT_NE(view, nullptr);
    auto* sheetFrame = dynamic_cast<TimeSheetFrame*>(view->GetParentFrame());
    ASSERT_NE(sheetFrame, nullptr);
    ASSERT_NE(view->editor(), nullptr);
    // The preview is the frame's first active view.
    ASSERT_NE(sheetFrame->preview(), nullptr);
    EXPECT_EQ(sheetFrame->GetActiveView(), sheetFrame->preview());
    // The position checks below compare laid out widgets, so the frame first gets a definite size
    // and the event loop a moment to carry the resize through.
    frame->widget()->resize(900, 600);
    QTest::qWait(30);
    // The bar across the top, the grid below it.
    ASSERT_NE(view->bar(), nullptr);
    // The grid starts exactly where the bar ends, without gap or overlap, and the bar spans the
    // whole view.
    EXPECT_EQ(view->editor()->widget()->y(), view->bar()->widget()->height());
    EXPECT_EQ(view->bar()->widget()->width(), view->widget()->width());
    EXPECT_LE(view->editor()->widget()->width(), view->widget()->width());
    EXPECT_EQ(view->editor()->layout().layerCount, 2);
    grab(QStringLiteral("time_sheet_frame"));

    // The frame's commands reach the grid through the view (cursor down).
    view->GetParentFrame()->SendMessage(WM_COMMAND, 37462);
    EXPECT_EQ(view->editor()->GetCursorFrame(), 1);

    // The preview stays plain until the sheet shows a frame picture.
    TsView* preview = sheetFrame->preview();
    // Clearing the current frame comes first, so that the preview is known to be plain and the
    // picture seen afterwards can only come from SetCurrentCell.
    document->ClearFrame();
    EXPECT_FALSE(preview->ShowsPicture());
    document->SetCurrentCell(0, 0);
    std::vector<fos::wpath_class> shown;
    document->viewData.GetImagePaths(shown);
    // Fatal, because the next line reads shown[0].
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].filename(), fos::wpath_class("a001.png"));
    EXPECT_TRUE(preview->ShowsPicture()) << "cel 1 of A has a paint image";

    // Opening the same file again gives the same document.
    EXPECT_EQ(theApp.OpenDocumentFile(sheetPath.toQString()), document);
}

TEST_F(TimeSheetWindows, SavingWritesTheSheetAndClearsTheModifiedTitle)
{
    auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
    ASSERT_NE(document, nullptr);
    document->sheet().SetTitle(QStringLiteral("renamed"));
    // The edit above goes straight to the sheet data; recording it with the document is what the
    // modified state and the star in the title are checked after.
    document->RecordChange(-2, 0, 1);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("cut*"));

    // As in MFC, the second argument says whether the document takes on the path: true is a real
    // save, which clears the modified state, while false writes a copy and leaves the document as
    // it was.
    ASSERT_TRUE(document->DoSave(sheetPath.toQString(), true));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("cut"));
    // Reading the file into a separate sheet proves what reached the disk; the open document would
    // show the new title even if nothing had been written.
    TimeSheetData loaded(nullptr);
    ASSERT_TRUE(loaded.LoadFile(sheetPath));
    EXPECT_EQ(loaded.title(), QStringLiteral("renamed"));
    EXPECT_EQ(layerText(loaded, 1), layerText(document->sheet(), 1));

    // Save to the own, writable file asks nothing.
    document->sheet().SetTitle(QStringLiteral("again"));
    // A second recorded change makes the document modified again, so the cleared state after
    // DoFileSave is the work of that call and not left over from DoSave.
    document->RecordChange(-2, 0, 1);
    EXPECT_TRUE(document->DoFileSave());
    EXPECT_FALSE(document->IsModified());
}

TEST_F(TimeSheetWindows, AFileOfAnotherExtensionOrBrokenContentOpensNothing)
{
    // The content is a good sheet under another extension, so only the extension can be the reason
    // for refusing it.
    const QString wrong = folder.filePath(QStringLiteral("cut.txt"));
    QFile::copy(sheetPath.toQString(), wrong);
    TimeSheetDocument document;
    // The document lives on the stack. MFC documents delete themselves on closing while
    // m_bAutoDelete is set, which must not happen to a local variable.
    document.m_bAutoDelete = false;
    EXPECT_FALSE(document.OnOpenDocument(wrong));
    EXPECT_FALSE(document.OnOpenDocument(folder.filePath(QStringLiteral("missing.tolmi_ts"))));
    // A refused open leaves no path behind, neither from the wrong extension nor from the missing
    // file.
    EXPECT_TRUE(document.GetFilePath().empty());
}

TEST_F(TimeSheetWindows, ACopyOpensAsItsOwnDocumentAndACancelWritesNothing)
{
    auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
    ASSERT_NE(document, nullptr);
    document->sheet().SetTitle(QStringLiteral("changed"));
    document->RecordChange(-2, 0, 1);
    // Empty stands for a cancelled dialog. The hook reads this variable by reference, so assigning
    // a path later turns the same hook from cancelling to answering.
    std::optional<Dialog::FileAnswer> answer;
    Dialog::FileRequest asked;
    auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
        asked = request;
        return answer;
    });

    // An empty path makes DoSave ask for one; the recorded request proves that the false result
    // comes from the cancelled dialog and not from an earlier exit.
    EXPECT_FALSE(document->DoSave(QString(), false));
    EXPECT_EQ(asked.kind, Dialog::FileRequest::Kind::Save);

    // Another letter case is another file on Linux: a copy, not a save.
    const QString copy = folder.filePath(QStringLiteral("CUT.tolmi_ts"));
    answer = Dialog::FileAnswer{{copy}, 0};
    EXPECT_TRUE(document->DoSave(QString(), false));
    // The hook refers to local variables of this test, so it has to be replaced before they go out
    // of scope.
    Dialog::setFileDialogHook(previous);
    // Writing the copy changes nothing about the original: it keeps its path and its unsaved
    // change, although that change is already in the copy.
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetFilePath(), sheetPath);
    auto* opened = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(copy));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, document);
    EXPECT_EQ(opened->sheet().title(), QStringLiteral("changed"));
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 2);
}

} // namespace

// A sheet whose grid window cannot be made opens no window and leaves the
// system's last error in the error window, under the view's creation.
TEST_F(TimeSheetWindows, AGridThatCannotBeMadeLeavesTheLastErrorInTheErrorWindow)
{
    // Empties the error window first, so that the count below holds only what this open reports.
    theErrDlg.TakeAllMessages();
    // Every window except the grid may be created. The failure therefore strikes late, when the
    // document, frame and view creation are already under way and have to be undone.
    const AfxWindowCreationHook previous = AfxSetWindowCreationHook([](const CWnd&, UINT id) {
        if (id != TimeSheetEditor::controlId)
            return true;
        // Set right before the refusal, because errno is the last system error the error window is
        // expected to put into words; without it the entry would have no defined cause.
        errno = ENOMEM;
        return false;
    });
    CDocument* opened = theApp.OpenDocumentFile(sheetPath.toQString());
    // Restored before the checks, so the hook cannot refuse grids in later tests even if a check
    // ends this one.
    AfxSetWindowCreationHook(previous);
    EXPECT_EQ(opened, nullptr);
    std::uint64_t generation = 0;
    const std::vector<ErrorEntries::Entry> entries = theErrDlg.entries().from(0, generation);
    // Exactly one entry with this id and with a text is wanted: none would mean a silent failure,
    // two that the same failure was reported on more than one level.
    const auto fromTheView = std::count_if(
        entries.begin(), entries.end(), [](const ErrorEntries::Entry& e) { return e.id == 6787 && !e.text.isEmpty(); });
    EXPECT_EQ(fromTheView, 1) << theErrDlg.TakeAllMessages().toStdString();
    theErrDlg.TakeAllMessages();
}

TEST_F(TimeSheetWindows, ANewSheetInACutTakesItsPaintFoldersAndANumberOnlyWhenMade)
{
    // With C added the new sheet must get three layers, in the order A, B, C, which shows that the
    // layers come from the cut's folders and not from the saved sheet.
    cut.cels({"C"}); // beside A and B
    Property::frameSettings().titleText.set(QStringLiteral("episode 4"));
    // The command depends on the cut panel: it is enabled while a cut is shown there and disabled
    // again at the end of the test, when the panel is emptied.
    theApp.ShowCutInCutPanel(cut.cut());
    EXPECT_TRUE(enabledBy(&theApp, 32784));

    answerSettings(IDCANCEL);
    theApp.OnNewTimeSheet();
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 0) << "a cancelled dialog makes no document";

    // Behind its settings dialog the new sheet's tab reads the untitled
    // text, not the template's document name.
    QStringList labelsBehind;
    // Collects the tab labels while the dialog is still open, since the state behind it cannot be
    // seen once OnNewTimeSheet returns, and only then confirms the dialog.
    whenShown<TimeSheetSettingsDlg>([&](TimeSheetSettingsDlg& d) {
        for (CMFCTabCtrl* group : frame->m_wndClientArea.GetMDITabGroups())
            for (int i = 0; i < group->GetTabsNum(); ++i) {
                QString label;
                if (group->GetTabLabel(i, label))
                    labelsBehind << label;
            }
        d.OnOK();
    });
    theApp.OnNewTimeSheet();
    // Checked before the loop, which would pass without testing anything if no label had been
    // found.
    EXPECT_FALSE(labelsBehind.isEmpty()) << "the new sheet's tab shows behind the dialog";
    for (const QString& label : labelsBehind) {
        EXPECT_FALSE(label.startsWith(QStringLiteral("TimeSheet"))) << label.toStdString();
        EXPECT_TRUE(label.startsWith(LoadStringToWstr(18432))) << label.toStdString();
    }
    ASSERT_EQ(theApp.GetOpenDocumentCount(), 1);
    // Goes through the templates until one holds a time sheet. Looking at the first document of
    // each template is enough, because exactly one document is open.
    POSITION position = theApp.m_pDocManager->GetFirstDocTemplatePosition();
    TimeSheetDocument* first = nullptr;
    while (position && !first) {
        CDocTemplate* t = theApp.m_pDocManager->GetNextDocTemplate(position);
        POSITION d = t->GetFirstDocPosition();
        first = d ? dynamic_cast<TimeSheetDocument*>(t->GetNextDoc(d)) : nullptr;
    }
    ASSERT_NE(first, nullptr);
    const TimeSheetData& sheet = first->sheet();
    ASSERT_EQ(sheet.layerCount(), 3);
    EXPECT_EQ(sheet.GetLayer(0).celName(), fos::wpath_class("A"));
    EXPECT_EQ(sheet.GetLayer(2).celName(), fos::wpath_class("C"));
    // The layer refers back to the cut's own folder, not to a copy of its images.
    EXPECT_EQ(sheet.GetLayer(1).cutPath().dir(), cut.cut());
    EXPECT_EQ(sheet.title(), QStringLiteral("episode 4"));
    EXPECT_EQ(sheet.cutName(), QStringLiteral("cut"));
    EXPECT_EQ(first->undoList().size(), 1u) << "the new sheet's first snapshot";
    // Never saved: modified, so closing asks.
    EXPECT_TRUE(first->IsModified());
    EXPECT_TRUE(first->GetTitle().startsWith(LoadStringToWstr(18432) + u'-'));
    EXPECT_TRUE(first->GetTitle().endsWith(u'*'));
    EXPECT_TRUE(first->GetFilePath().empty());
    // Only the step to the next number is tested, not the number itself, because untitled numbers
    // may already have been used up earlier in the same program run.
    const int number = untitledNumber(first->GetTitle());
    grab(QStringLiteral("time_sheet_new"));

    answerSettings(IDOK);
    theApp.OnNewTimeSheet();
    ASSERT_EQ(theApp.GetOpenDocumentCount(), 2);
    // The sheet made last is the active window, so it can be taken from there without another walk
    // through the templates.
    auto* second = dynamic_cast<TimeSheetDocument*>(frame->MDIGetActive()->GetActiveDocument());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // If the first sheet was number 3, this one must be 4.
    EXPECT_EQ(untitledNumber(second->GetTitle()), number + 1);

    // ファイル > 保存 of the new sheet asks where, offering the sheet file by
    // the name its document string gives it.
    std::optional<Dialog::FileRequest> asked;
    // Records the request and answers with a cancel, so the save command shows what it would offer
    // without writing a file.
    const auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
        asked = request;
        return std::optional<Dialog::FileAnswer>();
    });
    frame->SendMessage(WM_COMMAND, 57603, 0);
    Dialog::setFileDialogHook(previous);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->kind, Dialog::FileRequest::Kind::Save);
    EXPECT_EQ(asked->filters.value(0), QStringLiteral("タイムシート (*.tolmi_ts)"));

    // Without a cut the command is off.
    theApp.ShowCutInCutPanel({});
    // Closes without asking, as CloseAllDocuments does in MFC; both new sheets are still modified
    // and would otherwise bring up a question.
    theApp.CloseAllDocuments(false);
    EXPECT_FALSE(enabledBy(&theApp, 32784));
}

// Saving a sheet that was never saved asks in the cut's folder and offers
// the cut's name, as the sheet's header gives it; the sheet's own untitled
// name when a file of that name is there already or the header holds none,
// and never the name a save elsewhere chose last.
TEST_F(TimeSheetWindows, SavingANewSheetOffersItsCutsNameInTheCutsFolder)
{
    theApp.ShowCutInCutPanel(cut.cut());
    const QString ext = QStringLiteral(".tolmi_ts");
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere") + ext);
    const QString inCut = cut.cut().toQString() + QStringLiteral("/cut") + ext;
    // One new sheet and one save each. An unset cutName leaves the header as the new sheet got it,
    // whereas an empty string clears it, so the two are different cases.
    struct Case {
        const char* what;
        std::optional<QString> cutName; // the header's, when changed
        bool untitled;                  // the untitled name is offered
        QString saveTo;                 // the answer, or a cancel
    };
    // The order matters. The first case saves elsewhere, so the second can show that this name is
    // not offered again; the second saves cut.tolmi_ts into the cut, which is the file the third
    // case has to find there.
    const Case cases[] = {
        {"the cut's name", {}, false, elsewhere},
        {"the cut's name, not the last save's", {}, false, inCut},
        {"a sheet of that name is there", {}, true, QString()},
        {"a name the user gave", QStringLiteral("C-12"), false, QString()},
        {"no name in the header", QString(), true, QString()},
        {"a name no file can have", QStringLiteral("12/b"), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerSettings(IDOK);
        theApp.OnNewTimeSheet();
        auto* document = dynamic_cast<TimeSheetDocument*>(frame->MDIGetActive()->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(document->GetFilePath().empty());
        if (c.cutName)
            document->sheet().SetCutName(*c.cutName);
        // For the first case this gives "cut.tolmi_ts" and for the header name C-12
        // "C-12.tolmi_ts"; where the untitled name is due, a title "新規-3*" loses its star and
        // gives "新規-3.tolmi_ts".
        const QString expected =
            (c.untitled ? QString(document->GetTitle()).remove(u'*') : c.cutName.value_or(QStringLiteral("cut"))) + ext;
        std::optional<Dialog::FileRequest> asked;
        const auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
            asked = request;
            return c.saveTo.isEmpty() ? std::optional<Dialog::FileAnswer>()
                                      : std::optional<Dialog::FileAnswer>(Dialog::FileAnswer{{c.saveTo}, 0});
        });
        const bool saved = document->DoFileSave();
        Dialog::setFileDialogHook(previous);
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->title, LoadStringToWstr(61441));
        // Compared as directories and not as strings, so a difference in spelling such as a
        // trailing separator does not count.
        EXPECT_EQ(QDir(asked->folder), QDir(cut.cut().toQString()));
        EXPECT_EQ(asked->suggestedName, expected);
        // A cancel must come back as false and an answered path as true; saveTo is empty exactly
        // in the cases that cancel.
        EXPECT_EQ(saved, !c.saveTo.isEmpty());
        if (saved) {
            EXPECT_TRUE(QFileInfo::exists(c.saveTo));
        }
        // Closes directly, without the question a modified sheet would raise, since the cancelled
        // cases leave theirs unsaved. The next round then starts without this sheet.
        document->OnCloseDocument();
    }
}

TEST_F(TimeSheetWindows, BrokenLinksShowOneNoticeThenTheSettings)
{
    // A cut of its own, because its folder is deleted below and the fixture's cut has to stay
    // whole.
    SheetCut lost;
    lost.cels({"A"});
    TimeSheetData sheet(nullptr);
    lost.fill(sheet, {{"A", "1"}, {"A", "2"}});
    const fos::wpath_class broken(folder.filePath(QStringLiteral("broken.tolmi_ts")));
    ASSERT_TRUE(sheet.SaveFile(broken, File::Bound::usersOwnFile()));
    // Has to follow the save: the file then names cel folders that existed when it was written and
    // are gone when it is opened.
    ASSERT_TRUE(QDir(lost.cut().toQString()).removeRecursively());

    // Both ways out of the settings dialog must end alike. The boxes and the dialog answer are set
    // up anew in each round, before the open that triggers them.
    for (const int answer : {IDCANCEL, IDOK}) {
        AnsweredBoxes boxes;
        answerSettings(answer);
        auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(broken.toQString()));
        ASSERT_NE(document, nullptr) << answer;
        // Only the first ten characters of the resource text are compared, which recognises the
        // notice whatever is filled in further on.
        EXPECT_EQ(std::count_if(boxes.texts.begin(), boxes.texts.end(),
                                [](const QString& t) { return t.startsWith(LoadStringToWstr(18488).left(10)); }),
                  1)
            << "one notice for two broken layers";
        // Cancelled, or confirmed without a change: the opened sheet is the
        // first undo entry and nothing is modified.
        EXPECT_EQ(document->undoList().size(), 1u) << answer;
        EXPECT_FALSE(document->IsModified()) << answer;
        // The sheet has to be closed before the second round, as opening a file that is still open
        // would hand back the same document and show no notice.
        theApp.CloseAllDocuments(false);
    }
}

// Eight sheets dropped at once whose layers lost their cut: all open, and
// one notice names them, instead of a notice and a settings dialog each.
TEST_F(TimeSheetWindows, SeveralBrokenSheetsOpenTogetherWithOneNotice)
{
    SheetCut lost;
    lost.cels({"A"});
    TimeSheetData sheet(nullptr);
    lost.fill(sheet, {{"A", "1"}});
    QStringList dropped;
    // All eight files hold the same sheet and differ only in name, so the notice can tell them
    // apart by path alone.
    for (int i = 0; i < 8; ++i) {
        const QString path = folder.filePath(QStringLiteral("broken%1.tolmi_ts").arg(i));
        ASSERT_TRUE(sheet.SaveFile(fos::wpath_class(path), File::Bound::usersOwnFile()));
        dropped << path;
    }
    ASSERT_TRUE(QDir(lost.cut().toQString()).removeRecursively());
    // Every settings dialog that shows is counted and cancelled.
    int dialogs = 0;
    // A repeating timer instead of answerSettings, because no dialog is expected here. Should some
    // appear, their modal loops still run the timer, so each is counted and cancelled and the test
    // fails with a number instead of hanging.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TimeSheetSettingsDlg*>(CWnd::FromWidget(w)); d && w->isVisible()) {
                ++dialogs;
                d->EndModalLoop(IDCANCEL);
            }
    });
    watch.start(10);
    AnsweredBoxes boxes;
    frame->OnDropFiles(dropped, QPoint(-1000, -1000));
    watch.stop();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 8);
    // Counts the notice for several sheets and the one for a single sheet together, so eight
    // single notices, or one of them in addition to the joint one, would fail as well.
    const auto notices = std::count_if(boxes.texts.begin(), boxes.texts.end(), [](const QString& t) {
        return t.startsWith(LoadStringToWstr(IDS_SHEETS_TO_MEND).left(10)) ||
               t.startsWith(LoadStringToWstr(IDS_SHEET_BROKEN_LINKS).left(10));
    });
    ASSERT_EQ(notices, 1);
    const QString& notice = *std::find_if(boxes.texts.begin(), boxes.texts.end(), [](const QString& t) {
        return t.startsWith(LoadStringToWstr(IDS_SHEETS_TO_MEND).left(10));
    });
    for (const QString& path : dropped)
        EXPECT_TRUE(notice.contains(path)) << path.toStdString();
}

TEST_F(TimeSheetWindows, TheMenuCommandsEnableByFramesAndFileAndExportByFrameRate)
{
    TimeSheetDocument document;
    document.m_bAutoDelete = false;
    const UINT saveCopy = 57611, exportSheet = 32787, materials = 32794, movies = 32795, save = 57603;
    // The values follow the order save copy, export, materials, movies, save; the expected lists
    // below are read in that order.
    auto states = [&] {
        return std::vector<bool>{enabledBy(&document, saveCopy), enabledBy(&document, exportSheet),
                                 enabledBy(&document, materials), enabledBy(&document, movies),
                                 enabledBy(&document, save)};
    };
    // The layer exists but has no frames, so even the commands that need no file stay off: having
    // layers is not enough.
    document.sheet().InsertLayerAt(0, cut.cut(), fos::wpath_class("A"));
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false})) << "layers of length 0";
    cut.fill(document.sheet(), {{"A", "1,2"}});
    // Makes the document modified, which together with its frames enables Save. Export and
    // materials stay off because the document has no file yet.
    document.RecordChange(TimeSheetDocument::kSnapshotCode, 0, 21);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false, true, true})) << "frames, no file";
    // Opening replaces the contents and clears the modified state: Save goes off, while export and
    // materials come on because there is a path now.
    ASSERT_TRUE(document.OnOpenDocument(sheetPath.toQString()));
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, false})) << "frames and a file";

    using Section = Property::FileDialogSection;
    // Addresses are compared, not contents: the same address means the same stored settings. Rates
    // 6 and 8 share a section, as do 12 and 15, and 24 and 30; the section of 15 is neither that
    // of 6 nor that of 24.
    const Section* sixFps = &TimeSheetDocument::ExportDialogSection(6);
    EXPECT_EQ(&TimeSheetDocument::ExportDialogSection(8), sixFps);
    EXPECT_EQ(&TimeSheetDocument::ExportDialogSection(12), &TimeSheetDocument::ExportDialogSection(15));
    EXPECT_EQ(&TimeSheetDocument::ExportDialogSection(24), &TimeSheetDocument::ExportDialogSection(30));
    EXPECT_NE(&TimeSheetDocument::ExportDialogSection(15), &TimeSheetDocument::ExportDialogSection(24));
    EXPECT_NE(&TimeSheetDocument::ExportDialogSection(15), sixFps);
}

// With no folder remembered, saving a copy and exporting start in the
// sheet's cut folder.
TEST_F(TimeSheetWindows, CopyAndExportStartInTheCutWhenNoFolderIsRemembered)
{
    theApp.ShowCutInCutPanel(cut.cut());
    auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
    ASSERT_NE(document, nullptr);
    // The export section depends on the frame rate, so it is looked up with the rate of the opened
    // sheet; emptying the section of another rate would not affect the command.
    Property::FileDialogSection* sections[] = {
        &TimeSheetDocument::SaveCopyDialogSection(),
        &TimeSheetDocument::ExportDialogSection(document->sheet().movie().frameRate)};
    std::vector<fos::wpath_class> kept;
    // The folders are program-wide settings, so each is kept before it is emptied and put back
    // after the loop, in the same order.
    for (Property::FileDialogSection* section : sections) {
        kept.push_back(section->folder.get());
        section->folder.set(fos::wpath_class());
    }
    for (const UINT command : {57611u, 32787u}) {
        SCOPED_TRACE(command);
        std::optional<Dialog::FileRequest> asked;
        const auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
            asked = request;
            return std::optional<Dialog::FileAnswer>();
        });
        // Goes to the active child frame as a menu command would, so the routing to the document
        // is tested along with the starting folder.
        frame->MDIGetActive()->SendMessage(WM_COMMAND, command, 0);
        Dialog::setFileDialogHook(previous);
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->kind, Dialog::FileRequest::Kind::Save);
        EXPECT_EQ(asked->folder, cut.cut().toQString());
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        sections[i]->folder.set(kept[i]);
    theApp.ShowCutInCutPanel({});
}

TEST_F(TimeSheetWindows, TheCutsSheetsAndTheColourSetsOfTheFileMenu)
{
    // Sheets in nested folders of the cut are all found, in path order.
    for (const char* name : {"b.tolmi_ts", "x/a.tolmi_ts", "x/y/c.tolmi_ts"}) {
        const QString path = cut.cut().toQString() + u'/' + QString::fromLatin1(name);
        // QFile::copy does not create directories, so the parent folders x and x/y have to exist
        // first.
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::copy(sheetPath.toQString(), path));
    }
    const auto found = CCelvaneApp::FindTimeSheetFiles(cut.cut());
    ASSERT_EQ(found.size(), 3u);
    // "b.tolmi_ts" sorts before everything under "x/", so it comes first although the other two
    // lie deeper.
    EXPECT_EQ(found.begin()->filename(), fos::wpath_class("b.tolmi_ts"));

    // A colour set: its colours into the settings; white again by 37424.
    CRecentFileList colourSets(37408u - ID_FILE_MRU_FILE1, QStringLiteral("TsColorTest"), QStringLiteral("File%d"), 16);
    // Puts the test's own list in place of the program's for the length of this test, so the
    // colour sets made here do not enter the real list.
    CRecentFileList* kept = std::exchange(theApp.recentTimeSheetColors, &colourSets);
    QTemporaryDir colours;
    // The menu reads its sets from this section's folder, so it points to the temporary directory
    // until the end of the test.
    auto& section = *recentListSections()[9];
    const fos::wpath_class keptFolder = section.folder.get();
    section.folder.set(fos::wpath_class(colours.path()));
    // The files are written as c, a, b, yet the menu below is expected to read c, b, a: the sets
    // are added in name order and each new one goes to the front, whatever order they were written
    // in.
    for (const char* name : {"c", "a", "b"}) {
        QSettings ini(colours.filePath(QString::fromLatin1(name) + QStringLiteral(".ini")), QSettings::IniFormat);
        // Only b gets a colour other than 0, so a selection that took the wrong set would show in
        // color(1).
        ini.setValue(QStringLiteral("TimeSheetColor/color1"),
                     name == std::string("b") ? QStringLiteral("0x0000FF") : QStringLiteral("0"));
        ini.setValue(QStringLiteral("TimeSheetColor/color18"), QStringLiteral("0"));
    }
    // The menu names each set, the last added first.
    CMenu popup;
    // A placeholder carrying the first id of the range; the update handler replaces it with one
    // entry for each set.
    popup.AppendMenu(0, 37408, QStringLiteral("色設定"));
    RecordingUI menu(37408);
    // Called directly, the handler gets no menu from the framework, so the UI object has to be
    // told which menu and which position it stands for.
    menu.m_pMenu = &popup;
    menu.m_nIndex = 0;
    theApp.OnUpdateTimeSheetColorMenu(&menu);
    QStringList labels;
    for (UINT i = 0; i < popup.GetMenuItemCount(); ++i)
        labels << popup.actionAt(i)->text();
    EXPECT_EQ(labels.join(u'|').toStdString(), "&1 c|&2 b|&3 a");
    EXPECT_TRUE(colourSets[3].isEmpty());
    // The id picks the slot: 37409 - 37408 = 1, the second entry, which is b.
    theApp.OnSelectTimeSheetColors(37409);
    auto& tsColor = Property::theProp.tsColor;
    EXPECT_EQ(tsColor.colorSet.get(), QStringLiteral("b"));
    EXPECT_EQ(tsColor.color(1), 0x0000FFu);
    EXPECT_FALSE(enabledBy(&theApp, 37425)) << "a set without an empty-cell colour";
    // Slots 1 and 3 are asked for. Three sets fill the slots 0 to 2, so 37409 has a set and 37411
    // has none.
    RecordingUI item(37409), unused(37411);
    theApp.OnUpdateTimeSheetColorItem(&item);
    theApp.OnUpdateTimeSheetColorItem(&unused);
    EXPECT_TRUE(item.enabled);
    EXPECT_FALSE(unused.enabled) << "a slot without a set";

    theApp.OnTimeSheetColorsDefault();
    EXPECT_TRUE(tsColor.colorSet.get().isEmpty());
    // Colours are numbered from 1 and the scheme's array from 0, so color(1) corresponds to
    // element 0.
    EXPECT_EQ(tsColor.color(1), Property::TsColorSection::whiteScheme()[0]);
    EXPECT_TRUE(enabledBy(&theApp, 37425));
    // Remembered because the switch is a program-wide setting; only the change is tested, so the
    // test works from either starting value.
    const bool empty = tsColor.emptyCellColor.get();
    theApp.OnToggleEmptyCellBackground();
    EXPECT_NE(tsColor.emptyCellColor.get(), empty);
    tsColor.emptyCellColor.set(empty);

    section.folder.set(keptFolder);
    theApp.recentTimeSheetColors = kept;
}

TEST(TimeSheetPanes, TheFourLayouts)
{
    // Columns of 45, a frame column of 45, a scroll bar of 16 (+1).
    struct Case {
        int layout, width, height;
        int rows, sheetRow, sheetColumn;
        CSize sheet, preview;
    };
    // The sheet's width is columns * 45 + 45 + 17. Five columns give 225 + 62 = 287, leaving 713
    // of 1000 for the preview. At 250 wide five do not fit, so four give 180 + 62 = 242 and leave
    // 8. One column needs 107 and is kept even at width 50, where the preview gets 0. Stacked
    // layouts halve the height: 501 / 2 = 250.
    for (const Case& c : std::vector<Case>{
             {0, 1000, 600, 1, 0, 0, {287, 600}, {713, 600}}, // five columns
             {1, 1000, 600, 1, 0, 1, {287, 600}, {713, 600}},
             {0, 250, 600, 1, 0, 0, {242, 600}, {8, 600}},   // four fit
             {1, 50, 600, 1, 0, 1, {107, 600}, {0, 600}},    // narrower than one column
             {2, 800, 501, 2, 0, 0, {800, 250}, {800, 250}}, // halves, truncated
             {3, 800, 501, 2, 1, 0, {800, 250}, {800, 250}},
             {7, 1000, 600, 1, 0, 0, {287, 600}, {713, 600}}, // stored outside 0 to 3
         }) {
        const TimeSheetPanes p = PlanTimeSheetPanes(c.layout, c.width, c.height, 45, 45, 16);
        EXPECT_EQ(p.rows, c.rows) << c.layout;
        // Always two panes: one row means two columns, two rows mean one column.
        EXPECT_EQ(p.columns, 3 - c.rows) << c.layout;
        EXPECT_EQ(std::pair(p.sheetRow, p.sheetColumn), std::pair(c.sheetRow, c.sheetColumn)) << c.layout;
        // The preview only has to be in the other cell; with two cells in all, that settles its
        // place.
        EXPECT_NE(std::pair(p.previewRow, p.previewColumn), std::pair(p.sheetRow, p.sheetColumn)) << c.layout;
        EXPECT_EQ(std::pair(p.sheetSize.cx, p.sheetSize.cy), std::pair(c.sheet.cx, c.sheet.cy)) << c.layout;
        EXPECT_EQ(std::pair(p.previewSize.cx, p.previewSize.cy), std::pair(c.preview.cx, c.preview.cy))
            << c.layout << " " << c.width;
    }
}

TEST_F(TimeSheetWindows, EachLayoutSplitsTheFrameAndAChangedOptionReachesOnlyTheNextSheet)
{
    auto& setting = Property::theProp.mainSection.timeSheetLayout;
    frame->widget()->resize(1600, 900);
    for (int layout = 0; layout < 4; ++layout) {
        // Has to be set before the file is opened, because a sheet frame takes its layout when it
        // is made.
        setting.set(layout);
        auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
        ASSERT_NE(document, nullptr);
        TimeSheetView* view = viewOf(document);
        ASSERT_NE(view, nullptr);
        auto* sheetFrame = dynamic_cast<TimeSheetFrame*>(view->GetParentFrame());
        ASSERT_NE(sheetFrame, nullptr);
        EXPECT_EQ(sheetFrame->layout(), layout);
        EXPECT_EQ(sheetFrame->sheetView(), view);
        ASSERT_NE(sheetFrame->preview(), nullptr);
        EXPECT_EQ(sheetFrame->splitter().GetRowCount(), layout < 2 ? 1 : 2);
        QTest::qWait(30);
        // Both areas are mapped into the sheet frame's coordinates, since the two widgets have
        // different parents and their own positions could not be compared.
        const QRect sheetArea(view->widget()->mapTo(sheetFrame->widget(), QPoint()), view->widget()->size());
        const QRect previewArea(sheetFrame->preview()->widget()->mapTo(sheetFrame->widget(), QPoint()),
                                sheetFrame->preview()->widget()->size());
        // Layouts 0 and 2 put the sheet first, at the left or at the top; 1 and 3 put the preview
        // there.
        const bool sheetFirst = layout == 0 || layout == 2;
        EXPECT_TRUE(sheetFrame->preview()->widget()->isVisible()) << layout;
        if (layout < 2) {
            EXPECT_EQ(sheetArea.left() < previewArea.left(), sheetFirst) << layout;
            EXPECT_GT(previewArea.width(), sheetArea.width()) << layout;
            // The exact width is checked only where the sheet is the first column and the preview
            // takes up the rest.
            if (layout == 0) {
                EXPECT_EQ(sheetArea.width(), sheetFrame->panes().sheetSize.cx);
            }
        } else {
            EXPECT_EQ(sheetArea.top() < previewArea.top(), sheetFirst) << layout;
            // The first row asks for half the available height; the last
            // takes what is left.
            EXPECT_EQ(std::min(previewArea.height(), sheetArea.height()), sheetFrame->panes().sheetSize.cy) << layout;
        }
        // The sheet's commands reach the grid from the frame.
        sheetFrame->SendMessage(WM_COMMAND, 37462);
        EXPECT_EQ(view->editor()->GetCursorFrame(), 1) << layout;
        grab(QStringLiteral("time_sheet_layout_%1").arg(layout));

        // Changes the setting while the sheet is open, to the next layout or from 3 back to 0, so
        // it surely differs from the one in use.
        setting.set((layout + 1) % 4);
        EXPECT_EQ(sheetFrame->layout(), layout) << "an open sheet keeps its layout";
        theApp.CloseAllDocuments(false);
    }
    setting.set(0);
}

namespace {

// At 960 x 600 the floating tool box stands clear of the controls the
// user reaches: left where the sheet bar's play button comes, it moves off
// the bar as the sheet opens in front, also after a restart; and off a
// docked pane's controls, the navigator dragged out to a column beside the
// left one under it. On xcb run the X server at 960 x 600.
TEST_F(TimeSheetWindows, TheFloatingToolBoxKeepsOffTheSheetBarAndThePanesControls)
{
    // Off xcb the test supplies a screen area of 960 x 600 itself; it is a local object, so it
    // lasts until the test ends.
    std::optional<ScreenArea> screen;
    if (!onXcb())
        screen.emplace(QRect(0, 0, 960, 600), QRect(0, 0, 960, 600));
    // A fatal check inside a lambda leaves only the lambda, so a failure here is recorded but does
    // not end the test by itself.
    const auto fit = [&] {
        frame->widget()->setGeometry(0, 0, 960, 600);
        ASSERT_TRUE(waitUntilFramed(frame->widget()));
        QTest::qWait(50);
    };
    fit();
    // Gives the view only when its bar is visible too, so callers can use the bar after checking
    // one pointer.
    const auto open = [&]() -> TimeSheetView* {
        auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
        QTest::qWait(50);
        TimeSheetView* view = viewOf(document);
        return view && view->bar() && view->bar()->widget()->isVisible() ? view : nullptr;
    };
    // The first opening only measures where the play button appears. Its screen rectangle is
    // copied before the sheet closes, because the widget goes away with it.
    const TimeSheetView* view = open();
    ASSERT_NE(view, nullptr);
    QWidget* play = view->bar()->GetDlgItem(TimeSheetDlg::playId)->widget();
    ASSERT_TRUE(play && play->isVisible());
    const QRect button(play->mapToGlobal(QPoint(0, 0)), play->size());
    theApp.CloseAllDocuments(false);
    QTest::qWait(30);

    QToolBar* box = frame->GetToolBox()->toolBar();
    ASSERT_TRUE(frame->GetToolBox()->IsFloating());
    box->show();
    ASSERT_TRUE(waitUntilManaged(box));
    QTest::qWait(30);
    // What the box lies over: the sheet bar, a docked pane's content.
    const auto covered = [&]() -> std::string {
        const QRect placed(box->pos(), box->size());
        const auto onScreen = [](const QWidget* widget) {
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        };
        std::string over;
        if (placed.intersects(onScreen(view->bar()->widget())))
            over += " the sheet bar";
        // Floating panes do not count, and neither does one tabbed behind another: it has an empty
        // visible region, although its geometry may well meet the box.
        for (const QDockWidget* dock : frame->mainWindow()->findChildren<QDockWidget*>())
            if (dock->isVisible() && !dock->isFloating() && !dock->visibleRegion().isEmpty() &&
                placed.intersects(onScreen(dock->widget())))
                over += " " + dock->windowTitle().toStdString();
        return over.empty()
                   ? over
                   : "the box " + std::to_string(placed.width()) + " x " + std::to_string(placed.height()) + " at " +
                         std::to_string(placed.x()) + "," + std::to_string(placed.y()) + " lies over" + over;
    };
    // Eight pixels up and to the left of the button, so the box covers the button's corner and the
    // bar beneath it.
    const QPoint over = button.topLeft() - QPoint(8, 8);
    box->move(over);
    QTest::qWait(30);
    // Confirms the starting position. If the window manager had moved the box elsewhere, the later
    // check could pass without the box having had to give way.
    ASSERT_EQ(box->pos(), over);
    view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(covered(), "") << "the sheet opened under it";

    // Left there again, over a restart.
    theApp.CloseAllDocuments(false);
    QTest::qWait(30);
    box->move(over);
    QTest::qWait(30);
    ASSERT_EQ(box->pos(), over);
    // Closing and building a second main frame in the same process stands in for a restart. The
    // box was put back over the bar just before, so that is the position the new frame starts
    // from.
    frame->OnClose();
    QTest::qWait(30);
    frame = new MainFrame;
    // The application must point to the new frame before start() and the next open, which would
    // otherwise still refer to the closed one.
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    fit();
    // Fetched anew, since the earlier pointer belongs to the tool box of the previous frame.
    box = frame->GetToolBox()->toolBar();
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(waitUntilManaged(box));
    view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(covered(), "") << "the sheet opened under it after a restart";

    // The navigator dragged out to a column beside the left one, which
    // comes under the box.
    QMainWindow* main = frame->mainWindow();
    QDockWidget* navigator = frame->GetNavigatorPanel()->dockWidget();
    QDockWidget* left = nullptr;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>())
        if (dock->isVisible() && main->dockWidgetArea(dock) == Qt::LeftDockWidgetArea && !dock->isFloating())
            left = dock;
    ASSERT_NE(left, nullptr) << "no left column";
    const QRect client = main->centralWidget()->geometry();
    // Works out where the new column will come: from the left edge of the central area, as wide as
    // the present left pane and as high as the central area.
    const QRect column(main->mapToGlobal(QPoint(client.left(), client.top())), QSize(left->width(), client.height()));
    // Without an overlap there would be nothing for the box to avoid, and the final check would
    // prove nothing.
    ASSERT_TRUE(column.intersects(QRect(box->pos(), box->size())))
        << "the box at " << box->x() << "," << box->y() << " is not where the column comes";
    // Inside a dock widget the content's top edge equals the title bar's height, so half of it
    // lies in the middle of the title bar, where a drag takes hold of the pane.
    const QPoint from = navigator->mapToGlobal(QPoint(40, navigator->widget()->geometry().top() / 2));
    dragOnScreen(main->window()->windowHandle(), from,
                 main->mapToGlobal(QPoint(client.left() + 6, client.center().y())));
    QTest::qWait(50);
    // Makes sure the drag really docked the pane; a floating navigator is left out by covered(),
    // which would then pass without a test.
    ASSERT_EQ(main->dockWidgetArea(navigator), Qt::LeftDockWidgetArea);
    EXPECT_EQ(covered(), "") << "the navigator docked under it";
    grab(QStringLiteral("time_sheet_tool_box_960x600"));
}

} // namespace

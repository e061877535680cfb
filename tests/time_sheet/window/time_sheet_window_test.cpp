// Time sheet windows on the real main frame: a sheet file opens through the
// application's templates in a time sheet frame whose view hosts the grid
// editor, and saving writes the file back and clears the modified state.
#include "frame_window/frame_fixture.h"

#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"
#include "time_sheet/time_sheet_test_support.h"
#include "time_sheet/time_sheet_settings_dlg.h"
#include "time_sheet/time_sheet_view.h"
#include "time_sheet/window/sheet_cut.h"

#include "dialog/build/modal_steps.h"
#include "frame_window/frame_settings.h"
#include "support/answered_boxes.h"
#include "support/recording_cmd_ui.h"

#include "afx/doc/doc_manager.h"
#include "common/ui/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>
#include <QTemporaryDir>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;
using BuildTest::whenShown;

namespace {

// Ends the next settings dialog with OK or Cancel once it shows.
void answerSettings(int answer)
{
    whenShown<TimeSheetSettingsDlg>([answer](TimeSheetSettingsDlg& d) {
        if (answer == IDOK)
            d.OnOK();
        else
            d.EndModalLoop(IDCANCEL);
    });
}

// The number at the end of a new sheet's title ("新規-3*" gives 3).
int untitledNumber(const QString& title)
{
    return title.section(u'-', -1).remove(u'*').toInt();
}

bool enabledBy(CCmdTarget* target, UINT id)
{
    RecordingUI ui(id);
    ui.DoUpdate(target, false);
    return ui.enabled;
}

class TimeSheetWindows : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        theApp.AddImageTemplates();
        ASSERT_TRUE(folder.isValid());
        TimeSheetData sheet(nullptr);
        cut.cels({"A", "B"});
        cut.fill(sheet, {{"A", "1,h,h,2,h,3"}, {"B", "5,6"}});
        sheet.SetTitle(QStringLiteral("scene 12"));
        sheetPath = fos::wpath_class(folder.filePath(QStringLiteral("cut.tolmi_ts")));
        ASSERT_TRUE(sheet.SaveFile(sheetPath));
    }
    void TearDown() override
    {
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    static TimeSheetView* viewOf(CDocument* document)
    {
        POSITION position = document ? document->GetFirstViewPosition() : nullptr;
        return position ? dynamic_cast<TimeSheetView*>(document->GetNextView(position)) : nullptr;
    }

    QTemporaryDir folder;
    SheetCut cut;
    fos::wpath_class sheetPath;
};

TEST_F(TimeSheetWindows, ASheetFileOpensInItsFrameWithTheGridEditor)
{
    auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFilePath(), sheetPath);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("cut"));
    // The first undo entry is the opened sheet.
    EXPECT_EQ(document->undoList().size(), 1u);
    EXPECT_EQ(layerText(document->sheet(), 0), "1,h,h,2,h,3");

    TimeSheetView* view = viewOf(document);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<TimeSheetFrame*>(view->GetParentFrame()), nullptr);
    ASSERT_NE(view->editor(), nullptr);
    frame->widget()->resize(900, 600);
    QTest::qWait(30);
    EXPECT_EQ(view->editor()->widget()->height(), view->widget()->height());
    EXPECT_LT(view->editor()->widget()->width(), view->widget()->width());
    EXPECT_EQ(view->editor()->layout().layerCount, 2);
    grab(QStringLiteral("time_sheet_frame"));

    // The frame's commands reach the grid through the view (cursor down).
    view->GetParentFrame()->SendMessage(WM_COMMAND, 37462);
    EXPECT_EQ(view->editor()->GetCursorFrame(), 1);

    // Opening the same file again gives the same document.
    EXPECT_EQ(theApp.OpenDocumentFile(sheetPath.toQString()), document);
}

TEST_F(TimeSheetWindows, SavingWritesTheSheetAndClearsTheModifiedTitle)
{
    auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
    ASSERT_NE(document, nullptr);
    document->sheet().SetTitle(QStringLiteral("renamed"));
    document->RecordChange(-2, 0, 1);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("cut*"));

    ASSERT_TRUE(document->DoSave(sheetPath.toQString(), true));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetTitle(), QStringLiteral("cut"));
    TimeSheetData loaded(nullptr);
    ASSERT_TRUE(loaded.LoadFile(sheetPath));
    EXPECT_EQ(loaded.title(), QStringLiteral("renamed"));
    EXPECT_EQ(layerText(loaded, 1), layerText(document->sheet(), 1));

    // Save to the own, writable file asks nothing.
    document->sheet().SetTitle(QStringLiteral("again"));
    document->RecordChange(-2, 0, 1);
    EXPECT_TRUE(document->DoFileSave());
    EXPECT_FALSE(document->IsModified());
}

TEST_F(TimeSheetWindows, AFileOfAnotherExtensionOrBrokenContentOpensNothing)
{
    const QString wrong = folder.filePath(QStringLiteral("cut.txt"));
    QFile::copy(sheetPath.toQString(), wrong);
    TimeSheetDocument document;
    document.m_bAutoDelete = false;
    EXPECT_FALSE(document.OnOpenDocument(wrong));
    EXPECT_FALSE(document.OnOpenDocument(folder.filePath(QStringLiteral("missing.tolmi_ts"))));
    EXPECT_TRUE(document.GetFilePath().empty());
}

TEST_F(TimeSheetWindows, ACopyOpensAsItsOwnDocumentAndACancelWritesNothing)
{
    auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
    ASSERT_NE(document, nullptr);
    document->sheet().SetTitle(QStringLiteral("changed"));
    document->RecordChange(-2, 0, 1);
    std::optional<Dialog::FileAnswer> answer;
    Dialog::FileRequest asked;
    auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
        asked = request;
        return answer;
    });

    EXPECT_FALSE(document->DoSave(QString(), false));
    EXPECT_EQ(asked.kind, Dialog::FileRequest::Kind::Save);

    // Another letter case is another file on Linux: a copy, not a save.
    const QString copy = folder.filePath(QStringLiteral("CUT.tolmi_ts"));
    answer = Dialog::FileAnswer{{copy}, 0};
    EXPECT_TRUE(document->DoSave(QString(), false));
    Dialog::setFileDialogHook(previous);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetFilePath(), sheetPath);
    auto* opened = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(copy));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, document);
    EXPECT_EQ(opened->sheet().title(), QStringLiteral("changed"));
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 2);
}

} // namespace

TEST_F(TimeSheetWindows, ANewSheetInACutTakesItsPaintFoldersAndANumberOnlyWhenMade)
{
    cut.cels({"C"}); // beside A and B
    Property::frameSettings().titleText.set(QStringLiteral("episode 4"));
    theApp.ShowCutInCutPanel(cut.cut());
    EXPECT_TRUE(enabledBy(&theApp, 32784));

    answerSettings(IDCANCEL);
    theApp.OnNewTimeSheet();
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 0) << "a cancelled dialog makes no document";

    answerSettings(IDOK);
    theApp.OnNewTimeSheet();
    ASSERT_EQ(theApp.GetOpenDocumentCount(), 1);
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
    EXPECT_EQ(sheet.GetLayer(1).cutPath().dir(), cut.cut());
    EXPECT_EQ(sheet.title(), QStringLiteral("episode 4"));
    EXPECT_EQ(sheet.cutName(), QStringLiteral("cut"));
    EXPECT_EQ(first->undoList().size(), 1u) << "the new sheet's first snapshot";
    // Never saved: modified, so closing asks.
    EXPECT_TRUE(first->IsModified());
    EXPECT_TRUE(first->GetTitle().startsWith(LoadStringToWstr(18432) + u'-'));
    EXPECT_TRUE(first->GetTitle().endsWith(u'*'));
    EXPECT_TRUE(first->GetFilePath().empty());
    const int number = untitledNumber(first->GetTitle());
    grab(QStringLiteral("time_sheet_new"));

    answerSettings(IDOK);
    theApp.OnNewTimeSheet();
    ASSERT_EQ(theApp.GetOpenDocumentCount(), 2);
    auto* second = dynamic_cast<TimeSheetDocument*>(frame->MDIGetActive()->GetActiveDocument());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(untitledNumber(second->GetTitle()), number + 1);

    // Without a cut the command is off.
    theApp.ShowCutInCutPanel({});
    theApp.CloseAllDocuments(false);
    EXPECT_FALSE(enabledBy(&theApp, 32784));
}

TEST_F(TimeSheetWindows, BrokenLinksShowOneNoticeThenTheSettings)
{
    SheetCut lost;
    lost.cels({"A"});
    TimeSheetData sheet(nullptr);
    lost.fill(sheet, {{"A", "1"}, {"A", "2"}});
    const fos::wpath_class broken(folder.filePath(QStringLiteral("broken.tolmi_ts")));
    ASSERT_TRUE(sheet.SaveFile(broken));
    ASSERT_TRUE(QDir(lost.cut().toQString()).removeRecursively());

    for (const int answer : {IDCANCEL, IDOK}) {
        AnsweredBoxes boxes;
        answerSettings(answer);
        auto* document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(broken.toQString()));
        ASSERT_NE(document, nullptr) << answer;
        EXPECT_EQ(std::count_if(boxes.texts.begin(), boxes.texts.end(),
                                [](const QString& t) { return t.startsWith(LoadStringToWstr(18488).left(10)); }),
                  1)
            << "one notice for two broken layers";
        // Cancelled, or confirmed without a change: the opened sheet is the
        // first undo entry and nothing is modified.
        EXPECT_EQ(document->undoList().size(), 1u) << answer;
        EXPECT_FALSE(document->IsModified()) << answer;
        theApp.CloseAllDocuments(false);
    }
}

TEST_F(TimeSheetWindows, TheMenuCommandsEnableByFramesAndFileAndExportByFrameRate)
{
    TimeSheetDocument document;
    document.m_bAutoDelete = false;
    const UINT saveCopy = 57611, exportSheet = 32787, materials = 32794, movies = 32795, save = 57603;
    auto states = [&] {
        return std::vector<bool>{enabledBy(&document, saveCopy), enabledBy(&document, exportSheet),
                                 enabledBy(&document, materials), enabledBy(&document, movies),
                                 enabledBy(&document, save)};
    };
    document.sheet().InsertLayerAt(0, cut.cut(), fos::wpath_class("A"));
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false})) << "layers of length 0";
    cut.fill(document.sheet(), {{"A", "1,2"}});
    document.RecordChange(TimeSheetDocument::kSnapshotCode, 0, 21);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false, true, true})) << "frames, no file";
    ASSERT_TRUE(document.OnOpenDocument(sheetPath.toQString()));
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, false})) << "frames and a file";

    using Section = Property::FileDialogSection;
    const Section* sixFps = &TimeSheetDocument::ExportDialogSection(6);
    EXPECT_EQ(&TimeSheetDocument::ExportDialogSection(8), sixFps);
    EXPECT_EQ(&TimeSheetDocument::ExportDialogSection(12), &TimeSheetDocument::ExportDialogSection(15));
    EXPECT_EQ(&TimeSheetDocument::ExportDialogSection(24), &TimeSheetDocument::ExportDialogSection(30));
    EXPECT_NE(&TimeSheetDocument::ExportDialogSection(15), &TimeSheetDocument::ExportDialogSection(24));
    EXPECT_NE(&TimeSheetDocument::ExportDialogSection(15), sixFps);
}

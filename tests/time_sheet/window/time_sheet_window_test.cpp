// Time sheet windows on the real main frame: a sheet file opens through the
// application's templates in a time sheet frame whose view hosts the grid
// editor, and saving writes the file back and clears the modified state.
#include "frame_window/frame_fixture.h"

#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"
#include "time_sheet/time_sheet_test_support.h"
#include "time_sheet/time_sheet_view.h"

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

namespace {

class TimeSheetWindows : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        theApp.AddImageTemplates();
        ASSERT_TRUE(folder.isValid());
        TimeSheetData sheet(nullptr);
        fillLayers(sheet, {"1,h,h,2,h,3", "5,6"});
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

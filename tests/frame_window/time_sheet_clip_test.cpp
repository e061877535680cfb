// The clip of sheet cells follows the main frame's clipboard: a copy goes
// onto it as text and is read back, any other content, a clear and the
// frame's close empty the clip.
#include "frame_fixture.h"

#include "time_sheet/time_sheet_clipboard.h"
#include "time_sheet/time_sheet_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace Kestrova::FrameTest {
namespace {

class TimeSheetClipboard : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        ConnectTimeSheetClipboard(*frame);
    }
    void TearDown() override
    {
        TimeSheetData::SetClipboardSink(nullptr);
        TimeSheetData::clip().clear();
        FrameFixture::TearDown();
    }
};

TEST_F(TimeSheetClipboard, TheClipFollowsTheFramesClipboard)
{
    TimeSheetData sheet(nullptr);
    sheet.InsertLayerAt(0, fos::wpath_class(), fos::wpath_class());
    sheet.SelectCellsTo(0, 0);
    ASSERT_TRUE(sheet.SetSelectedCells(5, 'a'));
    ASSERT_TRUE(sheet.CopySelection());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TimeSheetData::clipHeader + QStringLiteral("{ { 5, 97 } }\n"));
    TimeSheetData::clip().clear();
    frame->OnClipboardUpdate();
    ASSERT_EQ(TimeSheetData::clip().columns.size(), 1u);
    EXPECT_EQ(TimeSheetData::clip().columns[0][0], (TimeSheetCell{5, 'a'}));

    QGuiApplication::clipboard()->setImage(QImage(2, 2, QImage::Format_RGB32));
    frame->OnClipboardUpdate();
    EXPECT_FALSE(TimeSheetData::clip().hasCells()) << "an image empties the clip";

    ASSERT_TRUE(sheet.CopySelection());
    frame->OnClipboardUpdate();
    ASSERT_TRUE(TimeSheetData::clip().hasCells());
    EXPECT_TRUE(TimeSheetData::ClearClip());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    ASSERT_TRUE(sheet.CopySelection());
    frame->OnClipboardUpdate();
    ASSERT_TRUE(TimeSheetData::clip().hasCells());
    frame->OnClose();
    frame = nullptr; // closed: the frame ended with its window
    EXPECT_FALSE(TimeSheetData::clip().hasCells()) << "the frame's close resets the clip";
}

} // namespace
} // namespace Kestrova::FrameTest

// The fixture of the time sheet window tests: the real main frame with the
// application's document templates, and a sheet file cut.tolmi_ts in a
// temporary folder whose layers A ("1,h,h,2,h,3") and B ("5,6") stand on
// the paint cels A and B of a cut folder. A test class adds its own images
// and texts in prepare, before the layers are filled and the file written.
#pragma once

#include "frame_window/frame_fixture.h"
#include "time_sheet/time_sheet_test_support.h"
#include "time_sheet/time_sheet_view.h"
#include "time_sheet/window/sheet_cut.h"

#include "afx/doc/doc_manager.h"

#include <QTemporaryDir>

namespace Kestrova::Test {

class SheetWindowFixture : public FrameTest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        theApp.AddImageTemplates();
        ASSERT_TRUE(folder.isValid());
        cut.cels({"A", "B"});
        TimeSheetData sheet(nullptr);
        prepare(sheet);
        cut.fill(sheet, {{"A", "1,h,h,2,h,3"}, {"B", "5,6"}});
        sheetPath = fos::wpath_class(folder.filePath(QStringLiteral("cut.tolmi_ts")));
        ASSERT_TRUE(sheet.SaveFile(sheetPath, File::Bound::usersOwnFile()));
    }
    void TearDown() override
    {
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    // The sheet before its layers are filled: more images of the cut, the
    // sheet's texts.
    virtual void prepare(TimeSheetData&) {}

    // The time sheet view of an open sheet document, or null.
    static TimeSheetView* viewOf(CDocument* document)
    {
        POSITION position = document ? document->GetFirstViewPosition() : nullptr;
        while (position)
            if (auto* view = dynamic_cast<TimeSheetView*>(document->GetNextView(position)))
                return view;
        return nullptr;
    }

    QTemporaryDir folder;
    SheetCut cut;
    fos::wpath_class sheetPath;
};

} // namespace Kestrova::Test

// The main frame's build settings follow its current cut.
#include "frame_fixture.h"

#include "common/file/file.h"
#include "dialog/build/build_options.h"
#include "pane/dockable/build/build_data.h"

#include <QFile>
#include <QTemporaryDir>

namespace Kestrova::FrameTest {
namespace {

// Follows one frame's build panel data from no open cut, through a cut folder made on disk, to a
// cleared cut, checking at each stage what the shared build options and section report.
class CutStateTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use frame
        // unchecked.
        ASSERT_TRUE(start());
    }
};

TEST_F(CutStateTest, BuildSettingsAreBoundToTheCurrentCut)
{
    BuildPanelData& state = frame->GetCutState();
    ASSERT_EQ(state.options(), &frame->d().buildOptions);
    EXPECT_FALSE(state.options()->HasSelectedSettings()) << "no cut is open";
    EXPECT_FALSE(state.Reload({}));
    EXPECT_EQ(state.section(), nullptr);

    QTemporaryDir dir;
    const fos::wpath_class cut(dir.path());
    File::makeFolder(cut / "_Paint/A", File::Bound::usersOwnFile());
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile((cut / "_Paint/A/a001.png").toQString()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(frame->d().currentCut.setDir(cut));
    state.Reload({});
    ASSERT_NE(state.section(), nullptr);
    EXPECT_EQ(state.sectionPath(), cut / "Build.ini");
    // The test never writes Build.ini itself, so its presence shows that opening the cut or
    // reloading created it.
    EXPECT_TRUE(fos::is_regular(cut / "Build.ini"));
    EXPECT_TRUE(state.IsEditable());

    frame->d().currentCut.clear();
    state.Reset();
    state.options()->Clear();
    EXPECT_FALSE(state.options()->HasSelectedSettings());
}

} // namespace
} // namespace Kestrova::FrameTest

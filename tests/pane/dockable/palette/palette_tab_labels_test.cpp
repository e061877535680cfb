// The palette tabs' labels, through the tab windows' shared rule.
#include "pane/dockable/wnd/tab_label.h"

#include "common/fos/wpath.h"

#include <gtest/gtest.h>

namespace {

TEST(PaletteTabLabels, StemCutByMode)
{
    struct Case {
        const char* path;
        int mode;
        const char* label;
    };
    const Case cases[] = {
        {"/p/Shadow.kpl", 0, "Shadow"},
        {"/p/Shadow.kpl", 2, "Sh"},
        {"/p/Shadow.kpl", -3, "dow"},
        {"/p/A.kpl", 3, "A"}, // no longer than the mode: whole
        {"/p/A.kpl", -3, "A"},
        {"/p/a.b.csv", 0, "a.b"}, // only the last extension goes
        {"/p/.kpl", 0, ".kpl"},   // a leading dot is no extension
        {"/p/", 0, "/p/"},        // no file name: the whole path
        {"", 0, ""},              // cannot be opened
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kestrova::MakeTabLabel(Kestrova::fos::wpath_class(QString::fromUtf8(c.path)), c.mode),
                  QString::fromUtf8(c.label))
            << c.path << " " << c.mode;
}

} // namespace

#include "pane/dockable/wnd/tab_label.h"

#include "common/fos/wpath.h"

#include <gtest/gtest.h>

namespace {

using Kestrova::MakeTabLabel;
using Kestrova::fos::wpath_class;

TEST(MakeTabLabel, StemCutByMode)
{
    const struct {
        const char* path;
        int mode;
        const char* label;
    } cases[] = {
        {"/t/abcde.tolmi_convert", 0, "abcde"},
        {"/t/abcde.tolmi_convert", 2, "ab"},
        {"/t/abcde.tolmi_convert", -3, "cde"},
        {"/t/ab.tolmi_convert", 3, "ab"}, // no longer than the mode: whole
        {"/t/ab.tolmi_convert", -3, "ab"},
        {"/t/a.b.c", 0, "a.b"}, // only the last extension goes
        {"/t/", 1, "/"},        // no file name: the path text, cut
        {"", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeTabLabel(wpath_class(c.path), c.mode), QString::fromUtf8(c.label)) << c.path << " " << c.mode;
    // Lengths count characters, not bytes.
    EXPECT_EQ(MakeTabLabel(wpath_class(u"/t/色置換表.x"), 2), QStringLiteral("色置"));
    EXPECT_EQ(MakeTabLabel(wpath_class(u"/t/色置換表.x"), -1), QStringLiteral("表"));
}

} // namespace

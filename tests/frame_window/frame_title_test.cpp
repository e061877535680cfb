#include "frame_window/frame_title.h"

#include "common/strings/string_table.h"

#include <gtest/gtest.h>

using namespace Kestrova;

TEST(FrameTitle, PartsInOrderJoinedBySeparator)
{
    struct Case {
        FrameTitleParts parts;
        QString title;
    };
    const QString sep = QStringLiteral(" \u2BC7 ");
    const Case cases[] = {
        // No document, no cut: the title text and the frame's title.
        {{{}, 0, {}, QStringLiteral("Studio A"), QStringLiteral("Celvane")}, QStringLiteral("Studio A - Celvane")},
        // Nothing in front: the frame's title alone.
        {{{}, 0, {}, {}, QStringLiteral("Celvane")}, QStringLiteral("Celvane")},
        // A maximised child gives no document part: cut folder, text, title.
        {{{}, 0, QStringLiteral("/work/cuts/c012/"), QStringLiteral("A"), QStringLiteral("Celvane")},
         QStringLiteral("c012") + sep + QStringLiteral("A - Celvane")},
        {{QStringLiteral("L0001.png"), 2, QStringLiteral("/work/cuts/c012"), QStringLiteral("A"),
          QStringLiteral("Celvane")},
         QStringLiteral("L0001.png:2") + sep + QStringLiteral("c012") + sep + QStringLiteral("A - Celvane")},
        {{QStringLiteral("L0001.png"), 0, {}, {}, QStringLiteral("Celvane")}, QStringLiteral("L0001.png - Celvane")},
        {{{}, 0, {}, QStringLiteral("A"), QStringLiteral("Celvane"), true},
         QStringLiteral("A - Celvane") + LoadStringToWstr(5386)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeFrameTitle(c.parts), c.title) << c.title.toStdString();
    EXPECT_FALSE(LoadStringToWstr(5386).trimmed().isEmpty());
}

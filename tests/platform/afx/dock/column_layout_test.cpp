// How a column of docked panes shares its height (ColumnLayout), with
// figures worked by hand, and the rule's promises over random columns:
// the heights fill the column, no item is below its floor while another
// holds more than it shows, and what more height does not serve is given
// last.
#include "afx/dock/column_layout.h"
#include "afx/dock/docking.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLayout>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using Extra = ColumnItem::Extra;

ColumnItem rows(int floor, int full, int chosen = 0) { return {floor, full, Extra::None, chosen}; }
ColumnItem picture(int floor, int full, int chosen = 0) { return {floor, full, Extra::Serves, chosen}; }
ColumnItem emptyPicture(int floor, int full) { return {floor, full, Extra::Holds, 0}; }
// A pane of whole rows that shows more only at these heights.
ColumnItem whole(ColumnItem item, std::vector<int> wholes)
{
    item.wholes = std::move(wholes);
    return item;
}

TEST(ColumnLayout, SharesTheColumnByFloorsFullHeightsChoicesAndWhatMoreHeightServes)
{
    const struct {
        const char* name;
        int room;
        std::vector<ColumnItem> items;
        std::vector<int> heights;
    } cases[] = {
        {"the rest goes to the picture", 600, {rows(40, 200), picture(60, 120)}, {200, 400}},
        {"two pictures share the rest by their heights",
         700,
         {rows(40, 200), picture(50, 100), picture(50, 300)},
         {200, 125, 375}},
        {"an empty picture holds the rest only where nothing else uses it",
         600,
         {rows(40, 200), emptyPicture(30, 60), picture(60, 140)},
         {200, 60, 340}},
        {"with no picture the rest goes to the first pane", 600, {rows(100, 100), rows(100, 200)}, {400, 200}},
        {"with no picture the rest goes to the first pane left unsized",
         600,
         {rows(100, 100, 150), rows(100, 200)},
         {150, 450}},
        // Floors 100, 260 left; full heights ask 200 and 100 above them:
        // the smaller ask is met, the larger takes the rest.
        {"full heights that do not fit share what the floors leave",
         360,
         {rows(40, 240), rows(60, 160)},
         {40 + 160, 60 + 100}},
        // 90 left for asks of 200, 200 and 30: 30, then 30 each.
        {"asks that do not fit share evenly", 300, {rows(70, 270), rows(70, 270), rows(70, 100)}, {100, 100, 100}},
        // A 960 x 600 window's right side with a cut open: the build pane,
        // the navigator with a picture, the checker and a palette. The
        // floors leave 25 for asks of 247, 26 and 31: a part of its ask
        // shows no more rows of the build pane or the palette, so the
        // picture takes it, rather than each pane an empty band of 8.
        {"a part of an ask too small for a pane's rows goes to the picture",
         478,
         {rows(249, 496), picture(101, 127), emptyPicture(53, 53), rows(50, 81)},
         {249, 126, 53, 50}},
        // 40 left: the palette's whole ask of 31 fits, the picture the rest.
        {"a whole ask that fits is met before the picture takes the rest",
         493,
         {rows(249, 496), picture(101, 127), emptyPicture(53, 53), rows(50, 81)},
         {249, 110, 53, 81}},
        {"an even share rounded to the first", 211, {rows(0, 300), rows(0, 300)}, {106, 105}},
        {"floors that do not fit share the room by the floors", 150, {rows(100, 300), rows(50, 100)}, {100, 50}},
        // Without captions, a pane that does not open takes nothing: 60
        // opens, the second 60 does not fit in the 40 left, the 30 does.
        // The open panes stand at their floors; the one that does not fit
        // takes the rest.
        {"floors that do not fit open the panes that do",
         100,
         {rows(60, 300), rows(60, 100), rows(30, 30)},
         {60, 10, 30}},
        // The user made the list 300 high: it keeps that, the picture the rest.
        {"a chosen height stands", 600, {rows(40, 200, 300), picture(60, 120)}, {300, 300}},
        {"a chosen height below the full one stands", 600, {rows(40, 200, 80), picture(60, 120)}, {80, 520}},
        {"a chosen height below the floor gives the floor", 600, {rows(40, 200, 10), picture(60, 120)}, {40, 560}},
        // The dropped list chose 250 but shows all at 100; the picture needs
        // 300 of the 400: the room the list would keep unused goes first.
        {"room no pane uses goes first", 400, {rows(50, 100, 250), picture(100, 300)}, {100, 300}},
        {"an unsized picture takes the rest before a sized one",
         800,
         {picture(50, 100, 200), picture(50, 100), rows(40, 100)},
         {200, 500, 100}},
        {"sized pictures only: they share the rest", 800, {picture(50, 100, 200), picture(50, 100, 200)}, {400, 400}},
        {"one item takes the whole column", 500, {rows(40, 100)}, {500}},
        // The even share gives the rows 250, which shows what 200 does.
        {"what a pane of whole rows shows nothing with goes to the picture",
         400,
         {whole(rows(100, 300), {100, 150, 200, 300}), picture(100, 150)},
         {200, 200}},
        {"a pane of whole rows at a whole height keeps it",
         350,
         {whole(rows(100, 300), {100, 150, 200, 300}), picture(100, 150)},
         {200, 150}},
        {"with no picture a pane of whole rows keeps the part it shows nothing with",
         400,
         {whole(rows(100, 300), {100, 150, 200, 300}), emptyPicture(100, 150)},
         {250, 150}},
        // The pane of rows is raised to 190 beside the empty picture; it
        // shows no more there than at 150, and the picture shows more.
        {"an empty picture below its full height takes the part a pane of whole rows shows nothing with",
         380,
         {whole(rows(100, 300), {100, 150, 200, 300}), emptyPicture(100, 300)},
         {150, 230}},
        // A separator let go left the rows at 150 and the other pane at
        // 100; the 20 left would raise each by 10, which shows no more rows.
        {"with no picture the part a pane of whole rows shows nothing with goes to a pane that shows more with it",
         270,
         {whole(rows(100, 300, 150), {100, 150, 200, 300}), rows(100, 300, 100)},
         {150, 120}},
        {"a pane of whole rows given its full height keeps it",
         480,
         {whole(rows(100, 300), {100, 150, 280}), picture(100, 150)},
         {300, 180}},
        {"a pane of whole rows keeps the height its user chose",
         400,
         {whole(rows(100, 300, 250), {100, 150, 200, 300}), picture(100, 150)},
         {250, 150}},
    };
    for (const auto& c : cases) {
        const std::vector<int> heights = ColumnLayout::Solve(c.room, c.items);
        EXPECT_EQ(heights, c.heights) << c.name;
    }
    EXPECT_TRUE(ColumnLayout::Solve(300, {}).empty());
}

ColumnItem captioned(ColumnItem item, int caption)
{
    item.caption = caption;
    return item;
}

// A pane that shows its first blocks whole at these heights below its floor.
ColumnItem firsts(ColumnItem item, std::vector<int> heights)
{
    item.firsts = std::move(heights);
    return item;
}

// While the floors do not fit, every pane shows its floor whole or its
// caption alone: no pane is left between them, an empty band under its
// caption, while another could have had its floor, and the floors are met
// in the column's order, each at its floor and no more, before any height
// chosen for a pane: what they leave goes to the first collapsed pane.
TEST(ColumnLayout, FloorsThatDoNotFitOpenPanesWholeFromTheTop)
{
    const struct {
        const char* name;
        int room;
        std::vector<ColumnItem> items;
        std::vector<int> heights;
    } cases[] = {
        // Five panes at a 960 x 600 window's right side: the cut pane, the
        // build pane, the picker, the checker and a palette. The floors ask
        // 124 + 220 + 110 + 60 + 80 of 530; captions 20, the cut pane's
        // group its strip too. Of the 410 the captions leave, the cut pane,
        // the build pane and the picker open (374), the checker's 40 and the
        // palette's 60 do not fit in the 36 left: the checker takes them, and
        // no picture holds more than its floor beside it.
        {"five panes at the right of a small window",
         530,
         {captioned(picture(124, 300), 40), captioned(rows(220, 330), 20), captioned(picture(110, 200), 20),
          captioned(emptyPicture(60, 100), 20), captioned(rows(80, 180), 20)},
         {124, 220, 110, 56, 20}},
        // The same column proportionally shared gave the build pane 176 of
        // its 220, its lists hidden over an empty band: here it opens or
        // not at all, and a pane further down that fits takes the room.
        // What the open panes leave goes to the collapsed one, though they
        // would show more with it.
        {"a pane too tall for what is left stays collapsed, one below opens",
         300,
         {captioned(rows(100, 120), 20), captioned(rows(220, 330), 20), captioned(rows(80, 90), 20)},
         {100, 120, 80}},
        {"a picture open beside a collapsed pane stands at its floor",
         300,
         {captioned(rows(100, 120), 20), captioned(rows(220, 330), 20), captioned(picture(80, 90), 20)},
         {100, 120, 80}},
        {"a chosen height waits for the collapsed pane",
         300,
         {captioned(rows(100, 200, 110), 20), captioned(rows(220, 330), 20), captioned(picture(80, 90), 20)},
         {100, 120, 80}},
        {"not one floor fits: the first pane takes what the captions leave",
         100,
         {captioned(rows(150, 200), 20), captioned(rows(120, 200), 20)},
         {80, 20}},
        {"captions that do not fit share the room by the captions",
         30,
         {captioned(rows(150, 200), 20), captioned(rows(120, 200), 40)},
         {10, 20}},
        // The right side of a 960 x 600 window: the build pane (its floor
        // 255 with its layer list and effect combo), the picker just
        // dropped on its lower half choosing 188, the navigator with its
        // picture, the checker and the fifth palette. The build pane's floor
        // is met first; the picker's choice takes nothing while the
        // navigator stays collapsed. Served first, it left the build pane
        // collapsed under the picker's 188.
        {"a drop's share waits for the floors the column's order meets",
         478,
         {firsts(captioned(rows(255, 469), 19), {47}), captioned(picture(128, 148, 188), 19),
          captioned(picture(100, 131), 19), captioned(emptyPicture(52, 52), 19), captioned(rows(50, 81), 19)},
         {255, 128, 24, 52, 19}},
        // The first opens (80 of the 140 the captions leave), the second
        // (30), the third's 80 does not fit in the 30 left. The second was
        // sized above its full height: that takes nothing beside a
        // collapsed pane.
        {"a height chosen above what a pane shows gives way to a collapsed one",
         200,
         {captioned(picture(100, 200, 100), 20), captioned({50, 50, Extra::Holds, 60}, 20),
          captioned(rows(100, 120), 20)},
         {100, 50, 50}},
        // The right side of a 960 x 600 window: the cut pane, the build
        // pane, the checker, the picker just dropped below the checker at
        // the height its drop chose, and a palette. The cut pane's and the
        // build pane's floors are met first, above it: the picker's does not
        // fit, and it stands collapsed as its drop place shows.
        {"the pane just dropped takes no floor the panes above it need",
         494,
         {captioned({197, 313, Extra::Holds, 197}, 19), captioned(picture(222, 469), 19),
          captioned(emptyPicture(52, 52), 19), captioned(picture(128, 148, 128), 19), captioned(rows(50, 81), 19)},
         {197, 222, 37, 19, 19}},
        // The right side of a 960 x 600 window with the picker just dropped
        // on the build pane: the palette's floor does not fit. The build
        // pane and the navigator's empty picture stand at their floors, the
        // palette takes the rest.
        {"a pane of whole rows beside a collapsed one stands at its floor",
         494,
         {captioned(whole(rows(222, 469), {222, 252, 308, 334, 338, 364, 390, 469}), 19),
          captioned(picture(128, 148, 128), 19), captioned(emptyPicture(52, 126), 19),
          captioned(emptyPicture(52, 52), 19), captioned(rows(50, 81), 19)},
         {222, 128, 52, 52, 40}},
        {"the part above a pane of whole rows' floor goes to the collapsed one",
         270,
         {captioned(whole(rows(200, 400), {200, 230, 290}), 20), captioned(rows(100, 120), 20)},
         {200, 70}},
        // A palette shown into a column of the build pane, which the user
        // sized to its floor, and the checker: the floors miss by a pixel,
        // the palette stays collapsed a pixel short, and the build pane
        // keeps its floor.
        {"a pane shown last waits for the floors above it",
         303,
         {captioned(whole(rows(202, 449, 202), {202, 232, 288, 314}), 19), captioned({52, 52, Extra::Holds, 157}, 19),
          captioned(rows(50, 50), 19)},
         {202, 52, 49}},
        // The right side of a 1440 x 900 window, the build pane sized to
        // 206 by its separator, a pane just shown above it: the last
        // picture stays collapsed, and takes what the floors leave, the
        // build pane's choice above its floor too.
        {"a height chosen above the floor beside a collapsed pane yields to it",
         787,
         {captioned(rows(50, 50, 50), 19), captioned(rows(194, 284, 194), 19),
          captioned(whole(rows(202, 449, 206), {202, 232, 288, 314}), 19), captioned(rows(196, 286, 19), 19),
          captioned(picture(98, 131, 260), 19), captioned(picture(98, 131, 284), 19)},
         {50, 194, 202, 196, 98, 47}},
        // The captions leave 240: the empty picture's floor and the
        // picture's open (120 left), the build pane's 180 does not fit; its
        // first blocks whole at 120 do, and it takes the 20 left too.
        {"a collapsed pane shows its first blocks and takes what the floors leave",
         300,
         {captioned(emptyPicture(60, 120), 20), captioned(picture(100, 100), 20),
          firsts(captioned(rows(200, 300), 20), {50, 80, 120})},
         {60, 100, 140}},
        {"first blocks that do not fit in what the open floors leave leave a band",
         230,
         {captioned(emptyPicture(60, 120), 20), captioned(picture(100, 100), 20),
          firsts(captioned(rows(200, 300), 20), {90, 120})},
         {60, 100, 70}},
        // 60 left past the first floor: the upper collapsed pane's first
        // blocks take 40 of it, the lower one's do not fit in the 20 left,
        // which the upper one takes.
        {"collapsed panes show their first blocks from the top",
         200,
         {captioned(rows(100, 100), 20), firsts(captioned(rows(150, 200), 20), {60}),
          firsts(captioned(rows(150, 200), 20), {60})},
         {100, 80, 20}},
        // The picker and the navigator's empty picture above the build
        // pane, whose floor does not fit: the user pulled the separator
        // above it up. It keeps the height it was let go at.
        {"a collapsed pane keeps the height its separator was let go at",
         303,
         {captioned(picture(128, 148, 128), 19), captioned({52, 126, Extra::Holds, 52}, 19),
          captioned(whole(rows(222, 469, 123), {222, 252, 308}), 19)},
         {128, 52, 123}},
        // The palette at the foot of the column, collapsed, pulled up to
        // 40 of its floor's 50 while the navigator above it went to its
        // floor.
        {"a collapsed pane pulled up keeps what the open floors leave it",
         494,
         {captioned(rows(222, 469, 222), 19), captioned(picture(128, 148, 128), 19),
          captioned({52, 52, Extra::Holds, 52}, 19), captioned({52, 126, Extra::Holds, 52}, 19),
          captioned(rows(50, 81, 40), 19)},
         {222, 128, 52, 52, 40}},
        // The open panes keep their floors before a choice of a collapsed
        // one: the first's 100 opens, and the second, sized to 140 earlier,
        // keeps what is left above its caption, not its choice.
        {"a collapsed pane's chosen height yields to the open panes' floors",
         200,
         {captioned(rows(100, 120), 20), captioned(rows(150, 200, 140), 20)},
         {100, 100}},
        // A separator let go low on a pane whose floor fits in the column's
        // order holds nothing: its floor is met before the picture below it,
        // which takes what is left, collapsed.
        {"a height chosen below a floor the column's order meets holds nothing",
         299,
         {captioned(rows(200, 300, 60), 20), captioned(picture(100, 200), 20)},
         {200, 99}},
        {"a caption above its floor counts as the floor",
         100,
         {captioned(rows(10, 10), 30), captioned(rows(150, 200), 20)},
         {10, 90}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLayout::Solve(c.room, c.items), c.heights) << c.name;
}

// Half of the pane beside, or the dropped pane's floor where that is more:
// its full height is no claim on the pane it was dropped beside.
TEST(ColumnLayout, ADroppedPaneChoosesHalfOfThePaneBesideOrItsFloor)
{
    const struct {
        int beside;
        int floor;
        int full;
        int chosen;
    } cases[] = {{400, 60, 110, 200}, {100, 60, 110, 60}, {0, 30, 30, 30},
                 {401, 10, 60, 200},  {100, 80, 20, 80},  {52, 128, 148, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLayout::DropChoice(c.beside, rows(c.floor, c.full)), c.chosen)
            << c.beside << " beside, floor " << c.floor << ", full " << c.full;
}

// A pane beside a drop in a line keeps half where that raises nothing;
// where its floor (a bar or list that wraps as it narrows) would hold the
// line higher than the dropped pane or the line's others do, it keeps the
// least width at which the line stands lowest, the dropped pane no
// narrower than its least width. Floors as steps: each from its width up.
TEST(ColumnLayout, APaneBesideADropInALineKeepsTheWidthAtWhichTheLineStandsLowest)
{
    using Steps = std::vector<std::pair<int, int>>; // from width, floor
    const auto floorOf = [](const Steps& steps) {
        return [steps](int width) {
            int floor = steps.front().second;
            for (const auto& [from, at] : steps)
                if (width >= from)
                    floor = at;
            return floor;
        };
    };
    const struct {
        const char* what;
        int total, offered, droppedLeast, others;
        Steps kept, dropped;
        int width;
    } cases[] = {
        {"a floor that does not wrap keeps half", 954, 477, 238, 0, {{0, 100}}, {{0, 100}}, 477},
        {"a lower floor than the dropped pane's keeps half", 954, 477, 238, 0, {{0, 60}}, {{0, 120}}, 477},
        {"the line's others stand higher: half", 954, 477, 238, 200, {{0, 180}, {600, 120}}, {{0, 52}}, 477},
        {"wrapping tiles above the dropped pane's floor everywhere: the least width of their lowest floor",
         954,
         477,
         238,
         0,
         {{0, 197}, {600, 166}, {700, 141}},
         {{0, 52}},
         700},
        {"wrapping tiles lowest only at the widest: the dropped pane at its least",
         954,
         477,
         238,
         0,
         {{0, 197}, {716, 141}},
         {{0, 52}},
         716},
        {"a floor that widening does not lower keeps half", 954, 477, 238, 0, {{0, 231}}, {{0, 128}}, 477},
        {"a floor that widening lowers only past the widest keeps half",
         954,
         477,
         238,
         0,
         {{0, 231}, {800, 120}},
         {{0, 128}},
         477},
        {"the least width at which the floor comes down to the dropped pane's",
         1000,
         500,
         250,
         0,
         {{0, 200}, {640, 100}, {800, 80}},
         {{0, 150}, {300, 100}},
         640},
        {"down to the line's others", 1000, 500, 250, 140, {{0, 200}, {560, 140}, {700, 60}}, {{0, 52}}, 560},
        {"a pixel narrower where the dropped pane's floor would jump past it",
         1000,
         500,
         250,
         0,
         {{0, 200}, {600, 90}},
         {{0, 210}, {401, 100}},
         599},
        {"an offer past the widest the dropped pane leaves stays", 500, 300, 238, 0, {{0, 200}}, {{0, 52}}, 300},
        {"an offer at the widest stays", 500, 262, 238, 0, {{0, 200}}, {{0, 52}}, 262},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLayout::KeptWidthBesideDrop(c.total, c.offered, c.droppedLeast, c.others, floorOf(c.kept),
                                                    floorOf(c.dropped)),
                  c.width)
            << c.what;
}

// Lines in a window too low for their floors give what it lacks from the
// highest down, to one height (as the dock area cuts them), never below
// their captions; a window that holds them leaves them their floors.
TEST(ColumnLayout, LinesTooHighForTheWindowComeDownFromTheHighest)
{
    const struct {
        const char* name;
        std::vector<int> floors, captions;
        int lack;
        std::vector<int> heights;
    } cases[] = {
        {"room enough", {52, 197, 222}, {19, 19, 19}, 0, {52, 197, 222}},
        {"the highest gives first", {52, 197, 222}, {19, 19, 19}, 20, {52, 197, 202}},
        {"down to one height", {52, 197, 222}, {19, 19, 19}, 37, {52, 191, 191}},
        {"the first takes the odd pixel", {100, 100}, {19, 19}, 1, {100, 99}},
        {"past the lowest line too", {40, 100, 100}, {19, 19, 19}, 150, {30, 30, 30}},
        {"no lower than its caption", {200, 50}, {20, 19}, 240, {20, 19}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLayout::LevelLines(c.floors, c.captions, c.lack), c.heights) << c.name;
}

// Lines held below the heights asked for them share what they lack as the
// dock area's box layouts shrink them (the heights Qt gave in the frame):
// the lines of one side in proportion to their asks, the two sides in equal
// parts, the top the odd pixel, a line or side at its floor no lower.
TEST(ColumnLayout, LinesHeldShortShareWhatTheyLackAsTheDockAreaShrinksThem)
{
    const struct {
        const char* name;
        std::vector<int> asks, floors;
        std::size_t split; // the first side's lines
        bool firstIsTop;
        int room;
        std::vector<int> heights;
    } cases[] = {
        {"room enough", {120, 80}, {50, 50}, 2, false, 300, {120, 80}},
        {"one side, in proportion to the asks", {247, 264}, {50, 50}, 2, false, 461, {223, 238}},
        {"one side, the parts rounded as they run", {87, 369}, {50, 50}, 2, false, 367, {70, 297}},
        {"one side, a line at its floor", {100, 300}, {95, 50}, 2, true, 300, {95, 205}},
        {"both sides in equal parts, each side's lines in proportion",
         {174, 213, 196},
         {98, 98, 50},
         2,
         true,
         456,
         {145, 178, 133}},
        {"the other side at its floor", {240, 196}, {128, 174}, 1, true, 387, {213, 174}},
        {"the top gives the odd pixel", {100, 100}, {10, 10}, 1, false, 199, {100, 99}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLayout::ShareLines(c.asks, c.floors, c.split, c.firstIsTop, c.room), c.heights) << c.name;
}

// A line chosen higher than its panes show things at gives the side columns
// beside it what they lack for their floors, down to that height and no
// lower, and takes its choice back as they leave it room; a line that more
// height serves, or chosen no higher than its panes use, keeps its choice.
// The answer is the same from the height the line then stands at, so the
// next layout keeps it.
TEST(ColumnLayout, ALineGivesTheColumnsWhatItsPanesDoNotUse)
{
    const struct {
        const char* name;
        int ask, now, usable, lack;
        int height;
    } cases[] = {
        {"the columns hold their floors", 197, 197, 141, -10, 197},
        {"no columns in its corners", 197, 197, 141, -(1 << 20), 197},
        {"down to what its panes use", 197, 197, 141, 200, 141},
        {"what the columns lack, no more", 166, 166, 141, 6, 160},
        {"more height serves a pane", 197, 197, 0, 200, 197},
        {"chosen below what its panes use", 130, 130, 141, 200, 130},
        {"back to its choice as the columns leave room", 197, 141, 141, -56, 197},
        {"partly back", 197, 141, 141, -20, 161},
        {"held below its choice, the columns lacking", 197, 120, 141, 30, 141},
    };
    for (const auto& c : cases) {
        const int height = ColumnLayout::LineHeight(c.ask, c.now, c.usable, c.lack);
        EXPECT_EQ(height, c.height) << c.name;
        // Laid out at that height, the columns lack what the line gave less.
        if (c.lack > -(1 << 19)) {
            EXPECT_EQ(ColumnLayout::LineHeight(c.ask, height, c.usable, c.lack - (c.now - height)), height)
                << c.name << ", at the next layout";
        }
    }
}

// Random columns, the same seeds each run: the promises hold for any
// inputs, and the rule is a function of them.
// A pane of lists says more height serves it while it is below its full
// height and no longer once it has it. Sized by the user below that
// height, with room no aim takes, it reaches its full height either way,
// and keeps it once its answer changes there (the column went back and
// forth between the two answers, the pane between its choice and more).
TEST(ColumnLayout, AnAnswerThatChangesAtTheFullHeightSettles)
{
    const struct {
        const char* what;
        int room;
        std::vector<ColumnItem> lacking, whole;
        std::size_t pane;
    } cases[] = {
        {"beside an empty picture",
         700,
         {picture(203, 479, 372), emptyPicture(52, 126)},
         {rows(203, 479, 372), emptyPicture(52, 126)},
         0},
        {"beside panes of rows",
         900,
         {rows(50, 80), picture(203, 479, 372), rows(60, 120)},
         {rows(50, 80), rows(203, 479, 372), rows(60, 120)},
         1},
    };
    for (const auto& c : cases) {
        EXPECT_GE(ColumnLayout::Solve(c.room, c.lacking)[c.pane], 479) << c.what << ": lacking rows";
        EXPECT_EQ(ColumnLayout::Solve(c.room, c.whole)[c.pane], 479) << c.what << ": whole";
    }
}

TEST(ColumnLayout, NoItemIsBelowItsFloorWhileAnotherHoldsMoreThanItShows)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<ColumnItem> items(std::size_t(pick(1, 6)));
        for (ColumnItem& item : items) {
            item.floor = pick(0, 150);
            item.full = item.floor + pick(0, 300);
            item.extra = Extra(pick(0, 2));
            item.chosen = pick(0, 1) ? pick(1, 500) : 0;
            item.caption = pick(0, 40);
        }
        const int room = pick(0, 1200);
        const std::vector<int> heights = ColumnLayout::Solve(room, items);
        const std::string what = "seed " + std::to_string(seed);
        ASSERT_EQ(heights.size(), items.size()) << what;
        EXPECT_EQ(ColumnLayout::Solve(room, items), heights) << what;
        int total = 0, floors = 0, captions = 0;
        bool belowFloor = false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            total += heights[i];
            floors += items[i].floor;
            captions += std::min(items[i].caption, items[i].floor);
            belowFloor = belowFloor || heights[i] < items[i].floor;
        }
        EXPECT_EQ(total, room) << what;
        EXPECT_EQ(belowFloor, floors > room) << what;
        if (belowFloor && captions < room) {
            // Every item shows its floor whole or its caption alone (or,
            // collapsed, at most the height the user left it at between
            // the two), but for the first collapsed one, which takes what
            // the floors leave. The floors open in the column's order, each
            // where it fits beside the captions below, so the room the
            // collapsed items leave cannot open any of them; and no item
            // stands above its floor while another is below its own.
            std::vector<bool> open(items.size());
            std::vector<int> kept(items.size());
            int spare = room, between = 0;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const int caption = std::min(items[i].caption, items[i].floor);
                kept[i] = items[i].chosen > caption && items[i].chosen < items[i].floor ? items[i].chosen : caption;
                open[i] = heights[i] >= items[i].floor;
                between += !open[i] && heights[i] > kept[i];
                spare -= open[i] ? items[i].floor : caption;
            }
            EXPECT_LE(between, 1) << what << ": items between their captions and floors";
            const std::size_t taker = std::size_t(std::find(open.begin(), open.end(), false) - open.begin());
            int unmet = room - captions;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const int caption = std::min(items[i].caption, items[i].floor);
                const bool fits = items[i].floor - caption <= unmet;
                EXPECT_EQ(open[i], fits) << what << ": item " << i
                                         << " opens where its floor fits in the column's order";
                if (fits)
                    unmet -= items[i].floor - caption;
                if (open[i]) {
                    EXPECT_EQ(heights[i], items[i].floor) << what << ": item " << i << " above its floor";
                } else {
                    EXPECT_GT(items[i].floor - caption, spare) << what << ": item " << i << " could open";
                    EXPECT_GE(heights[i], caption) << what << ": item " << i;
                    if (heights[i] > kept[i]) {
                        EXPECT_EQ(i, taker) << what;
                    }
                }
            }
        }
        // With room to spare, an item left below its aim (its full or chosen
        // height) means no other holds more than its own aim but the ones
        // more height serves.
        for (std::size_t i = 0; !belowFloor && i < items.size(); ++i) {
            const int aim = items[i].chosen > 0 ? std::max(items[i].floor, items[i].chosen)
                                                : std::max(items[i].floor, items[i].full);
            const int shows =
                items[i].extra == Extra::Serves ? aim : std::min(aim, std::max(items[i].floor, items[i].full));
            if (heights[i] >= shows)
                continue;
            for (std::size_t j = 0; j < items.size(); ++j) {
                const int full = std::max(items[j].floor, items[j].full);
                if (j != i && items[j].extra != Extra::Serves) {
                    EXPECT_LE(heights[j], std::max(full, items[j].chosen)) << what << ": " << j << " beside " << i;
                }
            }
        }
    }
}

// Random columns that do not hold every floor, their panes stating first
// blocks below their floors: a collapsed pane stands at its caption or at
// one of its first heights (the first collapsed one may hold more, what
// the open ones cannot use; one the user left between its caption and its
// floor holds that), and no open pane holds room above its floor
// that would show a collapsed pane's next first blocks whole.
TEST(ColumnLayout, CollapsedPanesShowTheirFirstBlocksBeforeOpenOnesGrow)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<ColumnItem> items(std::size_t(pick(2, 6)));
        int floors = 0;
        for (ColumnItem& item : items) {
            item.caption = pick(10, 30);
            item.floor = item.caption + pick(0, 200);
            item.full = item.floor + pick(0, 200);
            item.extra = Extra(pick(0, 2));
            item.chosen = pick(0, 1) ? pick(1, 500) : 0;
            for (int first = item.caption + pick(5, 60); first < item.floor && pick(0, 3) > 0; first += pick(5, 60))
                item.firsts.push_back(first);
            floors += item.floor;
        }
        const int room = pick(0, floors - 1);
        const std::vector<int> heights = ColumnLayout::Solve(room, items);
        const std::string what = "seed " + std::to_string(seed);
        ASSERT_EQ(heights.size(), items.size()) << what;
        int total = 0, captions = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            total += heights[i];
            captions += items[i].caption;
        }
        EXPECT_EQ(total, room) << what;
        if (captions >= room)
            continue;
        // What the open panes hold above their floors, and the band a
        // collapsed pane holds above the first blocks it shows.
        int aboveFloors = 0;
        bool anyOpen = false;
        std::vector<int> shows(items.size(), 0);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ColumnItem& item = items[i];
            if (heights[i] >= item.floor) {
                aboveFloors += heights[i] - item.floor;
                anyOpen = true;
                continue;
            }
            // A height the user left it at between caption and floor is
            // the user's band (as much of it as fits), unless first blocks
            // above it fit.
            const bool left = item.chosen > item.caption && item.chosen < item.floor;
            if (left) {
                shows[i] = heights[i];
                continue;
            }
            shows[i] = item.caption;
            for (const int first : item.firsts)
                if (first <= heights[i])
                    shows[i] = first;
        }
        if (!anyOpen)
            continue;
        bool banded = false;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (heights[i] < items[i].floor && heights[i] != shows[i]) {
                EXPECT_FALSE(banded) << what << ": two collapsed panes hold bands above their first blocks";
                banded = true;
            }
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (heights[i] >= items[i].floor)
                continue;
            for (const int first : items[i].firsts)
                if (first > shows[i]) {
                    EXPECT_GT(first - heights[i], aboveFloors)
                        << what << ": collapsed pane " << i << " at " << heights[i] << " could show its blocks at "
                        << first << " from the " << aboveFloors << " open panes hold above their floors";
                    break;
                }
        }
    }
}

// A separator let go: an item between two of the heights it states keeps
// the lower, the band above it going across the separator that moved to an
// item that shows more with it. The columns are the right side of a 1280 x
// 800 window: the navigator, the picker, the build pane (caption 19, its
// toolbar whole at 47, its floor 222 with the layer list's first row, a
// row more at 252 and 308), the checker and the palette.
TEST(ColumnLayout, ASeparatorLetGoLeavesEachPaneAtAHeightItStates)
{
    const ColumnItem navigator = captioned(emptyPicture(52, 126), 19);
    const ColumnItem picker = captioned(picture(128, 148), 19);
    const ColumnItem build = firsts(captioned(whole(rows(222, 469), {222, 252, 308}), 19), {47});
    const ColumnItem checker = captioned(rows(52, 52), 19);
    const ColumnItem palette = captioned(rows(50, 81), 19);
    const struct {
        const char* name;
        std::vector<ColumnItem> items;
        std::vector<int> laid;
        std::vector<int> heights;
        std::vector<int> chosen;
    } cases[] = {
        // The separator under the collapsed build pane pulled down 24 px
        // into the checker: no toolbar fits in 24, the checker takes the
        // band back to its floor.
        {"a collapsed pane pulled 24 px below its caption",
         {picker, build, checker},
         {148, 19, 52},
         {148, 43, 28},
         {148, 19, 52}},
        // The separator above it pulled up: the picker, a picture, takes it.
        {"a collapsed pane's band goes up to a picture",
         {picker, build, checker},
         {170, 19, 52},
         {146, 43, 52},
         {170, 19, 52}},
        // Pulled past its toolbar, into the checker: the checker, left 5 px
        // below its caption, shows nothing with them, nor does the build
        // pane with the 5 (no one's).
        {"a collapsed pane pulled past its toolbar keeps the toolbar",
         {picker, build, checker},
         {148, 19, 52},
         {148, 60, 11},
         {148, 47, 19}},
        // One row of the layer list over a blank band of 22: the empty
        // picture below, under its full height, takes it.
        {"an open pane between two whole rows", {build, navigator}, {290, 100}, {274, 116}, {252, 138}},
        {"a band the pane across cannot use is no one's", {build, checker}, {290, 52}, {274, 68}, {252, 68}},
        {"two bands neither across can use are no one's", {build, build}, {300, 300}, {274, 326}, {252, 308}},
        // The checker, collapsed, reaches its floor with part of the band
        // and takes all of it.
        {"the pane across takes the whole band where it shows more with it",
         {build, checker},
         {300, 19},
         {274, 45},
         {252, 67}},
        // Qt moved the separators either side of a pane: the band goes
        // across the one that moved most.
        {"the band goes across the separator that moved most",
         {picker, build, navigator},
         {140, 300, 60},
         {130, 274, 96},
         {130, 252, 118}},
        // Where that one cannot use it, across the other.
        {"the band goes across the other separator where the first cannot use it",
         {picker, build, checker},
         {140, 300, 52},
         {130, 274, 88},
         {152, 252, 88}},
        // Heights that show more at every pixel stay where they were let go.
        {"pictures and panes without whole rows stay",
         {picker, navigator, palette},
         {148, 100, 81},
         {170, 90, 69},
         {170, 90, 69}},
        {"panes at stated heights stay", {picker, build, palette}, {148, 252, 81}, {148, 222, 111}, {148, 222, 111}},
        // The build pane pulled down 52 px from a whole row, the panes below
        // at their floors short of the next row's 56: it shows no more, and
        // the panes it took the 52 from get them back (not the picture
        // across the separator, which would have taken them from the two).
        {"a band the pulled pane cannot show goes back to the panes it came from",
         {build, picker, captioned(picture(100, 126), 19), palette},
         {252, 128, 121, 81},
         {304, 128, 100, 50},
         {252, 128, 121, 81}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLayout::LetGo(c.heights, c.laid, c.items), c.chosen) << c.name;
}

// Random columns let go at random heights: no item is left between two of
// its stated heights while an item across a moved separator shows more
// with the band, the items only give bands away, and what they give is
// what the others were given or no one's.
TEST(ColumnLayout, ALetGoLeavesNoBandAPaneAcrossCouldShow)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<ColumnItem> items(std::size_t(pick(2, 6)));
        std::vector<int> laid, heights;
        for (ColumnItem& item : items) {
            item.caption = pick(10, 30);
            item.floor = item.caption + pick(0, 200);
            item.full = item.floor + pick(0, 200);
            item.extra = Extra(pick(0, 2));
            for (int first = item.caption + pick(5, 60); first < item.floor && pick(0, 3) > 0; first += pick(5, 60))
                item.firsts.push_back(first);
            if (pick(0, 1))
                for (int w = item.floor + pick(10, 60); w < item.full; w += pick(10, 60))
                    item.wholes.push_back(w);
            laid.push_back(pick(item.caption, item.full + 40));
        }
        heights = laid;
        const std::size_t at = std::size_t(pick(0, int(items.size()) - 2));
        const int by = pick(-std::min(heights[at], 150), std::min(heights[at + 1], 150));
        heights[at] += by;
        heights[at + 1] -= by;
        const std::vector<int> chosen = ColumnLayout::LetGo(heights, laid, items);
        const std::string what = "seed " + std::to_string(seed);
        ASSERT_EQ(chosen.size(), items.size()) << what;
        long long given = 0, now = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            given += chosen[i];
            now += heights[i];
            if (i != at && i != at + 1) {
                EXPECT_EQ(chosen[i], heights[i]) << what << ": item " << i << " beside no moved separator";
            }
        }
        EXPECT_LE(given, now) << what;
        if (by == 0)
            continue;
        // The heights an item states, and the band it holds above the
        // greatest of them at or below its height where it shows no more
        // there (0: it shows more at every pixel).
        const auto statedOf = [](const ColumnItem& item) {
            std::vector<int> stated{item.caption, item.floor, item.full};
            stated.insert(stated.end(), item.firsts.begin(), item.firsts.end());
            if (item.extra != Extra::Serves)
                stated.insert(stated.end(), item.wholes.begin(), item.wholes.end());
            std::sort(stated.begin(), stated.end());
            return stated;
        };
        const auto grows = [](const ColumnItem& item, int height) {
            return height >= item.floor && (item.extra == Extra::Serves || (height < item.full && item.wholes.empty()));
        };
        const auto bandOf = [&](const ColumnItem& item, int height) {
            const std::vector<int> stated = statedOf(item);
            if (grows(item, height) || height <= stated.front() || height >= stated.back())
                return 0;
            return height - *(std::upper_bound(stated.begin(), stated.end(), height) - 1);
        };
        const auto showsMoreWith = [&](const ColumnItem& item, int height, int band) {
            const std::vector<int> stated = statedOf(item);
            const auto next = std::upper_bound(stated.begin(), stated.end(), height);
            return grows(item, height) || (next != stated.end() && *next <= height + band);
        };
        for (const std::size_t i : {at, at + 1}) {
            const std::size_t other = i == at ? at + 1 : at;
            // A band given up that the item across, left as it was, would
            // have shown more with.
            if (chosen[i] < heights[i] && chosen[other] == heights[other]) {
                EXPECT_FALSE(showsMoreWith(items[other], heights[other], heights[i] - chosen[i]))
                    << what << ": item " << i << " gave up " << heights[i] - chosen[i] << " that item " << other
                    << " at " << heights[other] << " would show more with";
            }
            const int band = bandOf(items[i], chosen[i]);
            if (chosen[i] < heights[i]) {
                EXPECT_EQ(band, 0) << what << ": item " << i << " gave part of its band only";
            }
            if (band <= 0)
                continue;
            EXPECT_FALSE(showsMoreWith(items[other], chosen[other], band))
                << what << ": item " << i << " at " << chosen[i] << " holds a band of " << band << " that item "
                << other << " at " << chosen[other] << " would show more with";
        }
    }
}

// The left side, the client area and the right side giving up the width a
// new line lacks: equal shares from those with slack, none past its own.
TEST(ShrinkShares, EqualSharesEachNoMoreThanItsSlack)
{
    const struct {
        int overdraft;
        std::array<int, 3> slack, taken;
    } cases[] = {
        {0, {5, 5, 5}, {0, 0, 0}},         {100, {0, 500, 0}, {0, 100, 0}},         {100, {50, 500, 50}, {33, 34, 33}},
        {244, {0, 83, 161}, {0, 83, 161}}, {244, {0, 83, 400}, {0, 83, 161}},       {300, {20, 1000, 0}, {20, 280, 0}},
        {50, {0, 0, 0}, {0, 0, 0}},        {900, {100, 200, 300}, {100, 200, 300}},
    };
    for (const auto& c : cases) {
        const std::array<int, 3> taken = ShrinkShares(c.overdraft, c.slack);
        EXPECT_EQ(taken, c.taken) << c.overdraft << " from " << c.slack[0] << ", " << c.slack[1] << ", " << c.slack[2];
    }
}

// The shares are the ones a box layout of the frame gives up: three items
// at their size hints, each that much above its minimum, laid out short
// by overdraft pixels (its running rounding gives the middle item the odd
// pixel of three equal shares, not the first).
TEST(ShrinkShares, TheSharesAreTheOnesABoxLayoutGivesUp)
{
    const struct {
        int overdraft;
        std::array<int, 3> slack;
    } cases[] = {
        {100, {50, 500, 50}}, {5, {5, 5, 5}},    {50, {200, 300, 400}}, {7, {3, 40, 40}},
        {244, {0, 83, 400}},  {2, {10, 10, 10}}, {1, {10, 10, 10}},     {61, {20, 1000, 21}},
    };
    // An item whose size hint is its minimum plus its slack.
    struct Item : QWidget {
        int hint = 0;
        QSize sizeHint() const override { return {hint, 10}; }
        QSize minimumSizeHint() const override { return {100, 10}; }
    };
    for (const auto& c : cases) {
        QWidget box;
        auto* layout = new QHBoxLayout(&box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        std::array<Item*, 3> items{};
        int hints = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i] = new Item;
            items[i]->hint = items[i]->minimumSizeHint().width() + c.slack[i];
            layout->addWidget(items[i]);
            hints += items[i]->hint;
        }
        layout->setGeometry(QRect(0, 0, hints - c.overdraft, 10));
        std::array<int, 3> gave{};
        for (std::size_t i = 0; i < items.size(); ++i)
            gave[i] = items[i]->hint - items[i]->width();
        EXPECT_EQ(ShrinkShares(c.overdraft, c.slack), gave)
            << c.overdraft << " from " << c.slack[0] << ", " << c.slack[1] << ", " << c.slack[2];
    }
}

// The widths a line's panes widen to once one of them leaves it are the
// dock area's: in proportion to their widths, each part rounded as it runs
// from the line's left end (a pane that wraps by width would state another
// floor a pixel narrower).
TEST(GrowShares, ThePanesLeftInALineWidenAsTheDockAreaWidensThem)
{
    const struct {
        // Left to right, filling the window with the separators; the last
        // leaves.
        std::vector<int> widths;
        int window;
    } cases[] = {
        {{548, 238, 238, 238}, 1280},      {{401, 399, 468}, 1280}, {{300, 301, 223, 118}, 960},
        {{283, 283, 284, 283, 283}, 1440}, {{700, 254}, 960},       {{300, 400, 248}, 960},
    };
    for (const auto& c : cases) {
        QMainWindow main;
        main.setCentralWidget(new QWidget);
        main.resize(c.window, 600);
        std::vector<QDockWidget*> docks;
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            auto* dock = new QDockWidget(QString::number(i), &main);
            dock->setObjectName(QString::number(i));
            dock->setWidget(new QWidget);
            dock->widget()->setMinimumSize(50, 50);
            if (docks.empty())
                main.addDockWidget(Qt::TopDockWidgetArea, dock);
            else
                main.splitDockWidget(docks.back(), dock, Qt::Horizontal);
            docks.push_back(dock);
        }
        main.show();
        main.layout()->activate();
        main.resizeDocks(QList<QDockWidget*>(docks.begin(), docks.end()), QList<int>(c.widths.begin(), c.widths.end()),
                         Qt::Horizontal);
        main.layout()->activate();
        std::vector<int> before;
        for (QDockWidget* dock : docks)
            before.push_back(dock->width());
        ASSERT_EQ(before, c.widths);
        const int length = docks.back()->geometry().right() + 1 - docks.front()->x();
        const int separator = docks[1]->x() - docks[0]->geometry().right() - 1;
        docks.back()->hide();
        main.layout()->activate();
        before.pop_back();
        docks.pop_back();
        std::vector<int> widened;
        for (QDockWidget* dock : docks)
            widened.push_back(dock->width());
        EXPECT_EQ(ColumnLayout::Grow(before, length - separator * int(before.size() - 1)), widened)
            << "from " << ::testing::PrintToString(before);
    }
    // Figures by hand: the parts carried on, equal parts where no width is
    // given.
    EXPECT_EQ(ColumnLayout::Grow({548, 238, 238}, 1268), (std::vector<int>{679, 294, 295}));
    EXPECT_EQ(ColumnLayout::Grow({0, 0, 0}, 10), (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(ColumnLayout::Grow({}, 10), std::vector<int>{});
}

} // namespace

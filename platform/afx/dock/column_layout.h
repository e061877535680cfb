// The height of a column of docked panes, shared by one rule. Each item of
// the column (a pane, or a group of panes tabbed together) states its floor
// (its caption and the rows it cannot be used without, whole; a group's tab
// strip too), the height at which it shows everything it has, whether more
// height serves it, and the height the user chose for it (a separator
// dragged, a drop), if any. The heights come from these alone: the first
// layout, a drop, a separator drag, a pane shown or hidden, a changed need,
// a restart and a window of another size all ask the same question, so the
// same inputs always give the same column. A plain value: no widget.
#pragma once

#include <functional>
#include <vector>

struct ColumnItem {
    // How much more height than its full one serves the item: a picture
    // that shows something, or a list with more rows than shown, uses it;
    // an empty picture can hold it; other panes leave it empty.
    enum class Extra { None, Holds, Serves };
    int floor = 0;
    int full = 0;
    Extra extra = Extra::None;
    // The height the user chose (0: none).
    int chosen = 0;
    // The height it keeps collapsed, while the column cannot hold every
    // floor: its caption (a group's tab strip too), at most its floor.
    int caption = 0;
    // An item of whole rows: the heights from its floor up to its full one
    // at which it shows more than at any below (ascending; a height from
    // the last up to the full one shows no more than the last); empty:
    // every height shows more.
    std::vector<int> wholes{};
    // The heights from its caption up to its floor at which it shows its
    // first blocks whole (ascending), for while it is collapsed; empty: it
    // shows nothing below its floor.
    std::vector<int> firsts{};
};

class ColumnLayout {
public:
    // The items' heights in room pixels (separators excluded), adding up to
    // room. While the floors do not fit, the items open in the column's
    // order, from the top down: each that still fits takes its floor whole
    // and no more, the others keep their captions alone, each collapsed
    // item from the top taking the height the user chose between its
    // caption and its floor (a separator let go there) or the greatest of
    // its first heights where that is more, as far as it fits in what the
    // open floors leave, and the first collapsed item the rest (so no item
    // stands between its caption and its floor while another could have had
    // its floor, and none is below its floor while another is above its
    // own: a height chosen for an item, a drop's share or a separator's
    // place, is served only from room left once the floors are met); where
    // not even one opens, the first takes the rest, and where the captions do not fit,
    // they share the room in proportion. Otherwise every item keeps its floor; then
    // the items the user left unsized take their full heights, then every
    // item takes what it can use up to its aim (its chosen height, else its
    // full one; a pane that more height does not serve uses nothing above
    // its full height), then the rest of its aim; each step shares what is
    // left evenly, an item that asks for less than its even part taking
    // what it asks and leaving the rest to the others; where no ask fits
    // in an even part, a part of one would show no more of a pane's whole
    // rows: the whole asks of the items more height does not serve are
    // met where they fit (the smallest first), those it serves share what
    // is left, and the others take any rest evenly; where no item says
    // more height serves it, what is left then raises the items the user
    // sized below their full heights to them (an item's answer may change
    // as it reaches its full height: it keeps that height either way).
    // An item of whole rows given less than its full height keeps only its
    // greatest whole height up to what it was given (or the height the
    // user chose for it, where that is more): where an item that more
    // height serves stands in the column, the part above it joins the
    // rest; else an empty picture, then an item without whole rows, each
    // below its full height, takes what it shows of that part, and the item
    // of whole rows keeps what none takes. Beside a collapsed item, where
    // neither is open, that part goes to the collapsed one, and so does the
    // part above the whole height below a height the user chose.
    // The rest goes to the items that more height
    // serves (those the user left unsized first), else to those that hold
    // it, in proportion to their heights, else to
    // the first item the user left unsized (the first of all when the user
    // sized every one). So no item is below its floor while another holds
    // more than it shows.
    static std::vector<int> Solve(int room, const std::vector<ColumnItem>& items);
    // The heights a separator drag leaves the items at, from heights (as
    // let go) and laid (as last laid out), to be taken as their chosen
    // ones. An item left between two of the heights it states (its
    // caption, its first heights, its floor, its whole heights, its full
    // height) shows no more than at the lower one: it keeps that one, and
    // the band above it goes to the item across a separator that moved
    // (the one that moved most first) where that item shows more with it
    // (where the drag made it taller, only to an item the drag made
    // shorter), else, where the drag made it taller, back to the items it
    // took the height from (the nearest first, each up to its laid
    // height), else to no one, for Solve to give to an item that can use
    // it.
    static std::vector<int> LetGo(const std::vector<int>& heights, const std::vector<int>& laid,
                                  const std::vector<ColumnItem>& items);
    // The height a pane dropped beside an item chooses: half of that item's
    // height, or its own floor where that is more. More than that it takes
    // only from room no other pane uses.
    static int DropChoice(int besideHeight, const ColumnItem& dropped);
    // The width a pane of a line at the top or bottom keeps of total (its
    // width and the dropped pane's, the separator between them aside) where
    // a pane is dropped beside it, offered kept (half, or what its least
    // width leaves it): that where its floor there (keptFloor at a width)
    // is no higher than the dropped pane's at the rest (droppedFloor) or
    // than others, the floor of the line's other panes; else the least
    // width above it at which the line stands lowest, the dropped pane no
    // narrower than droppedLeast (kept, where widening lowers nothing).
    // Both floors fall as their widths grow.
    static int KeptWidthBesideDrop(int total, int kept, int droppedLeast, int others,
                                   const std::function<int(int)>& keptFloor,
                                   const std::function<int(int)>& droppedFloor);
    // The height a line at the top or bottom takes of the height asked for
    // it (ask: the height chosen for it, at least its floor), standing at
    // now, beside side columns that lack lack pixels for their floors (0 or
    // less: they hold them): a line above usable, the greatest height at
    // which each of its panes shows everything (0: more height serves one
    // of them), gives the columns what they lack, down to usable, and takes
    // its ask back as they leave it room.
    static int LineHeight(int ask, int now, int usable, int lack);
    // The heights of the lines of panes at the top and bottom of a window
    // too low for their floors, once they give lack pixels: the highest
    // first, down to one height, the first of those a pixel more while
    // pixels are left; none below its caption (captions), at most its floor.
    static std::vector<int> LevelLines(const std::vector<int>& floors, const std::vector<int>& captions, int lack);
    // The heights items asked for asks (each at least its floor) take in
    // room pixels, as the dock area's box layouts shrink them: where they do
    // not fit, each gives its part of what they lack in proportion to its
    // weight (in equal parts where every weight is 0), the parts rounded as
    // they run so that they add up; an item that would go below its floor
    // stands at it, and the others share the rest.
    static std::vector<int> Shrink(const std::vector<int>& asks, const std::vector<int>& floors,
                                   const std::vector<int>& weights, int room);
    // The lengths items standing at lengths take as the dock area's box
    // layouts widen them to fill room pixels (no less than their sum): in
    // proportion to their lengths (in equal parts where all are 0), the
    // parts rounded as they run so that they add up.
    static std::vector<int> Grow(const std::vector<int>& lengths, int room);
    // The lines of the top and bottom asked for asks (each at least its
    // floor) in room pixels, the first side's lines before split: the two
    // sides give equal parts of what they lack (the first its rounded-up
    // half where it is the top), each down to its lines' floors, and a
    // side's lines share what it keeps in proportion to their asks.
    static std::vector<int> ShareLines(const std::vector<int>& asks, const std::vector<int>& floors, std::size_t split,
                                       bool firstIsTop, int room);
};

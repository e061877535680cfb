// The build pane's layout rules, without windows: the sizes it starts from,
// how many columns its width holds, how the kind label, the effect-kind
// combo and the layer toolbar share a column, how the stacked blocks share
// the height, how a divider drag moves a ratio, which popup menu a point
// gets, and the property grids' name column. Sizes are device pixels.
#pragma once

#include "afx/cmd/message_types.h"
#include "afx/wnd/rect.h"

#include <array>

namespace Kestrova {

struct BuildPanelMetrics {
    int columnWidth = 0;    // the narrowest column
    int titleHeight = 0;    // the title label beside or under the main toolbar
    CSize barGap;           // added to the layer and colour toolbars' sizes
    int labelHeight = 0;    // raised at creation to the measured texts
    int buttonHeight = 0;   // raised at creation
    int comboHeight = 0;    // the settings combo's height, set at creation
    int buttonWidth = 0;    // raised at creation to the text plus 8 scaled pixels
    int kindLabelWidth = 0; // raised at creation
    int colorLabelWidth = 0;
    int kindComboWidth = 0;

    // The first values for a panel font of point points and the screen
    // scales (integer divisions by 9; rounding adds 0.5 and truncates).
    static BuildPanelMetrics Initial(int point, float mulX, float mulY);
};

// (clientWidth - 4) / columnWidth, at least 1.
int BuildColumnCount(int clientWidth, int columnWidth);
// The width of one content column in W pixels: at most four columns, 2
// pixels apart.
int BuildColumnWidth(int width, int columns);

// How the kind label (K wide), the effect-kind combo (Kc) and the layer
// toolbar (X) share a column w wide: all in one row; the label above a row
// of combo and toolbar; label and combo in a row above the toolbar; or
// three rows.
enum class KindRowForm { OneRow, LabelAbove, ToolBarBelow, Stacked };
KindRowForm ChooseKindRowForm(int kindLabelWidth, int kindComboWidth, int toolBarWidth, int columnWidth);
// The height of the rows above the layer list in a form: label L, combo C
// and toolbar row B high (a row of several is B high).
int KindRowsHeight(KindRowForm form, int labelHeight, int comboHeight, int barHeight);
// The height of the rows above the colour list: label and toolbar in one
// row B high when they fit the column, else the label above the toolbar.
int ColorRowsHeight(bool oneRow, int labelHeight, int barHeight);

// The heights of the four blocks stacked in one column of height h with
// dividers d high: each ratio takes its share (truncated) of what is left
// at its place, the colour grid the rest.
struct BlockHeights {
    int layer = 0, effectGrid = 0, color = 0, colorGrid = 0;
};
BlockHeights StackBlocks(int height, float r1, float r2, float r3, int divider);
// The lists before the grids, in heights (layer, effect grid, colour,
// colour grid, from block first on, as the ratios shared them): a block
// below its least (its fixed rows and a line) grows by what the others
// have above theirs (the grids' first), the lists before the grids; then
// each list block grows towards its lists height by what the grids have
// above their least (the colour grid's first), and last by the colour
// grid's least.
void ListsBeforeGrids(int (&heights)[4], int first, const BlockHeights& lists, const BlockHeights& least);
// Each block from first on above its full height (every line it has
// shown) gives what it has beyond that to the blocks that show less than
// all theirs, the ones below it first (the effects of a layer, then its
// colours), then those above; what none takes is left below the blocks.
void GiveBeyondFull(int (&heights)[4], int first, const BlockHeights& full);
// The heights at which a block shows its rows whole: 0, or its fixed rows
// and frames (base) with n >= 1 lines step high; a step of 0 takes any
// height as it is; a block with nothing to show (a grid without
// properties) takes none. baseAlone: its fixed rows show by themselves
// where a line does not fit (the layer block's kind combo and toolbar).
// full: no more than that (every line it has; 0: no limit).
struct WholeRows {
    int base = 0, step = 0;
    bool nothing = false;
    bool baseAlone = false;
    int full = 0;
};
// The greatest whole height of rows up to height.
int WholeHeight(int height, const WholeRows& rows);
// Each of heights from block first on taken down to its whole height;
// what they gave up goes a line at a time, round after round, to the
// blocks that can show one more whole line below their full height (the
// lists before the grids:
// layer, colour, effect grid, colour grid), or, where that leaves less
// blank, first a line to each block that shows none; while the layer block of the
// stack shows no whole line, the blocks below it show none either (what
// they had waits for the layer block's first line). The heights were
// shared with a divider divider high after each block but the last; a
// divider stands only between two blocks that show rows, so the one beside
// a block that shows none is given up as well, and a block that comes to
// show rows takes one again. Returns the height no block could take.
int WholeRowBlocks(int (&heights)[4], int first, const std::array<WholeRows, 4>& rows, int divider = 0);
// The least height at which StackBlocks gives every block at least its
// need (layer, effect grid, colour, colour grid); limit when none up to it
// does.
int NeededBlockHeight(const BlockHeights& needs, float r1, float r2, float r3, int divider, int limit = 4000);

// The ratio of divider k after a drag to pointerY: the divider's centre
// minus the pointer, as a share of the height its block shares out (the
// content height less the blocks above whose dividers are present).
// Unclamped; the caller applies the setting's limits.
float DraggedRatio(int k, const std::array<CRect, 3>& dividers, int pointerY, int contentHeight,
                   const std::array<float, 3>& ratios, int dividerThickness);

// The popup menu for a screen point: IDR_CONTEXT_BUILD_EFFECT over the layer
// list, IDR_CONTEXT_BUILD_SUB over the colour list, else IDR_CONTEXT_BUILD.
unsigned BuildPaneMenuAt(CPoint point, const CRect& layerList, const CRect& colorList);

// The name column's share of a property grid for a panel font of point
// points: 0.40 at 6 up to 0.64 at 12; two thirds for other sizes.
double NameColumnShare(int point);
// The name column after a grid's client width became newWidth: scaled by
// newWidth / previousWidth when both the column and the previous width are
// known, else the share of newWidth.
int ResizedNameColumn(int column, int previousWidth, int newWidth, double share);

} // namespace Kestrova

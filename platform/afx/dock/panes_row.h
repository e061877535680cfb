// CDockingPanesRow: one docking row (the panes side by side along a dock
// side, in row order: leftmost or topmost first); a plain class that needs
// no window. It holds how the row's free length is handed out: to the panes
// in row order, from the first, each taking what it can, until none is
// left; hidden panes are skipped unless the row counts them.
#pragma once

#include <functional>
#include <vector>

class CDockingPanesRow {
public:
    struct Pane {
        bool visible = true;
        // Offered a length; answers the part it took (0 to the offer).
        std::function<int(int offered)> stretch;
    };

    void AddPane(Pane pane) { panes_.push_back(std::move(pane)); }
    int GetPaneCount() const { return int(panes_.size()); }
    // Whether hidden panes count as present (they are offered length too).
    void SetCountHiddenPanes(bool count) { countHidden_ = count; }
    void SetAvailableLength(int length) { available_ = length; }
    int GetAvailableLength() const { return available_; }

    // Hands the free length out; answers what was left over.
    int ExpandStretchedPanes();

private:
    std::vector<Pane> panes_;
    bool countHidden_ = false;
    int available_ = 0;
};

// EditHistory: undo and redo over owned full snapshots. The history keeps
// the steps in recording order and an index of the current one; undo and
// redo hand back a stored step, which the owner puts in place of its live
// state. Nothing is computed as a difference, and there is no limit on the
// number of steps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrova {

template <class Step>
class EditHistory {
public:
    EditHistory() = default;
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    bool CanUndo() const { return isPosition(current_ - 1); }
    bool CanRedo() const { return isPosition(current_ + 1); }
    // Moves one step back or forward and answers the step there (kept by
    // the history). A position outside the list throws std::out_of_range:
    // callers ask CanUndo or CanRedo first.
    const Step& Undo() { return *steps_.at(std::size_t(--current_)); }
    const Step& Redo() { return *steps_.at(std::size_t(++current_)); }

    // Records a step. advance true puts it after the current step, false in
    // its place; either drops the steps that could have been redone. A
    // null step (its snapshot could not be made) records nothing.
    void Push(std::unique_ptr<Step> step, bool advance)
    {
        if (!step)
            return;
        if (advance)
            ++current_;
        if (isPosition(current_))
            steps_.erase(steps_.begin() + current_, steps_.end());
        steps_.push_back(std::move(step));
        current_ = std::int32_t(steps_.size()) - 1;
    }

    // Deletes every step; the next push becomes step 0.
    void Clear()
    {
        steps_.clear();
        current_ = -1;
    }

    std::int32_t currentIndex() const { return current_; }
    std::size_t count() const { return steps_.size(); }
    // The current step, or null when the index is no position of the list.
    const Step* current() const { return isPosition(current_) ? steps_[std::size_t(current_)].get() : nullptr; }
    const Step& at(std::size_t i) const { return *steps_.at(i); }

private:
    bool isPosition(std::int32_t i) const { return i >= 0 && std::size_t(i) < steps_.size(); }

    std::int32_t current_ = -1;
    std::vector<std::unique_ptr<Step>> steps_;
};

} // namespace Kestrova

// EditHistory: snapshot undo and redo. Every step is a whole copy of the
// edited state; undo and redo hand a stored step back and the owner puts it
// in place of its live state, so nothing is computed as a difference.
//
// Index rules: the current index is -1 until a step is recorded. A push
// with advance records the new step after the current one; without
// advance it takes the current one's place. Either way every step above
// the new one is dropped, so nothing can be redone after a push. There is
// no limit on the number of steps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Kestrova {

template <class Step>
class EditHistory {
public:
    EditHistory() = default;
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    bool CanUndo() const { return inside(current_ - 1); }
    bool CanRedo() const { return inside(current_ + 1); }

    // Throw std::out_of_range when there is no step to go to (and then the
    // index stays); callers test CanUndo or CanRedo first.
    const Step& Undo() { return moveTo(current_ - 1); }
    const Step& Redo() { return moveTo(current_ + 1); }

    // Records a step; a null step records nothing (a snapshot that could
    // not be taken).
    void Push(std::unique_ptr<Step> step, bool advance)
    {
        if (!step)
            return;
        if (advance)
            ++current_;
        if (inside(current_))
            steps_.erase(steps_.begin() + current_, steps_.end());
        steps_.push_back(std::move(step));
        current_ = std::int32_t(steps_.size()) - 1;
    }

    // Deletes the steps from index (at least 0) to the end; the current
    // index stays on the last step left when it was among them.
    void DropFrom(std::int32_t index)
    {
        index = std::max(index, std::int32_t(0));
        if (std::size_t(index) < steps_.size())
            steps_.erase(steps_.begin() + index, steps_.end());
        current_ = std::min(current_, std::int32_t(steps_.size()) - 1);
    }

    // Deletes every step; the next push becomes step 0.
    void Clear()
    {
        steps_.clear();
        current_ = -1;
    }

    std::int32_t CurrentIndex() const { return current_; }
    std::int32_t Count() const { return std::int32_t(steps_.size()); }
    // The step at index; std::out_of_range outside the list.
    const Step& At(std::int32_t index) const
    {
        if (!inside(index))
            throw std::out_of_range("EditHistory: step " + std::to_string(index) + " of " +
                                    std::to_string(steps_.size()));
        return *steps_[std::size_t(index)];
    }

private:
    bool inside(std::int32_t index) const { return index >= 0 && std::size_t(index) < steps_.size(); }
    const Step& moveTo(std::int32_t index)
    {
        const Step& step = At(index);
        current_ = index;
        return step;
    }

    std::int32_t current_ = -1;
    std::vector<std::unique_ptr<Step>> steps_;
};

} // namespace Kestrova

// The undo history of one edited image: a queue of steps (UndoData) with a
// position, the previous-data image the steps are taken against, the step
// limit of the settings, and one report to the error window per failure,
// after which the whole history goes. liveUndoManagers lists every manager
// for the operations on all histories; undoEnabled is the program-wide
// undo switch. User-interface thread only.
#pragma once

#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "undo/undodata.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <set>

namespace Kestrova {

class ProgressDlg;

class UndoManager {
public:
    UndoManager(ViewBitmap* image, std::int64_t* changeTime);
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;
    virtual ~UndoManager();

    bool IsEnabled() const;
    bool CanUndo() const;
    bool CanRedo() const;

    // False when nothing was recorded (an empty rectangle after clipping, or
    // no pixel changed); true otherwise, also when undo is off and after a
    // reported failure.
    bool addUndoStep(const SIMD::Rect& changed);
    bool undoStep(SIMD::Rect& rect);
    bool redoStep(SIMD::Rect& rect);

    void Clear(ProgressDlg* progress);
    void InitSave(ProgressDlg* progress);
    void EraseRange(const std::int32_t& first, const std::int32_t& last, ProgressDlg* progress);
    void EraseAt(const std::int32_t& index);
    void ReportError(const QString& operation, const QString& message);
    void ReportStepError(const QString& operation, const QString& message, UndoData* step);

    // keep: the previous-data image becomes a copy of the edited image;
    // else it is freed.
    void HoldPreviousData(const bool& keep);

    static void ClearAll();
    static std::int64_t TotalSteps();

    bool suspended() const { return suspended_; }
    void setSuspended(const bool& suspended) { suspended_ = suspended; }
    std::int32_t position() const { return position_; }
    std::int32_t stepCount() const { return std::int32_t(steps_.size()); }
    const UndoData* step(std::int32_t index) const { return steps_[std::size_t(index)]; }
    const ViewBitmap& previous() const { return previous_; }

private:
    ViewBitmap* image_;
    std::int64_t* changeTime_;
    ViewBitmap previous_;
    bool suspended_ = false;
    std::int32_t position_ = 0;
    std::deque<UndoData*> steps_;
};

extern std::set<UndoManager*> liveUndoManagers;

// The program-wide undo switch, on at start. Only SetUndoEnabled changes
// it; switching off clears every history (UndoManager::ClearAll).
extern bool undoEnabled;
void SetUndoEnabled(const bool& value);

// Brings every history in line with the current undo settings under a
// progress window (string 6928 while undo is on, 6912 while it is off).
void rebuildAllUndoData();

} // namespace Kestrova

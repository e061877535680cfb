/*
 * Keeps one image's undo history as a queue split at position_: steps below it are applied and can
 * be undone, steps from it onward are undone and can be redone. addUndoStep must run after the
 * edit, because a step is the difference between the edited image and previous_. Undo and redo
 * apply the same stored difference and move position_ by one. A reported failure empties the
 * history and retakes previous_ from the edited image. The operations on all histories walk the
 * registry that the constructor and destructor keep up to date.
 */
#include "undo/undomanager.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/progress_dlg.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <algorithm>
#include <memory>

namespace Kestrova {

std::set<UndoManager*> liveUndoManagers;
bool undoEnabled = true;

namespace {

constexpr const char* sourceFile = "src\\undo\\undomanager";
constexpr unsigned textDeletingAll = 6912;
constexpr unsigned textConvertingAll = 6928;
constexpr unsigned textUndoFailure = 7136;
constexpr unsigned hintMemory = 7152;
constexpr unsigned hintFolder = 7153;

auto& mainSection() { return Property::theProp.mainSection; }

// Read afresh at each call, so a changed setting counts from the next edit on. A limit below 1
// stops recording.
std::int32_t stepLimit() { return mainSection().undoCount.get(); }

} // namespace

// Both pointers are kept but not owned, so they must stay valid while steps are added, undone or
// redone. An image without a bitmap leaves previous_ empty until HoldPreviousData(true).
UndoManager::UndoManager(ViewBitmap* image, std::int64_t* changeTime) : image_(image), changeTime_(changeTime)
{
    if (image_ && image_->HasBitmap())
        previous_.CopyFrom(*image_, true);
    liveUndoManagers.insert(this);
}

UndoManager::~UndoManager()
{
    // Must come before the empty() test below, which asks whether any other history is left.
    liveUndoManagers.erase(this);
    Clear(nullptr);
    previous_.Destroy(true);
    // With the last history gone no step will take the spares.
    if (liveUndoManagers.empty())
        SharedFile::ReleaseSpareSections();
}

bool UndoManager::IsEnabled() const { return !suspended_ && undoEnabled && stepLimit() > 0; }

// undoEnabled needs no test: switching it off clears the histories, which leaves position_ at 0.
bool UndoManager::CanUndo() const { return !suspended_ && position_ > 0 && position_ <= stepCount(); }

bool UndoManager::CanRedo() const { return !suspended_ && position_ >= 0 && position_ < stepCount(); }

bool UndoManager::addUndoStep(const SIMD::Rect& changed)
{
    if (suspended_ || !undoEnabled || stepLimit() < 1)
        return true;
    bool result = true;
    QString message;
    RunInErrorLadder(message, {sourceFile, __LINE__, QString(), QString()}, [&] {
        SIMD::Rect rect = changed;
        const SIMD::Rect whole = image_->image.source().rect();
        if (!whole.contains(rect))
            rect = rect.intersected(whole);
        if (!rect.isValid()) {
            result = false;
            return;
        }
        // The UndoData constructor overwrites *changeTime_ with the current time, so the old value
        // is kept for an edit that turns out to have changed no pixel.
        const std::int64_t savedTime = *changeTime_;
        auto step = std::make_unique<UndoData>(image_, &previous_, changeTime_, rect);
        if (!step->Capture()) {
            // The failed step still belongs to the unique_ptr and is not in steps_, so the Clear
            // made by the report does not delete it.
            ReportStepError(QStringLiteral("Add"), QString(), step.get());
            return;
        }
        if (step->unchanged_) {
            *changeTime_ = savedTime;
            result = false;
            return;
        }
        // A new edit makes the undone steps useless, but they go only once a real change is
        // captured. With 5 steps and position_ 3, indexes 4 and 3 go; with nothing to redo the
        // range is empty.
        EraseRange(position_, stepCount() - 1, nullptr);
        const std::int32_t limit = stepLimit();
        const std::int32_t count = stepCount();
        // Leaves room for the new step: 10 steps at a limit of 10 lose index 0; if the limit has
        // dropped to 6, indexes 0 to 4 go and 5 remain.
        if (count >= limit)
            EraseRange(0, count - limit, nullptr);
        steps_.push_back(step.release());
        position_ = stepCount();
        mainSection().undoDataExists.set(true);
    });
    // A step failure was already reported inside the ladder and leaves message empty, so it is not
    // reported twice.
    ReportError(QStringLiteral("Add"), message);
    return result;
}

bool UndoManager::undoStep(SIMD::Rect& rect)
{
    bool result = false;
    QString message;
    RunInErrorLadder(message, {sourceFile, __LINE__, QString(), QString()}, [&] {
        if (suspended_ || position_ <= 0 || position_ > stepCount())
            return;
        UndoData* step = steps_[std::size_t(position_ - 1)];
        if (!step || !step->Apply()) {
            // The report may clear the history and delete step with it, so step must not be
            // touched afterwards.
            ReportStepError(QStringLiteral("Undo"), QString(), step);
            return;
        }
        rect = step->rect_;
        *changeTime_ = step->timeBefore_;
        --position_;
        result = true;
    });
    ReportError(QStringLiteral("Undo"), message);
    return result;
}

bool UndoManager::redoStep(SIMD::Rect& rect)
{
    bool result = false;
    QString message;
    RunInErrorLadder(message, {sourceFile, __LINE__, QString(), QString()}, [&] {
        if (suspended_ || position_ < 0 || position_ >= stepCount())
            return;
        // Undoing at position_ 3 applied index 2 and left position_ at 2, so redo takes index 2
        // again and returns to 3.
        UndoData* step = steps_[std::size_t(position_)];
        if (!step || !step->Apply()) {
            ReportStepError(QStringLiteral("Undo"), QString(), step);
            return;
        }
        rect = step->rect_;
        *changeTime_ = step->timeAfter_;
        ++position_;
        result = true;
    });
    ReportError(QStringLiteral("Undo"), message);
    return result;
}

// previous_ stays, so recording can go on from it.
void UndoManager::Clear(ProgressDlg* progress)
{
    (void)progress;
    for (UndoData* step : steps_)
        delete step;
    steps_.clear();
    position_ = 0;
}

void UndoManager::InitSave(ProgressDlg* progress)
{
    QString message;
    RunInErrorLadder(message, {sourceFile, __LINE__, QString(), QString()}, [&] {
        const std::int32_t limit = stepLimit();
        if (suspended_ || !undoEnabled || limit < 1) {
            Clear(progress);
            return;
        }
        while (stepCount() > limit) {
            const std::int32_t count = stepCount();
            // Trims the longer side of the position, the oldest step on a tie. With 5 steps,
            // position_ 3 and limit 3, the front goes twice (3 against 2, then 2 against 2),
            // leaving 3 steps and position_ 1.
            if (position_ != 0 && position_ >= count - position_) {
                delete steps_.front();
                steps_.pop_front();
                --position_;
            } else {
                delete steps_.back();
                steps_.pop_back();
            }
            position_ = std::clamp(position_, 0, stepCount());
        }
        for (UndoData* step : steps_) {
            if (progress)
                progress->StepIt(true);
            if (!step->ConvertStorage()) {
                // The log is taken by value before the report clears steps_. The loop must then
                // end at once, because its iterators and step are gone.
                ReportError(QStringLiteral("InitSave"), step->TakeLog());
                return;
            }
        }
    });
    ReportError(QStringLiteral("Init"), message);
}

void UndoManager::EraseRange(const std::int32_t& first, const std::int32_t& last, ProgressDlg* progress)
{
    // Runs from the highest index down, since each erase shifts the later steps and would make
    // ascending indexes skip some.
    for (std::int32_t index = last; index >= first; --index) {
        if (progress)
            progress->StepIt(true);
        EraseAt(index);
    }
}

void UndoManager::EraseAt(const std::int32_t& index)
{
    if (index < 0 || index >= stepCount())
        return;
    delete steps_[std::size_t(index)];
    steps_.erase(steps_.begin() + index);
    // Keeps position_ at the same step boundary when a step below it goes.
    if (index < position_)
        --position_;
}

void UndoManager::ReportStepError(const QString& operation, const QString& message, UndoData* step)
{
    // The log is taken before ReportError, whose Clear may delete the step.
    QString text = message;
    RunInErrorLadder(text, {sourceFile, __LINE__, QString(), QString()}, [&] {
        if (step)
            text += step->TakeLog();
    });
    ReportError(operation, text);
}

void UndoManager::ReportError(const QString& operation, const QString& message)
{
    // Callers report unconditionally; an empty text means nothing failed and the history stays.
    if (message.isEmpty())
        return;
    QString text;
    RunInErrorLadder(text, {sourceFile, __LINE__, QString(), QString()}, [&] {
        // The hint follows the storage the settings choose now.
        const bool memoryHint = UndoData::UsePageFile();
        text = QStringLiteral("UndoManager::") + operation + QStringLiteral(" : ") + message + QLatin1Char('\n') +
               LoadStringToWstr(memoryHint ? hintMemory : hintFolder);
    });
    theErrDlg.Append(textUndoFailure, text);
    Clear(nullptr);
    // The failed edit may have left the previous-data image apart from the
    // edited image inside its rectangle: retake it, so the next step records
    // only the next edit (and none is taken against a stale copy).
    if (previous_.HasBitmap()) {
        QString ignored;
        if (!image_ || !image_->HasBitmap() ||
            !RunInErrorLadder(ignored, {sourceFile, __LINE__, QString(), QString()},
                              [&] { previous_.CopyFrom(*image_, true); }))
            previous_.Destroy(true);
    }
}

void UndoManager::HoldPreviousData(const bool& keep)
{
    if (keep)
        previous_.CopyFrom(*image_, true);
    else
        previous_.Destroy(true);
}

void UndoManager::ClearAll()
{
    for (UndoManager* manager : liveUndoManagers)
        manager->Clear(nullptr);
    SharedFile::ReleaseSpareSections();
    mainSection().undoDataExists.set(false);
}

std::int64_t UndoManager::TotalSteps()
{
    std::int64_t total = 0;
    for (const UndoManager* manager : liveUndoManagers)
        total += manager->stepCount();
    return total;
}

void SetUndoEnabled(const bool& value)
{
    undoEnabled = value;
    if (!value)
        UndoManager::ClearAll();
}

void rebuildAllUndoData()
{
    const std::int64_t total = UndoManager::TotalSteps();
    if (total == 0)
        return;
    ProgressDlg progress;
    progress.SetStatus(undoEnabled ? textConvertingAll : textDeletingAll, false);
    // Stays null if the window cannot be created; the histories are then converted without
    // progress.
    ProgressDlg* shown = nullptr;
    if (progress.Create()) {
        progress.SetRange(0, int(std::min<std::int64_t>(total, INT32_MAX)));
        progress.SetStep(1, true);
        shown = &progress;
    }
    // A copy: a report inside InitSave never changes the registry, but the
    // loop must not depend on it.
    const std::set<UndoManager*> managers = liveUndoManagers;
    for (UndoManager* manager : managers)
        manager->InitSave(shown);
    // Sections the steps left for the folder, or dropped, go back at once.
    SharedFile::ReleaseSpareSections();
    // With undo off or the limit below 1, InitSave has emptied the histories.
    if (UndoManager::TotalSteps() == 0)
        mainSection().undoDataExists.set(false);
}

} // namespace Kestrova

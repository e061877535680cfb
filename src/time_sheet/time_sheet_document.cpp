/*
 * Keeps one time sheet together with its undo list, its saved state and the folder its file is
 * held in. An edit first changes the sheet and then calls RecordChange, which stamps a new
 * revision, stores a snapshot or a replayable step and notifies the views. Undo rebuilds the sheet
 * from the nearest earlier snapshot, while Redo applies the next entry to the live sheet. The
 * modified flag follows from comparing the current revision with the saved one. Opening and saving
 * set filePath_ and hold its folder before the file is read or written, and undo both if that
 * fails.
 */
#include "time_sheet/time_sheet_document.h"

#include "afx/doc/doc_rules.h"
#include "afx/doc/view.h"
#include "afx/frame/mdi.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/property/file_dialog.h"
#include "common/property/frame_settings.h"
#include "common/property/ini_document.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "main/celvane_app.h"
#include "resource_ids.h"
#include "time_sheet/time_sheet_settings_dlg.h"

#include <cerrno>
#include <ctime>
#include <set>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\time_sheet\\TimeSheetDocument";
// 100 ns steps from 1601 to 1970.
constexpr std::int64_t fileTimeTo1970 = 116444736000000000;

// The sheet file's filter as the sheet's document string names it
// ("タイムシート (*.tolmi_ts)").
QString sheetFilter()
{
    // The filter text comes out of the sheet's document string resource, so the dialogs and the
    // document template share one wording.
    return DocRules::docString(LoadStringToWstr(IDR_TIME_SHEET), DocRules::DocStringIndex::filterName);
}

// The save dialog of sheets and the one of their copies.
Property::FileDialogSection& saveSection()
{
    static Property::FileDialogSection section(QStringLiteral("TimeSheetSave"), sheetFilter(),
                                               QStringLiteral(".tolmi_ts"));
    return section;
}

// Filters and extensions are parallel lists and must keep the same order. OnSaveDocument has to
// know each extension offered here, since it writes nothing for one it does not recognise.
Property::FileDialogSection& saveCopySection()
{
    static Property::FileDialogSection section(
        QStringLiteral("TimeSheetSaveCopy"),
        sheetFilter() + QStringLiteral(";;XPS (*.xps);;ARD (*.ard);;ARDJ (*.ardj);;TSH (*.tsh);;CSV (*.csv)"),
        QStringLiteral(".tolmi_ts;.xps;.ard;.ardj;.tsh;.csv"));
    return section;
}

} // namespace

Property::FileDialogSection& TimeSheetDocument::SaveCopyDialogSection() { return saveCopySection(); }

namespace {

// The selection on screen, kept over an undo or redo.
struct KeptSelection {
    // The four indices are copied by value because Undo replaces the whole sheet object; a
    // reference into the old one would dangle.
    explicit KeptSelection(const TimeSheetData& sheet)
        : aL(sheet.anchorLayer()), aF(sheet.anchorFrame()), cL(sheet.currentLayer()), cF(sheet.currentFrame())
    {
    }
    void restore(TimeSheetData& sheet) const { sheet.SetSelection(aL, aF, cL, cF); }
    std::int32_t aL, aF, cL, cF;
};

std::int64_t systemClock() { return std::int64_t(std::time(nullptr)); }

// Holds the clock that StampChange reads. SetClock swaps it and returns the previous one; passing
// null puts the system clock back.
TimeSheetDocument::Clock& clock()
{
    static TimeSheetDocument::Clock c = &systemClock;
    return c;
}

} // namespace

IMPLEMENT_DYNCREATE(TimeSheetDocument, TolmiDocument)

TimeSheetDocument::Clock TimeSheetDocument::SetClock(Clock c) { return std::exchange(clock(), c ? c : &systemClock); }

// ---- undo entries -----------------------------------------------------------

TimeSheetDocument_UndoData::TimeSheetDocument_UndoData(std::unique_ptr<TimeSheetData> snapshot, std::int64_t changeTime,
                                                       std::uint64_t revision)
    : snapshot_(std::move(snapshot)), changeTime_(changeTime), revision_(revision)
{
}

// A step keeps only what a replay needs: the new text for a text change, otherwise the selection
// and the flag. It reads them from the sheet, so the sheet must already hold the change when the
// step is made.
TimeSheetDocument_UndoData::TimeSheetDocument_UndoData(const TimeSheetData& sheet, std::int32_t code, char flag,
                                                       std::int64_t changeTime, std::uint64_t revision)
    : code_(code), changeTime_(changeTime), revision_(revision)
{
    switch (code) {
    case TimeSheetChange::Title: text_ = sheet.title(); break;
    case TimeSheetChange::CutName: text_ = sheet.cutName(); break;
    case TimeSheetChange::Memo: text_ = sheet.memo(); break;
    default:
        selection_[0] = sheet.anchorLayer();
        selection_[1] = sheet.anchorFrame();
        selection_[2] = sheet.currentLayer();
        selection_[3] = sheet.currentFrame();
        flag_ = flag;
        break;
    }
}

// ---- the document -------------------------------------------------------------

TimeSheetDocument::TimeSheetDocument() : TolmiDocument(true)
{
    // A sheet starts out in the program's current cut; opening a file or saving elsewhere replaces
    // this with the place of that file.
    cutPath_.setDir(theApp.GetCurrentCutDir());
    sheet_ = std::make_unique<TimeSheetData>(&host_);
}

TimeSheetDocument::~TimeSheetDocument()
{
    // The cached contexts let go of their image sets before the view data.
    imageCache_.clear();
    undoList_.clear();
    sheet_.reset();
}

// An empty title means the name is worked out again from the path, or from untitledName_ when
// there is no path. A file c012.tolmi_ts shows as "c012", and as "c012*" while modified.
void TimeSheetDocument::SetTitle(const QString& title)
{
    const QString name = title.isEmpty() ? GetPathName() : title;
    QString text = name.isEmpty() ? untitledName_ : fos::wpath_class(name).stem().toQString();
    if (IsModified())
        text += QLatin1Char('*');
    m_strTitle = text;
    UpdateFrameCounts();
}

// The clip is reached through the class, not through sheet_, so the answer does not depend on
// which sheet is open here.
bool TimeSheetDocument::CanPaste() const { return TimeSheetData::clip().hasCells(); }

bool TimeSheetDocument::CanClearClipboard() const
{
    const TimeSheetClip& c = TimeSheetData::clip();
    return c.hasCells() || c.hasShape();
}

bool TimeSheetDocument::CanPasteRegion() const { return TimeSheetData::clip().hasShape(); }

// The extension picks the writer: the sheet's own format goes through SaveFile, five others
// through Export with a format number. An unknown extension writes nothing and returns false.
bool TimeSheetDocument::OnSaveDocument(const QString& path)
{
    bool saved = false;
    RunInErrorLadderBox({sourceName, 724, {}, path}, [&] {
        const fos::wpath_class target(path);
        struct Kind {
            const char16_t* ext;
            std::int32_t format;
        };
        bool known = false;
        if (File::hasExt(target, u".tolmi_ts")) {
            known = true;
            saved = sheet_->SaveFile(target, SheetFileBound(target, cutPath_, ownFolder_));
        } else {
            for (const Kind k :
                 {Kind{u".xps", 2}, Kind{u".ard", 0}, Kind{u".ardj", 1}, Kind{u".tsh", 3}, Kind{u".csv", 4}}) {
                if (File::hasExt(target, k.ext)) {
                    known = true;
                    saved = sheet_->Export(target, changeTime_, k.format, SheetFileBound(target, cutPath_, ownFolder_));
                    break;
                }
            }
        }
        if (!known || !saved)
            return;
        // Only the document's own file (compared exactly: another name is
        // another file) makes it clean.
        if (!filePath_.empty() && AfxComparePath(path, filePath_.toQString())) {
            savedTime_ = changeTime_;
            savedRevision_ = revision_;
            SetModifiedFlag(false);
        }
    });
    return saved;
}

// Leaves filePath_ and the saved revision alone, so the document stays as modified as it was.
bool TimeSheetDocument::SaveRecoveryCopy(const fos::wpath_class& path)
{
    bool saved = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, path.toQString()}, [&] {
        // The autosave, in the recovery folder of the user's profile.
        saved = sheet_->SaveFile(path, File::Bound::usersOwnFile());
    });
    return saved;
}

bool TimeSheetDocument::RestoreRecoveryCopy(const fos::wpath_class& path)
{
    bool restored = false;
    RunInErrorLadderBox({sourceName, 746, {}, path.toQString()}, [&] {
        if (!sheet_->LoadFile(path))
            return;
        // Recorded as a snapshot, the restored sheet is an undo entry of its own, and its new
        // revision marks the document modified.
        RecordChange(kSnapshotCode, 0, TimeSheetHint::SheetReplaced);
        restored = true;
    });
    return restored;
}

// Takes ownership and does nothing more: no revision, undo entry or view update. The sheet must
// not be null, since other methods dereference sheet_ without a test.
void TimeSheetDocument::ReplaceSheet(std::unique_ptr<TimeSheetData> sheet) { sheet_ = std::move(sheet); }

// ---- the frame picture -----------------------------------------------------------

bool TimeSheetDocument::HasFramePicture() const
{
    return frameFirstLayer_ != kTimeSheetUnset && frameEndLayer_ != kTimeSheetUnset && frameIndex_ != kTimeSheetUnset;
}

// Shows layers from first up to but not including end. The range is remembered even when no image
// gets loaded, so SetImageKind and RefreshImages can ask for the same picture again; the views are
// told only if LoadFrameImages returns true.
void TimeSheetDocument::ShowFrame(std::int32_t first, std::int32_t end, std::int32_t frame)
{
    std::vector<fos::wpath_class> paths;
    sheet_->CollectFrameImagePaths(paths, first, end, frame);
    frameFirstLayer_ = first;
    frameEndLayer_ = end;
    frameIndex_ = frame;
    if (sheet_->LoadFrameImages(host_, paths))
        UpdateAllViews(nullptr, TimeSheetHint::FrameLoaded);
}

void TimeSheetDocument::SetCurrentCell(std::int32_t layer, std::int32_t frame)
{
    RunInErrorLadderBox({sourceName, 391, {}, {}}, [&] {
        // A cell outside the sheet is ignored, and the picture shown before stays.
        if (frame < 0 || frame >= sheet_->frameCount() || layer < 0 || layer >= sheet_->layerCount())
            return;
        ShowFrame(layer, layer + 1, frame);
    });
}

void TimeSheetDocument::SetCurrentFrame(std::int32_t frame)
{
    RunInErrorLadderBox({sourceName, 420, {}, {}}, [&] {
        if (frame < 0 || frame >= sheet_->frameCount())
            return;
        ShowFrame(0, sheet_->layerCount(), frame);
    });
}

void TimeSheetDocument::SetCurrentFrameOfSelection(std::int32_t frame)
{
    RunInErrorLadderBox({sourceName, 408, {}, {}}, [&] {
        if (frame < 0 || frame >= sheet_->frameCount())
            return;
        const TimeSheetData& s = *sheet_;
        std::int32_t first = 0, end = s.layerCount();
        if (s.isLayerSelection() || s.isCellSelection()) {
            // Limits the selection to layers that exist. Layers 2 to 4 of 6 give first 2 and end
            // 5. The sum is made in 64 bits so that a last layer of the largest 32-bit value
            // cannot overflow before it is cut down to the layer count.
            first = std::max(0, s.firstLayer());
            end = std::int32_t(std::min<std::int64_t>(std::int64_t(s.lastLayer()) + 1, s.layerCount()));
        }
        ShowFrame(first, end, frame);
    });
}

void TimeSheetDocument::SetImageKind(std::int32_t kind)
{
    if (!sheet_->SetImageKind(kind))
        return;
    // The new kind counts as a modification, through a new revision, but gets no undo entry.
    StampChange();
    UpdateModifiedFlag();
    UpdateAllViews(nullptr, TimeSheetHint::ImagesChanged);
    if (HasFramePicture())
        ShowFrame(frameFirstLayer_, frameEndLayer_, frameIndex_);
}

// Reloading is no edit: no revision is stamped, so the modified flag does not move.
void TimeSheetDocument::RefreshImages()
{
    sheet_->RefreshImages();
    UpdateAllViews(nullptr, TimeSheetHint::ImagesChanged);
    if (HasFramePicture())
        ShowFrame(frameFirstLayer_, frameEndLayer_, frameIndex_);
}

void TimeSheetDocument::ClearFrame()
{
    RunInErrorLadderBox({sourceName, 431, {}, {}}, [&] {
        // With the range unset, HasFramePicture is false, and a later image change does not bring
        // the picture back.
        frameFirstLayer_ = frameEndLayer_ = frameIndex_ = kTimeSheetUnset;
        viewData.Reset();
        UpdateAllViews(nullptr, TimeSheetHint::All);
    });
}

// ---- undo -------------------------------------------------------------------------

void TimeSheetDocument::StampChange()
{
    changeTime_ = clock()();
    // The counter only grows, also after an undo has set revision_ back. Saved at revision 5,
    // undone to 4 and edited again, the sheet gets 6 and not 5, so it cannot pass for the saved
    // one.
    revision_ = ++revisionCounter_;
}

// Undoing or redoing back to the saved revision makes the document clean again.
void TimeSheetDocument::UpdateModifiedFlag() { SetModifiedFlag(revision_ != savedRevision_); }

// Call this after the sheet has been changed, because an entry describes the state after its
// change.
void TimeSheetDocument::RecordChange(std::int32_t code, char flag, LPARAM hint)
{
    // Has to come before the push, since the entry stores this time and revision.
    StampChange();
    UpdateModifiedFlag();
    // Periodic snapshots keep replays short. At undoIndex_ 9 the next entry is number 10, so a cel
    // value is stored there as a snapshot; any other code stays a step, and the search in Undo
    // then goes further back.
    if (code == kSnapshotCode || (code >= TimeSheetChange::LowestCelValue && (undoIndex_ + 1) % 10 == 0))
        PushUndoSnapshot();
    else
        PushUndoStep(code, flag);
    UpdateAllViews(nullptr, hint);
}

void TimeSheetDocument::PushUndoStep(std::int32_t code, char flag)
{
    // A new edit ends the redo branch. The entries after undoIndex_ must go first, or the new one
    // would not land at undoIndex_ + 1.
    DropRedoEntries();
    RunInErrorLadderBox({sourceName, 177, {}, {}}, [&] {
        undoList_.push_back(std::make_unique<TimeSheetDocument_UndoData>(*sheet_, code, flag, changeTime_, revision_));
        // Raised only after push_back has succeeded, so an error leaves the index on an entry that
        // exists.
        ++undoIndex_;
    });
}

void TimeSheetDocument::PushUndoSnapshot()
{
    DropRedoEntries();
    RunInErrorLadderBox({sourceName, 142, {}, {}}, [&] {
        // The entry gets a deep copy of its own; later edits to sheet_ must not reach it.
        undoList_.push_back(std::make_unique<TimeSheetDocument_UndoData>(std::make_unique<TimeSheetData>(*sheet_),
                                                                         changeTime_, revision_));
        ++undoIndex_;
    });
}

void TimeSheetDocument::DropRedoEntries()
{
    // With 8 entries and undoIndex_ 4, entries 5 to 7 are dropped and 0 to 4 remain.
    while (std::int32_t(undoList_.size()) > undoIndex_ + 1)
        undoList_.pop_back();
}

// Repeats one recorded edit on the given sheet, which must be in the state just before it. The
// selection is set first because the cell operations work on the selection. Callers put the user's
// own selection back afterwards.
void TimeSheetDocument::ApplyUndoStep(TimeSheetData& sheet, const TimeSheetDocument_UndoData& entry)
{
    sheet.SetSelection(entry.selection_[0], entry.selection_[1], entry.selection_[2], entry.selection_[3]);
    switch (entry.code_) {
    case TimeSheetChange::Title: sheet.SetTitle(entry.text_); break;
    case TimeSheetChange::CutName: sheet.SetCutName(entry.text_); break;
    case TimeSheetChange::Memo: sheet.SetMemo(entry.text_); break;
    case TimeSheetChange::InsertCells: sheet.InsertCells(); break;
    case TimeSheetChange::DeleteCells: sheet.DeleteCells(); break;
    case TimeSheetChange::Cut:
        if (sheet.IsCopyableSelection()) {
            sheet.CopySelection();
            sheet.SetSelectedCells(0, 0);
        }
        break;
    case TimeSheetChange::Paste: sheet.Paste(); break;
    case TimeSheetChange::SetHidden: sheet.SetHiddenForSelection(entry.flag_ == 1); break;
    case TimeSheetChange::StepNumber: sheet.StepNumberFromAbove(entry.flag_ == 1); break;
    default:
        // From LowestCelValue upwards the code is itself the value to write into the selected
        // cells. Lower codes without a case above change nothing.
        if (entry.code_ >= TimeSheetChange::LowestCelValue)
            sheet.SetSelectedCells(entry.code_, entry.flag_);
        break;
    }
}

// The entry at undoIndex_ describes the sheet on screen, so undoing means rebuilding the entry
// before it. From index 7 with the nearest snapshot at 0, the snapshot is copied and steps 1 to 6
// are replayed.
void TimeSheetDocument::Undo()
{
    if (!CanUndo())
        return;
    const KeptSelection kept(*sheet_);
    RunInErrorLadderBox({sourceName, 240, {}, {}}, [&] {
        const std::int32_t i = undoIndex_ - 1;
        std::int32_t k = i;
        while (k >= 0 && !undoList_[std::size_t(k)]->snapshot_)
            --k;
        // The list always begins with a snapshot; without one there is
        // nothing to rebuild from.
        if (k < 0)
            return;
        const TimeSheetDocument_UndoData& base = *undoList_[std::size_t(k)];
        // The replay runs on a copy, so the stored snapshot stays intact for later undos, and an
        // error part way leaves the current sheet and index untouched.
        auto copy = std::make_unique<TimeSheetData>(*base.snapshot_);
        std::int64_t time = base.changeTime_;
        std::uint64_t revision = base.revision_;
        for (std::int32_t j = k + 1; j <= i; ++j) {
            const TimeSheetDocument_UndoData& step = *undoList_[std::size_t(j)];
            if (step.snapshot_)
                continue;
            ApplyUndoStep(*copy, step);
            time = step.changeTime_;
            revision = step.revision_;
        }
        // Index, sheet, time and revision change together, and only once the replay is complete.
        undoIndex_ = i;
        sheet_ = std::move(copy);
        changeTime_ = time;
        revision_ = revision;
    });
    kept.restore(*sheet_);
    UpdateModifiedFlag();
    UpdateAllViews(nullptr, TimeSheetHint::Undone);
}

void TimeSheetDocument::Redo()
{
    if (!CanRedo())
        return;
    const KeptSelection kept(*sheet_);
    RunInErrorLadderBox({sourceName, 277, {}, {}}, [&] {
        const TimeSheetDocument_UndoData& entry = *undoList_[std::size_t(undoIndex_ + 1)];
        // A snapshot is copied, not moved, because the entry must still serve the next undo or
        // redo.
        if (entry.snapshot_)
            sheet_ = std::make_unique<TimeSheetData>(*entry.snapshot_);
        else
            ApplyUndoStep(*sheet_, entry);
        ++undoIndex_;
        changeTime_ = entry.changeTime_;
        revision_ = entry.revision_;
    });
    kept.restore(*sheet_);
    UpdateModifiedFlag();
    UpdateAllViews(nullptr, TimeSheetHint::Redone);
}

// ---- open and save ---------------------------------------------------------------

File::Bound TimeSheetDocument::holdPlace()
{
    // An opened sheet belongs where it lies, not to the program's current
    // cut, and its place is held from the name given before anything of it
    // is read: the cut folder above it (the open cut's own hold when it is
    // that one), else its own folder, opened from its parent without
    // following a link.
    ownFolder_ = File::Bound::none();
    // Lets go of the previous file's place first, so an error below cannot leave the old cut
    // standing for the new file.
    cutPath_.clear();
    const std::filesystem::path folder = filePath_.path().lexically_normal().parent_path();
    const fos::wpath_class cut = SheetPlaceCutDir(filePath_);
    if (!cut.empty()) {
        if (!cutPath_.setDir(cut))
            throw OS::FileError(filePath_.native(),
                                "the folder " + cut.native() + " was moved or replaced while it was open", ESTALE);
        // Checks that the sheet's folder really lies in the cut. For the cut /work/c012, a sheet
        // in /work/c012/sheets gives "sheets" and uses the cut's hold; one in /work/other gives
        // "../other" and falls through to its own folder.
        const std::filesystem::path relative = folder.lexically_relative(cutPath_.dir().path().lexically_normal());
        if (!relative.empty() && *relative.begin() != "..")
            return cutPath_.bound();
        cutPath_.clear();
    }
    ownFolder_ = File::Bound(OS::Bound::heldWithoutLink(folder.native()));
    return ownFolder_;
}

void TimeSheetDocument::holdLayersCut()
{
    // A sheet in no cut takes the cut its layers name, once it is read.
    if (cutPath_.isValid())
        return;
    // Needs filePath_ and a loaded sheet, since the cut is looked up from both. If none is found
    // or it cannot be held, cutPath_ stays empty and the sheet counts as being in no cut.
    const fos::wpath_class cut = SheetCutDir(filePath_, *sheet_);
    if (cut.empty() || !cutPath_.setDir(cut))
        cutPath_.clear();
}

void TimeSheetDocument::holdOwnPlace()
{
    try {
        holdPlace();
    } catch (const OS::FileError&) {
        // Nothing held: a sheet the user saved there through a dialog is
        // the user's own file (SheetFileBound).
    }
    holdLayersCut();
}

bool TimeSheetDocument::OnOpenDocument(const QString& path)
{
    if (theApp.GetOpenDocumentCount() > Property::theProp.mainSection.maxOpenFiles.get()) {
        theErrDlg.Append(IDS_TOO_MANY_FILES, path);
        return false;
    }
    const fos::wpath_class file(path);
    if (!File::hasExt(file, u".tolmi_ts"))
        return false;
    // Why the file is no sheet reaches the error window, naming the file,
    // and so do the reader's own refusals (a folder, a FIFO, a size past
    // the limit, text in no known encoding).
    // What is read is the file in the place held: the folder exchanged for
    // a link meanwhile shows nothing of where the link leads.
    QString why;
    bool loaded = false;
    // Set before the read because holdPlace works out the folder from filePath_; the failure
    // branch below clears it again.
    filePath_ = file;
    File::Bound place = File::Bound::none();
    RunInErrorLadder(why, {sourceName, __LINE__, {}, path}, [&] {
        place = holdPlace();
        loaded = sheet_->LoadFile(file, place);
        // Turns a plain false from LoadFile into an error, so a refused sheet fills the reason
        // text the same way as a failed file access.
        if (!loaded)
            throw Property::FormatError(path.toStdString() + ": " + sheet_->loadRefusal());
    });
    if (!loaded) {
        filePath_ = fos::wpath_class();
        ownFolder_ = File::Bound::none();
        cutPath_.clear();
        theErrDlg.Append(IDS_TIME_SHEET_FILE, why);
        return false;
    }
    holdLayersCut();
    // The time of the file read, in the place held.
    const std::int64_t written = File::lastWriteTime(file, place);
    // The file time counts 100 ns steps, 10,000,000 to the second. A value of 116444736600000000
    // leaves 600000000 after the subtraction, which is 60 seconds after 1970. Times up to 1970
    // become 0.
    savedTime_ = changeTime_ = written > fileTimeTo1970 ? (written - fileTimeTo1970) / 10000000 : 0;
    // The sheet as read is the saved state, so the modified flag is measured from this revision.
    savedRevision_ = revision_;
    // A layer that lost its cut folder is mended in the settings dialog
    // (one notice, however many layers are broken). Of several sheets
    // opened together, the broken ones are named once after them all.
    bool broken = false;
    for (std::int32_t i = 0; i < sheet_->layerCount() && !broken; ++i)
        broken = sheet_->GetLayer(i).cutPath().dir().empty();
    // Stays true only if the settings were confirmed; the flag is then left as EditSettings set
    // it. If that recorded a change, the undo list already begins with the mended sheet.
    bool mended = false;
    if (broken && !theApp.GatherSheetToMend(path)) {
        ShowMessageBox(IDS_SHEET_BROKEN_LINKS, MB_OK, boxIconForType);
        mended = EditSettings(false);
    }
    if (!mended)
        SetModifiedFlag(false);
    // Confirmed without a change recorded nothing: the list still needs its
    // first snapshot.
    if (undoList_.empty())
        PushUndoSnapshot();
    theApp.AddToRecentFileList(path);
    return true;
}

bool TimeSheetDocument::OnNewDocument()
{
    bool made = false;
    RunInErrorLadderBox({sourceName, 598, {}, {}}, [&] {
        // Behind the settings dialog the tab reads the untitled text (the
        // template's default title is its document name with a number);
        // the number comes once the sheet is made.
        untitledName_ = LoadStringToWstr(IDS_SHEET_UNTITLED);
        SetTitle(QString());
        // Cancelling the dialog or confirming a sheet without layers makes no document, and no
        // number is used up.
        if (!EditSettings(true) || sheet_->layerCount() == 0)
            return;
        // One number per process, taken only by a sheet that is made.
        static int counter = 0;
        untitledName_ = LoadStringToWstr(IDS_SHEET_UNTITLED) + QStringLiteral("-%1").arg(++counter);
        SetTitle(QString());
        // The base call marks a new document clean in MFC, so the flag has to be worked out again
        // after it.
        made = CDocument::OnNewDocument();
        // The sheet was never saved: it stays modified, so closing it asks.
        UpdateModifiedFlag();
    });
    return made;
}

// Returns true when the dialog was confirmed, even if nothing was changed. The dialog edits a
// copy, so cancelling drops its changes to the sheet.
bool TimeSheetDocument::EditSettings(bool newSheet)
{
    bool confirmed = false;
    RunInErrorLadderBox({sourceName, 325, {}, {}}, [&] {
        if (newSheet && sheet_->layerCount() == 0 && cutPath_.isValid()) {
            CutPath::NameSet folders;
            if (cutPath_.enumPaintSubDir(folders)) {
                // The set sorts the names and merges folders with the same stem: "A.1" and "A.2"
                // both have the stem "A" and give one layer. Appending at layerCount() keeps that
                // order.
                std::set<fos::wpath_class> stems;
                for (const fos::wpath_class& folder : folders)
                    stems.insert(folder.stem());
                for (const fos::wpath_class& stem : stems)
                    sheet_->InsertLayerAt(sheet_->layerCount(), cutPath_.dir(), stem);
            }
            sheet_->SetTitle(Property::frameSettings().titleText.get());
            sheet_->SetCutName(cutPath_.dir().stem().toQString());
        }
        // Done before the copy is taken, so the dialog starts with a usable size too.
        if (sheet_->sheetSize().width() <= 0 || sheet_->sheetSize().height() <= 0)
            sheet_->UpdateSheetSize();
        auto copy = std::make_unique<TimeSheetData>(*sheet_);
        TimeSheetSettingsDlg dialog(copy.get(), &cutPath_, nullptr);
        if (dialog.DoModal() != IDOK)
            return;
        confirmed = true;
        // An unchanged sheet needs no undo entry, except a new one: its list must begin with a
        // snapshot, and the new revision makes it modified.
        if (*copy == *sheet_) {
            if (newSheet)
                RecordChange(kSnapshotCode, 0, TimeSheetHint::SheetReplaced);
            else
                UpdateAllViews(nullptr, TimeSheetHint::SheetReplaced);
        } else {
            // The move must come before RecordChange, which takes its snapshot from sheet_.
            sheet_ = std::move(copy);
            RecordChange(kSnapshotCode, 0, TimeSheetHint::SheetReplaced);
        }
    });
    // Runs after a cancel or an error as well, so the size fits whichever sheet is now in place.
    sheet_->UpdateSheetSize();
    return confirmed;
}

bool TimeSheetDocument::DoFileSave()
{
    const fos::wpath_class own(GetPathName());
    // Saves without asking only when the file still exists and can be written; otherwise the empty
    // path makes DoSave open its dialog.
    if (!own.empty() && fos::exists(own) && !File::isReadOnly(own))
        return DoSave(GetPathName(), true);
    return DoSave(QString(), true);
}

// With replace set, a given path is saved at once and an empty one asks for a name. Without
// replace the copy dialog opens whatever path was given. Cancelling either dialog returns false
// and changes no document state.
bool TimeSheetDocument::DoSave(const QString& path, bool replace)
{
    bool saved = false;
    RunInErrorLadderBox({sourceName, 560, {}, path}, [&] {
        fos::wpath_class chosen(path);
        if (replace && chosen.empty()) {
            ActivateFirstView();
            saveSection().folder.set(cutPath_.dir());
            saveSection().path.set(fos::wpath_class(ProposedFileName()));
            if (!Dialog::saveFile(chosen, saveSection(), LoadStringToWstr(IDS_SAVE_AS_CAPTION), theApp.GetMainWnd()))
                return;
        } else if (!replace) {
            ActivateFirstView();
            // With no folder remembered the copy starts in the sheet's cut.
            if (!Dialog::saveFile(chosen, saveCopySection(), LoadStringToWstr(IDS_SAVE_COPY_CAPTION),
                                  theApp.GetMainWnd(), cutPath_.dir()))
                return;
        }
        if (chosen.empty())
            return;
        // A copy under the sheet's own name (compared exactly) is a save.
        if (!replace && !AfxComparePath(chosen.toQString(), filePath_.toQString())) {
            // The document keeps its own path here; the copy is written under the other name and
            // then opened as a document of its own.
            if (!CDocument::DoSave(chosen.toQString(), false))
                return;
            theApp.OpenImageDocument(chosen);
            saved = true;
            return;
        }
        const fos::wpath_class previous = filePath_;
        const bool moved = !(chosen == previous);
        // Must be set before the base call, because OnSaveDocument compares against it and takes
        // its write bound from the folder held for it.
        filePath_ = chosen;
        // Saved elsewhere, the sheet lives there from now on.
        if (moved)
            holdOwnPlace();
        saved = CDocument::DoSave(chosen.toQString(), true);
        if (!saved) {
            // The save failed, so the document goes back to its old file and holds that file's
            // place again.
            filePath_ = previous;
            if (moved)
                holdOwnPlace();
        }
    });
    return saved;
}

QString TimeSheetDocument::ProposedFileName() const
{
    const QString extension = saveSection().defaultExtension();
    const QString cutName = sheet_ ? sheet_->cutName().trimmed() : QString();
    // A cut name that toValidFileName would alter is not proposed at all, so the proposal never
    // differs silently from the cut name.
    const bool usable = !cutName.isEmpty() && cutName == File::toValidFileName(cutName);
    const fos::wpath_class folder = cutPath_.dir();
    // If c012.tolmi_ts already lies in the cut folder, the untitled name is proposed instead, so
    // the default does not point at an existing sheet. A document that was never new has no
    // untitled name and gets an empty proposal.
    if (usable && (folder.empty() || !fos::exists(folder / fos::wpath_class(cutName + extension))))
        return cutName + extension;
    return untitledName_.isEmpty() ? QString() : untitledName_ + extension;
}

void TimeSheetDocument::ActivateFirstView()
{
    // Does nothing when the document has no view or the view's parent is not an MDI child frame.
    POSITION position = GetFirstViewPosition();
    CView* view = position ? GetNextView(position) : nullptr;
    auto* frame = view ? dynamic_cast<CMDIChildWndEx*>(view->GetParentFrame()) : nullptr;
    if (frame)
        frame->MDIActivate();
}

} // namespace Kestrova

// TimeSheetDocument: the document of one exposure sheet, new or kept in a
// ".tolmi_ts" file. It owns the sheet, its undo list (snapshots of the
// whole sheet and steps that repeat one edit), the cut folder it was made
// in, its file path and the frame picture its preview shows, composed in
// the base's view data from a cache of opened cel images. It answers the
// image documents' questions with the fixed values of a sheet.
//
// Modified state: every change takes the next value of a revision counter
// that undo and redo restore and a save to the document's own path marks;
// the document is modified while its revision differs from the saved one.
// (Change times, in seconds, are kept for the exports and the views; two
// edits in one second would be one time.)
#pragma once

#include "common/file/file.h"
#include "document_view/tolmidocument.h"
#include "time_sheet/time_sheet_data.h"
#include "time_sheet/view_data_image_host.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Kestrova {

namespace Property {
class FileDialogSection;
}
class TimeSheetDocument;

// The update hints a sheet document sends its views (UpdateAllViews): what
// changed. Plain enumerators, as the hint travels as the views' LPARAM.
namespace TimeSheetHint {
enum Hint : LPARAM {
    All = 0, // the class library's plain update; also the frame picture cleared
    TitleChanged = 1,
    CutNameChanged = 2,
    MemoChanged = 3,
    Undone = 4,
    Redone = 5,
    LayersHidden = 6, // a layer's hidden flag
    CellsWritten = 7,
    NumbersStepped = 8,
    CellsInserted = 10, // cells or rows
    CellsDeleted = 11,
    CellsCut = 12,
    CellsCopied = 13,
    ShapeCopied = 14, // the selection's shape
    CellsPasted = 15,
    ShapePasted = 16,
    ClipCleared = 17,
    SelectionChanged = 18,
    ImagesChanged = 19, // the images or the image kind
    FrameLoaded = 20,   // the frame picture
    SheetReplaced = 21, // replaced or reloaded
};
} // namespace TimeSheetHint

// The change codes of RecordChange and the undo steps: LowestCelValue and
// above are the cel value written into the selected cells (-1 a hold
// line, 0 an empty cell, the letter in the flag); the codes below name the
// operation a step replays. The whole sheet is recorded with
// TimeSheetDocument::kSnapshotCode. Plain enumerators, as a code may be a
// cel number.
namespace TimeSheetChange {
enum Code : std::int32_t {
    LowestCelValue = -1,
    Title = -2,
    CutName = -3,
    Memo = -4,
    InsertCells = -5,
    DeleteCells = -6,
    Cut = -7,
    Paste = -8,
    SetHidden = -9,
    StepNumber = -10,
};
} // namespace TimeSheetChange

// One entry of the undo list: a snapshot of the whole sheet, or a step
// (code, flag, the selection it acted on, a text).
class TimeSheetDocument_UndoData {
public:
    TimeSheetDocument_UndoData(std::unique_ptr<TimeSheetData> snapshot, std::int64_t changeTime,
                               std::uint64_t revision);
    TimeSheetDocument_UndoData(const TimeSheetData& sheet, std::int32_t code, char flag, std::int64_t changeTime,
                               std::uint64_t revision);
    virtual ~TimeSheetDocument_UndoData() = default;

    std::unique_ptr<TimeSheetData> snapshot_;
    std::int32_t selection_[4] = {0, 0, 0, 0};
    std::int32_t code_ = 0;
    char flag_ = 0;
    QString text_;
    std::int64_t changeTime_ = 0;
    std::uint64_t revision_ = 0;
};

class TimeSheetDocument : public TolmiDocument {
    DECLARE_DYNCREATE(TimeSheetDocument)
public:
    // The snapshot code: a change recorded with it is a snapshot entry.
    static constexpr std::int32_t kSnapshotCode = -2147483647 - 1;
    // Seconds since 1970 (a test sets its own clock; none: the system's).
    using Clock = std::int64_t (*)();
    static Clock SetClock(Clock clock);

    TimeSheetDocument();
    ~TimeSheetDocument() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void SetTitle(const QString& title) override;
    // A new sheet: the settings dialog first (a new sheet in a cut gets one
    // layer per paint folder); false, and no document, when it is cancelled
    // or leaves the sheet without a layer.
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    bool DoSave(const QString& path, bool replace = true) override;
    bool DoFileSave() override;
    // Brings the document's first frame to the front of the main frame.
    void ActivateFirstView();
    // The name a sheet never saved is offered in its cut's folder: the cut's
    // name of its header, or its untitled name when a file of that name is
    // there already or the header's name can be no file's.
    QString ProposedFileName() const;
    // Runs the settings dialog on a copy of the sheet, which replaces the
    // sheet after OK; true after OK. newSheet: a sheet without layers in a
    // cut first gets one layer per paint folder, the title text and the
    // cut's name, and OK records the sheet even when the dialog changed
    // nothing.
    bool EditSettings(bool newSheet);

    // ---- menu commands
    void OnUpdateSave(CCmdUI* cmdUI);
    void OnSaveCopyAs();
    void OnUpdateHasFrames(CCmdUI* cmdUI);
    void OnExport();
    void OnUpdateSavedHasFrames(CCmdUI* cmdUI);
    void OnSaveLayerMaterials();
    void OnSaveLayerMovies();
    void OnSheetSettings();
    // The sheet has a layer with cells.
    bool HasFrames() const;
    // The file dialog settings the export command uses at a frame rate.
    static Property::FileDialogSection& ExportDialogSection(std::int32_t framesPerSecond);
    // The file dialog settings of save a copy.
    static Property::FileDialogSection& SaveCopyDialogSection();

    const std::int32_t& GetImageState() const override { return imageState_; }
    const bool& IsReadOnlyImage() const override { return readOnly_; }
    const std::int64_t& GetChangeTime() const override { return changeTime_; }
    const CutPath& GetCutPath() const override { return cutPath_; }
    const fos::wpath_class& GetFilePath() const override { return filePath_; }
    const fos::wpath_class& GetLinePath() const override { return emptyPath_; }
    const fos::wpath_class& GetPaintPath() const override { return emptyPath_; }
    const fos::wpath_class& GetCellPath() const override { return emptyPath_; }
    const fos::wpath_class& GetCutName() const override { return emptyPath_; }
    const fos::wpath_class& GetFileName() const override { return emptyPath_; }
    bool IsUndoEnabled() const override { return true; }
    bool HasUndoData() const override { return CanUndo() || CanRedo(); }
    bool CanUndo() const override { return undoIndex_ > 0; }
    bool CanRedo() const override { return undoIndex_ < std::int32_t(undoList_.size()) - 1; }
    bool CanCopy() const override { return sheet_->IsCopyableSelection(); }
    bool CanCut() const override { return sheet_->IsCopyableSelection(); }
    bool CanPaste() const override;
    bool CanClearClipboard() const;
    bool CanPasteRegion() const override;
    bool CanPasteTransfer() const override { return true; }
    bool SaveRecoveryCopy(const fos::wpath_class& path) override;
    bool RestoreRecoveryCopy(const fos::wpath_class& path) override;

    // ---- the frame picture
    void ShowFrame(std::int32_t first, std::int32_t end, std::int32_t frame);
    void SetCurrentCell(std::int32_t layer, std::int32_t frame);
    void SetCurrentFrame(std::int32_t frame);
    void SetCurrentFrameOfSelection(std::int32_t frame);
    void SetImageKind(std::int32_t kind);
    void RefreshImages();
    void ClearFrame();

    // ---- movies
    // Writes the whole-sheet movie beside the sheet file with the image
    // kind the preview shows, and plays it when it was written.
    void EncodeAndPlay(std::uint8_t imageKind);
    // The sheet has a file and a cel image of the shown kind.
    bool CanEncodeAndPlay() const;

    // ---- undo
    // A change just made to the sheet: a TimeSheetChange code (or a cel
    // value), its flag, and the TimeSheetHint sent to the views.
    void RecordChange(std::int32_t code, char flag, LPARAM hint);
    void PushUndoStep(std::int32_t code, char flag);
    void PushUndoSnapshot();
    void DropRedoEntries();
    void Undo();
    void Redo();
    static void ApplyUndoStep(TimeSheetData& sheet, const TimeSheetDocument_UndoData& entry);

    TimeSheetData& sheet() { return *sheet_; }
    const TimeSheetData& sheet() const { return *sheet_; }
    // Replaces the sheet (the settings dialog's confirmed copy).
    void ReplaceSheet(std::unique_ptr<TimeSheetData> sheet);
    const std::vector<std::unique_ptr<TimeSheetDocument_UndoData>>& undoList() const { return undoList_; }
    std::int32_t undoIndex() const { return undoIndex_; }
    std::int32_t frameFirstLayer() const { return frameFirstLayer_; }
    std::int32_t frameEndLayer() const { return frameEndLayer_; }
    std::int32_t frameIndex() const { return frameIndex_; }
    std::size_t cachedImageCount() const { return imageCache_.size(); }
    void SetUntitledName(const QString& name) { untitledName_ = name; }

private:
    bool HasFramePicture() const;
    // Layer images of the layers' folders, for both per-layer commands.
    void SaveLayerMoviesTo(bool materials, int line);
    // Stamps a change: the time now and the next revision.
    void StampChange();
    void UpdateModifiedFlag();

    std::deque<std::unique_ptr<D2DViewDataContext>> imageCache_;
    // The view data and the cache as the sheet reaches them.
    ViewDataImageHost host_{viewData, imageCache_};
    std::unique_ptr<TimeSheetData> sheet_;
    std::vector<std::unique_ptr<TimeSheetDocument_UndoData>> undoList_;
    std::int32_t imageState_ = 3;
    bool readOnly_ = false;
    fos::wpath_class emptyPath_;
    // Holds the place of filePath_ from its name: the cut folder above it,
    // or the sheet's own folder (ownFolder_) for a sheet in no cut; answers
    // that hold, which the sheet is read through. Throws OS::FileError when
    // neither can be held (ELOOP for a link in the folder's place, ESTALE
    // for a cut whose name no longer leads to its hold).
    File::Bound holdPlace();
    // For a sheet in no cut, the cut its layers name (read from the sheet).
    void holdLayersCut();
    // Both, for a sheet saved elsewhere.
    void holdOwnPlace();
    CutPath cutPath_;
    // The sheet's own folder, held (without following a link) when the
    // sheet is opened or saved: the bound of its writes in no cut.
    File::Bound ownFolder_ = File::Bound::none();
    fos::wpath_class filePath_;
    std::int32_t undoIndex_ = -1;
    std::int64_t savedTime_ = 0;
    std::int64_t changeTime_ = 0;
    std::uint64_t revisionCounter_ = 0;
    std::uint64_t revision_ = 0;
    std::uint64_t savedRevision_ = 0;
    std::int32_t frameFirstLayer_ = kTimeSheetUnset;
    std::int32_t frameEndLayer_ = kTimeSheetUnset;
    std::int32_t frameIndex_ = kTimeSheetUnset;
    QString untitledName_;
};

// The whole-sheet movie's path: the sheet file without its extension, "_",
// the visible layers' cel names, "_", the frame rate, "fps_", width "×"
// height, "_", the code's letters and digits, ".avi". Empty, with the id of
// the refusal, for a sheet without a file (IDS_MOVIE_NO_FILE_PATH),
// without a visible layer name (IDS_SHEET_NO_VISIBLE_LAYER) or with a
// visible cel name that is no part of a file name (IDS_MOVIE_CEL_NAME_REFUSED,
// that name in refusedName).
fos::wpath_class WholeSheetMoviePath(const fos::wpath_class& sheetFile, const TimeSheetData& sheet, unsigned& refusal,
                                     QString* refusedName = nullptr);
// The folder the whole-sheet movie is written within: the cut's hold when
// the sheet file lies in the cut, else the sheet's own folder as held when
// the sheet was opened or saved (ownFolder). A folder below the bound (a
// "ts" sub-folder of the cut) swapped for a link later is never followed,
// and a bound whose name no longer leads to it refuses the movie.
File::Bound WholeSheetMovieBound(const fos::wpath_class& sheetFile, const CutPath& cut, const File::Bound& ownFolder);

} // namespace Kestrova

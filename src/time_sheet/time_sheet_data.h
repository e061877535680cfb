// The exposure sheet of a cut: layers (columns) of cells over frames (rows),
// the sheet's texts and movie settings, one selection, the process-wide clip
// of copied cells, and each layer's tie to the line, paint and cel images of
// its cut.
//
// A cell is a cel number (-1 hold line, 0 empty, 1 to 999 a cel) and a
// letter (0 or 'a' to 'z'). A hold line shows the value above it; holds at
// the top of a layer show nothing. Every operation that changes cells ends
// with all layers equally long, and returns true only when something
// changed (only then does the document record a change).
//
// The sheet reaches its document's view data and image cache through one
// small interface, TimeSheetImageHost, and the system clipboard through a
// sink installed by the application (none: nothing is written).
// User-interface thread only.
#pragma once

#include "common/cut/cut_path.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "time_sheet/movie_settings.h"
#include "time_sheet/time_sheet_rules.h"

#include <QPoint>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CWnd;

namespace Kestrova {

class MovieEncoder;
class MovieFrameRenderer;
class ProgressDlg;
struct MovieFrameSelection;

namespace Property {
class SettingsStoreINI;
class TsLayerSection;
} // namespace Property

struct TimeSheetCell {
    std::int32_t number = -1;
    char letter = 0;
    bool isHold() const { return number < 0; }
    friend bool operator==(const TimeSheetCell&, const TimeSheetCell&) = default;
};

// What the sheet needs of its document's view data (the frame picture) and
// of the document's cache of opened images. The document implements it on
// D2DViewData and D2DViewDataContext; tests record the calls.
class TimeSheetImageHost {
public:
    virtual ~TimeSheetImageHost() = default;
    // The image path of every context the view data shows, in order (an
    // empty path for an empty context).
    virtual std::vector<fos::wpath_class> ShownImagePaths() const = 0;
    // Resets the view data and adds the images in order.
    virtual void ShowImages(const std::vector<fos::wpath_class>& paths) = 0;
    // The compose size of the view data.
    virtual void SetSheetSize(const SIMD::Size& size) = 0;
    // The cache, front (oldest) to back (most recently used).
    virtual std::size_t CachedCount() const = 0;
    virtual fos::wpath_class CachedPath(std::size_t index) const = 0;
    virtual void MoveCachedToBack(std::size_t index) = 0;
    // Opens the image in a new context at the back; false (and nothing
    // cached) when it did not open.
    virtual bool OpenCached(const fos::wpath_class& path) = 0;
    virtual void DropOldestCached() = 0;
    // The size of an image loaded in the program.
    virtual bool GetOpenImageSize(const fos::wpath_class& path, SIMD::Size& size) const = 0;
};

// The bound a sheet file or an export of it is written within: the cut's
// hold when file lies in the cut, ownFolder (the sheet's own folder, held)
// when file lies there, else File::Bound::usersOwnFile() (a file saved
// through a dialog outside any cut).
File::Bound SheetFileBound(const fos::wpath_class& file, const CutPath& cut, const File::Bound& ownFolder);

class TimeSheetData;
// The cut a sheet file belongs to, found from its own place: the nearest
// cut folder above it (the folder holding the cut's trees), else the cut
// folder its first layer with one names; empty for a sheet in no cut.
fos::wpath_class SheetCutDir(const fos::wpath_class& sheetFile, const TimeSheetData& sheet);
// The nearest cut folder above a sheet file, told by the folders' names
// alone (before the sheet is read); empty when it lies in none.
fos::wpath_class SheetPlaceCutDir(const fos::wpath_class& sheetFile);

// Where copied cells go as text, and the clear of the system clipboard.
class TimeSheetClipboardSink {
public:
    virtual ~TimeSheetClipboardSink() = default;
    virtual void SetClipboardText(const QString& text) = 0;
    virtual void ClearClipboard() = 0;
};

class TimeSheetLayer {
public:
    using Column = std::vector<TimeSheetCell>;

    std::int32_t length() const { return std::int32_t(cells_->size()); }
    const Column& cells() const { return *cells_; }
    const CutPath& cutPath() const { return cutPath_; }
    const fos::wpath_class& celName() const { return celName_; }
    bool isHidden() const { return isHidden_; }
    const std::map<QString, fos::wpath_class>& imageMap(int kind) const
    {
        return images_->imageMaps[std::size_t(kind)];
    }
    const std::set<fos::wpath_class>& imageFiles(int kind) const { return images_->imageFiles[std::size_t(kind)]; }
    const std::map<QString, std::int32_t>& materialNumbers() const { return images_->materialNumbers; }

    // The cel shown at frame (holds resolved upward) and the frame where
    // that value stands; the empty cell at frame 0 when nothing is shown.
    TimeSheetCell FindCelAtOrBefore(std::int32_t frame, std::int32_t& at) const;
    // The first value at or below frame and its frame; the empty cell and
    // the length when there is none.
    TimeSheetCell FindCelAtOrAfter(std::int32_t frame, std::int32_t& at) const;

    bool SetCells(std::int32_t first, std::int32_t last, std::int32_t number, char letter);
    bool InsertCells(std::int32_t first, std::int32_t last);
    bool DeleteCells(std::int32_t first, std::int32_t last);
    bool RepeatInput(std::int32_t first, std::int32_t last, std::int32_t start, std::int32_t end,
                     std::int32_t interval);

    void CopyCells(Column& column, std::int32_t first, std::int32_t last) const;
    bool PasteCells(const Column& column, std::int32_t first, std::int32_t last);

    bool SetFolder(const fos::wpath_class& path, const fos::wpath_class& name);
    bool SetCelName(const fos::wpath_class& name);
    bool SetHidden(bool hidden);
    bool ListCelFolders(std::set<fos::wpath_class>& names) const;

    bool RefreshImages();
    fos::wpath_class GetCellImagePath(int kind, std::int32_t frame) const;
    std::int32_t GetMaterialNumber(const TimeSheetCell& cell) const;

    void SaveSection(Property::TsLayerSection& section) const;
    void LoadSection(const Property::TsLayerSection& section, std::int32_t length);

    // Appends hold lines up to length (nothing when it is that long).
    void Lengthen(std::int32_t length);

private:
    friend class TimeSheetData;
    // Shared between copies of the layer until one of them writes, so that
    // an undo snapshot costs only the layers changed since the last one.
    std::shared_ptr<Column> cells_ = std::make_shared<Column>();
    Column& writableCells();
    CutPath cutPath_;
    fos::wpath_class celName_;
    bool isHidden_ = false;
    // Derived from the cut folder and the cel name, rebuilt whole by
    // RefreshImages and never changed in place: copies of the layer (undo
    // snapshots, the settings dialog's working copy) share it.
    struct Images {
        // Lower-case cel label to image file, by image kind.
        std::array<std::map<QString, fos::wpath_class>, 3> imageMaps;
        std::array<std::set<fos::wpath_class>, 3> imageFiles;
        // Cel label to the number the exports write.
        std::map<QString, std::int32_t> materialNumbers;
    };
    std::shared_ptr<const Images> images_ = emptyImages();
    static const std::shared_ptr<const Images>& emptyImages();
};

// The label of a cel: "12", "12a"; empty for holds and empty cells.
QString CelLabel(const TimeSheetCell& cell);
// Steps a cel value up or down; true when the result is a valid value.
bool StepCel(std::int32_t& number, char& letter, bool up);
// Reads one "{ n, l }" group of clip text at pos.
bool ParseClipCell(const QString& text, qsizetype& pos, std::int32_t& number, char& letter);

// The process-wide clip: copied columns and a saved selection shape.
struct TimeSheetClip {
    std::vector<TimeSheetLayer::Column> columns;
    std::int32_t shapeAnchorLayer = kTimeSheetUnset;
    std::int32_t shapeCurrentLayer = kTimeSheetUnset;
    std::int32_t shapeAnchorFrame = kTimeSheetUnset;
    std::int32_t shapeCurrentFrame = kTimeSheetUnset;
    bool hasCells() const { return !columns.empty(); }
    bool hasShape() const
    {
        return (shapeAnchorLayer != kTimeSheetUnset && shapeCurrentLayer != kTimeSheetUnset) ||
               (shapeAnchorFrame != kTimeSheetUnset && shapeCurrentFrame != kTimeSheetUnset);
    }
    void clear() { *this = TimeSheetClip(); }
};

class TimeSheetData {
public:
    inline static const QString clipHeader = QStringLiteral("*Celvane_TimeSheet_Clip\n");

    explicit TimeSheetData(TimeSheetImageHost* host);
    TimeSheetData(const TimeSheetData&) = default;
    TimeSheetData& operator=(const TimeSheetData&) = delete;

    void Reset();
    // Image kind, page seconds, memo, movie settings, then every layer's
    // length, cut folder and cel name (case-blind) and cells.
    bool operator==(const TimeSheetData& other) const;

    // ---- model
    std::int32_t layerCount() const { return std::int32_t(layers_.size()); }
    const TimeSheetLayer& GetLayer(std::int32_t index) const;
    // The length of the longest layer.
    std::int32_t frameCount() const;
    std::int32_t imageKind() const { return imageKind_; }
    std::int32_t pageSeconds() const { return pageSeconds_; }
    const QString& title() const { return title_; }
    const QString& cutName() const { return cutName_; }
    const QString& memo() const { return memo_; }
    const MovieSettings& movie() const { return movie_; }
    MovieSettings& movie() { return movie_; }
    const SIMD::Size& sheetSize() const { return sheetSize_; }
    const std::vector<SIMD::Size>& layerSizes() const { return layerSizes_; }
    TimeSheetImageHost* imageHost() const { return host_; }

    bool SetTitle(const QString& text);
    bool SetCutName(const QString& text);
    bool SetMemo(const QString& text);
    bool SetPageSeconds(std::int32_t seconds);
    bool SetFrameRate(std::int32_t framesPerSecond);
    bool EqualizeLayerLengths();

    // ---- selection
    std::int32_t anchorLayer() const { return anchorLayer_; }
    std::int32_t currentLayer() const { return currentLayer_; }
    std::int32_t anchorFrame() const { return anchorFrame_; }
    std::int32_t currentFrame() const { return currentFrame_; }
    std::int32_t firstLayer() const { return firstLayer_; }
    std::int32_t lastLayer() const { return lastLayer_; }
    std::int32_t firstFrame() const { return firstFrame_; }
    std::int32_t lastFrame() const { return lastFrame_; }
    bool isSelected() const { return isSelected_; }
    bool isFrameSelection() const { return isFrameSelection_; }
    bool isLayerSelection() const { return isLayerSelection_; }
    bool isCellSelection() const { return isCellSelection_; }
    bool canSetEmpty() const { return canSetEmpty_; }
    bool canSetHold() const { return canSetHold_; }
    // A layer selection, or a frame or cell selection whose first frame
    // lies above the frame count.
    bool IsCopyableSelection() const;

    bool SetSelection(std::int32_t anchorLayer, std::int32_t anchorFrame, std::int32_t currentLayer,
                      std::int32_t currentFrame);
    bool ClearSelection();
    bool SelectFramesTo(std::int32_t frame);
    bool SelectLayersTo(std::int32_t layer);
    bool SelectCellsTo(std::int32_t layer, std::int32_t frame);
    bool SetSelectionHeight(std::uint32_t count);
    bool GetSelectionRange(std::int32_t& firstLayer, std::int32_t& firstFrame, std::int32_t& lastLayer,
                           std::int32_t& lastFrame, bool clip) const;
    bool SelectCelRun(std::int32_t layer, std::int32_t frame);
    bool SelectCombinationRun(std::int32_t frame);
    std::int32_t FindPreviousNumberFrame(std::int32_t frame) const;
    std::int32_t FindNextNumberFrame(std::int32_t frame) const;
    std::int32_t FindNextNumberFrameOfLayer(std::int32_t layer, std::int32_t frame) const;
    bool GetChangeFrames(std::vector<std::int32_t>& frames) const;

    // ---- cells
    bool SetSelectedCells(std::int32_t number, char letter);
    bool InsertCells();
    bool DeleteCells();
    bool StepNumberFromAbove(bool up);
    bool RepeatInput(std::int32_t start, std::int32_t end, std::int32_t interval);

    // ---- clip
    static TimeSheetClip& clip();
    // Installs the clipboard sink (none: nothing is written); answers the
    // one before.
    static TimeSheetClipboardSink* SetClipboardSink(TimeSheetClipboardSink* sink);
    bool CopySelectionShape();
    bool CopySelection();
    static void WriteClipText();
    static QString ClipText(const TimeSheetClip& clip);
    static bool ParseClipText(const QString& text);
    static bool ClearClip();
    bool Paste();
    bool PasteSelectionShape();

    // ---- layers
    bool InsertLayerAt(std::int32_t index, const fos::wpath_class& folder, const fos::wpath_class& celName);
    bool ChooseLayerFolder(std::int32_t index, const CutPath& cut, CWnd* parent);
    bool AddLayerLeft(const CutPath& cut, CWnd* parent);
    bool AddLayerRight(const CutPath& cut, CWnd* parent);
    bool RemoveLayers(const std::set<std::int32_t>& indices, bool ask, int boxPosition, QPoint boxPoint);
    bool RemoveSelectedLayers(bool ask, int boxPosition, QPoint boxPoint);
    bool MoveLayers(std::int32_t position, const std::set<std::int32_t>& indices);
    bool SetLayerFolder(std::int32_t index, const fos::wpath_class& folder, const fos::wpath_class& celName);
    bool SetLayerCelName(std::int32_t index, const fos::wpath_class& celName);
    bool ChangeLayerFolder(std::int32_t index, CWnd* parent);
    bool SetHiddenForSelection(bool hidden);
    bool AnyLayerHiddenDiffers(bool hidden) const;

    // ---- images
    bool CollectFrameImagePaths(std::vector<fos::wpath_class>& paths, std::int32_t first, std::int32_t end,
                                std::int32_t frame) const;
    bool LoadFrameImages(TimeSheetImageHost& host, const std::vector<fos::wpath_class>& paths);
    void UpdateSheetSize();
    void RefreshImages();
    bool SetImageKind(std::int32_t kind);
    // Some cel of some layer has an image of the shown kind.
    bool HasShownCelImage() const;

    // ---- movies
    // The images of one movie frame: the whole sheet; one layer (a frame
    // past its end shows its last cell); or one layer's material number
    // frame + 1. True when the list is not empty.
    bool CollectFrameImages(std::vector<fos::wpath_class>& paths, std::int32_t frame, bool oneLayer, bool materials,
                            std::int32_t layerIndex) const;
    // Writes the frames of one movie into the open encoder: a picture at
    // every change, and the last one again at total - 1. Answers an error
    // text; a cancel in progress stops it without one.
    QString EncodeFrames(ProgressDlg* progress, MovieEncoder& encoder, const MovieSettings& settings,
                         const SIMD::Size& frameSize, std::int32_t total, const MovieFrameSelection& selection);
    // The whole-sheet movie at path, written within that folder alone
    // (MovieEncoder::Open); cancelled tells a cancel in progress (the old
    // file then stays).
    QString EncodeMovie(const fos::wpath_class& path, const File::Bound& within, std::uint8_t imageOption,
                        bool& cancelled);
    // The entry: true when the movie was written; errors go to theErrDlg.
    bool SaveMovie(const fos::wpath_class& path, const File::Bound& within, std::uint8_t imageOption);
    // True when every cel of every layer has a cel image; otherwise false,
    // listing the missing ones in a box when show is set.
    bool CheckLayerCelImages(bool show);
    // One movie per layer into folder (materials: the layer's materials in
    // order; otherwise the layer over the sheet's frames).
    void SaveLayerMovies(const fos::wpath_class& folder, bool materials);
    // A layer whose cel name is no part of a file name (MovieNamePartOk)
    // gets no path, and its name goes into refused when given.
    void MakeLayerMoviePaths(std::vector<fos::wpath_class>& paths, bool materials, const fos::wpath_class& folder,
                             QStringList* refused = nullptr) const;
    // Asks for the compressor, then renders; entries whose folder cannot be
    // made are cleared. Every movie and folder is written within folder,
    // the one the user chose (MovieEncoder::Open).
    bool ChooseCompressorAndEncode(std::vector<fos::wpath_class>& paths, bool materials,
                                   const fos::wpath_class& within);
    bool renderSheetMovie(std::vector<fos::wpath_class>& paths, MovieSettings& settings, bool materials,
                          const fos::wpath_class& within);
    // What the movies render with (none: the sheet's own images) and a call
    // at the start of every pass of the frame loop (tests).
    void SetMovieHooks(MovieFrameRenderer* renderer, std::function<void(ProgressDlg&)> onPass);

    // ---- file and exports
    bool SaveFile(const fos::wpath_class& path, const File::Bound& within) const;
    // False, with loadRefusal() saying why, for no name, a missing file or
    // one without a time sheet's header (empty, or another kind of text)
    // or with a layer whose cells cannot be read (see TsLayerSection);
    // throws the store's errors for a file that cannot be read as text.
    // With a held folder as within, the file is read relative to it
    // (Property::readSettingsFile).
    bool LoadFile(const fos::wpath_class& path);
    bool LoadFile(const fos::wpath_class& path, const File::Bound& within);
    const std::string& loadRefusal() const { return loadRefusal_; }
    bool Export(const fos::wpath_class& path, const std::int64_t& changeTime, std::int32_t format,
                const File::Bound& within);

private:
    std::string loadRefusal_;
    // LoadFile's reading of the store opened on path.
    bool LoadFrom(const fos::wpath_class& path, Property::SettingsStoreINI& store);
    // The layers the hidden-flag operations act on.
    bool LayersInQuestion(std::int32_t& first, std::int32_t& last) const;
    void UpdateHintFlags();
    void SetTextFields(const QString& title, const QString& cutName, const QString& memo);

    TimeSheetImageHost* host_;
    std::int32_t imageKind_ = 1;
    std::int32_t pageSeconds_ = 6;
    QString title_;
    QString cutName_;
    QString memo_;
    MovieSettings movie_;
    std::vector<TimeSheetLayer> layers_;
    TimeSheetLayer emptyLayer_;
    std::int32_t anchorLayer_ = 0;
    std::int32_t currentLayer_ = 0;
    std::int32_t anchorFrame_ = 0;
    std::int32_t currentFrame_ = 0;
    std::int32_t firstLayer_ = 0;
    std::int32_t lastLayer_ = 0;
    std::int32_t firstFrame_ = 0;
    std::int32_t lastFrame_ = 0;
    bool isSelected_ = false;
    bool isFrameSelection_ = false;
    bool isLayerSelection_ = false;
    bool isCellSelection_ = false;
    bool canSetEmpty_ = false;
    bool canSetHold_ = false;
    std::map<fos::wpath_class, SIMD::Size> imageSizes_;
    SIMD::Size sheetSize_{0, 0};
    std::vector<SIMD::Size> layerSizes_;
    MovieFrameRenderer* movieRenderer_ = nullptr;
    std::function<void(ProgressDlg&)> onMoviePass_;
};

// Asks before listed files that exist are replaced; true when none exists
// or the user agrees.
bool ConfirmDeleteExisting(const std::vector<fos::wpath_class>& paths);
// "  folder\n    name, name, name, name\n    name": the paths of one folder.
QString FormatPathList(const std::vector<fos::wpath_class>& paths);

// Picks a paint image in an open-file dialog; its cut folder and cel name.
bool PickCelFolder(fos::wpath_class& folder, fos::wpath_class& celName, const fos::wpath_class& start, CWnd* parent);

} // namespace Kestrova

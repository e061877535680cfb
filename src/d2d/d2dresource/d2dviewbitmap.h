// D2DViewBitmap: the image set of one image file shown in the views. It
// holds the image with its selection, the copies a colour preview or a
// paste works with, the tools' region, the image's undo history, the file
// lock, the paths of the same cel's line, paint and cel images, and the
// set's share of the memory accounting. One file open in several windows
// is one set (the path registry of d2dviewdatacontext.h shares it).
//
// Every operation runs its body in the catch ladder; the collected text
// goes to the error window under the operation's string id (6832 load,
// 6833 save, 6834 save as, 6835 close, 6851..6876 the edit modes, 6881
// restore), with the set's title as context and its path as the file. An
// empty text adds nothing.
//
// Undo is off for a read-only set itself: AddUndo records no step and
// InitUndo, HoldUndoData keep no copy. No load changes the program-wide
// undo switch; only the main frame's no-undo command does.
//
// Names compare exactly: "A.png" and "a.png" are two files, two sets.
// In-memory sets (LoadFromImage) are keyed by a made-up path that is never
// opened, copied, converted or locked.
//
// User-interface thread only; nothing here takes a lock.
#pragma once

#include "afx/draw/rgn.h"
#include "afx/file/file.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "os/types/bgr24u.h"
#include "undo/undomanager.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Kestrova {

class D2DView;

// The bound a drawing's file is written within: its cut when the path lies
// in a cut's trees (CutPath::treeFileCutDir), else the user's own file
// outside any cut.
File::Bound DrawingFileBound(const fos::wpath_class& path);

class D2DViewBitmap {
public:
    // The image kinds (kind): a cut's line, paint and cel images, and any
    // other image.
    enum Kind : std::int32_t { KindLine = 0, KindPaint = 1, KindCel = 2, KindOther = 3 };

    explicit D2DViewBitmap(const fos::wpath_class& filePath);
    virtual ~D2DViewBitmap();
    D2DViewBitmap(const D2DViewBitmap&) = delete;
    D2DViewBitmap& operator=(const D2DViewBitmap&) = delete;

    // ---- Queries ----
    bool HasImage() const { return image.HasBitmap(); }
    // Modified and may be saved: writable, holds an image, changed since
    // it was loaded or saved.
    bool CanSave() const;
    // Bytes per pixel still to allocate, and of the whole set.
    std::uint32_t MissingBytesPerPixel() const;
    std::uint32_t EstimateBytesPerPixel() const;
    // The colours of the image (of workImage while a preview or the paste
    // mode runs) less 0 and the trace colours; true when any.
    bool CollectImageColors(std::set<PaletteColor>& colours);
    bool IsModified() const { return changeTime != savedTime; }
    // The floating paste is shown: the paste mode runs and its layer,
    // workImage, holds pixels (pasteImage is only a paint image's
    // unfiltered copy that the layer is made from).
    bool HasPasteLayer() const { return pasteMode && workImage.HasBitmap(); }

    // ---- The set as a whole ----
    void Close();
    bool TakeOverImage(const D2DViewBitmap& source);
    void AddUndo(const SIMD::Rect& changed);
    bool ToggleUndoMode();
    void EndPreview();
    // Adds the free-memory note to a view's overlay text when the free
    // memory is below this set's missing memory plus the reserve.
    void AppendMemoryNote(QString& text);
    // The same with the free memory given (bytes).
    void AppendMemoryNote(QString& text, std::uint64_t freeBytes);
    void UpdateGpuUsage(const bool& refreshStatus);

    // ---- Selection, mask and clipboard ----
    void SetSelectionRegion(const CRgn& region);
    void SetMaskRegion(const CRgn& region);
    bool ShrinkMaskRegion(const CRgn& region);
    static void SetClipboardInfo(const std::int32_t& width, const std::int32_t& height, const std::int32_t& bitDepth);
    void CheckPastable();
    bool Copy();
    bool CopySelectionOnly();
    bool Cut();
    bool ClearClipboard();
    void EnterPasteMode();
    void CommitPendingToolEdit();

    // ---- Loading and saving ----
    // The set's file is read from the folder held when the set was made
    // (cutPath's hold, relative to it); a folder that could not be held
    // then is read from nowhere. A file that is not the set's own is read
    // as named.
    File::Bound ReadBound() const;
    // The file's last write time, read as ReadBound reads the file.
    std::int64_t FileTime() const;
    // The bound a file of the set is written within: the set's own hold
    // for a file of its cut's trees, else DrawingFileBound.
    File::Bound FileBound(const fos::wpath_class& target) const;
    bool LoadFile();
    bool LoadFromImage(const ImgBase32& source);
    bool RestoreFromFile(const fos::wpath_class& file);
    bool Save();
    bool SaveAs(const fos::wpath_class& target);
    bool Undo();
    bool Redo();
    // Sets readOnly; a writable set takes the lock unless only previews
    // show it (keepsLock).
    bool LockFile();
    void ReleaseFileLock();
    static void ReleaseFileLockOfPath(const fos::wpath_class& filePath);
    // A slot came or went, holding (a document's, a pane's) or a
    // preview's: the first holding slot beside previews takes the lock of
    // a loaded set, and the set that previews alone show lets it go.
    void AddSlot(bool holding);
    void DropSlot(bool holding);
    bool keepsLock() const { return holders > 0 || previews == 0; }
    // Tells the documents that show the set its modified state (through
    // the views that show it).
    void UpdateModifiedFlags();

    // ---- Previews, pastes and the line transfer ----
    void BeginPreview(bool& flag);
    SIMD::Rect BeginReplacePreview(const std::map<PaletteColor, PaletteColor>& table);
    SIMD::Rect BeginExtractPreview(const std::set<PaletteColor>& colours, const std::int32_t& option);
    void BeginPasteMode();
    bool UpdatePasteMode();
    void SetPasteOpacity(const std::int32_t& percent);
    void EndPasteMode();
    bool Paste();
    bool PasteSelectionOnly();
    void TransferLines();
    bool InitUndo();
    bool HoldUndoData(const bool& keep);

    // ---- Members ----
    fos::wpath_class path;
    CutPath cutPath;
    std::int32_t kind = KindOther;
    bool isLine = false;
    bool isPaint = false;
    bool isCel = false;
    bool isOther = true;
    fos::wpath_class folderName;
    fos::wpath_class fileName;
    fos::wpath_class linePath;
    fos::wpath_class paintPath;
    fos::wpath_class celPath;
    QString title;
    std::int32_t shareCount = 0;
    // The slots that show the set: those that keep its file locked, and
    // the previews' that only read its picture.
    std::int32_t holders = 0;
    std::int32_t previews = 0;
    bool readOnly = true;
    bool hasTransparency = false;
    bool whiteIsTransparent = false;
    bool editable = false;
    bool canCopy = false;
    bool canCut = false;
    bool pasteFits = false;
    bool canPasteRegion = false;
    bool canPaste = false;
    bool pasteMode = false;
    bool replacePreview = false;
    bool extractPreview = false;
    bool updatingViews = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t pixelCount = 0;
    std::uint64_t pendingBytes = 0;
    std::int64_t changeTime = 0;
    std::int64_t savedTime = 0;
    // The view engines that show the set (entered at their first
    // activation, left when they are destroyed).
    std::set<D2DView*> views;
    ViewBitmap image;
    ViewBitmap workImage;
    ViewBitmap pasteImage;
    CRgn maskRegion;
    UndoManager undo;
    CFile lockFile;

    // The paste layer's opacity, 0 to 1 (the paste-opacity setting / 100).
    static float pasteOpacity;

private:
    // Undo records for this set: writable and the manager enabled.
    bool undoOn() const { return !readOnly && undo.IsEnabled(); }
    // The catch ladder's site: this source file, the line, the title, the path.
    ErrorSite site(int line) const;
    // Runs body in the catch ladder; the site is built only for a report.
    template <class Body>
    bool ladder(QString& text, int line, Body&& body);
    // One load (body answers whether it loaded) between the views' loading
    // and loaded hooks, inside the tool hand-over; after a load each view
    // takes the new geometry and bitmaps and shows the whole image. A
    // failure is one report under the load's id, and the tool stays away.
    bool loadBetweenHooks(int line, const std::function<bool()>& body);
    // One undo or redo step of the history; the views, the mask follow the
    // changed rectangle, the documents the modified state.
    bool applyHistoryStep(bool (UndoManager::*step)(SIMD::Rect&), unsigned id, int line);
    // Every view of the set shows the rectangle again (deferred: at its next
    // paint).
    void RedrawInViews(const SIMD::Rect& changed, bool deferred);
    // Every view marks the whole image that it shows for its next paint.
    void redrawWholeImage();
    // The tool hand-over around a change of the whole image: the first
    // active view that holds a tool drops it and is the answer (none:
    // nullptr); afterwards that view, still registered and active, makes
    // its tool again. The other views keep theirs.
    D2DView* dropActiveTool();
    void giveToolBack(D2DView* view);
    // Every view lets go of its device bitmaps and builds them at its next
    // paint. A view's bitmaps stand on the rows of image and of the paste
    // layer: every step that frees those rows runs this before anything is
    // drawn again.
    void reloadViewBitmaps();
    // Views in edit state with a document repaint at once, the others at
    // their next paint; updatingViews is set meanwhile.
    void refreshViews();
    void invalidateViews();
    // After the save hooks: the views rebuild their bitmaps, the tool comes
    // back, every view repaints.
    void afterSaveHooks(D2DView* toolView);
    void showRegion(const CRgn& region, const bool& mask);
    void setMaskModeOfKind();
    void takeSize();
    // The in-memory image of LoadFromImage: its path is only a key.
    bool inMemory_ = false;
    // The path lies in a folder whose hold failed when the set was made
    // (its name led elsewhere right after the hold).
    bool placeUnheld_ = false;
};

template <class Body>
bool D2DViewBitmap::ladder(QString& text, int line, Body&& body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        ErrorLadder::reportCurrent(text, site(line));
        return false;
    }
}

// An ordered set of image sets kept in one sorted array: the walks over
// every set (each clipboard change) read contiguous memory.
class ImageSetList {
public:
    using const_iterator = std::vector<D2DViewBitmap*>::const_iterator;
    void insert(D2DViewBitmap* set)
    {
        const auto at = std::lower_bound(sets_.begin(), sets_.end(), set);
        if (at == sets_.end() || *at != set)
            sets_.insert(at, set);
    }
    void erase(D2DViewBitmap* set)
    {
        const auto at = std::lower_bound(sets_.begin(), sets_.end(), set);
        if (at != sets_.end() && *at == set)
            sets_.erase(at);
    }
    std::size_t count(const D2DViewBitmap* set) const
    {
        return std::binary_search(sets_.begin(), sets_.end(), const_cast<D2DViewBitmap*>(set)) ? 1 : 0;
    }
    std::size_t size() const { return sets_.size(); }
    const_iterator begin() const { return sets_.begin(); }
    const_iterator end() const { return sets_.end(); }

private:
    std::vector<D2DViewBitmap*> sets_;
};

// Every constructed set, the empty ones of the view data contexts too.
extern ImageSetList liveViewBitmaps;
// Each set's estimated memory (pixelCount x EstimateBytesPerPixel), at most
// one entry a set, none for a zero estimate; the largest is the last.
extern std::multimap<std::uint64_t, D2DViewBitmap*> memoryEstimates;
// The clipboard image's width, height and bits per pixel (0 for none).
extern std::int32_t clipboardWidth;
extern std::int32_t clipboardHeight;
extern std::int32_t clipboardBitDepth;

} // namespace Kestrova

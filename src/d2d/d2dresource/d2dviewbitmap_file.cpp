// The image set's loads, restore, saves, undo and redo, and the lock that
// keeps its file from being rewritten elsewhere while the set is writable.
#include "afx/doc/document.h"
#include "common/cut/cut_path.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/wic/wic.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewbitmap_private.h"
#include "lib/image/file_convert.h"
#include "main/celvane_app.h"

#include "resource_ids.h"
#include <cerrno>
#include <cstring>
#include <set>

namespace Kestrova {

File::Bound DrawingFileBound(const fos::wpath_class& path)
{
    const fos::wpath_class cut = CutPath::treeFileCutDir(path);
    return cut.empty() ? File::Bound::usersOwnFile() : CutPath::boundOf(cut);
}

namespace {

bool liesBelow(const fos::wpath_class& file, const fos::wpath_class& folder)
{
    const std::filesystem::path relative =
        file.path().lexically_normal().lexically_relative(folder.path().lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

} // namespace

File::Bound D2DViewBitmap::ReadBound() const
{
    if (cutPath.isValid() && liesBelow(path, cutPath.dir()))
        return cutPath.bound();
    return placeUnheld_ ? File::Bound::none() : File::Bound::usersOwnFile();
}

std::int64_t D2DViewBitmap::FileTime() const
{
    const File::Bound within = ReadBound();
    return within.isHeld() ? File::lastWriteTime(path, within) : fos::last_write_time(path);
}

File::Bound D2DViewBitmap::FileBound(const fos::wpath_class& target) const
{
    const fos::wpath_class cut = CutPath::treeFileCutDir(target);
    if (!cut.empty() && cutPath.isValid() && cut.path().lexically_normal() == cutPath.dir().path().lexically_normal())
        return cutPath.bound();
    return DrawingFileBound(target);
}

namespace {

// Line, paint and cel images are read with the platform's own codecs; any
// other image with the vendor a file-open command prefers.
const GUID* decoderVendorOf(const D2DViewBitmap& set)
{
    return set.isOther ? Property::theProp.preferredDecoderVendor : &GUID_VendorMicrosoft;
}

ImgOption loadOptionOf(std::int32_t kind, bool whiteToTransparent)
{
    ImgOption option;
    option.viewMode = kind;
    option.clearSelection = true;
    option.fillImage = false;
    option.fillValue = 0;
    option.whiteToTransparent = whiteToTransparent;
    return option;
}

} // namespace

bool D2DViewBitmap::LockFile()
{
    ReleaseFileLock();
    if (path.empty())
        return false;
    readOnly = isCel || isOther || inMemory_ || !cutPath.isValid() || cutPath.isReadOnly(folderName, fileName) ||
               !cutPath.isCurExtension(path);
    if (!readOnly) {
        if (!keepsLock())
            return false;
        CFileException error;
        // The lock is taken on the held cut's file, not on what the name
        // leads to now.
        const File::Bound within = ReadBound();
        const unsigned mode = CFile::modeRead | CFile::shareDenyWrite;
        if (within.isHeld() ? lockFile.OpenReadWithin(path.toQString(), within, mode, &error)
                            : lockFile.Open(path.toQString(), mode, &error))
            return true;
        readOnly = true;
    }
    undo.Clear(nullptr);
    return false;
}

void D2DViewBitmap::ReleaseFileLock()
{
    if (lockFile.isOpen())
        lockFile.Abort();
}

void D2DViewBitmap::AddSlot(bool holding)
{
    const bool kept = keepsLock();
    ++(holding ? holders : previews);
    if (!kept && keepsLock() && HasImage()) {
        LockFile();
        editable = !readOnly;
    }
}

void D2DViewBitmap::DropSlot(bool holding)
{
    std::int32_t& count = holding ? holders : previews;
    if (count > 0)
        --count;
    if (!keepsLock())
        ReleaseFileLock();
}

void D2DViewBitmap::ReleaseFileLockOfPath(const fos::wpath_class& filePath)
{
    for (D2DViewBitmap* set : liveViewBitmaps) {
        if (set->path == filePath) {
            set->ReleaseFileLock();
            return;
        }
    }
}

void D2DViewBitmap::UpdateModifiedFlags()
{
    for (D2DView* view : views) {
        if (CDocument* document = view->GetImageDocument())
            document->SetModifiedFlag(IsModified());
    }
}

bool D2DViewBitmap::loadBetweenHooks(int line, const std::function<bool()>& body)
{
    // The tool goes before the body closes the old image (which drops every
    // tool): a reload gives the active view its tool back.
    D2DView* const toolView = dropActiveTool();
    const std::set<D2DView*> shown = views;
    for (D2DView* view : shown)
        view->OnImageLoading();
    QString errorText;
    bool loaded = false;
    ladder(errorText, line, [&] { loaded = body(); });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_LOAD, errorText);
    for (D2DView* view : shown) {
        if (loaded) {
            view->UpdateImageGeometry();
            view->ReloadBitmaps();
        }
        view->OnImageLoaded(loaded);
    }
    if (loaded) {
        giveToolBack(toolView);
        redrawWholeImage();
    }
    return loaded;
}

bool D2DViewBitmap::LoadFile()
{
    if (path.empty())
        return false;
    return loadBetweenHooks(__LINE__, [&] {
        editable = false;
        if (HasImage())
            Close();
        const GUID* vendor = decoderVendorOf(*this);
        const std::uint64_t memory =
            std::uint64_t(std::max<std::int64_t>(memoryReserveBytes, 0)) + largestMemoryEstimate();
        WIC::Data data;
        // A file that does not decode is this load's error (its text under
        // 6832); one too large for the memory is refused in a box. Both
        // read the file from the folder held, not by its name once more.
        const File::Bound within = ReadBound();
        WIC::GetFileInfo(data, path, within, 0, vendor, nullptr);
        if (!WIC::GetFileInfoAndMsgBox(data, path, within, MissingBytesPerPixel(), EstimateBytesPerPixel(), memory, 0,
                                       vendor, nullptr))
            return false;
        if (data.hasAlpha) {
            hasTransparency = true;
            whiteIsTransparent = false;
        }
        if (!hasTransparency && isOther)
            whiteIsTransparent = true;
        ImgOption option = loadOptionOf(kind, whiteIsTransparent);
        image.LoadBitmapSource(data.source.get(), &option, nullptr);
        whiteIsTransparent = option.whiteToTransparent;
        setMaskModeOfKind();
        LockFile();
        changeTime = savedTime = FileTime();
        takeSize();
        editable = !readOnly;
        CheckPastable();
        UpdateModifiedFlags();
        return true;
    });
}

bool D2DViewBitmap::LoadFromImage(const ImgBase32& source)
{
    if (path.empty())
        return false;
    return loadBetweenHooks(__LINE__, [&] {
        editable = false;
        if (HasImage())
            Close();
        if (!source.HasBitmap())
            return false;
        image.CopyFrom(source, true);
        inMemory_ = true;
        readOnly = true;
        hasTransparency = true;
        whiteIsTransparent = false;
        image.SetMaskMode(MaskModeOff);
        changeTime = savedTime = 0;
        takeSize();
        editable = !readOnly;
        CheckPastable();
        UpdateModifiedFlags();
        return true;
    });
}

bool D2DViewBitmap::RestoreFromFile(const fos::wpath_class& file)
{
    if (path.empty() || file.empty() || !(isLine || isPaint) || readOnly || !HasImage())
        return false;
    QString errorText;
    bool restored = false;
    ladder(errorText, __LINE__, [&] {
        WIC::Data data;
        WIC::GetFileInfo(data, file, 0, decoderVendorOf(*this), nullptr);
        if (data.width != width || data.height != height)
            return;
        HoldUndoData(true);
        ImgOption option = loadOptionOf(kind, isPaint);
        image.LoadBitmapSource(data.source.get(), &option, nullptr);
        whiteIsTransparent = option.whiteToTransparent;
        // The views' device bitmaps may share the pixels just replaced:
        // they are made again before anything is drawn.
        for (D2DView* view : std::set<D2DView*>(views))
            view->ReloadBitmaps();
        const SIMD::Rect whole = image.image.source().rect();
        AddUndo(whole);
        if (isPaint)
            image.UpdateMask(whole);
        CheckPastable();
        UpdateModifiedFlags();
        restored = true;
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_RESTORE, errorText);
    return restored;
}

bool D2DViewBitmap::Save()
{
    if (!CanSave())
        return false;
    D2DView* const toolView = dropActiveTool();
    const std::set<D2DView*> shown = views;
    for (D2DView* view : shown)
        view->OnImageSaving();
    QString errorText;
    bool written = false;
    ladder(errorText, __LINE__, [&] {
        ReleaseFileLock();
        // A drawing of a cut's trees is written within that cut alone.
        written = RunInErrorLadder(errorText, site(__LINE__),
                                   [&] { SaveBitmap(&image, path, 0, nullptr, nullptr, nullptr, FileBound(path)); });
        LockFile();
    });
    const bool saved = written && errorText.isEmpty();
    if (saved) {
        changeTime = savedTime = FileTime();
        UpdateModifiedFlags();
    } else {
        theErrDlg.Append(IDS_OP_VIEW_IMAGE_SAVE, errorText);
    }
    for (D2DView* view : shown)
        view->OnImageSaved(saved);
    afterSaveHooks(toolView);
    return saved;
}

void D2DViewBitmap::afterSaveHooks(D2DView* toolView)
{
    // A view's save hooks may have put other rows into the image (a
    // preview is saved as the image was before it, then shown again).
    reloadViewBitmaps();
    giveToolBack(toolView);
    invalidateViews();
}

namespace {

// The formats a save under another name writes.
enum class SaveFormat { None, Png, Tga, Psd, Tif };

SaveFormat saveFormatOf(const fos::wpath_class& target)
{
    const QString ext = target.extension().upper_string().str();
    if (ext == QLatin1String(".PNG"))
        return SaveFormat::Png;
    if (ext == QLatin1String(".TGA"))
        return SaveFormat::Tga;
    if (ext == QLatin1String(".PSD"))
        return SaveFormat::Psd;
    if (ext == QLatin1String(".TIF"))
        return SaveFormat::Tif;
    return SaveFormat::None;
}

QString errnoText(const fos::wpath_class& file, int error)
{
    return file.toQString() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool D2DViewBitmap::SaveAs(const fos::wpath_class& target)
{
    if (path.empty() || target.empty() || !HasImage())
        return false;
    const SaveFormat format = saveFormatOf(target);
    if (format == SaveFormat::None) {
        theErrDlg.Append(IDS_OP_VIEW_IMAGE_SAVE_AS,
                         target.toQString() + QLatin1Char('\n') + LoadStringToWstr(IDS_SAVE_EXTENSION_UNSUPPORTED));
        return false;
    }
    D2DView* const toolView = dropActiveTool();
    const std::set<D2DView*> shown = views;
    for (D2DView* view : shown)
        view->OnImageSavingAs();
    QString errorText;
    bool written = false;
    ladder(errorText, __LINE__, [&] {
        // A preview makes a writable set read-only for a while: its file
        // lacks the paint not yet saved, so the pixels from before the
        // preview are written from memory, whatever the format.
        const bool previewRuns = replacePreview || extractPreview;
        // A target in a cut's trees is written within that cut alone; any
        // other is the user's own.
        const File::Bound bound = FileBound(target);
        if (!readOnly || inMemory_ || previewRuns) {
            SaveBitmap(previewRuns ? &workImage : &image, target, 0, nullptr, nullptr, nullptr, bound);
            written = true;
            return;
        }
        // A read-only set works from its own file where it can.
        if (target == path)
            return;
        if (fos::exists(target) && !File::goTrash(target, bound)) {
            // The old file stays where it is, and nothing is written over it.
            errorText += errnoText(target, errno) + QLatin1Char('\n');
            return;
        }
        if (target.extension().upper_compare(path.extension()) == 0) {
            written = File::copyFile(path, target, bound);
            if (!written)
                errorText += errnoText(target, errno) + QLatin1Char('\n');
        } else if (format == SaveFormat::Tif || format == SaveFormat::Psd) {
            Image::FileConvert converter;
            converter.within = bound;
            written = converter.ConvertLayers(path, target);
            if (!written)
                errorText += converter.errorText;
        } else {
            SaveBitmap(&image, target, 0, nullptr, nullptr, nullptr, bound);
            written = true;
        }
    });
    theErrDlg.Append(IDS_OP_VIEW_IMAGE_SAVE_AS, errorText);
    for (D2DView* view : shown)
        view->OnImageSavedAs(written);
    afterSaveHooks(toolView);
    return written;
}

bool D2DViewBitmap::applyHistoryStep(bool (UndoManager::*step)(SIMD::Rect&), unsigned id, int line)
{
    QString errorText;
    const SIMD::Rect whole(0, 0, std::int32_t(width) - 1, std::int32_t(height) - 1);
    const bool ok = ladder(errorText, line, [&] {
        SIMD::Rect changed;
        if ((undo.*step)(changed)) {
            RedrawInViews(changed.intersected(whole), true);
            if (isPaint && !readOnly && !image.selectedColors.empty() && changed.isValid())
                image.UpdateMask(changed);
            UpdateModifiedFlags();
        }
    });
    // After a failure the views cannot know what changed: all of it shows again.
    if (!ok)
        RedrawInViews(whole, true);
    theErrDlg.Append(id, errorText);
    return ok;
}

bool D2DViewBitmap::Undo()
{
    return undo.CanUndo() && applyHistoryStep(&UndoManager::undoStep, IDS_OP_VIEW_UNDO, __LINE__);
}

bool D2DViewBitmap::Redo()
{
    return undo.CanRedo() && applyHistoryStep(&UndoManager::redoStep, IDS_OP_VIEW_REDO, __LINE__);
}

} // namespace Kestrova

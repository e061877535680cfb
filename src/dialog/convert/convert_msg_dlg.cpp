/*
 * Runs a colour replacement or extraction over the jobs of a conversion plan, spread over several
 * workers. The constructors deal the jobs into one item list per worker and copy the colours, so
 * ProcessItems reads just its own index of each array. It passes item after item to
 * ProcessConvertItem, which takes over a cached preview or converts the input, sends the outputs
 * in the way to the trash and then writes the paint, line and cel images. Nothing on disk changes
 * before the item's stop test, and past that test the item runs to its end. Status and preview
 * reach the dialog through the worker's slot, under its mutexes.
 */
#include "dialog/convert/convert_msg_dlg.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"

#include "afx/draw/rgn.h"
#include "resource_ids.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\dialog\\convert\\convertMsgDlg";

constexpr std::int32_t lineWhite = 255;

// The image calls report the area they changed; an invalid rectangle means that no pixel matched.
bool isChanged(const SIMD::Rect& rect) { return rect.isValid(); }

} // namespace

ConvertColorMap toPaletteMap(const ConvertTable::ReplaceMap& colors)
{
    ConvertColorMap map;
    // emplace keeps the first entry if two table words were to become equal PaletteColor keys.
    for (const auto& [from, to] : colors)
        map.emplace(PaletteColor(from), PaletteColor(to));
    return map;
}

ConvertColorSet toPaletteSet(const ConvertTable::ColorSet& colors)
{
    ConvertColorSet set;
    for (const std::uint32_t c : colors)
        set.insert(PaletteColor(c));
    return set;
}

// load32 is for the paint images and load8 for the line images. The factory pointer is stored in
// three records, so the factory must outlive them. The bound stays File::Bound::none() here, and
// the caller has to set it before any item is processed.
ConvertRunOptions MakeConvertRunOptions(IWICImagingFactory* factory)
{
    ConvertRunOptions o;
    o.load32.viewMode = 1;
    o.load32.whiteToTransparent = true;
    o.load32.vendor = &GUID_VendorMicrosoft;
    o.load32.factory = factory;
    o.load8.viewMode = 0;
    o.load8.whiteToTransparent = false;
    o.load8.vendor = &GUID_VendorMicrosoft;
    o.load8.factory = factory;
    o.save.flag = false;
    o.save.encodeType = 8;
    o.save.compressionType = std::int32_t(WIC::CompressionType::LZW);
    o.save.vendor = &GUID_VendorMicrosoft;
    o.save.factory = factory;
    return o;
}

bool CopyConvertFile(const fos::wpath_class& source, const fos::wpath_class& destination, const File::Bound& within,
                     QString& error)
{
    if (File::copyFile(source, destination, within))
        return true;
    error = to_wstring2(IDS_CONVERT_COPY_FAILED, source.toQString(), destination.toQString());
    return false;
}

void AddTrashCandidate(File::PathSet& paths, const fos::wpath_class& path, const File::Bound& within)
{
    // An output that does not exist yet has nothing to move away.
    if (path.empty() || !fos::is_regular(path))
        return;
    // A link in an output's place, or a file with other names, goes as it
    // is: the file is no file of the cut alone, and keeps its flags.
    struct stat st {};
    // lstat describes a link itself and not its target, so S_ISREG fails for a link. A link count
    // of 2 or more means the same file has another name, and clearing the flag would change it
    // under that name too.
    const bool own = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    if (own && File::isReadOnly(path))
        File::setReadOnly(path, false, within);
    paths.insert(path);
}

bool MakeOutputFolder(const fos::wpath_class& path, const File::Bound& within, QString& error)
{
    if (path.empty())
        return true;
    const fos::wpath_class folder = path.parent_path();
    // The same bound applies as for the file written into the folder later.
    if (File::makeFolder(folder, within))
        return true;
    // A folder linked out of the cut is refused, with its reason.
    error = folder.toQString() + QStringLiteral(" : ") + QString::fromLocal8Bit(std::strerror(errno)) + u'\n' +
            folder.toQString() + u' ' + LoadStringToWstr(IDS_CONVERT_FAILED);
    return false;
}

bool ProcessConvertItem(ConvertItem& item, JobWorkerSlot& slot, const ConvertColorMap& colorMap,
                        const ConvertColorSet& colorSet, const std::int32_t& extractWidth,
                        const bool& outputWhenNoMatch, const std::atomic<std::uint8_t>& running, QString& error,
                        ConvertRunOptions& options)
{
    // An item with no paint input or output has nothing to convert and counts as done, without a
    // message.
    if (item.inputPaint.empty() || item.outputPaint.empty())
        return true;
    const QString title = CutPath::toTitle(item.outputPaint).str();
    // Set to true only where the item is finished. A return that leaves it false is a failure if
    // error has text, and a stop if it has none.
    bool done = false;
    QString failure;
    const bool returned = RunInErrorLadder(failure, {sourceName, __LINE__, title, {}}, [&] {
        {
            // The lock covers just this assignment, so a reader of the status never waits for
            // image work.
            std::lock_guard<std::mutex> hold(slot.textMutex);
            slot.statusText = title + u' ' + LoadStringToWstr(IDS_CONVERT_ITEM_STATUS);
        }
        if (!fos::is_regular(item.inputPaint)) {
            error = item.inputPaint.toQString() + u' ' + LoadStringToWstr(IDS_CONVERT_NO_IMAGE);
            return;
        }
        // Line and cel are optional: without a source file the steps for that image are passed
        // over further down, its trash and folder steps included.
        const bool withLine = fos::is_regular(item.sourceLine);
        const bool withCel = fos::is_regular(item.sourceCel);

        ViewBitmap result;
        if (item.preview && item.preview->HasBitmap()) {
            // The cached preview already tells whether the colours matched. Without a match, and
            // unless output is wanted anyway, the item ends here with no file touched and the
            // preview left in the cache.
            if (!isChanged(item.changedRect) && !outputWhenNoMatch) {
                done = true;
                return;
            }
            // Swapping avoids a copy of the pixels and leaves the empty bitmap behind in the
            // wizard's cache.
            result.Swap(*item.preview);
        }
        // Covers a preview that was swapped in; the load path sets this again on the image it has
        // read.
        result.image.source().setParallel(false);
        if (!result.HasBitmap()) {
            result.Load(item.inputPaint, &options.load32, nullptr);
            result.image.source().setParallel(false);
            SIMD::Rect changed;
            // The map goes before the set, though the dialog's constructors fill only one of them.
            // With neither, the image stays as loaded.
            if (!colorMap.empty())
                changed = result.ReplaceColorMap(ToPixelColorMap(colorMap));
            else if (!colorSet.empty())
                changed = result.ExtractColors(ToPixelColorSet(colorSet), extractWidth);
            if (!isChanged(changed) && !outputWhenNoMatch) {
                done = true;
                return;
            }
        }
        if (!result.HasBitmap()) {
            error = title + u' ' + LoadStringToWstr(IDS_CONVERT_FAILED);
            return;
        }
        // Last point at which a stop is honoured, before flags, trash and outputs are touched.
        // error stays empty, so ProcessItems does not log the item.
        if (running.load() == 0)
            return;
        {
            // The slot gets a copy, because result is still needed for the line's region and for
            // saving.
            std::lock_guard<std::mutex> hold(slot.previewMutex);
            slot.previewImage.CopyFrom(result, true);
        }

        // What becomes of the line and cel images. An extract whitens the
        // line under the result's pixels, so the line is read before
        // anything goes to the trash (an input may be its own output).
        ViewBitmap8 lineImage;
        bool rewriteLine = false;
        if (!colorSet.empty() && withLine) {
            CRgn region;
            // Takes the pixels of the result that differ from 0, the ones the extraction left. If
            // there is no such region, rewriteLine stays false and the line is treated as in a
            // replacement.
            if (result.GetRegionExcept(region, 0u, true)) {
                lineImage.Load(item.sourceLine, &options.load8, nullptr);
                lineImage.image.source().setParallel(false);
                // The selection confines Fill to the region: line pixels under the result become
                // 255 and the others keep their value.
                lineImage.CombineSelection(region, RegionReplace);
                lineImage.Fill(std::uint8_t(lineWhite));
                lineImage.ClearSelection();
                rewriteLine = true;
            }
        }
        // A copy onto itself is no copy: the file stays where it is.
        const bool copyLine = withLine && !rewriteLine && item.sourceLine != item.outputLine;
        // The line is rewritten, copied or kept. With sourceLine equal to outputLine, a
        // replacement keeps the file and leaves it out of the trash, while an extraction trashes
        // it and writes it anew from lineImage.
        const bool keepLine = withLine && !rewriteLine && !copyLine;
        // After a replacement or extraction the old cel image no longer fits.
        const bool copyCel = colorMap.empty() && colorSet.empty() && withCel;
        // With colours set, copyCel and keepCel are both false: a file at outputCel goes to the
        // trash and none takes its place.
        const bool keepCel = copyCel && item.sourceCel == item.outputCel;

        const File::Bound& within = options.within;
        File::PathSet replaced;
        // This may be the input itself; its pixels are already held in result.
        AddTrashCandidate(replaced, item.outputPaint, within);
        if (withLine && !keepLine)
            AddTrashCandidate(replaced, item.outputLine, within);
        if (withCel && !keepCel)
            AddTrashCandidate(replaced, item.outputCel, within);
        // The user was told these go to the trash: if it refuses, nothing
        // is overwritten.
        if (!replaced.empty() && !File::goTrash(replaced, within)) {
            // errno is read before fos::exists and the text calls can overwrite it. Only files
            // still in place are then named, since some may have gone before the refusal.
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            for (const fos::wpath_class& p : replaced)
                if (fos::exists(p))
                    error += p.toQString() + QStringLiteral(" : ") + reason + u'\n';
            error += title + u' ' + LoadStringToWstr(IDS_CONVERT_FAILED);
            return;
        }
        // The folders are made before the first save. The chain stops at the first failure, whose
        // message is already in error.
        if (!MakeOutputFolder(item.outputPaint, within, error) ||
            (withLine && !MakeOutputFolder(item.outputLine, within, error)) ||
            (withCel && !MakeOutputFolder(item.outputCel, within, error)))
            return;
        SaveBitmap(&result, item.outputPaint, 24, &options.save, nullptr, nullptr, within);
        if (rewriteLine)
            SaveBitmap8(&lineImage, item.outputLine, 8, &options.save, nullptr, nullptr, within);
        else if (copyLine && !CopyConvertFile(item.sourceLine, item.outputLine, within, error))
            return;
        if (copyCel && !keepCel && !CopyConvertFile(item.sourceCel, item.outputCel, within, error))
            return;
        // Reached only after the last write, so an exception on the way leaves the item not done.
        done = true;
    });
    // An item cut short by an exception reports the ladder's text in place of anything in error.
    if (!returned)
        error = failure;
    return done;
}

ConvertMsgDlg::ConvertMsgDlg(const QString& titlePrefix, ConvertedImages& cache, ConvertData& data, bool extract)
    : BaseMsgDlg(std::int32_t(data.jobs.size()), false, nullHwnd), titlePrefix_(titlePrefix),
      logName_(CutPath::ownPlace(extract ? CutPlace::ExtractLog : CutPlace::ReplaceLog).toQString()),
      cutDir_(data.cut ? data.cut->dir() : fos::wpath_class()), tablePath_(data.path)
{
    // Filled for the full maxJobWorkers and not just the workers in use, so that a worker index
    // finds its values whatever the count. A replacement gets the width 0.
    for (int w = 0; w < maxJobWorkers; ++w) {
        outputWhenNoMatch_[std::size_t(w)] = data.kind == 0 ? data.alwaysOff : data.outputWhenNoMatch;
        extractWidths_[std::size_t(w)] = extract ? std::int32_t(data.borderWidth) : 0;
    }
    itemCount_ = std::int32_t(data.jobs.size());
    std::size_t w = 0;
    // At least 1, as the count is the divisor below. It must not exceed maxJobWorkers either,
    // because items_[w] is not range checked.
    const std::size_t workers = std::size_t(std::max(1, workerCount()));
    for (const auto& [input, paths] : data.jobs) {
        ConvertItem item{input,           paths.sourceLine, paths.sourceCel, paths.outputPaint, paths.outputLine,
                         paths.outputCel, nullptr,          SIMD::Rect()};
        // The preview is borrowed: the cache's bitmaps must live until the workers are finished.
        // An input that is not cached keeps a null preview and is loaded from its file.
        if (const auto cached = cache.find(input); cached != cache.end()) {
            item.preview = cached->second.bitmap;
            item.changedRect = cached->second.changed;
        }
        items_[w].push_back(std::move(item));
        // Five jobs on two workers give worker 0 the first, third and fifth and worker 1 the
        // second and fourth.
        w = (w + 1) % workers;
    }
}

ConvertMsgDlg::ConvertMsgDlg(const QString& titlePrefix, ConvertedImages& cache, const ConvertTable::ReplaceMap& colors,
                             ConvertData& data)
    : ConvertMsgDlg(titlePrefix, cache, data, false)
{
    const ConvertColorMap map = toPaletteMap(colors);
    // Converted once, then copied to each worker, so no two threads read the same map.
    for (ConvertColorMap& m : colorMaps_)
        m = map;
}

ConvertMsgDlg::ConvertMsgDlg(const QString& titlePrefix, ConvertedImages& cache, const ConvertTable::ColorSet& colors,
                             ConvertData& data)
    : ConvertMsgDlg(titlePrefix, cache, data, true)
{
    const ConvertColorSet set = toPaletteSet(colors);
    for (ConvertColorSet& s : colorSets_)
        s = set;
}

ConvertMsgDlg::~ConvertMsgDlg() = default;

bool ConvertMsgDlg::OnInitDialog()
{
    total_ = itemCount_;
    title_ = titlePrefix_ + LoadStringToWstr(IDS_CONVERT_JOB_TITLE) + cutDir_.leaf().str();
    // Without a cut folder there is no log path, and the log's bound is none.
    logPath_ = cutDir_.empty() ? fos::wpath_class() : cutDir_ / fos::wpath_class(logName_);
    logWithin_ = cutDir_.empty() ? File::Bound::none() : CutPath::boundOf(cutDir_);
    SetSettingsName(tablePath_.leaf().str());
    // Called last, so that the title, total, log path and settings name are in place when the base
    // class starts.
    return BaseMsgDlg::OnInitDialog();
}

void ConvertMsgDlg::ProcessItems(const std::int32_t& worker, JobWorkerSlot& slot, IWICImagingFactory* factory)
{
    const std::size_t w = std::size_t(worker);
    ConvertRunOptions options = MakeConvertRunOptions(factory);
    // A run on no cut writes the user's own files where they lie.
    options.within = cutDir_.empty() ? File::Bound::usersOwnFile() : CutPath::boundOf(cutDir_);
    // at() throws for a worker index out of range, before the unchecked [w] accesses in the loop
    // are reached.
    for (ConvertItem& item : items_.at(w)) {
        if (!isRunning())
            return;
        // A pause takes effect between two items, never inside one. A false result from
        // goOnWithItem ends this worker's run.
        if (isPaused() && !goOnWithItem(slot))
            return;
        QString error;
        const bool done = ProcessConvertItem(item, slot, colorMaps_[w], colorSets_[w], extractWidths_[w],
                                             outputWhenNoMatch_[w], running_, error, options);
        // A failed item is not tried again; a stop is no failure.
        if (!done && isRunning() && !error.isEmpty())
            slot.errorList.push_back(error);
        // Written, skipped and failed items all count as progress; an item during which the job
        // was stopped does not.
        if (isRunning())
            countItem();
    }
}

} // namespace Kestrova

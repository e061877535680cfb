// ConvertMsgDlg: the job dialog of a colour replace or colour extract run
// into other cels. Each entry of the conversion's output plan is one item:
// its input paint image is converted (or its converted preview taken over
// from the wizard's cache), written as the output cel's paint image, and
// the line image carried along (extract whitens the line under the result's
// pixels). Items are dealt round robin over the workers; each worker has its
// own copy of the colours. Failures go to "ReplaceError.txt" or
// "ExtractError.txt" in the cut folder.
//
// Replaced outputs go to the trash first; when the trash refuses, the item
// fails before anything is written.
#pragma once

#include "d2d/d2dbmpwnd.h"
#include "dialog/other/base_msg_dlg.h"
#include "lib/image/img_base.h"
#include "pane/dockable/convert/convertdata.h"

#include "common/file/file.h"
#include "common/wic/wic.h"

#include <array>
#include <atomic>
#include <map>
#include <set>
#include <vector>

namespace Kestrova {

// The wizard's converted previews by input paint file; the images are the
// wizard's, the job swaps their pixels out.
using ConvertedImages = std::map<fos::wpath_class, PreviewImage>;
using ConvertColorMap = std::map<PaletteColor, PaletteColor>;
using ConvertColorSet = std::set<PaletteColor>;
// Table colours (ConvertTable's words) as the colours of the image calls.
ConvertColorMap toPaletteMap(const ConvertTable::ReplaceMap& colors);
ConvertColorSet toPaletteSet(const ConvertTable::ColorSet& colors);

struct ConvertItem {
    fos::wpath_class inputPaint;
    fos::wpath_class sourceLine;
    fos::wpath_class sourceCel;
    fos::wpath_class outputPaint;
    fos::wpath_class outputLine;
    fos::wpath_class outputCel;
    ViewBitmap* preview = nullptr;
    SIMD::Rect changedRect;
};

// The load and save records of one worker, and the cut folder every output
// is kept in: its folders are made, its files written and copied within it
// alone, never through a link.
struct ConvertRunOptions {
    ImgOption load32;
    ImgOption load8;
    WIC::EncodeBitmapOption save;
    File::Bound within = File::Bound::none();
};
ConvertRunOptions MakeConvertRunOptions(IWICImagingFactory* factory);

// One item: true when it is done (written or rightly skipped), false with
// error set when it failed (or, with no error, when the job stopped).
bool ProcessConvertItem(ConvertItem& item, JobWorkerSlot& slot, const ConvertColorMap& colorMap,
                        const ConvertColorSet& colorSet, const std::int32_t& extractWidth,
                        const bool& outputWhenNoMatch, const std::atomic<std::uint8_t>& running, QString& error,
                        ConvertRunOptions& options);
bool CopyConvertFile(const fos::wpath_class& source, const fos::wpath_class& destination, const File::Bound& within,
                     QString& error);
// Lists a regular file to go to the trash, clearing its read-only flag.
void AddTrashCandidate(File::PathSet& paths, const fos::wpath_class& path, const File::Bound& within);
// The parent folder of path exists afterwards, made or opened from within
// down without following a link; an empty path is fine.
bool MakeOutputFolder(const fos::wpath_class& path, const File::Bound& within, QString& error);

class ConvertMsgDlg : public BaseMsgDlg {
public:
    ConvertMsgDlg(const QString& titlePrefix, ConvertedImages& cache, const ConvertTable::ReplaceMap& colors,
                  ConvertData& data);
    ConvertMsgDlg(const QString& titlePrefix, ConvertedImages& cache, const ConvertTable::ColorSet& colors,
                  ConvertData& data);
    ~ConvertMsgDlg() override;

    bool OnInitDialog() override;
    void ProcessItems(const std::int32_t& worker, JobWorkerSlot& slot, IWICImagingFactory* factory) override;

    const std::vector<ConvertItem>& workerItems(int worker) const { return items_.at(std::size_t(worker)); }

private:
    ConvertMsgDlg(const QString& titlePrefix, ConvertedImages& cache, ConvertData& data, bool extract);

    QString titlePrefix_;
    QString logName_;
    fos::wpath_class cutDir_;
    fos::wpath_class tablePath_;
    std::array<ConvertColorMap, maxJobWorkers> colorMaps_;
    std::array<ConvertColorSet, maxJobWorkers> colorSets_;
    std::array<std::vector<ConvertItem>, maxJobWorkers> items_;
    std::array<std::int32_t, maxJobWorkers> extractWidths_{};
    std::array<bool, maxJobWorkers> outputWhenNoMatch_{};
    std::int32_t itemCount_ = 0;
};

} // namespace Kestrova

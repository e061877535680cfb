/*
 * Runs the drawings of one import on several workers and collects the errors of each in its own
 * slot. The constructor prepares the trace and output folders, and OnInitDialog deals the items
 * out to per-worker lists before the base class initialises. ProcessItems then walks one worker's
 * list with its own images, log and run parameters, and importItem checks and converts a single
 * drawing. The workers share the import data, the run flag and the folder mutex.
 */
#include "dialog/import/import_msg_dlg.h"

#include "common/cut/cut_path.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_run.h"
#include "lib/simd/coordinate/open_mp.h"
#include "main/local_time.h"

#include "afx/wnd/wnd.h"
#include "os/file/file_access.h"
#include "resource_ids.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova {

namespace {

// A worker's trace log, created anew for writing inside the cut folder.
// Never through a link or a linked folder, never into a file with another
// name or anything but a regular file; null when it cannot be made.
std::FILE* openWorkerLog(const fos::wpath_class& path, const File::Bound& cut)
{
    int fd = -1;
    try {
        fd = OS::openWithin(path.native(), cut, O_WRONLY | O_CREAT | O_TRUNC);
    } catch (const OS::FileError&) {
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes both; on failure the descriptor
    // is still ours and has to be closed by hand.
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file)
        ::close(fd);
    return file;
}

struct LogCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

ImportMsgDlg::ImportMsgDlg(ImportData& importData, const bool& autoClose, const HWND& ownerWindow)
    : BaseMsgDlg(importData.data.CountImportItems(), autoClose, ownerWindow), importData_(&importData),
      ownerWnd_(CWnd::FromHandle(ownerWindow))
{
    if (Property::theProp.mainSection.importLog.get()) {
        QString stamp;
        FormatLocalTime(std::int64_t(std::time(nullptr)), stamp, "_%Y%m%d%H%M%S");
        const fos::wpath_class folder = CutPath::ownPlace(importData.data.dir(), CutPlace::ImportTrace) / "Import" /
                                        fos::wpath_class(QStringLiteral("Import") + stamp);
        // logFolder_ is set only when the folder could be made; left empty, it tells ProcessItems
        // to run without trace logs.
        if (File::makeFolder(folder, importData.data.bound()))
            logFolder_ = folder;
    }
    makeOutputFolders();
}

ImportMsgDlg::~ImportMsgDlg() = default;

// Makes at most one line and one paint folder per cell, taking the path of entry 0 for the whole
// cell. A kind that no entry of the cell is flagged for gets no folder.
void ImportMsgDlg::makeOutputFolders() const
{
    const ImportAllCellData& data = importData_->data;
    const bool withLine = data.switches.withLineImages;
    for (std::size_t c = 0; c < data.cells.size(); ++c) {
        const ImportCell& cell = data.cells[c];
        if (cell.entries.empty())
            continue;
        bool line = false, paint = false;
        for (const ImportCellEntry& e : cell.entries) {
            line = line || (e.flags & ImportFlagLine);
            paint = paint || (e.flags & ImportFlagPaint);
        }
        const auto make = [&](const fos::wpath_class& image) {
            const fos::wpath_class folder = image.parent_path();
            if (!folder.empty() && !fos::is_directory(folder))
                File::makeFolder(folder, data.bound());
        };
        // A folder that cannot be made is reported by the drawings' saves.
        if (withLine && line)
            make(data.GetLinePath(std::int32_t(c), 0));
        if (paint)
            make(data.GetPaintPath(std::int32_t(c), 0));
    }
}

std::int32_t ImportMsgDlg::DealItems()
{
    // Starts from empty lists, so a repeated call deals afresh.
    for (auto& list : workerItems_)
        list.clear();
    return importData_->data.DistributeImportItems(workerItems_.data(), workerCount());
}

bool ImportMsgDlg::OnInitDialog()
{
    const ImportAllCellData& data = importData_->data;
    // The items, title, log path and texts are all in place before the base class's OnInitDialog,
    // so whatever it shows or starts finds them ready.
    total_ = DealItems();
    title_ = AppendLeaf(LoadStringToWstr(IDS_IMPORT_JOB_TITLE), data.dir());
    SetSettingsName(data.settingsPath.leaf().str());
    logPath_ = CutPath::ownPlace(data.dir(), CutPlace::ImportLog);
    logWithin_ = data.bound();
    protectedText_ = QStringLiteral(" : ") + LoadStringToWstr(IDS_IMPORT_CEL_CHECKED);
    return BaseMsgDlg::OnInitDialog();
}

void ImportMsgDlg::ProcessItems(const std::int32_t& worker, JobWorkerSlot& slot, IWICImagingFactory* factory)
{
    std::unique_ptr<std::FILE, LogCloser> log;
    // Worker 0 writes cpu0.txt, worker 1 cpu1.txt, so no two workers share a stream. If the file
    // cannot be opened the log stays null and the import goes on without it.
    if (!logFolder_.empty())
        log.reset(openWorkerLog(logFolder_ / fos::wpath_class(QStringLiteral("cpu%1.txt").arg(worker)),
                                importData_->data.bound()));

    QString message;
    ImportRunParams params(message, log.get(), &running_, &folderMutex_, &slot.textMutex, &slot.statusText);
    std::int32_t cell = 0, entry = 0;
    // params keeps pointers to these two locals. importItem writes them through its reference
    // parameters, and that is how the run learns which drawing is next.
    params.cell = &cell;
    params.number = &entry;
    bool showNextScan = true;
    JobDisplay display{&slot.previewMutex, &slot.previewImage, &showNextScan};
    params.jobDisplay = &display;
    params.window = ownerWnd_;

    ViewBitmap first, second, workA, workB;
    ViewBitmap8 lineWork, lineScratch;
    first.image.source().setParallel(false);
    second.image.source().setParallel(false);
    // The six stages from scan to framed share first, and the four from paint to line share
    // second, so a worker holds two full images instead of ten. Each stage therefore overwrites
    // the one before it.
    ImportRunImages images{first,  first,  first,    first,       first, first, second, second,
                           second, second, lineWork, lineScratch, workA, workB, {},     {}};

    for (const std::uint32_t item : workerItems_.at(std::size_t(worker))) {
        // Without a pause the remaining items are still walked after a
        // stop: the conversion's go-on test refuses each one, while the
        // checks below still report.
        if (isPaused() && !goOnWithItem(slot))
            break;
        importItem(item, params, images, cell, entry, slot.errorList, factory);
        // An item that ends after a stop is not counted, even if its conversion had finished.
        if (isRunning()) {
            countItem();
            std::lock_guard<std::mutex> hold(dialogMutex_);
            SIMD::setCoreCount(1);
        }
    }
}

void ImportMsgDlg::importItem(std::uint32_t item, ImportRunParams& params, ImportRunImages& images, std::int32_t& cell,
                              std::int32_t& entry, std::vector<QString>& errors, IWICImagingFactory* factory)
{
    const ImportAllCellData& data = importData_->data;
    // The upper 16 bits hold the cell and the lower 16 the entry: item 131077 (0x20005) is cell 2,
    // entry 5.
    cell = std::int32_t(item >> 16);
    entry = std::int32_t(item & 0xFFFFu);
    const std::int32_t cells = std::int32_t(data.cells.size());
    // A bad cell index throws, and as ProcessItems does not catch it, this ends the worker's loop.
    // A bad entry index is only recorded, and the loop goes on with the next item.
    if (std::size_t(cell) >= data.cells.size())
        throw std::out_of_range("cell index out of range");
    if (std::size_t(entry) >= data.cells[std::size_t(cell)].entries.size()) {
        errors.push_back(QStringLiteral("GetImportCellNo Invalidate error : cellAndNo=%1").arg(item));
        return;
    }
    if (cell < 0 || cell >= cells) {
        errors.push_back(QStringLiteral("Invalidate cell error : cell=%1, Limit=%2").arg(cell).arg(cells));
        return;
    }
    // An entry can exist in the cell and still be refused here, when its index reaches
    // key_CellNoMax.
    if (entry < 0 || entry >= key_CellNoMax) {
        errors.push_back(QStringLiteral("Invalidate no error : no=%1").arg(entry));
        return;
    }
    const fos::wpath_class paintPath = data.GetPaintPath(cell, entry);
    // One read-only target is enough to skip the drawing, so its paint and line images are never
    // renewed separately. The line image counts only when line images are written at all.
    const bool isProtected = File::isReadOnly(paintPath) ||
                             (data.switches.withLineImages && File::isReadOnly(data.GetLinePath(cell, entry)));
    if (isProtected) {
        errors.push_back(CutPath::toTitle(paintPath).str() + protectedText_);
        return;
    }
    // The worker uses one error text for all its items; without clearing, a failure that sets no
    // text would report that of an earlier drawing.
    params.progress.errorText().clear();
    // After a stop the go-on test makes runs give up, so a failure is recorded only while the job
    // is still running.
    if (!importData_->runImportImage(images, params, factory) && isRunning())
        errors.push_back(params.progress.errorText());
}

} // namespace Kestrova

// What a caller hands to the import of one drawing (runImportImage): the
// run's parameters, its images, the job dialog's display of the worker and
// the preview windows of the digitalise page.
#pragma once

#include "dialog/import/data/import_progress.h"
#include "lib/image/view_bitmap.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

class CWnd;

namespace Kestrova {

// The job dialog's display of one worker.
struct JobDisplay {
    std::mutex* lock = nullptr;
    ViewBitmap* image = nullptr;
    bool* showNextScan = nullptr;
};

// The pane operations the preview steps call on one preview window.
class PreviewPane {
public:
    virtual ~PreviewPane() = default;
    virtual void Clear() = 0;
    // 0 full colour, 1 pick mode, 2 trace colours.
    virtual void SetToolMode(std::int32_t mode) = 0;
    // Hand tool and scrolling; the scroll and click reports to the page.
    virtual void SetNavigable(bool navigable, bool scrollReports, bool clickReports) = 0;
    virtual void SetClickReports(bool clickReports) = 0;
    // centre (-1, -1) and scale 0 keep the view where it is.
    virtual void ShowBitmap(ViewBitmap& image, float centreX, float centreY, float scale) = 0;
    virtual void SelectRect(const SIMD::Rect& rect) = 0;
    virtual void SelectExceptColor(std::uint32_t colour) = 0;
    virtual void ClearSelection() = 0;
    // fit: the view fitted to the window; else the scale about the point,
    // or about the view's centre for (-1, -1).
    virtual void SetScale(float centreX, float centreY, float scale, bool fit) = 0;
};

// The digitalise page's mode tab.
class PreviewModeTab {
public:
    virtual ~PreviewModeTab() = default;
    // Whether the scan may be taken as already binarised (few colours).
    virtual void SetAlreadyBinarizedAllowed(bool allowed) = 0;
    virtual bool FirstTabShown() const = 0;
};

struct PreviewWindows {
    PreviewPane* source = nullptr;
    PreviewPane* paint = nullptr;
    PreviewPane* line = nullptr;
    PreviewModeTab* tab = nullptr;
    const bool* threeViews = nullptr;
    const bool* wholeView = nullptr;
    const std::int32_t* emphasis = nullptr;   // 0 none, 1 solid lines, 2 also select non-black
    const std::int32_t* viewChoice = nullptr; // 0 paint image, 1 line image
};

struct ImportRunParams {
    bool preview = false;
    bool lineOnly = false;
    bool paintOnly = false;
    const std::int32_t* cell = nullptr;
    const std::int32_t* number = nullptr;
    std::int32_t startStep = 1;
    std::atomic<std::uint8_t> ownRunFlag{1};
    const std::atomic<std::uint8_t>* runFlag = &ownRunFlag;
    std::mutex ownFolderLock;
    std::mutex* folderLock = &ownFolderLock;
    std::mutex ownProgressLock;
    QString ownStatus;
    QString* status = &ownStatus;
    QString statusPrefix;
    ImportProgress progress;
    JobDisplay* jobDisplay = nullptr;
    PreviewWindows* previewWindows = nullptr;
    // Receives the release and changed messages around an overwrite.
    CWnd* window = nullptr;

    // A run with the caller's error text and trace log (may be null).
    ImportRunParams(QString& errorText, std::FILE* log, ProgressDlg* dialog = nullptr)
        : progress(runFlag, &ownProgressLock, status, &errorText, &statusPrefix, log, dialog)
    {
    }
    // The job's run flag, folder lock and status under the worker's lock.
    ImportRunParams(QString& errorText, std::FILE* log, const std::atomic<std::uint8_t>* jobRunFlag,
                    std::mutex* jobFolderLock, std::mutex* statusLock, QString* statusText)
        : runFlag(jobRunFlag), folderLock(jobFolderLock), status(statusText),
          progress(jobRunFlag, statusLock, statusText, &errorText, &statusPrefix, log, nullptr)
    {
    }
    ImportRunParams(const ImportRunParams&) = delete;
    ImportRunParams& operator=(const ImportRunParams&) = delete;
};

// The images of one run; several members may name the same image, and a
// copy between two that do is left out.
struct ImportRunImages {
    ViewBitmap& scan;
    ViewBitmap& balanced;
    ViewBitmap& toned;
    ViewBitmap& unsharp;
    ViewBitmap& corrected;
    ViewBitmap& framed;
    ViewBitmap& paint;
    ViewBitmap& repaired;
    ViewBitmap& repairView;
    ViewBitmap& line;
    ViewBitmap8& lineWork;
    ViewBitmap8& lineScratch;
    ViewBitmap& workA;
    ViewBitmap& workB;
    SIMD::Size frameSize;
    SIMD::Rect frameRect;
};

// Keeps frame inside image (an empty frame becomes size, centred); false
// for an empty size. Answers whether the frame changed.
bool FitFrameRect(SIMD::Rect& frame, const SIMD::Size& size, const ViewBitmap& image);

} // namespace Kestrova

// Opening documents: the kind of a file decides its template and view; an
// open goes through the class library with the single-view replacement, the
// busy flag and the check that the new document shows a valid image; a list
// of files opens with progress and cancel after the upgrade of an old cut.
#include "main/celvane_app.h"

#include "common/cut/cut_path.h"
#include "common/cut/replaced_notice.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/error/progress_dlg.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmidocument.h"
#include "frame_window/childframe.h"
#include "frame_window/mainframe.h"
#include "main/open_view_kinds.h"
#include "main/recent_file_lists.h"
#include "resource_ids.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_view.h"

#include "afx/doc/document.h"
#include "afx/doc/view.h"

#include <QThread>
#include <QWidget>

#include <utility>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\main\\celvane_file";

// Null also for a frame object whose window does not exist, so callers need just one test.
MainFrame* frameWithWindow()
{
    MainFrame* frame = GetMainFrame();
    return frame && frame->GetSafeHwnd() != nullHwnd ? frame : nullptr;
}

// Keeps the frame from repainting while it lives (the class library's
// window-update lock), on every way out.
class WindowUpdateLock {
public:
    // The widget is kept only when this lock itself turned updates off. A nested lock finds them
    // off, holds null and leaves turning them on again to the outer one.
    explicit WindowUpdateLock(MainFrame* frame) : widget_(frame ? frame->widget() : nullptr)
    {
        if (widget_ && widget_->updatesEnabled())
            widget_->setUpdatesEnabled(false);
        else
            widget_ = nullptr;
    }
    ~WindowUpdateLock()
    {
        if (widget_)
            widget_->setUpdatesEnabled(true);
    }
    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

private:
    QWidget* widget_;
};

// Sets busy for its life and gives back the value it found.
class BusyScope {
public:
    // Scopes nest: the outer one saves 0 and sets 1, the inner one saves 1 and gives back 1, and
    // only the end of the outer one returns busy to 0. Thus wasIdle is true for the outermost
    // scope alone.
    explicit BusyScope(int& busy) : busy_(busy), saved_(std::exchange(busy, 1)) {}
    ~BusyScope() { busy_ = saved_; }
    bool wasIdle() const { return saved_ == 0; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& busy_;
    int saved_;
};

CCelvaneApp::MultiOpenHook& multiOpenHook()
{
    static CCelvaneApp::MultiOpenHook hook;
    return hook;
}

} // namespace

CCelvaneApp::MultiOpenHook CCelvaneApp::setMultiOpenHook(MultiOpenHook hook)
{
    // The hook found is handed back, so the caller can put it in place again afterwards.
    return std::exchange(multiOpenHook(), std::move(hook));
}

void CCelvaneApp::AddImageTemplates()
{
    const std::pair<UINT, const CRuntimeClass*> kinds[] = {
        {IDR_LINE_IMAGE, RUNTIME_CLASS(LineDocument)},
        {IDR_PAINT_IMAGE, RUNTIME_CLASS(PaintDocument)},
        {IDR_CEL_IMAGE, RUNTIME_CLASS(CellDocument)},
        {IDR_REFERENCE_IMAGE, RUNTIME_CLASS(SpoitDocument)},
    };
    // Matched with kinds by index, so both arrays must keep the same order. A null view class
    // leaves its template out.
    const CRuntimeClass* views[] = {ViewKinds::lineView(), ViewKinds::paintView(), ViewKinds::cellView(),
                                    ViewKinds::spoitView()};
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        if (views[i])
            AddDocTemplate(new MultiDocTemplate(kinds[i].first, kinds[i].second, RUNTIME_CLASS(CChildFrame), views[i]));
    AddDocTemplate(new MultiDocTemplate(IDR_TIME_SHEET, RUNTIME_CLASS(TimeSheetDocument), RUNTIME_CLASS(TimeSheetFrame),
                                        ViewKinds::timeSheetView()));
}

bool CCelvaneApp::IsTimeSheetFile(const fos::wpath_class& path)
{
    static const fos::wpath_class extension(QStringLiteral(".tolmi_ts"));
    const QString text = path.toQString();
    const QString ext = extension.toQString();
    // The text must be longer than the nine characters of the extension: "a.tolmi_ts" passes with
    // ten, a bare ".tolmi_ts" does not.
    if (text.size() <= ext.size())
        return false;
    return fos::wpath_class(text.right(ext.size())).upper_compare(extension) == 0;
}

const CRuntimeClass* CCelvaneApp::GetViewClassOfFile(const fos::wpath_class& path)
{
    // The place inside a cut decides first; a file the cut does not claim goes by its extension,
    // and whatever remains gets the spoit view.
    const CutPath cut(CutPath::toCutDir(path));
    if (cut.isValid()) {
        if (cut.isLine(path))
            return ViewKinds::lineView();
        if (cut.isPaint(path))
            return ViewKinds::paintView();
        if (cut.isCell(path))
            return ViewKinds::cellView();
    }
    if (IsTimeSheetFile(path))
        return ViewKinds::timeSheetView();
    return ViewKinds::spoitView();
}

// False means that the open must not go on. True with replaced null opens without closing
// anything; true with a document leaves it to the caller to close that one, once the new one shows
// its image.
bool CCelvaneApp::PrepareSdiReplace(TolmiDocument*& replaced, MainFrame* frame, const QString& path)
{
    replaced = nullptr;
    const auto& settings = Property::frameSettings();
    if (!settings.sdiMode.get() || !frame)
        return true;
    CMDIChildWndEx* child = frame->MDIGetActive();
    if (!child)
        return true;
    auto* document = dynamic_cast<TolmiDocument*>(child->GetActiveDocument());
    if (!document)
        return true;
    // The same file is the same path exactly (the layer's path rule).
    if (document->GetPathName() == path)
        return false;
    replaced = document;
    if (!document->IsModified())
        return true;
    // With sdiAutoSave off the save is skipped and SaveModified alone decides. A failed save or a
    // refusal there ends the open and clears replaced, so the current document stays.
    if (settings.sdiAutoSave.get() && !document->DoFileSave()) {
        replaced = nullptr;
        return false;
    }
    if (!document->SaveModified()) {
        replaced = nullptr;
        return false;
    }
    return true;
}

CDocument* CCelvaneApp::OpenDocumentFile(const QString& path, bool addToRecent)
{
    MainFrame* frame = frameWithWindow();
    if (!frame)
        return nullptr;
    // Time sheets take neither the single-view replacement nor the image check below, and busy is
    // not set here for them.
    if (IsTimeSheetFile(fos::wpath_class(path)))
        return AppBase::OpenDocumentFile(path, addToRecent);
    // The drawing's open, with its cut's in the pane (once as its view is
    // first shown, once more at the end), is one action: a cut folder
    // exchanged on the way is said refused once.
    const ReplacedNotice action;
    TolmiDocument* result = nullptr;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        TolmiDocument* replaced = nullptr;
        // Comes before the window lock and the busy flag, because it may save the current document
        // or have to ask the user.
        if (!PrepareSdiReplace(replaced, frame, path))
            return;
        WindowUpdateLock lock(frame);
        {
            // The inner block gives busy back before MarkFileInCutPanel below, which does nothing
            // while busy is set. In a list open the outer scope keeps busy at 1, so the files are
            // not marked one by one.
            BusyScope busyScope(busy);
            WaitCursor wait(busyScope.wasIdle());
            // With its own ladder, an error in the open ends here with result still null, and the
            // check after the block returns.
            RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
                result = dynamic_cast<TolmiDocument*>(AppBase::OpenDocumentFile(path, addToRecent));
            });
        }
        if (!result)
            return;
        RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
            TolmiView* view = GetViewOfDocument(result);
            if (view && result->currentSet().HasImage()) {
                ViewKinds::firstShow(view);
                // The old document closes only after the new one was first shown. If the library
                // handed back the same document, closing it would destroy the result.
                // PrepareSdiReplace already settled its changes, so the modified flag is cleared
                // before the close.
                if (replaced && replaced != result) {
                    replaced->SetModifiedFlag(false);
                    replaced->OnCloseDocument();
                }
                MarkFileInCutPanel(result);
            } else {
                // The loader told why; the document to replace stays.
                result->OnCloseDocument();
                // The document is closed, so its pointer must not reach the caller.
                result = nullptr;
            }
        });
    });
    return result;
}

TolmiDocument* CCelvaneApp::OpenImageDocument(const fos::wpath_class& path)
{
    TolmiDocument* result = nullptr;
    if (!frameWithWindow())
        return nullptr;
    // The cast gives null for a document that is no TolmiDocument, even though it was opened.
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}},
                        [&] { result = dynamic_cast<TolmiDocument*>(OpenDocumentFile(path.toQString())); });
    return result;
}

// The list is taken by value because the upgrade of an old cut rewrites entries in it to the paths
// of the converted files.
void CCelvaneApp::OpenImageFiles(std::vector<fos::wpath_class> paths)
{
    MainFrame* frame = frameWithWindow();
    if (!frame || paths.empty())
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Only the folder of the first path is looked at. False, as after a declined question,
        // opens nothing; the upgrade has to precede every use of the paths, since it may change
        // them.
        if (!UpgradeOldCut(paths.front().parent_path(), paths) || paths.empty())
            return;
        // Runs over a copy, so a change to liveViewBitmaps during the calls cannot upset the loop.
        for (D2DViewBitmap* set : std::vector<D2DViewBitmap*>(liveViewBitmaps.begin(), liveViewBitmaps.end()))
            set->UpdateGpuUsage(true);
        frame->RefreshStatusBar(true);
        // A single file sets no busy flag here, so OpenDocumentFile marks it in the cut panel
        // itself.
        if (paths.size() == 1) {
            WaitCursor wait;
            OpenImageDocument(paths.front());
            UpdateStatusBar(true);
            return;
        }
        ProgressDlg progress(IDS_STATUS_READING_FILE);
        const bool withProgress = progress.Create(frame->widget());
        if (withProgress) {
            progress.SetRange(0, int(paths.size()));
            progress.StepIt(true);
        }
        // The wait cursor stands in only when the progress window could not be made.
        WaitCursor wait(!withProgress);
        // The setting is turned round: with updateViewsAfterMultiOpen on, the steps and status
        // texts in the loop pass false.
        const bool update = !Property::frameSettings().updateViewsAfterMultiOpen.get();
        TolmiDocument* last = nullptr;
        // Sheets to mend are named once after the run.
        sheetsToMend_ = QStringList();
        // Ends the gathering on every way out, an exception included; after that GatherSheetToMend
        // returns false again.
        const struct EndGathering {
            std::optional<QStringList>& gathered;
            ~EndGathering() { gathered.reset(); }
        } endGathering{sheetsToMend_};
        {
            // Busy stays set over the whole loop and must end before the marking of the last
            // document, which would otherwise do nothing.
            BusyScope busyScope(busy);
            QString skipped;
            bool cancelled = false;
            for (const fos::wpath_class& path : paths) {
                if (!cancelled && withProgress) {
                    progress.StepIt(update);
                    QThread::msleep(10);
                    // Answering no clears the request and this file is still opened. Answering yes
                    // at the third of five files leaves files three to five unopened and lists
                    // them as skipped.
                    if (progress.IsCancel()) {
                        if (ShowMessageBox(IDS_ASK_CANCEL, MB_YESNO) == IDYES)
                            cancelled = true;
                        else
                            progress.ResetCancel();
                    } else {
                        progress.SetStatus(path.toQString(), update);
                    }
                }
                if (cancelled) {
                    if (!skipped.isEmpty())
                        skipped += QStringLiteral("\r\n");
                    skipped += path.toQString();
                    continue;
                }
                // One file's failure is that file's: the loop goes on.
                RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
                    if (const MultiOpenHook& hook = multiOpenHook())
                        hook(path);
                    // A failed file leaves last alone, so the panel marks the last drawing that
                    // did open.
                    if (TolmiDocument* document = OpenImageDocument(path))
                        last = document;
                });
            }
            if (!skipped.isEmpty())
                theErrDlg.Append(IDS_CANCELLED_FILES, skipped);
        }
        if (last)
            MarkFileInCutPanel(last);
        PumpWaitingMessages();
        if (const QStringList sheets = std::exchange(*sheetsToMend_, {}); !sheets.isEmpty())
            ShowMessageBox(LoadStringToWstr(IDS_SHEETS_TO_MEND) + QStringLiteral("\n\n") + MessageBox::nameList(sheets),
                           MB_OK, boxIconForType);
    });
}

bool CCelvaneApp::GatherSheetToMend(const QString& path)
{
    // The list exists only while OpenImageFiles works through more than one file; at other times
    // nothing is kept and the caller learns it from the false.
    if (!sheetsToMend_)
        return false;
    sheetsToMend_->push_back(path);
    return true;
}

void CCelvaneApp::OpenFilesFromDialog()
{
    MainFrame* frame = frameWithWindow();
    if (!frame)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Property::FileDialogSection& section = *recentListSections()[0];
        std::vector<fos::wpath_class> paths;
        // In single-view mode just one file can be chosen, as each further drawing would replace
        // the one before.
        if (Property::frameSettings().sdiMode.get()) {
            fos::wpath_class path;
            if (!Dialog::openFile(path, section, QString(), frame))
                return;
            paths.push_back(path);
        } else if (!Dialog::openFile(paths, section, QString(), frame)) {
            return;
        }
        Property::WicVender vendor(nullptr);
        OpenImageFiles(std::move(paths));
    });
}

} // namespace Kestrova

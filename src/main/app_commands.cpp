// The application's command map: the commands that make sense without an
// active image (opening files and the recent list, closing and saving
// everything, the batch runs over cuts, building and opening the active
// image's cel, help and web links, the about box, start-up completion), and
// one update rule that disables the image-view commands nothing earlier in
// the routing answered.
#include "main/celvane_app.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/desktop.h"
#include "common/product/product.h"
#include "common/property/frame_settings.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "dialog/build/build_options.h"
#include "dialog/other/about_dlg.h"
#include "dialog/other/system_info_dlg.h"
#include "document_view/tolmidocument.h"
#include "frame_window/mainframe.h"
#include "frame_window/splash_wnd.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/build/build_data.h"
#include "resource_ids.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/recent_file_list.h"
#include "afx/obj/exception.h"
#include "common/product/messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QUrlQuery>

namespace Kestrova {

namespace {

// Carries out application-wide commands through a message map that pairs many of them with a
// handler for the state of their menu item or button. For commands on the active image both
// handlers ask the same finder, so an item is enabled under the condition its command tests again.
// The shared busy value is raised during a line transfer and blocks the batch commands meanwhile.
// Batch runs are only queued here and start from the event loop; handlers that work at once and
// may throw run inside an error ladder box.
constexpr const char* sourceName = "src\\main\\celvane_cmd";
constexpr UINT tutorialContext = 0x10000 + ID_HELP_TUTORIAL;
constexpr UINT helpContextCommand = 15;

// A frame object without a window is treated like no frame at all, so callers need a single null
// test before they use it.
MainFrame* frameWithWindow()
{
    MainFrame* frame = GetMainFrame();
    return frame && frame->GetSafeHwnd() != nullHwnd ? frame : nullptr;
}

bool isRegularFile(const fos::wpath_class& path) { return !path.empty() && fos::is_regular(path); }

// The document of the active view of the frame's active MDI child.
TolmiDocument* activeImageDocument()
{
    MainFrame* frame = frameWithWindow();
    CMDIChildWndEx* child = frame ? frame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    // An active view whose document is of another type fails the cast and gives null, just like
    // having no window, child or view.
    return view ? dynamic_cast<TolmiDocument*>(view->GetDocument()) : nullptr;
}

// The batch runs start once the command's routing has returned: the job
// dialogs' timers skip their ticks while a command routes.
void afterRouting(std::function<void()> run) { QTimer::singleShot(0, qApp, std::move(run)); }

} // namespace

QUrl BuildWebLink(const QString& keyword, const QString& edition)
{
    QUrl url(QString::fromUtf16(key_Celvane_WebBase) + QStringLiteral("/j/"));
    QUrlQuery query;
    // QUrlQuery leaves "&", "=", "+" and "#" alone inside values: they are
    // encoded here so every value arrives as it was.
    auto value = [](const QString& text) { return QString::fromUtf8(QUrl::toPercentEncoding(text)); };
    // The keyword "a&b" goes in as "a%26b" and stays one value instead of starting a second
    // parameter. An empty keyword asks for "top", an empty edition for the built-in one.
    query.addQueryItem(QStringLiteral("to"), value(keyword.isEmpty() ? QStringLiteral("top") : keyword));
    query.addQueryItem(QStringLiteral("product"), QStringLiteral("cvp15"));
    query.addQueryItem(QStringLiteral("edition"),
                       value(edition.isEmpty() ? QString::fromUtf16(key_Celvane_Edition_Value) : edition));
    query.addQueryItem(QStringLiteral("version"), QString::number(key_Celvane_CodeVersionInt));
    url.setQuery(query);
    return url;
}

bool OpenWebLink(const QString& keyword)
{
    const QUrl url = BuildWebLink(keyword);
    if (OS::openURL(url))
        return true;
    // The address is put into the message, so the user can still open it by hand when no browser
    // could be started.
    ShowMessageBox(LoadStringToWstr(IDS_NO_WEB_BROWSER).arg(url.toString()), MB_OK | MB_ICONWARNING, boxIconForType);
    return false;
}

const MessageMap* CCelvaneApp::GetThisMessageMap()
{
    // As in MFC, the first entry that fits the id and the kind of message ends the search. The
    // recent-file list has its update entry on the first id alone, since that one call rebuilds
    // the whole list, while its command entry covers the full range.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CCelvaneApp::OnCutNew>(ID_CUT_NEW),
        onUpdate<&CCelvaneApp::OnUpdateBatchCommands>(ID_CUT_NEW),
        onCommand<&CCelvaneApp::OnImportIntoCut>(ID_CUT_IMPORT_MATERIAL),
        onUpdate<&CCelvaneApp::OnUpdateBatchCommands>(ID_CUT_IMPORT_MATERIAL),
        onCommand<&CCelvaneApp::OnBatchImport>(ID_BATCH_IMPORT_MATERIAL),
        onUpdate<&CCelvaneApp::OnUpdateBatchCommands>(ID_BATCH_IMPORT_MATERIAL),
        onCommand<&CCelvaneApp::OnBatchBuild>(ID_BATCH_BUILD),
        onUpdate<&CCelvaneApp::OnUpdateBatchCommands>(ID_BATCH_BUILD),
        onCommand<&CCelvaneApp::OnBatchUpdate>(ID_BATCH_UPDATE),
        onUpdate<&CCelvaneApp::OnUpdateBatchCommands>(ID_BATCH_UPDATE),
        onCommand<&CCelvaneApp::OnBatchExport>(ID_BATCH_EXPORT),
        onUpdate<&CCelvaneApp::OnUpdateBatchCommands>(ID_BATCH_EXPORT),
        onCommand<&CCelvaneApp::OnFileOpen>(ID_FILE_OPEN),
        onCommandRangeEx<&CCelvaneApp::OnOpenRecentFile>(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST),
        onUpdate<&CCelvaneApp::OnUpdateRecentFileMenu>(ID_FILE_MRU_FILE1),
        onCommand<&CCelvaneApp::OnClearRecentFiles>(ID_FILE_CLEAR_HISTORY),
        onUpdate<&CCelvaneApp::OnUpdateClearRecentFiles>(ID_FILE_CLEAR_HISTORY),
        onCommand<&CCelvaneApp::OnNewTimeSheet>(ID_SHEET_NEW),
        onUpdate<&CCelvaneApp::OnUpdateNewTimeSheet>(ID_SHEET_NEW),
        onCommandRangeEx<&CCelvaneApp::OnOpenCutTimeSheet>(ID_SHEET_IN_CUT_FIRST, 37407),
        onUpdate<&CCelvaneApp::OnUpdateCutTimeSheetMenu>(ID_SHEET_IN_CUT_FIRST),
        onCommandRangeEx<&CCelvaneApp::OnSelectTimeSheetColors>(ID_SHEET_COLOR_SETTINGS, 37423),
        onUpdate<&CCelvaneApp::OnUpdateTimeSheetColorMenu>(ID_SHEET_COLOR_SETTINGS),
        onUpdateRange<&CCelvaneApp::OnUpdateTimeSheetColorItem>(37409, 37423),
        onCommand<&CCelvaneApp::OnTimeSheetColorsDefault>(ID_SHEET_COLOR_DEFAULT),
        onUpdate<&CCelvaneApp::OnUpdateTimeSheetColorsDefault>(ID_SHEET_COLOR_DEFAULT),
        onCommand<&CCelvaneApp::OnToggleEmptyCellBackground>(ID_SHEET_EMPTY_CEL_BACKGROUND),
        onUpdate<&CCelvaneApp::OnUpdateEmptyCellBackground>(ID_SHEET_EMPTY_CEL_BACKGROUND),
        onCommand<&CCelvaneApp::OnTransferLineAndOpen>(ID_OPEN_LINE_ON_PAINT_IMAGE),
        onUpdate<&CCelvaneApp::OnUpdateTransferLineAndOpen>(ID_OPEN_LINE_ON_PAINT_IMAGE),
        onCommand<&CCelvaneApp::OnBuildAndOpenCel>(ID_BUILD_AND_OPEN_CEL_IMAGE),
        onUpdate<&CCelvaneApp::OnUpdateBuildAndOpenCel>(ID_BUILD_AND_OPEN_CEL_IMAGE),
        onCommand<&CCelvaneApp::OnCloseOthers>(ID_FILE_CLOSE_OTHERS),
        onUpdate<&CCelvaneApp::OnUpdateCloseOthers>(ID_FILE_CLOSE_OTHERS),
        onCommand<&CCelvaneApp::OnCloseAll>(ID_FILE_CLOSE_ALL),
        onUpdate<&CCelvaneApp::OnUpdateCloseAll>(ID_FILE_CLOSE_ALL),
        onCommand<&CCelvaneApp::OnSaveAll>(ID_FILE_SAVE_ALL),
        onUpdate<&CCelvaneApp::OnUpdateSaveAll>(ID_FILE_SAVE_ALL),
        onCommand<&CCelvaneApp::OnOpenTutorial>(ID_HELP_TUTORIAL),
        onCommand<&CCelvaneApp::OnCheckUpdate>(ID_HELP_CHECK_UPDATE),
        onCommand<&CCelvaneApp::OnReportWithSystemInfo>(ID_HELP_REPORT_WITH_PC_INFO),
        onCommand<&CCelvaneApp::OnReportBoard>(ID_HELP_BUG_BOARD),
        onCommand<&CCelvaneApp::OnWebHelp>(ID_HELP_WEB_CONTENTS),
        onCommand<&CCelvaneApp::OnAppAbout>(ID_APP_ABOUT),
        onCommand<&CCelvaneApp::OnStartupComplete>(ID_STARTUP_COMPLETE),
        // Tools (not the pencil ID_TOOL_PENCIL), paste modes, trace colours and their
        // protections, selection, colour protection, view commands, the
        // colour-select buttons and the black mask.
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_HAND),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_SPOIT),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_ZOOM),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_COLOR_PROTECT),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_BUCKET),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_COLOR_CHANGE),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_ELLIPSE_FILL),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_DUST_REMOVAL),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_LASSO_FILL),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_RECT_FILL),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_POLYLINE),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_POLYGON_FILL),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_POLYGON),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_COLOR_PENCIL),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_SOLID_BRUSH),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_RECT_SELECT),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_ELLIPSE_SELECT),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_LASSO_SELECT),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TOOL_AUTO_SELECT),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_PASTE_MODE_COMPOSITE),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_PASTE_MODE_REPLACE),
        onUpdateRange<&CCelvaneApp::OnUpdateDisabled>(ID_TRACE_COLOR_RED, ID_TRACE_COLOR_BLACK),
        onUpdateRange<&CCelvaneApp::OnUpdateDisabled>(ID_PROTECT_TRACE_RED, ID_RELEASE_TRACE_ALL),
        onUpdateRange<&CCelvaneApp::OnUpdateDisabled>(ID_SELECTION_ON, ID_SELECT_MODE_XOR),
        onUpdateRange<&CCelvaneApp::OnUpdateDisabled>(ID_MASK_ON, ID_MASK_OFF),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_VIEW_BLACK_MASK_SYNC),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_OPEN_CEL_IMAGE),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_OPEN_LINE_IMAGE),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_OPEN_PAINT_IMAGE),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_WINDOW_REGISTER),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_FINISH_COLOR),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TRACE_COLOR),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TRACE_COLOR_SWITCH),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_TRANSPARENT_COLOR),
        onUpdate<&CCelvaneApp::OnUpdateDisabled>(ID_VIEW_BLACK_MASK),
    };
    // Both tables are static, so the returned pointer stays valid. Ids without an entry here go on
    // to the base class map.
    static constexpr MessageMap map{&AppBase::GetThisMessageMap, entries};
    return &map;
}

TolmiDocument* CCelvaneApp::FindActiveLineDocument() const
{
    // While busy is set this gives null, which both greys the transfer command out and makes a
    // second call of its handler return at once.
    if (busy != 0)
        return nullptr;
    TolmiDocument* document = activeImageDocument();
    return document && isRegularFile(document->GetLinePath()) ? document : nullptr;
}

TolmiDocument* CCelvaneApp::FindActiveBuildDocument() const
{
    TolmiDocument* document = activeImageDocument();
    if (!document)
        return nullptr;
    // Either file is enough for a build, and busy plays no part in the answer. The files are
    // looked up on disk, so a document whose line and paint files have both gone gives null.
    return isRegularFile(document->GetPaintPath()) || isRegularFile(document->GetLinePath()) ? document : nullptr;
}

void CCelvaneApp::OnFileOpen() { OpenFilesFromDialog(); }

bool CCelvaneApp::OnOpenRecentFile(UINT id)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        CRecentFileList* list = m_pRecentFileList;
        if (!list)
            return;
        // The command range can be longer than the list, so the index is tested against its size;
        // ID_FILE_MRU_FILE1 + 2 is entry 2. An index out of range is thrown inside the ladder and
        // reported, while a file that has disappeared is just dropped from the list.
        const int index = int(id) - int(ID_FILE_MRU_FILE1);
        if (index < 0 || index >= list->GetSize())
            AfxThrowInvalidArgException();
        const fos::wpath_class path((*list)[index]);
        if (fos::exists(path))
            OpenImageDocument(path);
        else
            list->Remove(index);
    });
    // True ends the routing of the command, even after a failure; false would let the next target
    // try the same id.
    return true;
}

void CCelvaneApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI)
{
    CRecentFileList* list = m_pRecentFileList;
    if (!list) {
        cmdUI->Enable(false);
        return;
    }
    // With m_pSubMenu set, the call is about the item that opens the submenu and not about the
    // entries in it, so nothing is rebuilt.
    if (cmdUI->m_pSubMenu)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Missing files go before the menu is filled, because OnOpenRecentFile turns an item's id
        // straight into a list index and the two must match.
        RemoveMissingRecentFiles(list);
        // Names show relative to the settings folder; the process's working
        // folder (process-wide) is left alone.
        list->m_strCurrentFolder = settingsFolder.toQString();
        list->m_nMaxDisplayLength = 256;
        list->UpdateMenu(cmdUI);
    });
}

void CCelvaneApp::OnClearRecentFiles()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        CRecentFileList* list = m_pRecentFileList;
        if (!list || ShowMessageBox(IDS_CLEAR_HISTORY_QUESTION, MB_YESNO, boxIconForType) != IDYES)
            return;
        // Runs from the last entry down, 2, 1, 0 for a size of 3: removing an entry moves the
        // later ones up, and an upward loop would skip some.
        for (int i = list->GetSize(); i-- > 0;)
            list->Remove(i);
    });
}

void CCelvaneApp::OnUpdateClearRecentFiles(CCmdUI* cmdUI)
{
    CRecentFileList* list = m_pRecentFileList;
    // In MFC's list GetSize() counts places, empty ones included, and entries fill from the front,
    // so the first name tells whether there is anything to clear.
    cmdUI->Enable(list && list->GetSize() > 0 && !(*list)[0].isEmpty());
}

void CCelvaneApp::OnTransferLineAndOpen()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        TolmiDocument* document = FindActiveLineDocument();
        if (!document)
            return;
        // With busy at 1 the batch commands are disabled and FindActiveLineDocument finds nothing,
        // should messages be handled during the transfer. The destructor puts the old value back
        // also when TransferLines throws; without that these commands would stay disabled.
        const int saved = std::exchange(busy, 1);
        struct Restore {
            int& busy;
            int saved;
            ~Restore() { busy = saved; }
        } restore{busy, saved};
        document->currentSet().TransferLines();
    });
}

void CCelvaneApp::OnUpdateTransferLineAndOpen(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(0);
    cmdUI->Enable(FindActiveLineDocument() != nullptr);
}

void CCelvaneApp::OnCutNew()
{
    // A zero timer fires from the event loop, after this handler has returned. The lambda goes
    // through theApp and captures nothing, so it carries no state over from the moment of the
    // command.
    afterRouting([] {
        const int newCut = 1;
        theApp.ImportIntoCurrentCut(newCut);
    });
}

void CCelvaneApp::OnImportIntoCut()
{
    afterRouting([] {
        const int newCut = 0;
        theApp.ImportIntoCurrentCut(newCut);
    });
}

void CCelvaneApp::OnBatchImport()
{
    afterRouting([] { theApp.ImportCuts(); });
}

void CCelvaneApp::OnBatchBuild()
{
    afterRouting([] {
        const bool updateOnly = false;
        theApp.StartBuildCuts(updateOnly);
    });
}

void CCelvaneApp::OnBatchUpdate()
{
    afterRouting([] {
        const bool updateOnly = true;
        theApp.StartBuildCuts(updateOnly);
    });
}

void CCelvaneApp::OnBatchExport()
{
    afterRouting([] { theApp.ExportCuts(); });
}

// One rule shared by the map's cut and batch entries, so a new batch command needs only its own
// update entry pointing here.
void CCelvaneApp::OnUpdateBatchCommands(CCmdUI* cmdUI) { cmdUI->Enable(busy == 0); }

void CCelvaneApp::OnBuildAndOpenCel()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        MainFrame* frame = frameWithWindow();
        TolmiDocument* document = frame ? FindActiveBuildDocument() : nullptr;
        if (!document)
            return;
        // Selected build settings are stored before the user is asked anything, so they are kept
        // even when the command is then cancelled.
        if (BuildOptions* options = frame->GetCutState().options(); options && options->HasSelectedSettings())
            options->Save(false);
        // Opening the cel image replaces this document in single-view mode.
        if (Property::frameSettings().sdiMode.get() && document->IsModified()) {
            // With sdiAutoSave on the image is saved without asking, otherwise after a question.
            // Any answer but yes, or a save that fails, ends the command with nothing queued.
            if (!Property::frameSettings().sdiAutoSave.get() &&
                ShowMessageBox(IDS_SDI_CLOSE_IMAGE_QUESTION, MB_YESNO) != IDYES)
                return;
            if (!document->DoFileSave())
                return;
        }
        CellData cels(document->GetCutPath().dir());
        cels.add(document->GetFilePath());
        if (cels.empty())
            return;
        // The list is captured by value, since the local is gone when the timer fires. No pointer
        // to the document is passed on, because the document may be closed by then.
        afterRouting([cels] {
            const bool updateOnly = false, autoClose = true, openAfter = true;
            theApp.StartBuildCut(updateOnly, cels, autoClose, openAfter);
        });
    });
}

void CCelvaneApp::OnUpdateBuildAndOpenCel(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(0);
    cmdUI->Enable(FindActiveBuildDocument() != nullptr);
}

void CCelvaneApp::OnNewTimeSheet()
{
    if (!m_pDocManager)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        CDocTemplate* best = nullptr;
        auto bestConfidence = CDocTemplate::noAttempt;
        POSITION position = m_pDocManager->GetFirstDocTemplatePosition();
        while (position) {
            CDocTemplate* candidate = m_pDocManager->GetNextDocTemplate(position);
            CDocument* open = nullptr;
            // The name needs no file behind it; its extension is what the match goes by. The
            // strict comparison below keeps the first template on a tie, and one that answers
            // noAttempt never becomes best.
            const auto confidence = candidate->MatchDocType(QStringLiteral("a.tolmi_ts"), open);
            if (confidence > bestConfidence) {
                best = candidate;
                bestConfidence = confidence;
            }
        }
        // Weaker matches are refused, so without a template that owns the extension the command
        // does nothing. The empty path asks for a new document instead of loading one.
        if (best && bestConfidence >= CDocTemplate::yesAttemptNative)
            best->OpenDocumentFile(QString());
    });
}

void CCelvaneApp::OnUpdateNewTimeSheet(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_pDocManager && !GetCurrentCutDir().empty());
    cmdUI->SetCheck(0);
}

void CCelvaneApp::OnCloseOthers() { CloseOthersOfActive(); }

void CCelvaneApp::OnUpdateCloseOthers(CCmdUI* cmdUI) { cmdUI->Enable(GetOpenDocumentCount() > 1); }

// Null names no document to be kept open.
void CCelvaneApp::OnCloseAll() { CloseOtherDocuments(nullptr); }

void CCelvaneApp::OnUpdateCloseAll(CCmdUI* cmdUI)
{
    MainFrame* frame = frameWithWindow();
    cmdUI->Enable(frame && frame->MDIGetActive() != nullptr);
}

void CCelvaneApp::OnSaveAll() { SaveAllDocuments(); }

void CCelvaneApp::OnUpdateSaveAll(CCmdUI* cmdUI) { cmdUI->Enable(AnyDocumentModified()); }

void CCelvaneApp::OnOpenTutorial()
{
    if (MainFrame* frame = frameWithWindow())
        frame->HtmlHelp(tutorialContext, helpContextCommand);
}

void CCelvaneApp::OnCheckUpdate() { OpenWebLink(QStringLiteral("update")); }

void CCelvaneApp::OnReportWithSystemInfo()
{
    MainFrame* frame = frameWithWindow();
    if (!frame)
        return;
    // Cancelling leaves the clipboard as it was and opens no page. On OK the text is copied before
    // the page opens, so it is ready to be pasted there.
    SystemInfoDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    frame->SetClipboardText(dialog.infoText);
    OpenWebLink(QStringLiteral("bbs"));
}

void CCelvaneApp::OnReportBoard() { OpenWebLink(QStringLiteral("bbs")); }

void CCelvaneApp::OnWebHelp() { OpenWebLink(QStringLiteral("help")); }

void CCelvaneApp::OnAppAbout()
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        CAboutDlg dialog(GetMainWnd());
        dialog.DoModal();
        NotifyCutFilesChanged();
    });
}

void CCelvaneApp::OnStartupComplete()
{
    // Without a main window there is nothing to finish, but the splash window must still go.
    if (!frameWithWindow()) {
        CloseSplashWindow();
        return;
    }
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // The restart manager's failures of start-up are told once here.
        if (startupMessageId != 0) {
            // The splash window goes first so that it cannot cover the message. It is closed again
            // further down, so CloseSplashWindow has to accept a second call.
            CloseSplashWindow();
            ShowMessageBox(startupMessageId, MB_OK, MB_ICONERROR);
        }
        // In MFC the idle pass with count 0 updates menus and toolbars; running it before the
        // splash closes lets the frame appear with its command states already set.
        OnIdle(0);
        CloseSplashWindow();
    });
}

void CCelvaneApp::OnUpdateDisabled(CCmdUI* cmdUI)
{
    // The check and radio marks are cleared as well, otherwise a button could keep the mark it had
    // for the last active image.
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
    cmdUI->SetRadio(false);
}

} // namespace Kestrova

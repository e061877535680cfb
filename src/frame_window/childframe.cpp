/*
 * Keeps one show command shared by all MDI child frames, and rates how well a document template
 * fits a file. The command can be loaded from the settings, is applied when a frame is activated,
 * follows the size changes of visible frames and can be saved again. The frame also limits its
 * accelerators to its own focus and handles window switching.
 */
#include "frame_window/childframe.h"

#include "afx/doc/doc_rules.h"
#include "common/error/ladder.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/property/settings_store_ui.h"
#include "d2d/d2dresource/frame_calls.h"
#include "document_view/tolmidocument.h"
#include "main/celvane_app.h"
#include "main/open_view_kinds.h"
#include "resource_ids.h"

#include <QApplication>
#include <QWidget>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\frame_window\\ChildFrm";
constexpr int showRestored = 1;
constexpr int showMaximized = 3;

} // namespace

int CChildFrame::showCommand = showRestored;

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWndEx)
IMPLEMENT_DYNAMIC(MultiDocTemplate, CMultiDocTemplate)

const MessageMap* CChildFrame::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onMessage<&CChildFrame::OnSysCommand>(WM_SYSCOMMAND),
        onCommand<&CChildFrame::OnContextHelp>(ID_HELP_CONTEXT),
    };
    static constexpr MessageMap map{&CMDIChildWndEx::GetThisMessageMap, entries};
    return &map;
}

// While the shared state is maximised, the caller's command is ignored. Otherwise it is stored as
// it comes, even the default -1, until OnSize records a real state.
void CChildFrame::ActivateFrame(int command)
{
    RunInErrorLadderBox({sourceName, __LINE__, QString(), QString()}, [&] {
        CWnd* client = GetParent();
        if (client && showCommand == showMaximized) {
            // The client is not redrawn until the maximised activation is done.
            client->SetRedraw(false);
            CMDIChildWndEx::ActivateFrame(showMaximized);
            // Redrawing must be turned on again before the frame is invalidated, or the client
            // would stay unpainted.
            client->SetRedraw(true);
            Invalidate(false);
            return;
        }
        showCommand = command;
        CMDIChildWndEx::ActivateFrame(command);
    });
}

// Null means that no table applies. Focus in a separate window, such as a dialog owned by the
// frame, does not count as inside, since isAncestorOf stops at window borders.
const std::vector<Resources::Accelerator>* CChildFrame::GetDefaultAccelerator()
{
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* own = widget();
    if (focus && own && own->isAncestorOf(focus))
        return CMDIChildWndEx::GetDefaultAccelerator();
    return nullptr;
}

// Having no active document, or one of another type, counts as read-only.
bool CChildFrame::IsDocumentReadOnly()
{
    auto* document = DynamicDowncast<TolmiDocument>(GetActiveDocument());
    return !document || document->IsReadOnlyImage();
}

void* CChildFrame::OnGetIconicThumbnail(int, int) { return nullptr; }

void* CChildFrame::OnGetIconicLivePreviewBitmap(bool, QPoint&) { return nullptr; }

void CChildFrame::OnSize(UINT type, int cx, int cy)
{
    RunInErrorLadderBox({sourceName, __LINE__, QString(), QString()}, [&] {
        CMDIChildWndEx::OnSize(type, cx, cy);
        // Sizes reported while the frame is hidden must not overwrite the shared state. Minimising
        // matches neither case below, so it leaves the state alone too.
        if (!IsWindowVisible())
            return;
        if (type == SIZE_RESTORED)
            showCommand = showRestored;
        else if (type == SIZE_MAXIMIZED)
            showCommand = showMaximized;
    });
}

// The visible views are updated before the switch and cleared after it, even when there is no main
// frame to switch. Other commands do nothing here, and the result is 0 in every case.
LRESULT CChildFrame::OnSysCommand(WPARAM command, LPARAM)
{
    const bool switching = command == SC_NEXTWINDOW || command == SC_PREVWINDOW;
    if (switching)
        FrameCalls::updateVisibleViews();
    if (CMDIFrameWndEx* frame = GetMDIFrame()) {
        if (command == SC_NEXTWINDOW)
            frame->MDINext();
        else if (command == SC_PREVWINDOW)
            frame->MDIPrev();
    }
    if (switching)
        FrameCalls::clearVisibleViews();
    return 0;
}

void CChildFrame::OnContextHelp() { FrameCalls::contextHelp(); }

// A missing key or value leaves the command as it was. SDI mode is checked last so that it wins
// over the stored value.
void CChildFrame::LoadShowCommand()
{
    Property::SettingsStoreUI store(false, true);
    int value = 0;
    if (store.Open(QStringLiteral("WindowPos")) && store.Read(QStringLiteral("windowActiveCommand"), value))
        showCommand = value;
    if (Property::frameSettings().sdiMode.get())
        showCommand = showMaximized;
}

void CChildFrame::SaveShowCommand()
{
    Property::SettingsStoreUI store(false, true);
    if (store.CreateKey(QStringLiteral("WindowPos")))
        store.Write(QStringLiteral("windowActiveCommand"), showCommand);
}

// The tests run from strongest to weakest, and match is cleared first so that it is set only for a
// document already open.
CDocTemplate::Confidence MultiDocTemplate::MatchDocType(const QString& path, CDocument*& match)
{
    match = nullptr;
    for (CDocument* document : documents()) {
        if (AfxComparePath(document->GetPathName(), path)) {
            match = document;
            return yesAlreadyOpen;
        }
    }
    // The path's kind names its view class: the template of that view takes
    // it, the other kinds' templates refuse it. A template of any other view
    // decides by its filter extension.
    const CRuntimeClass* kindView = CCelvaneApp::GetViewClassOfFile(fos::wpath_class(path));
    if (kindView && kindView == GetViewClass())
        return yesAttemptNative;
    // The path belongs to another kind, so this template refuses it even if its filter extension
    // would match.
    if (kindView && ViewKinds::isKindView(GetViewClass()))
        return noAttempt;
    QString extension;
    if (GetDocString(extension, filterExt) && DocRules::matchesFilterExtension(path, extension))
        return yesAttemptNative;
    return yesAttemptForeign;
}

} // namespace Kestrova

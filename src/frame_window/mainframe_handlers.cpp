// The frame's message handlers: timers, activation, the wheel, the job and
// file messages, colours, the panel toggles, the windows dialog, help, the
// empty background's hint and the clipboard.
#include "frame_window/mainframe.h"

#include "common/error/ladder.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/wic/wic_clipboard.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tolmiview.h"
#include "frame_window/mainframe_private.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "main/celvane_app.h"
#include "os/clipboard/clipboard.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/cut/cutpanel.h"
#include "undo/undomanager.h"

#include "afx/app/winapp.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/doc_template.h"
#include "afx/doc/document.h"
#include "afx/doc/view.h"
#include "afx/draw/visual_manager.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"

#include <QApplication>
#include <QDockWidget>
#include <QPainter>

#include "resource_ids.h"
#include <cstring>
#include <set>

namespace Kestrova {

namespace {

// Passed with __LINE__ to the RunInErrorLadderBox calls below, so the handlers share one source
// name and the line tells them apart.
constexpr const char* subSource = "src\\frame_window\\mainframe_sub";

// The path of a file message: the payload's (any length), empty without.
std::u16string firstPath(const MessagePayload* payload)
{
    // A dynamic_cast of a null pointer gives null, as does a payload of another type. Both end as
    // an empty path, which the file handlers take as nothing to do.
    const auto* paths = dynamic_cast<const PathsPayload*>(payload);
    return paths ? paths->path : std::u16string();
}

std::u16string secondPath(const MessagePayload* payload)
{
    // Read by OnFileRenamed alone; a missing payload gives an empty string here too.
    const auto* paths = dynamic_cast<const PathsPayload*>(payload);
    return paths ? paths->newPath : std::u16string();
}

// The clipboard failures as the thrown texts the catch ladder reports.
const wchar_t* thrownText(OS::Clipboard::Failure failure)
{
    // The literals live as long as the program, so the thrown pointer stays valid while the stack
    // unwinds. None would land in the default case, so callers test for it before they throw.
    switch (failure) {
    case OS::Clipboard::Failure::Open: return L"Cannot open the Clipboard";
    case OS::Clipboard::Failure::Empty: return L"Cannot empty the Clipboard";
    default: return L"Unable to set Clipboard data";
    }
}

fos::wpath_class toPath(const std::u16string& text) { return fos::wpath_class(QString::fromStdU16String(text)); }

// A command's string cut at its first line feed, with "。" ends turned into
// line breaks.
QString shortcutDescription(UINT id)
{
    // "Opens a file。Shows a dialog。\nOpen" is cut to "Opens a file。Shows a dialog。", loses its
    // last "。" and becomes two lines. The cut comes first, so that the final "。" stands at the end
    // of the text.
    QString text = AfxLoadString(id);
    if (const qsizetype feed = text.indexOf(u'\n'); feed >= 0)
        text.truncate(feed);
    // An empty result makes the hint builder leave the command out.
    if (text.isEmpty())
        return text;
    // Must precede the replacement, or the closing "。" would turn into a trailing line break.
    if (text.endsWith(u'。'))
        text.chop(1);
    text.replace(u'。', u'\n');
    return text;
}

} // namespace

// Joins the first-use text, when firstStart is set, and the shortcut list, when accelerators is
// not null. With neither, the result is empty and no hint is shown.
QString MainFrame::BuildEmptyBackgroundHint(bool firstStart, const std::vector<Resources::Accelerator>* accelerators)
{
    QString hint;
    if (firstStart)
        if (const QString first = AfxLoadString(IDS_WELCOME_FIRST_USE); !first.isEmpty())
            hint = first + QStringLiteral("\n\n\n");
    // The set sorts the finished lines by their text, which starts with the keys, and keeps equal
    // lines once. The order of the command ids therefore does not show in the hint.
    std::set<QString> lines;
    if (accelerators) {
        auto collect = [&](UINT first, UINT last) {
            for (UINT id = first; id <= last; ++id) {
                QString keys = CKeyboardManager::FindDefaultAccelerator(*accelerators, id);
                if (keys.isEmpty())
                    continue;
                // Several shortcuts of one command share a line: "Ctrl+C; Ctrl+Ins" with the text
                // "Copy" gives "Ctrl+C, Ctrl+Ins : Copy".
                keys.replace(QStringLiteral("; "), QStringLiteral(", "));
                if (const QString text = shortcutDescription(id); !text.isEmpty())
                    lines.insert(keys + QStringLiteral(" : ") + text);
            }
        };
        // Both ends of a range are included. The ranges do not overlap, and since the set sorts,
        // swapping the two calls would give the same hint.
        collect(57600, 57681);
        collect(32768, 57343);
    }
    // Without a title string the whole list is dropped, not just its heading.
    if (!lines.empty())
        if (const QString title = AfxLoadString(IDS_WELCOME_SHORTCUTS); !title.isEmpty()) {
            hint += title + QStringLiteral("\n\n");
            for (const QString& line : lines)
                hint += line + QStringLiteral("\n\n");
        }
    return hint;
}

// ---- timers and activation ------------------------------------------------

void MainFrame::OnTimer(UINT_PTR id)
{
    // Id 0 has to be turned away: a timer field holds 0 while its timer is not running, so 0 would
    // match one of those idle fields. Ticks that arrive while a command is being routed are
    // dropped.
    if (routingCommand || id == 0)
        return;
    MainFramePrivate& d = *d_;
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        if (id == d.statusProgressTimer) {
            EndProgress();
        } else if (id == d.tabCleanupTimer) {
            ClearRemovedMDITabs();
        } else if (id == d.titleTimer) {
            // Stopped before the refresh, so the timer fires once, and a StartTitleTimer call made
            // during the refresh would not be cancelled afterwards.
            KillTitleTimer();
            RefreshTitle();
        } else if (id == d.settingsChangeTimer) {
            // Also fires once. The frame is repainted at once, while its descendants at every
            // depth are only marked and paint on a later pass of the event loop.
            KillTimer(d.settingsChangeTimer);
            d.settingsChangeTimer = 0;
            widget()->repaint();
            for (QWidget* child : widget()->findChildren<QWidget*>())
                child->update();
        } else if (id == d.backgroundHintTimer) {
            // While the mouse is captured the tick does nothing. The timer is not stopped here, so
            // a later tick can do the update.
            if (!CWnd::GetCapture())
                UpdateEmptyBackground();
        }
    });
}

void MainFrame::OnActivateApp(bool active)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        if (!active)
            return;
        // With a maximized child only its active view needs painting, as it covers the others;
        // otherwise the views of all open documents are updated.
        bool maximized = false;
        if (CMDIChildWndEx* child = MDIGetActive(&maximized); child && maximized) {
            if (CView* view = child->GetActiveView(); view && view->widget())
                view->widget()->update();
            // Leaves the lambda, not the method, so the clipboard check at the end still runs.
            return;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->m_pDocManager)
            return;
        for (CDocTemplate* docTemplate : app->m_pDocManager->templates())
            for (CDocument* document : docTemplate->documents())
                for (CView* view : document->views())
                    if (view->widget())
                        view->widget()->update();
    });
    // Some desktops tell clipboard changes only to the focused program.
    if (active && d_->clipboardListening)
        OnClipboardUpdate();
}

bool MainFrame::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    bool handled = false;
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        // Takes screen coordinates and gives null when no widget of this program is at the point;
        // the wheel is then reported as not handled.
        QWidget* under = QApplication::widgetAt(QPoint(point.x, point.y));
        if (!under)
            return;
        // The first pane in wheelOrder that has a wheel handler and contains the widget decides
        // alone. Even if its handler returns false, no later pane and no view is asked.
        for (BarEntry* entry : d_->ordered(&BarEntry::wheelOrder)) {
            CDockablePane* pane = entry->pane();
            QWidget* window = pane ? pane->dockWidget() : nullptr;
            if (window && entry->wheel && (window == under || window->isAncestorOf(under))) {
                handled = entry->wheel(flags, delta, point);
                return;
            }
        }
        if (auto* view = DynamicDowncast<TolmiView>(CWnd::FromWidget(under)))
            handled = view->OnMouseWheel(flags, delta, point);
    });
    return handled;
}

// ---- application messages ---------------------------------------------------

LRESULT MainFrame::OnUndoSettingsChanged(WPARAM, LPARAM)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        // With undo switched off nothing is rebuilt, yet the message still counts as handled.
        if (undoEnabled)
            rebuildAllUndoData();
    });
    return 1;
}

LRESULT MainFrame::OnPickedColor(WPARAM wParam, LPARAM)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        // Keeps the low 24 bits of the parameter: 0xFF102030 becomes 0x102030.
        const SIMD::Bgr24u color(std::uint32_t(wParam) & 0xFFFFFFu);
        // A false return skips all the panel and button refreshes below.
        if (!D2DView::SetPaintColorForAllViews(color))
            return;
        RefreshColorPanels();
        UpdateColorButtons();
        // A pane object can exist without a window, so the pointer and the handle are both tested
        // before use.
        if (ColorPanel* pane = GetColorPanel(); pane && pane->GetSafeHwnd() != nullHwnd)
            pane->FollowToolColor();
    });
    return 1;
}

LRESULT MainFrame::OnBackgroundColorChanged(WPARAM wParam, LPARAM)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        const SIMD::Bgr24u color(std::uint32_t(wParam) & 0xFFFFFFu);
        // As with the paint colour, false ends the handler before any pane is redrawn.
        if (!D2DView::SetBackgroundColorForAllViews(color))
            return;
        UpdateColorButtons();
        RefreshColorPanels();
        if (NavigatorPanel* pane = GetNavigatorPanel(); pane && pane->GetSafeHwnd() != nullHwnd)
            pane->RefreshChecker();
        // The cut list paints its thumbnails' backdrop in this colour.
        if (CutPanel* pane = GetCutPanel(); pane && pane->GetSafeHwnd() != nullHwnd)
            pane->Redraw(true);
    });
    return 1;
}

LRESULT MainFrame::OnImportJobDone(WPARAM wParam, LPARAM)
{
    // The first argument tells the three job kinds apart: 0 for import, 1 for build, 2 for export.
    // The message's wParam is passed on as the second.
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] { theApp.OnBatchJobDone(0, int(wParam)); });
    return 1;
}

LRESULT MainFrame::OnBuildJobDone(WPARAM wParam, LPARAM)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] { theApp.OnBatchJobDone(1, int(wParam)); });
    return 1;
}

LRESULT MainFrame::OnExportJobDone(WPARAM wParam, LPARAM)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] { theApp.OnBatchJobDone(2, int(wParam)); });
    return 1;
}

LRESULT MainFrame::OnReleaseFileHandle(WPARAM, LPARAM, const MessagePayload* payload)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        // A message without a path is ignored but still answered with 1; the two handlers that
        // follow do the same.
        if (const std::u16string path = firstPath(payload); !path.empty())
            theApp.ReleaseImageFileHandle(toPath(path));
    });
    return 1;
}

LRESULT MainFrame::OnFileChanged(WPARAM, LPARAM, const MessagePayload* payload)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        if (const std::u16string path = firstPath(payload); !path.empty())
            theApp.ReloadAndShowFile(toPath(path));
    });
    return 1;
}

LRESULT MainFrame::OnFileDiscarded(WPARAM, LPARAM, const MessagePayload* payload)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        if (const std::u16string path = firstPath(payload); !path.empty())
            theApp.DiscardOpenFile(toPath(path));
    });
    return 1;
}

LRESULT MainFrame::OnFileRenamed(WPARAM, LPARAM, const MessagePayload* payload)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        const std::u16string oldPath = firstPath(payload);
        const std::u16string newPath = secondPath(payload);
        // Both names are needed; a payload that carries only one of them changes nothing.
        if (!oldPath.empty() && !newPath.empty())
            theApp.RenameOpenFile(toPath(oldPath), toPath(newPath));
    });
    return 1;
}

LRESULT MainFrame::OnPopupMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        // When a window other than the frame is active, the message is posted on to it and the
        // frame does nothing itself. The frame acts only when it is active itself or no window is.
        CWnd* popup = CWnd::FromWidget(QApplication::activeWindow());
        if (popup && popup != this) {
            popup->PostMessage(message, wParam, lParam);
            return;
        }
        if (message == WM_POPUP_MESSAGE_2)
            RefreshCutPanels();
    });
    return 0;
}

// After a cut's files changed: the cut pane reads its cut again (unless
// cutPane is false: it has just read it), the build pane the cut's build
// settings, the convert panes their tables.
void MainFrame::RefreshCutPanels(bool cutPane)
{
    // The flag governs the cut pane alone; the build and convert panes reload on every call.
    if (CutPanel* pane = GetCutPanel(); cutPane && pane && pane->GetSafeHwnd() != nullHwnd)
        pane->Refresh();
    if (d_->buildPanel && d_->buildPanel->GetSafeHwnd() != nullHwnd)
        d_->buildPanel->ReloadSettings();
    // The entries must not be null, since only their window handles are tested.
    for (const auto& panel : d_->convertPanels)
        if (panel->GetSafeHwnd() != nullHwnd)
            panel->ReloadTables();
}

// ---- panels and windows -----------------------------------------------------

void MainFrame::OnTogglePanel(UINT id)
{
    // Null both for a command without a pane and for a bar that is not dockable; the command then
    // does nothing.
    auto* pane = dynamic_cast<CDockablePane*>(FindPaneByCommand(id));
    if (!pane)
        return;
    d_->docking.ShowPane(pane, !pane->IsVisible(), false, true);
}

void MainFrame::OnUpdateTogglePanel(CCmdUI* cmdUI)
{
    auto* pane = dynamic_cast<CDockablePane*>(FindPaneByCommand(cmdUI->m_nID));
    if (!pane) {
        cmdUI->SetCheck(0);
        cmdUI->Enable(false);
        return;
    }
    // The cut pane's command is available only while a valid cut is current; the other panes'
    // commands are enabled whenever the pane exists.
    cmdUI->Enable(pane != d_->cutPanel() || d_->currentCut.isValid());
    cmdUI->SetCheck(pane->IsVisible() ? 1 : 0);
}

void MainFrame::OnWindowsDialog() { ShowWindowsDialog(); }

void MainFrame::OnUpdateNeedsActiveChild(CCmdUI* cmdUI) { cmdUI->Enable(MDIGetActive() != nullptr); }

// ---- help -------------------------------------------------------------------

void MainFrame::WinHelpInternal(UINT_PTR data, UINT command)
{
    // Only the three general commands without data go to HtmlHelp. OnHelpFinder passes 0 and
    // HELP_FINDER and so takes this branch, while a call with a context value goes to the base
    // class.
    if (data == 0 && (command == HELP_CONTENTS || command == HELP_HELPONHELP || command == HELP_FINDER))
        HtmlHelp(data, command);
    else
        UiMDIFrameWndEx::WinHelpInternal(data, command);
}

void MainFrame::OnHelpFinder() { WinHelpInternal(0, HELP_FINDER); }

// ---- the title timer and the empty background -------------------------------

void MainFrame::StartTitleTimer()
{
    // Drops a pending timer first, so three calls in quick succession leave one timer and refresh
    // the title once.
    KillTitleTimer();
    d_->titleTimer = SetTimer(titleTimerId, 3);
}

void MainFrame::KillTitleTimer()
{
    // Zero stands for no timer, so calling this twice, or before any start, does nothing.
    if (d_->titleTimer != 0) {
        KillTimer(d_->titleTimer);
        d_->titleTimer = 0;
    }
}

void MainFrame::UpdateEmptyBackground()
{
    MainFramePrivate& d = *d_;
    QWidget* client = m_wndClientArea.widget();
    if (!client)
        return;
    // Everything the hint's look depends on is gathered here and compared with the last state, so
    // repeated timer ticks return early when nothing has changed. Anything new that affects the
    // hint must join this struct and the comparison.
    MainFramePrivate::BackgroundState now;
    now.clientRect = client->rect();
    now.highContrast = GetGlobalData().IsHighContrastMode();
    const Property::FrameSection& settings = Property::frameSettings();
    now.style = now.highContrast ? settings.highContrastWindowStyle.get() : settings.windowStyle.get();
    now.childActive = MDIGetActive() != nullptr;
    if (now.clientRect == d.background.clientRect && now.highContrast == d.background.highContrast &&
        now.style == d.background.style && now.childActive == d.background.childActive)
        return;
    d.background = now;
    // High contrast goes before the style: with style 5 and high contrast the palette's text
    // colour is used, not the light grey.
    QColor color(0xFF, 0xFF, 0xFF);
    if (now.highContrast)
        color = client->palette().color(QPalette::WindowText);
    else if (now.style == 5)
        color = QColor(0xC8, 0xC8, 0xC8);
    // Built on the first pass that gets this far and kept until the program ends; later changes to
    // the accelerators do not alter it.
    static const QString hint =
        BuildEmptyBackgroundHint(Property::theProp.setUpData.IsFirstAccess(), GetDefaultAccelerator());
    // An active child gives an empty text, which makes showBackgroundHint hide the overlay.
    d.backgroundHint.text = now.childActive ? QString() : hint;
    d.backgroundHint.color = color;
    d.showBackgroundHint(client);
}

// ---- clipboard ----------------------------------------------------------------

void MainFrame::OnClipboardUpdate()
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        MainFramePrivate& d = *d_;
        // Text goes before an image: a clipboard holding both is kept as text, with an empty image
        // info. At most one of the two fields is filled, because each branch clears the other.
        if (OS::Clipboard::hasText()) {
            d.clipboardInfo = {};
            d.clipText = OS::Clipboard::text();
        } else if (OS::Clipboard::hasImage()) {
            d.clipText.clear();
            d.clipboardInfo = OS::Clipboard::imageInfo();
        } else {
            d.clipboardInfo = {};
            d.clipText.clear();
        }
        // Sent in the text and empty cases too, where the cleared info replaces the size of an
        // earlier image.
        D2DViewBitmap::SetClipboardInfo(d.clipboardInfo.width, d.clipboardInfo.height, d.clipboardInfo.bitCount);
        if (d.clipboardChanged)
            d.clipboardChanged(d.clipboardInfo, d.clipText);
    });
}

void MainFrame::SetClipTextListener(std::function<void(const QString&)> listener)
{
    // An empty function must not reach the wrapper below: the wrapper itself would test as set,
    // and calling the empty function inside it would throw.
    if (!listener) {
        d_->clipboardChanged = nullptr;
        return;
    }
    // There is one slot, so a new listener replaces the previous one. The wrapper owns the
    // listener and drops the image info.
    d_->clipboardChanged = [listener = std::move(listener)](const OS::Clipboard::ImageInfo&, const QString& text) {
        listener(text);
    };
}

void MainFrame::SetClipboardText(const QString& text)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        // Thrown inside the lambda, so that the error ladder around it receives the text.
        if (const OS::Clipboard::Failure failure = OS::Clipboard::setText(text);
            failure != OS::Clipboard::Failure::None)
            throw thrownText(failure);
    });
}

QImage MainFrame::ClipboardPixels(ViewBitmap& image, int& bitCount)
{
    const auto& pixels = image.image.source();
    const bool premultiplied = image.image.premultiplied();
    const int width = int(pixels.width());
    const int height = int(pixels.height());
    // The pixels as the view mode saves them: gray 255 - alpha (a line
    // image's ink is dark, its paper white, as in its file), opaque colour
    // over white, or colour with alpha.
    switch (image.viewMode) {
    // Alpha 255 gives 0, alpha 64 gives 191 and alpha 0 gives 255; the colour bits are not read.
    // Each row is fetched with scanLine because Qt pads rows to four bytes.
    case 0: {
        bitCount = 8;
        QImage gray(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* row = pixels.row(y);
            std::uint8_t* out = gray.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = std::uint8_t(0xFFu - (row[x] >> 24));
        }
        return gray;
    }
    // Only fully transparent pixels turn white. Any other keeps its colour bits and gets alpha
    // 255, without blending: 0x80102030 becomes 0xFF102030.
    case 1: {
        bitCount = 24;
        QImage rgb(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* row = pixels.row(y);
            auto* out = reinterpret_cast<std::uint32_t*>(rgb.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = (row[x] >> 24) == 0 ? 0xFFFFFFFFu : (row[x] | 0xFF000000u);
        }
        return rgb;
    }
    // Every other view mode. Source and target both use four bytes per pixel, so rows are copied
    // unchanged, and the format tells Qt whether the colours are already multiplied by alpha.
    default: {
        bitCount = 32;
        const QImage::Format format = premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
        QImage argb(width, height, format);
        for (int y = 0; y < height; ++y)
            std::memcpy(argb.scanLine(y), pixels.row(y), std::size_t(width) * 4);
        return argb;
    }
    }
}

void MainFrame::CopyImageToClipboard(ViewBitmap& image)
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        if (!image.HasBitmap())
            return;
        // Owns the handle until Detach passes it to the application at the end. On an early return
        // or a throw the handle stays with this object.
        CRgn region;
        // A false result ends the copy only if the region has a handle; without one the copy goes
        // on.
        if (!image.GetSelectionRegion(region, false) && region.GetSafeHandle())
            return;
        ViewBitmap copy;
        copy.CopyFrom(image, true);
        // Every pixel outside the source's selection becomes 0.
        if (copy.CombineSelection(region, RegionWholeMinusNew))
            FillImageMasked(copy, 0);
        // Comes after the fill, which is limited by the copy's mask and so needs the selection
        // still in place.
        copy.ClearSelection();
        int bitCount = 32;
        const QImage pixels = ClipboardPixels(copy, bitCount);
        // Qt gives a null image for a zero width or height, or when the memory cannot be had; the
        // clipboard has not been touched yet.
        if (pixels.isNull())
            throw L"Cannot create DIB bitmap";
        if (const OS::Clipboard::Failure failure = OS::Clipboard::setImage(pixels, bitCount);
            failure != OS::Clipboard::Failure::None)
            throw thrownText(failure);
        // The region is the application's only once the copy is on the
        // clipboard: after a failed copy the previous one still matches.
        theApp.SetClipboardRegion(HRGN(region.Detach()));
    });
}

bool MainFrame::GetClipboardImage(ViewBitmap& receiver, int viewMode)
{
    // Owns the source for the whole call; the loader below gets only a plain pointer to it.
    std::unique_ptr<WIC::ClipboardImage> clip = WIC::GetClipboard();
    if (!clip)
        return false;
    ImgOption option;
    option.viewMode = viewMode;
    option.clearSelection = true;
    try {
        receiver.LoadBitmapSource(clip->source.get(), &option, nullptr);
    } catch (...) {
        // Another program's image that does not decode pastes nothing.
        return false;
    }
    return true;
}

void MainFrame::ClearClipboard()
{
    RunInErrorLadderBox({subSource, __LINE__, {}, {}}, [&] {
        if (const OS::Clipboard::Failure failure = OS::Clipboard::clear(); failure != OS::Clipboard::Failure::None)
            throw thrownText(failure);
    });
    MainFramePrivate& d = *d_;
    // Emptied before the listener is called, so it receives an empty info and an empty text.
    d.clipboardInfo = {};
    d.clipText.clear();
    if (d.clipboardChanged)
        d.clipboardChanged(d.clipboardInfo, d.clipText);
    theApp.ClearClipboardRegion();
    D2DViewBitmap::SetClipboardInfo(0, 0, 0); // after the region goes, so no set may paste it
}

// Returns whether the fill changed the pixels; an image without a bitmap gives false.
bool FillImageMasked(ViewBitmap& image, std::uint32_t value)
{
    if (!image.HasBitmap())
        return false;
    auto& pixels = image.image.source();
    const SIMD::Raster::RectList whole(pixels.rect());
    // A valid mask limits the fill to its area. Without one the whole image is filled, so a caller
    // that wants a part filled must set the mask first.
    const bool changed = image.mask.source().isValid()
                             ? SIMD::Raster::fillInMask(pixels, value, 0, whole, image.mask.source())
                             : SIMD::Raster::fill(pixels, value, 0, whole);
    // The flag is only ever raised here; a fill without effect leaves an earlier mark standing.
    if (changed)
        image.image.changed() = true;
    return changed;
}

} // namespace Kestrova

namespace Kestrova {

namespace {

// Draws the hint text, word-wrapped, in the middle of the area it covers;
// mouse input passes through it.
class BackgroundHintOverlay : public QWidget {
public:
    explicit BackgroundHintOverlay(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("EmptyBackgroundHint"));
    }
    // Setting these fields does not repaint; showBackgroundHint calls update() after it has
    // changed them.
    QString text;
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (text.isEmpty())
            return;
        QPainter painter(this);
        // The empty client area is the grey workspace the hint is drawn on.
        painter.fillRect(rect(), QColor(0xAB, 0xAB, 0xAB));
        painter.setFont(QApplication::font());
        painter.setPen(color);
        // Leaves 10 pixels free on the left and right: in a widget 400 wide the text is wrapped to
        // 380.
        const QRect area = rect().adjusted(10, 0, -10, 0);
        QRect block = painter.boundingRect(area, Qt::TextWordWrap, text);
        // A block larger than the area takes the area's width or height.
        block.setWidth(std::min(block.width(), rect().width()));
        // A block 900 high centred in a widget 600 high would start at -150 and lose its first
        // lines; cut to 600 it starts at 0.
        block.setHeight(std::min(block.height(), rect().height()));
        // Centred after the sizes are final, because setWidth and setHeight keep the top left
        // corner in place.
        block.moveCenter(rect().center());
        painter.drawText(block, Qt::TextWordWrap, text);
    }
};

} // namespace

void MainFramePrivate::showBackgroundHint(QWidget* client)
{
    // The overlay is hidden, not deleted, so the next hint can use it again.
    if (backgroundHint.text.isEmpty()) {
        if (hintOverlay)
            hintOverlay->hide();
        client->update();
        return;
    }
    // The cast is unchecked, so hintOverlay must never hold a widget of another class.
    auto* overlay = static_cast<BackgroundHintOverlay*>(hintOverlay.data());
    if (!overlay) {
        // The client area becomes the parent and so deletes the overlay along with itself.
        overlay = new BackgroundHintOverlay(client);
        hintOverlay = overlay;
    }
    overlay->text = backgroundHint.text;
    overlay->color = backgroundHint.color;
    // The overlay does not follow its parent's size by itself. UpdateEmptyBackground compares the
    // client rectangle and comes back here after a resize.
    overlay->setGeometry(client->rect());
    overlay->show();
    // Puts the overlay above sibling widgets that were added to the client area since.
    overlay->raise();
    overlay->update();
}

} // namespace Kestrova

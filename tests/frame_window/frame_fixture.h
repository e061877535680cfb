// A main frame on the offscreen platform with its timers on a test clock,
// the answers of message boxes recorded, and panes that record what is
// asked of them.
#pragma once

#include "common/error/error_msg_dlg.h"
#include "common/property/color_panel.h"
#include "common/property/cut_panel.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/property/settings_store_ui.h"
#include "frame_window/mainframe.h"
#include "frame_window/mainframe_private.h"
#include "frame_window/support/icon_bundles.h"
#include "lib/image/img_base.h"
#include "main/celvane_app.h"
#include "pane/dockable/cut/cutpanel.h"
#include "support/window_manager.h"

#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "afx/res/resources.h"
#include "afx/wnd/wnd.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kestrova::FrameTest {

// The main frame's resource: its menu, accelerators and title.
inline constexpr UINT frameResource = 128;
inline constexpr unsigned frameStyle = 0xCFC000;

// A pane whose routing and handled commands are recorded. Command 40001 is
// handled by every recording pane; 40002 throws.
class RecordingPane : public UiDockablePane {
public:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        asked.push_back(id);
        return UiDockablePane::OnCmdMsg(id, code, extra, info);
    }
    void OnHandled() { ++handled; }
    void OnThrow() { throw std::runtime_error("pane failed"); }
    std::vector<UINT> asked;
    int handled = 0;
};

// A child frame whose routing is recorded.
class RecordingChild : public CMDIChildWndEx {
public:
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        asked.push_back(id);
        return CMDIChildWndEx::OnCmdMsg(id, code, extra, info);
    }
    std::vector<UINT> asked;
};

// The registration of a test pane: window id, name string, its show-or-hide
// command and where a first start puts it.
inline BarEntry testPaneEntry(RecordingPane& pane, UINT windowId, UINT command,
                              BarEntry::Place place = BarEntry::Place::Docked, bool* shown = nullptr,
                              bool* shownActive = nullptr)
{
    BarEntry entry;
    entry.kind = BarEntry::Kind::Panel;
    entry.object = &pane;
    entry.windowId = windowId;
    entry.nameId = 3088;
    entry.toggleCommand = command;
    entry.dockSides = CBRS_ALIGN_ANY;
    entry.firstPlace = place;
    entry.firstSide = CBRS_ALIGN_LEFT;
    entry.failureId = 5863;
    entry.shown = shown;
    entry.shownActive = shownActive;
    entry.create = [&pane, windowId](MainFrame& frame) {
        return pane.Create(QStringLiteral("Pane %1").arg(windowId), &frame, CRect(0, 0, 200, 200), true, windowId,
                           WS_CHILD | WS_VISIBLE | CBRS_LEFT);
    };
    return entry;
}

// Takes the frame's own cut pane out of the registration table before the
// frame is created, so that a recording pane may stand in its place (id
// 3120, command 33168). The frame then has no cut pane window.
inline void dropCutPanel(MainFramePrivate& d)
{
    CWnd* real = d.cutPane.get();
    std::erase_if(d.bars, [real](const BarEntry& entry) { return entry.object == real; });
    std::erase_if(d.allPanels, [real](CDockablePane* pane) { return pane == real; });
    std::erase_if(d.barsById, [real](const auto& item) { return item.second == real; });
    d.colorNameSources.erase(d.colorNameSources.begin());
    d.colorDropSources.erase(d.colorDropSources.begin());
}

class FrameFixture : public testing::Test {
protected:
    void SetUp() override
    {
        previousHook_ = AfxSetMessageBoxHook([this](const QString& text, const QString& caption, unsigned type) {
            boxes.push_back(caption + u'|' + text);
            return boxAnswer ? boxAnswer(text, type) : IDOK;
        });
        // The icon bundles as the launcher's checked manifest lists them.
        TestIcons::listBundles({16, 20, 24, 32, 40});
        Property::frameSettings().reset();
        // The tool colours and the background as a first start has them: a
        // colour message of an earlier test changes them for the process.
        Property::theProp.toolOptions.reset();
        // The transparent colour as a first start has it: every image load
        // sets it from that image for the process.
        transparentColor = PaletteColor{0xFF000000u};
        Property::theProp.mainSection.customizeMode.set(false);
        // The cut pane's view as no cut has it: a test whose frame goes with
        // a cut still open (an image opened from a cut opens its cut) skips
        // the close that resets it, and the next test's cut would open on
        // that cut's image kind and sub-folder.
        Property::cutPanelSection().reset();
        // The colour picker's modes as a first start has them: a colour
        // picked while the tools draw lines turns the picker grey for the
        // process, and the grey picker's higher floor changes the room its
        // column leaves the others.
        Property::colorPanelSection().reset();
        // Each test starts as a first start: no stored layout, and no window
        // placement an earlier test's close left in the framework's store.
        Property::SettingsStoreUI::Release();
        CSettingsStore::resetMemoryStore();
        hideErrorWindow();
        releaseHeldModifiers();
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
    }
    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd() != nullHwnd)
            frame->DestroyWindow(); // a frame ends with its window
        else
            delete frame;
        frame = nullptr;
        theApp.m_pMainWnd = nullptr;
        // The frame's widgets go by deleteLater, and a test that runs no
        // event loop would leave them and their posted events to the next
        // test that does: its first pump would destroy every earlier frame,
        // each object searching the whole queue for its events, in a time
        // that grows with the square of the pile. The pending events are
        // delivered first, so the frame's own deletion finds a short queue.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AfxSetMessageBoxHook(previousHook_);
        Property::theProp.mainSection.customizeMode.set(false);
        Property::SettingsStoreUI::Release();
        CSettingsStore::resetMemoryStore();
        hideErrorWindow();
        releaseHeldModifiers();
    }
    // The offscreen platform has no keyboard to ask: Qt takes the modifiers
    // of the last input it saw as held, and QTest's release of a modifier
    // key still carries that modifier. A test's Shift+key would leave Shift
    // held for the next test's views (a drag there would scroll the image),
    // and in the framework's key table (GetKeyState) a Ctrl+Tab for a Tab.
    static void releaseHeldModifiers();
    // An error window an earlier test showed would stand over the next
    // test's frame and take its pointer.
    static void hideErrorWindow()
    {
        theErrDlg.TakeAllMessages();
        if (QWidget* window = theErrDlg.window())
            window->hide();
    }
    bool create() { return frame->LoadFrame(frameResource, frameStyle); }
    // Created, restored and shown as the start-up does it; under a window
    // manager, once it has framed and placed the window.
    bool start()
    {
        if (!create())
            return false;
        frame->RestoreBars();
        frame->ShowMainWindow();
        return Kestrova::Test::waitUntilFramed(frame->widget());
    }
    QString grab(const QString& name) const
    {
        // A folder per platform: the offscreen and the xcb runs of these
        // tests run at the same time and would write one another's files.
        const QString folder =
            QDir::tempPath() + QStringLiteral("/celvane-frame-grabs/") + QGuiApplication::platformName();
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        frame->widget()->grab().save(path);
        return path;
    }

    AfxTimerClock clock;
    MainFrame* frame = nullptr;
    std::vector<QString> boxes;
    std::function<int(const QString&, unsigned)> boxAnswer;

private:
    AfxMessageBoxHook previousHook_;
};

} // namespace Kestrova::FrameTest

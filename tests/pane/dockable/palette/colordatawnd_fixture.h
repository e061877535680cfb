// The colour list window tests' fixture: a palette file "Shadow.kpl" with
// the groups Skin (skin, Blue-1, blue-2) and Hair (hair), a main window that
// records the colours posted to it, and windows made over an access.
#pragma once

#include "palette_fixture.h"

#include "pane/dockable/palette/colordatas.h"
#include "pane/dockable/palette/colordatawnd.h"

#include "afx/app/winapp.h"
#include "common/product/messages.h"
#include "common/property/main.h"

#include <QWidget>

namespace PaletteTest {

using namespace Kestrova;

// Red goes into the lowest byte: rgb(1, 2, 3) is 0x030201. The arguments are not masked, so they
// must stay within 0 to 255 or spill into the neighbouring byte.
constexpr std::uint32_t rgb(int r, int g, int b)
{
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// Notes the colour carried in wParam and passes the message on to CWnd. Posted messages arrive
// once the event queue runs, so a test has to send posted events before it reads picked.
struct MainRecorder : CWnd {
    MainRecorder() { CreateEx(new QWidget, nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
    {
        if (message == WM_PICKED_COLOR)
            picked.push_back(std::uint32_t(wParam));
        return CWnd::WindowProc(message, wParam, lParam, payload);
    }
    std::vector<std::uint32_t> picked;
};

struct Host : CWnd {
    Host()
    {
        CreateEx(new QWidget, nullptr, 0);
        widget()->resize(300, 240);
    }
};

class ColorDataWndTest : public PaletteTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        path = file(QStringLiteral("Shadow.kpl"));
        ColorData data;
        // The order of adding fixes the indices the tests use: Skin is group 0 with skin, Blue-1
        // and blue-2 at 0, 1 and 2, and Hair is group 1. The window sorts by name, so its rows
        // differ: Blue-1 is row 0.
        ColorGroup& skin = data.GetGroup(data.FindOrAddGroup(QStringLiteral("Skin")));
        skin.AddEntry(rgb(200, 100, 50), QStringLiteral("skin"));
        skin.AddEntry(rgb(10, 120, 200), QStringLiteral("Blue-1"));
        skin.AddEntry(rgb(20, 130, 210), QStringLiteral("blue-2"));
        ColorGroup& hair = data.GetGroup(data.FindOrAddGroup(QStringLiteral("Hair")));
        hair.AddEntry(rgb(60, 40, 20), QStringLiteral("hair"));
        ASSERT_TRUE(data.SaveTo(path));
        mainBefore = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = &mainWnd;
        Property::theProp.toolOptions.select.set(SIMD::Bgr24u::fromRgb(1, 2, 3));
    }
    void TearDown() override
    {
        // mainWnd is a member and dies with the fixture, so the application must not keep pointing
        // at it.
        AfxGetApp()->m_pMainWnd = mainBefore;
        Fixture::TearDown();
    }

    std::unique_ptr<ColorDataWnd> make(ColorDataAccess& access, Host& host, bool open = true)
    {
        // With open false the access stays without a list and the window comes up empty.
        if (open) {
            EXPECT_TRUE(access.Open(path));
        }
        auto wnd = std::make_unique<ColorDataWnd>(access);
        EXPECT_TRUE(wnd->Create(&host, 3272));
        wnd->widget()->resize(host.widget()->size());
        wnd->SetState(PaletteTabState{});
        return wnd;
    }
    static std::vector<QString> texts(ColorDataWnd& w)
    {
        std::vector<QString> out;
        for (int i = 0; i < w.items().GetItemCount(); ++i)
            out.push_back(w.items().GetItemText(i, 0));
        return out;
    }
    static void select(ColorDataWnd& w, const QString& text)
    {
        // Sets or clears both states in every row, so earlier selections go; a text that is not
        // there leaves nothing selected.
        for (int i = 0; i < w.items().GetItemCount(); ++i)
            w.items().SetItemState(i, w.items().GetItemText(i, 0) == text ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                                   LVIS_SELECTED | LVIS_FOCUSED);
    }

    QString path;
    ColorDatas registry;
    MainRecorder mainWnd;
    CWnd* mainBefore = nullptr;
};

} // namespace PaletteTest

// The ribbon slider element hosted by a window: layout and hit test, the
// zoom buttons stepping by the page, a channel press moving a page, thumb
// drags, commands to the parent, and a grabbed drawing.
#include "afx/dlg/ribbon_slider.h"

#include "../support/afx_fixture.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Host : CWnd {
    std::vector<UINT> commands;
    bool OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(wParam & 0xFFFF));
        return true;
    }
};

struct HostedSlider : CMFCRibbonSlider {
    explicit HostedSlider(Host& host) : CMFCRibbonSlider(3171), host(host) {}
    CWnd* GetParentWnd() const override { return &host; }
    Host& host;
};

} // namespace

TEST(RibbonSlider, PartsStepsDragsAndCommands)
{
    AfxTest::ThreadScope scope;
    Host host;
    ASSERT_TRUE(host.CreateEx(new QWidget));
    HostedSlider slider(host);
    slider.SetRect({0, 0, 220, 20});
    slider.SetRange(0, 1000);
    slider.SetPageSize(100);
    slider.SetPos(500);
    const SliderLayout& l = slider.layout();
    EXPECT_EQ(slider.HitTest({5, 10}), 3);   // zoom out at the left end
    EXPECT_EQ(slider.HitTest({215, 10}), 2); // zoom in at the right end
    const CRect thumb = l.thumb(500, 0, 1000);
    EXPECT_EQ(slider.HitTest({(thumb.left + thumb.right) / 2, 10}), 0);
    EXPECT_EQ(slider.HitTest({l.channel().left + 2, 10}), 1);
    EXPECT_EQ(slider.HitTest({300, 10}), -1);
    EXPECT_EQ(l.positionAt(l.channel().left - 50, 0, 1000), 0);
    EXPECT_EQ(l.positionAt(l.channel().right + 50, 0, 1000), 1000);

    slider.OnLButtonDown({215, 10});
    EXPECT_EQ(slider.GetPos(), 600);
    slider.OnLButtonDown({5, 10});
    slider.OnLButtonDown({5, 10});
    EXPECT_EQ(slider.GetPos(), 400);
    slider.OnLButtonDown({l.channel().left + 1, 10}); // a page towards the point
    EXPECT_EQ(slider.GetPos(), 300);
    const CRect t = l.thumb(300, 0, 1000);
    slider.OnLButtonDown({(t.left + t.right) / 2, 10});
    slider.OnMouseMove({l.channel().right, 10});
    slider.OnLButtonUp({l.channel().right, 10});
    EXPECT_EQ(slider.GetPos(), 1000);
    EXPECT_EQ(host.commands.size(), 5u);
    EXPECT_EQ(host.commands.front(), 3171u);
    slider.OnLButtonDown({215, 10}); // at the end: no change, no command
    EXPECT_EQ(host.commands.size(), 5u);
    slider.SetEnabled(false);
    slider.OnLButtonDown({5, 10});
    EXPECT_EQ(slider.GetPos(), 1000);

    QImage image(220, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    slider.SetEnabled(true);
    slider.SetPos(250);
    slider.SetHotPart(2);
    {
        QPainter p(&image);
        slider.OnDraw(p);
    }
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(image.save(out + QStringLiteral("/ribbon-slider.png")));
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 220; ++x)
            inked += image.pixel(x, y) != 0xFFFFFFFFu;
    EXPECT_GT(inked, 100);
    host.DestroyWindow();
}

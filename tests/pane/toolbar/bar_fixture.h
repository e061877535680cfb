// A tool bar on a frame with the built icons, the tool options put back
// afterwards, and grabs of the bar to PNG.
#pragma once

#include "common/os/system.h"
#include "common/property/main.h"
#include "frame_window/icon_dll.h"
#include "frame_window/support/icon_bundles.h"
#include "main/celvane_app.h"
#include "platform/afx/support/afx_fixture.h"

#include <QAction>
#include <QDir>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>

namespace Kestrova {

// Members are built in declaration order, so the thread scope stands before the frame and the bar.
// The frame comes from new and is ended through DestroyWindow in TearDown, with no delete here. A
// derived fixture that overrides SetUp or TearDown has to call the one here as well.
template <class Bar>
struct BarFixture : ::testing::Test {
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = new CFrameWnd;
    Property::_DataBool palette{nullptr, QStringLiteral("palette"), true};
    Bar bar{&palette};
    // Copied while the fixture is built, so before SetUp or a test changes an option. TearDown
    // puts back five of them: select, pen width, paste opacity, canvas and mode. A test that
    // changes another one restores it itself.
    Property::ToolOptionsSection saved = Property::theProp.toolOptions;

    void SetUp() override
    {
        OS::setDpiMul(1, 1);
        TestIcons::listBundles({iconSizes[0]});
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(1440, 600);
        frame->ActivateFrame();
        ASSERT_TRUE(bar.Create(frame));
        ASSERT_TRUE(bar.ApplyIconSizes(IconDLL(0)));
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        frame->DestroyWindow();
        auto& o = Property::theProp.toolOptions;
        o.select = saved.select;
        o.penWidth.set(saved.penWidth.get());
        o.pasteOpacity.set(saved.pasteOpacity.get());
        o.setCanvas(saved.canvas.get());
        o.setMode(saved.mode.get());
    }
    bool visible(int index) const { return bar.GetButton(index)->action()->isVisible(); }
    QImage grab(const char* name)
    {
        AfxTest::runFor(30);
        const QImage image = bar.toolBar()->grab().toImage();
        image.save(QDir(QStringLiteral(CELVANE_BIN_DIR)).filePath(QString::fromLatin1(name)));
        return image;
    }
};

// Pixels within 12 of colour c in each channel.
inline int countNear(const QImage& image, QColor c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The bounds are strict: against a channel of 100, values 89 to 111 count and 112 does
            // not.
            n += std::abs(p.red() - c.red()) < 12 && std::abs(p.green() - c.green()) < 12 &&
                 std::abs(p.blue() - c.blue()) < 12;
        }
    return n;
}

// Fails a grab that is nothing but its background.
inline bool notBlank(const QImage& image)
{
    // The null test comes first, so no pixel of an empty image is read. For 100 x 40 pixels the
    // limit is 3600: more than a tenth must differ from the corner pixel.
    return !image.isNull() && countNear(image, image.pixelColor(0, 0)) < image.width() * image.height() * 9 / 10;
}

} // namespace Kestrova

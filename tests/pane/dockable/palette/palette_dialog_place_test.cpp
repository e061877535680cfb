// Where the palette entry dialogs open: over the window that asked, and
// whole on its screen.
#include "pane/dockable/palette/palette_dialogs.h"

#include "pane/dockable/color/modal_run.h"

#include "afx/app/winapp.h"
#include "afx/wnd/wnd.h"

#include <QDialog>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace Kestrova {
namespace {

// The group rename dialog asked for by a narrow pane docked at the left or
// the right edge of the screen, or standing in its middle.
TEST(PaletteDialogPlace, ADialogOverAPaneAtTheScreensEdgeStaysWholeOnTheScreen)
{
    CWnd pane;
    pane.CreateEx(new QWidget, nullptr, 0);
    pane.widget()->show();
    const QRect area = pane.widget()->screen()->availableGeometry();
    const QStringList names{QStringLiteral("Hair")};
    struct Case {
        const char* where;
        QRect pane;
    };
    const Case cases[] = {
        {"left edge", QRect(area.left(), area.top() + 100, 40, 300)},
        {"right edge", QRect(area.right() - 39, area.top() + 100, 40, 300)},
        {"top corner", QRect(area.left(), area.top(), 40, 20)},
    };
    for (const Case& c : cases) {
        pane.widget()->setGeometry(c.pane);
        RenameColorTitleDlg dialog(&names, QStringLiteral("Hair"), QStringLiteral("A.kpl"), &pane);
        QRect placed;
        ColorTest::runModal(dialog, {[&] {
                                placed = dialog.dialog()->frameGeometry();
                                dialog.EndModalLoop(IDCANCEL);
                            }});
        ASSERT_FALSE(placed.isEmpty()) << c.where;
        EXPECT_TRUE(area.contains(placed)) << c.where << ": at " << placed.x() << ", " << placed.y() << " size "
                                           << placed.width() << " x " << placed.height();
    }
    // In the middle of the screen it stands centred over the pane.
    pane.widget()->setGeometry(QRect(area.center() - QPoint(20, 150), QSize(40, 300)));
    RenameColorTitleDlg dialog(&names, QStringLiteral("Hair"), QStringLiteral("A.kpl"), &pane);
    QRect placed;
    ColorTest::runModal(dialog, {[&] {
                            placed = dialog.dialog()->geometry();
                            dialog.EndModalLoop(IDCANCEL);
                        }});
    EXPECT_LE((placed.center() - pane.widget()->geometry().center()).manhattanLength(), 2);
    pane.DestroyWindow();
}

} // namespace
} // namespace Kestrova

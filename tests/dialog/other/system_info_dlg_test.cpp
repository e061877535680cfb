// The system information dialog as a user meets it: Enter before the text
// is there leaves it open on "Loading...", Enter once the text shows ends it
// with IDOK and the text to copy.
#include "job_test_support.h"

#include "dialog/other/system_info_dlg.h"

#include "afx/dlg/controls.h"

#include <QTest>

using namespace Kestrova;
using namespace JobTest;

namespace {

// Enter as the keyboard gives it, to the widget with the focus.
void pressEnter(CDialog& dialog)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && dialog.widget()->isAncestorOf(focus) ? focus : dialog.widget(), Qt::Key_Return);
}

} // namespace

TEST(SystemInfoDlg, EnterWaitsForTheTextBeforeItCopies)
{
    SystemInfoDlg dialog;
    QString textAtEarlyEnter;
    bool earlyEnter = false, lateEnter = false;
    const std::intptr_t result = runOnClock(dialog, [&](unsigned long long now) {
        if (!earlyEnter && now >= 50) {
            earlyEnter = true;
            textAtEarlyEnter = dialog.GetDlgItemText(IDC_EDIT_1);
            EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
            pressEnter(dialog);
        } else if (!lateEnter && now >= 300 && dialog.GetDlgItem(IDOK)->IsWindowEnabled()) {
            lateEnter = true;
            pressEnter(dialog);
        } else if (now > 3000) {
            dialog.EndModalLoop(-3);
        }
    });
    EXPECT_TRUE(earlyEnter);
    EXPECT_EQ(textAtEarlyEnter, QStringLiteral("Loading..."));
    EXPECT_TRUE(lateEnter) << "Enter before the text ended the dialog";
    EXPECT_EQ(result, IDOK);
    EXPECT_NE(dialog.infoText, QStringLiteral("Loading..."));
    EXPECT_FALSE(dialog.infoText.isEmpty());
}

#include "main/celvane_app.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Kestrova;

TEST(CelvaneApp, ConstructedWithItsIdentityOnASupportedProcessor)
{
    EXPECT_FALSE(theApp.hasStartupError());
    EXPECT_EQ(theApp.appID(), QStringLiteral("Kestrova.Celvane.Paint.0.1"));
    EXPECT_EQ(AfxGetApp(), &theApp);
}

TEST(CelvaneApp, MessageBoxesRefusedWhileDisabledAndHelpFailureSilent)
{
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("help"), MB_OK, 61703), 0);
    theApp.SetOptionBarBusy(0);
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("any"), MB_YESNO, 0), IDCANCEL);
    theApp.SetOptionBarBusy(1);
    // Offscreen nobody sees the box: the safe answer, never Yes.
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("any"), MB_YESNO, 0), IDNO);
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("any"), MB_YESNOCANCEL, 0), IDCANCEL);
    EXPECT_EQ(theApp.DoMessageBox(QStringLiteral("any"), MB_OK, 0), IDOK);
}

TEST(CelvaneApp, WaitCursorSwitchedOffAndOn)
{
    theApp.DoWaitCursor(1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    theApp.DoWaitCursor(-2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "-2 ends the showing wait cursor at once";
    theApp.DoWaitCursor(1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "ignored until -3";
    theApp.DoWaitCursor(-3);
    theApp.DoWaitCursor(1);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    theApp.DoWaitCursor(-1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CelvaneApp, IdleWantsMoreTimeUntilCountThree)
{
    for (long count : {0L, 1L, 2L})
        EXPECT_TRUE(theApp.OnIdle(count)) << count;
    EXPECT_FALSE(theApp.OnIdle(3));
    EXPECT_FALSE(theApp.OnIdle(4));
}

TEST(CelvaneApp, InitInstanceRefusesWhileAStartupErrorIsSet)
{
    theApp.startupErrorId = 5415;
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
    theApp.startupErrorId = 0;
}

#include "common/error/message_box.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <thread>

using namespace Kestrova;

TEST(MessageBoxTypes, TheThirdValuePicksTheIconAndTheHeadlessAnswerIsNeverYes)
{
    EXPECT_EQ(MessageBox::typeWithIcon(MB_YESNO, boxIconForType), unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(MessageBox::typeWithIcon(MB_YESNOCANCEL, boxIconForType), unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(MessageBox::typeWithIcon(MB_OK, boxIconForType), unsigned(MB_OK));
    EXPECT_EQ(MessageBox::typeWithIcon(MB_OK | MB_ICONERROR, boxIconForType), unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(MessageBox::typeWithIcon(MB_OK, MB_ICONWARNING), unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(MessageBox::typeWithIcon(36, 0), 36u) << "the type's own icon stays";
    EXPECT_EQ(MessageBox::headlessAnswer(MB_OK), IDOK);
    EXPECT_EQ(MessageBox::headlessAnswer(MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox::headlessAnswer(MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox::headlessAnswer(MB_YESNOCANCEL), IDCANCEL);
}

TEST(WaitCursorScope, NestedScopesCountAndOnlyTheUserInterfaceThreadShowsOne)
{
    CWinApp app;
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner(true);
            WaitCursor none(false);
            EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the outer one still lives";
        std::thread([] { WaitCursor onWorker; }).join();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    std::thread([] { WaitCursor onWorker; }).join();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a worker shows nothing";
}

// The one-cut batch commands on the real main frame, with a cut current and
// its paint image active: Ctrl+F5 opens the build target dialog and F8 the
// export dialog of the cut, through the message loop's key translation, and
// the export accepted there writes the cut's cel;
// the menus "ビルド(&B)" and "カット(&C)" hold the commands with their keys,
// and the other keys of the cut's batch commands name them.
#include "frame_window/frame_fixture.h"

#include "common/property/main.h"
#include "dialog/build/build_dlg.h"
#include "dialog/build/modal_steps.h"
#include "dialog/export/export_dlg.h"
#include "dialog/export/export_progress.h"
#include "document_view/tolmiview.h"
#include "support/image_set_fixture.h"

#include "afx/app/run_loop.h"
#include "afx/doc/doc_manager.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class CutBatchKeys : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1000, 700);
        theApp.AddImageTemplates();
        Property::theProp.mainSection.skipBuildTargetDialog.set(false);
        writeImage(cut.line("a0001.png"), 0, 64, 48, 0u);
        writeImage(cut.paint("a0001.png"), 1, 64, 48, 0xFFFFFFFFu);
        writeImage(cut.cel("a0001.tif"), 2, 64, 48, 0xFF3080C0u);
        ASSERT_NE(theApp.OpenDocumentFile(cut.paint("a0001.png").toQString()), nullptr);
        pump(30);
        paint = theApp.FindOpenImageView(cut.paint("a0001.png"));
        ASSERT_NE(paint, nullptr);
        ASSERT_EQ(theApp.GetCurrentCutDir(), cut.paint("a0001.png").parent_path().parent_path().parent_path());
        focusPaint();
        ASSERT_EQ(QApplication::focusWidget(), paint->widget());
    }
    void focusPaint()
    {
        frame->widget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        paint->widget()->setFocus();
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override
    {
        if (CutPanel* pane = frame->GetCutPanel(); pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        theApp.EndBatch();
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        Property::theProp.mainSection.skipBuildTargetDialog.reset();
        FrameFixture::TearDown();
    }
    // The key pressed in the paint image's view; true once a shown Dialog
    // appeared, which is then closed.
    template <class Dialog>
    bool keyOpens(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        bool shown = false;
        BuildTest::whenShown<Dialog>([&](Dialog& dialog) {
            shown = true;
            dialog.EndModalLoop(IDCANCEL);
        });
        QTest::keyClick(paint->widget(), key, modifiers);
        QElapsedTimer t;
        t.start();
        while (!shown && t.elapsed() < 10000)
            pump(5);
        pump(20);
        return shown;
    }
    // The action of command in the shown menu bar's popup titled popup.
    QAction* menuItem(const QString& popup, UINT command) const
    {
        CMenu* bar = frame->GetShownMenu();
        if (!bar)
            return nullptr;
        for (UINT i = 0; i < bar->GetMenuItemCount(); ++i) {
            CMenu* sub = bar->GetSubMenu(i);
            if (!sub || bar->actionAt(i)->text() != popup)
                continue;
            for (UINT j = 0; j < sub->GetMenuItemCount(); ++j)
                if (sub->GetMenuItemID(j) == command)
                    return sub->actionAt(j);
        }
        return nullptr;
    }

    CutFixture cut;
    TolmiView* paint = nullptr;
};

struct LoopHooks {
    LoopHooks() { RunLoop::install(theApp); }
    ~LoopHooks() { RunLoop::uninstall(); }
};

} // namespace

TEST_F(CutBatchKeys, CtrlF5BuildsTheCutAndF8ExportsIt)
{
    LoopHooks hooks;
    EXPECT_TRUE(keyOpens<BuildDlg>(Qt::Key_F5, Qt::ControlModifier)) << "the build target dialog";
    EXPECT_TRUE(theApp.cutQueue.empty()) << "cancelled: nothing queued";
    // The closed dialog leaves the keyboard where the window system puts it.
    focusPaint();
    ASSERT_EQ(QApplication::focusWidget(), paint->widget());
    EXPECT_TRUE(keyOpens<CExportDlg>(Qt::Key_F8, Qt::NoModifier)) << "the export dialog";
    EXPECT_TRUE(theApp.cutQueue.empty());
}

TEST_F(CutBatchKeys, TheExportOfF8WritesTheCutsCels)
{
    LoopHooks hooks;
    // The job dialogs' window timers run on the test clock.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [this] { clock.advance(50); });
    ticker.start(1);
    const fos::wpath_class written =
        cut.paint("a0001.png").parent_path().parent_path().parent_path() / "_Export" / "A" / "a0001.png";
    BuildTest::whenShown<CExportDlg>([](CExportDlg& dialog) { dialog.OnOK(); });
    // The progress dialog stays until it is closed: closed once the job
    // wrote the cel's file, or after 20 s.
    bool jobShown = false;
    QElapsedTimer t;
    t.start();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* job = dynamic_cast<ExportMsgDlg*>(CWnd::FromWidget(w)); job && w->isVisible()) {
                jobShown = true;
                if (fos::is_regular(written) || t.elapsed() > 20000)
                    job->EndModalLoop(IDOK);
            }
    });
    closer.start(10);
    QTest::keyClick(paint->widget(), Qt::Key_F8);
    while (!fos::is_regular(written) && t.elapsed() < 25000)
        pump(5);
    pump(50);
    closer.stop();
    EXPECT_TRUE(jobShown);
    EXPECT_TRUE(fos::is_regular(written)) << "the job ran";
    ticker.stop();
}

TEST_F(CutBatchKeys, TheMenusHoldTheCommandsWithTheirKeys)
{
    const struct {
        const char* popup;
        UINT command;
        const char* key;
    } items[] = {
        {"ビルド(&B)", 33074, "Ctrl+F5"}, {"ビルド(&B)", 33075, "F5"},   {"カット(&C)", 33077, "F8"},
        {"カット(&C)", 33024, "Ctrl+N"},  {"ファイル(&F)", 32965, "F7"},
    };
    const std::vector<Resources::Accelerator>* keys = AfxLoadAccelerators(frameResource);
    ASSERT_NE(keys, nullptr);
    for (const auto& item : items) {
        SCOPED_TRACE(item.command);
        const QAction* action = menuItem(QString::fromUtf8(item.popup), item.command);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->text().endsWith(u'\t' + QString::fromLatin1(item.key))) << action->text().toStdString();
        const QKeySequence sequence(QString::fromLatin1(item.key), QKeySequence::PortableText);
        EXPECT_TRUE(std::any_of(keys->begin(), keys->end(), [&](const Resources::Accelerator& a) {
            return a.command == item.command && a.keys == sequence;
        })) << "the frame's key";
    }
}

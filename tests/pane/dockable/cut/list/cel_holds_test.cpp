// The cel dialogs of the cut list on the real application and frame: the
// dialog shown, a drawing chosen so that its preview shows it, 開始, each
// box answered. What the program itself holds (the preview, a document
// closed by the checks) never counts as another program's: the drawing is
// deleted, renamed or moved; a file another process holds still stops it.
#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/cut/cuttabwnd.h"

#include "common/strings/string_table.h"
#include "d2d/d2dbmpwnd.h"
#include "dialog/build/modal_steps.h"
#include "dialog/cut/cut_move_files_dlg.h"
#include "dialog/cut/cut_remove_files_dlg.h"
#include "dialog/cut/cut_rename_cells_dlg.h"
#include "frame_window/frame_fixture.h"
#include "main/celvane_app.h"
#include "resource_ids.h"
#include "support/event_pump.h"
#include "support/held_lock.h"
#include "support/image_set_fixture.h"
#include "support/list_clicks.h"

#include "afx/doc/doc_manager.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

using namespace Kestrova;
using Kestrova::FrameTest::FrameFixture;

namespace {

// A click on a row's box or text, and the events it queues handled.
void clickBoxAndSettle(ListCtrl& list, int row)
{
    Kestrova::Test::clickBox(list, row);
    Kestrova::Test::settleEvents(1);
}

void clickTextAndSettle(ListCtrl& list, int row)
{
    Kestrova::Test::clickText(list, row);
    Kestrova::Test::settleEvents(1);
}

// Whether this process has a descriptor of the file open.
bool heldOpenHere(const fos::wpath_class& file)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(file.native(), error);
    if (error)
        return false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == target && !linkError)
            return true;
    }
    return false;
}

void pressStart(CDialog& d)
{
    CWnd* start = d.GetDlgItem(IDOK);
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start->widget(), Qt::LeftButton);
}

void typeName(CutCellsDlg& d, const QString& text)
{
    QLineEdit* edit = d.LabelEditor();
    ASSERT_NE(edit, nullptr);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
    QCoreApplication::processEvents();
}

// A step that stopped short of 開始 leaves no modal run waiting.
struct StartOrCancel {
    explicit StartOrCancel(CDialog& dialog) : d(dialog) {}
    ~StartOrCancel()
    {
        if (!started)
            d.EndDialog(IDCANCEL);
    }
    void start()
    {
        pressStart(d);
        started = true;
    }
    CDialog& d;
    bool started = false;
};

enum class Holder { PreviewOnly, OpenDocument, OtherProcess };

const char* nameOf(Holder holder)
{
    switch (holder) {
    case Holder::PreviewOnly: return "the preview alone";
    case Holder::OpenDocument: return "an open document and the preview";
    case Holder::OtherProcess: return "another process";
    }
    return "";
}

class CelHolds : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1100, 760);
        theApp.AddImageTemplates();
        for (const char* name : {"a0001.png", "a0002.png"}) {
            Kestrova::Test::writeImage(cut.line(QString::fromLatin1(name)), 0, 64, 48, 0xFF000000u);
            Kestrova::Test::writeImage(cut.paint(QString::fromLatin1(name)), 1, 64, 48, 0xFFFFFFFFu);
        }
        pane = frame->GetCutPanel();
        ASSERT_NE(pane, nullptr);
        pane->OpenCut(cutDir());
        ASSERT_EQ(theApp.GetCurrentCutDir(), cutDir());
        // A delete for good: no trash folder of the user's is touched.
        CutData::shiftHeld = [] { return true; };
        boxAnswer = [this](const QString& text, unsigned type) {
            texts.push_back(text);
            if (starts(text, 5910))
                return int(IDNO);
            return int((type & 0xF) == MB_OK ? IDOK : IDYES);
        };
    }
    void TearDown() override
    {
        CutData::shiftHeld = [] { return false; };
        if (pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    fos::wpath_class cutDir() const { return fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))); }
    static bool starts(const QString& text, unsigned id)
    {
        return text.startsWith(LoadStringToWstr(id).section(u'%', 0, 0).left(12));
    }
    bool saw(unsigned id) const
    {
        return std::any_of(texts.begin(), texts.end(), [id](const QString& t) { return starts(t, id); });
    }
    // The holder of the paint image a0001 before the command runs.
    void hold(Holder holder)
    {
        if (holder == Holder::OpenDocument) {
            ASSERT_NE(theApp.OpenDocumentFile(cut.paint(QStringLiteral("a0001.png")).toQString()), nullptr);
            ASSERT_NE(theApp.FindOpenDocument(cut.paint(QStringLiteral("a0001.png"))), nullptr);
        }
        if (holder == Holder::OtherProcess) {
            other.emplace(cut.paint(QStringLiteral("a0001.png")).native());
            ASSERT_TRUE(other->held());
        }
    }
    // The holders of an iteration go before the next one's files are made.
    void release()
    {
        other.reset();
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
    }
    bool command(UINT id) { return pane->tabWnd().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // The preview of the dialog shows the chosen drawing's paint image and
    // keeps no descriptor of it.
    void expectPreviewReadAndReleased(D2DBmpWnd& preview)
    {
        EXPECT_TRUE(preview.HasImage());
        EXPECT_FALSE(heldOpenHere(cut.paint(QStringLiteral("a0001.png"))) &&
                     !theApp.FindOpenDocument(cut.paint(QStringLiteral("a0001.png"))))
            << "the preview holds the file it shows";
    }

    Kestrova::Test::CutFixture cut;
    CutPanel* pane = nullptr;
    std::vector<QString> texts;
    std::optional<HeldLock> other;
};

} // namespace

// セル単位の削除: A ticked, its second drawing cleared, a click on the
// first shows it in the preview; 開始 and Yes to each question delete the
// first drawing's files, unless another process holds one (5910, No: 5905).
TEST_F(CelHolds, DeleteAfterThePreviewDeletesWhatOnlyThisProgramHeld)
{
    for (const Holder holder : {Holder::PreviewOnly, Holder::OpenDocument, Holder::OtherProcess}) {
        SCOPED_TRACE(nameOf(holder));
        texts.clear();
        hold(holder);
        bool seen = false;
        BuildTest::whenShown<CutRemoveFilesDlg>([&](CutRemoveFilesDlg& d) {
            seen = true;
            StartOrCancel end(d);
            ASSERT_TRUE(Kestrova::Test::waitUntilManaged(d.widget()));
            ASSERT_EQ(d.celNameList->GetItemCount(), 1);
            clickBoxAndSettle(*d.celNameList, 0);
            ASSERT_EQ(d.celNumberList->GetItemCount(), 2);
            clickBoxAndSettle(*d.celNumberList, 1);
            EXPECT_FALSE(d.celNumberList->GetCheck(1));
            clickTextAndSettle(*d.celNumberList, 0);
            clock.advance(5);
            expectPreviewReadAndReleased(*d.preview);
            end.start();
        });
        EXPECT_TRUE(command(ID_CUT_DELETE_CEL));
        EXPECT_TRUE(seen);
        const bool deleted = holder != Holder::OtherProcess;
        EXPECT_EQ(saw(5906), holder == Holder::OpenDocument);
        EXPECT_EQ(saw(5910), !deleted) << (texts.empty() ? std::string() : texts.front().toStdString());
        EXPECT_EQ(fos::exists(cut.paint(QStringLiteral("a0001.png"))), !deleted);
        EXPECT_EQ(fos::exists(cut.line(QStringLiteral("a0001.png"))), !deleted);
        EXPECT_TRUE(fos::exists(cut.paint(QStringLiteral("a0002.png"))));
        if (deleted)
            EXPECT_TRUE(saw(5912));
        else
            EXPECT_TRUE(saw(5905));
        EXPECT_EQ(theApp.FindOpenDocument(cut.paint(QStringLiteral("a0001.png"))), nullptr);
        release();
        for (const char* name : {"a0001.png"}) {
            Kestrova::Test::writeImage(cut.line(QString::fromLatin1(name)), 0, 64, 48, 0xFF000000u);
            Kestrova::Test::writeImage(cut.paint(QString::fromLatin1(name)), 1, 64, 48, 0xFFFFFFFFu);
        }
        theApp.NotifyCutFilesChanged();
    }
}

// セル名の変更: A ticked and named C, a click on its first drawing shows it
// in the preview; 開始 and Yes to each question rename every drawing of A,
// unless another process holds one (6005, nothing renamed).
TEST_F(CelHolds, RenameAfterThePreviewRenamesWhatOnlyThisProgramHeld)
{
    for (const Holder holder : {Holder::PreviewOnly, Holder::OpenDocument, Holder::OtherProcess}) {
        SCOPED_TRACE(nameOf(holder));
        texts.clear();
        hold(holder);
        bool seen = false;
        BuildTest::whenShown<CutRenameCellsDlg>([&](CutRenameCellsDlg& d) {
            seen = true;
            StartOrCancel end(d);
            ASSERT_TRUE(Kestrova::Test::waitUntilManaged(d.widget()));
            ASSERT_EQ(d.celNameList->GetItemCount(), 1);
            clickBoxAndSettle(*d.celNameList, 0);
            ASSERT_EQ(d.celNumberList->GetItemCount(), 2);
            d.EditNewNameAt(0);
            typeName(d, QStringLiteral("C"));
            EXPECT_EQ(d.celNameList->GetItemText(0, 0), QStringLiteral("C"));
            clickTextAndSettle(*d.celNumberList, 0);
            clock.advance(5);
            expectPreviewReadAndReleased(*d.preview);
            end.start();
        });
        EXPECT_TRUE(command(ID_CUT_RENAME_CEL));
        EXPECT_TRUE(seen);
        const bool renamed = holder != Holder::OtherProcess;
        EXPECT_EQ(saw(5907), holder == Holder::OpenDocument);
        EXPECT_EQ(saw(6005), !renamed) << (texts.empty() ? std::string() : texts.back().toStdString());
        EXPECT_EQ(saw(5914), renamed);
        for (const char* name : {"a0001.png", "a0002.png"}) {
            EXPECT_EQ(fos::exists(cut.paint(QString::fromLatin1(name))), !renamed) << name;
            EXPECT_EQ(fos::exists(cut.line(QString::fromLatin1(name))), !renamed) << name;
        }
        const QDir renamedPaint(cutDir().toQString() + QStringLiteral("/_Paint/C"));
        EXPECT_EQ(renamedPaint.entryList(QDir::Files).size(), renamed ? 2 : 0);
        release();
        if (renamed) {
            QDir(cutDir().toQString() + QStringLiteral("/_Paint/C")).removeRecursively();
            QDir(cutDir().toQString() + QStringLiteral("/_Line/C")).removeRecursively();
            for (const char* tree : {"/_Line/A", "/_Paint/A"})
                QDir().mkpath(cutDir().toQString() + QLatin1String(tree));
            for (const char* name : {"a0001.png", "a0002.png"}) {
                Kestrova::Test::writeImage(cut.line(QString::fromLatin1(name)), 0, 64, 48, 0xFF000000u);
                Kestrova::Test::writeImage(cut.paint(QString::fromLatin1(name)), 1, 64, 48, 0xFFFFFFFFu);
            }
        }
        theApp.NotifyCutFilesChanged();
    }
}

// セル間の移動: A ticked, a click on its first drawing shows it in the
// preview; both drawings placed at the end in turn and 開始 with Yes to each
// question move them, unless another process holds one (6005, nothing
// moved).
TEST_F(CelHolds, MoveAfterThePreviewMovesWhatOnlyThisProgramHeld)
{
    const auto clickRow = [](CListBox& list, int row) {
        QListWidget* view = list.list();
        ASSERT_LT(row, view->count());
        Kestrova::Test::clickAt(view, view->visualItemRect(view->item(row)).center());
        Kestrova::Test::settleEvents(1);
    };
    const auto add = [](CDialog& d) {
        d.SendMessage(WM_COMMAND, WPARAM((BN_CLICKED << 16) | 2384), 0);
        Kestrova::Test::settleEvents(1);
    };
    for (const Holder holder : {Holder::PreviewOnly, Holder::OpenDocument, Holder::OtherProcess}) {
        SCOPED_TRACE(nameOf(holder));
        texts.clear();
        hold(holder);
        bool seen = false;
        BuildTest::whenShown<CutMoveFilesDlg>([&](CutMoveFilesDlg& d) {
            seen = true;
            StartOrCancel end(d);
            ASSERT_TRUE(Kestrova::Test::waitUntilManaged(d.widget()));
            ASSERT_EQ(d.celNameList->GetItemCount(), 1);
            clickBoxAndSettle(*d.celNameList, 0);
            ASSERT_EQ(d.sourceFileList->list()->count(), 2);
            clickRow(*d.sourceFileList, 0);
            expectPreviewReadAndReleased(*d.preview);
            for (const int row : {1, 0}) {
                clickRow(*d.sourceFileList, row);
                d.newNumberList->list()->setCurrentRow(d.newNumberList->list()->count() - 1);
                add(d);
            }
            ASSERT_EQ(d.sourceFileList->list()->count(), 0);
            end.start();
        });
        EXPECT_TRUE(command(ID_CUT_MOVE_BETWEEN_CELS));
        EXPECT_TRUE(seen);
        const bool moved = holder != Holder::OtherProcess;
        EXPECT_EQ(saw(5907), holder == Holder::OpenDocument);
        EXPECT_EQ(saw(6005), !moved) << (texts.empty() ? std::string() : texts.back().toStdString());
        EXPECT_EQ(saw(5914), moved);
        release();
        const QDir tree(cutDir().toQString() + QStringLiteral("/_Paint"));
        QDir(tree).removeRecursively();
        QDir(cutDir().toQString() + QStringLiteral("/_Line")).removeRecursively();
        for (const char* folder : {"/_Line/A", "/_Paint/A"})
            QDir().mkpath(cutDir().toQString() + QLatin1String(folder));
        for (const char* name : {"a0001.png", "a0002.png"}) {
            Kestrova::Test::writeImage(cut.line(QString::fromLatin1(name)), 0, 64, 48, 0xFF000000u);
            Kestrova::Test::writeImage(cut.paint(QString::fromLatin1(name)), 1, 64, 48, 0xFFFFFFFFu);
        }
        theApp.NotifyCutFilesChanged();
    }
}

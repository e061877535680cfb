// The application's command map on the real main frame: the update rules,
// the recent list, start-up completion, the web links and the two dialogs
// of the Help menu (grabbed to PNG).
#include "frame_window/frame_fixture.h"

#include "common/os/desktop.h"
#include "common/product/product.h"
#include "dialog/other/about_dlg.h"
#include "dialog/other/system_info_dlg.h"
#include "document_view/tolmidocument.h"
#include "frame_window/childframe.h"
#include "frame_window/splash_wnd.h"
#include "support/image_set_fixture.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/recent_file_list.h"
#include "afx/doc/view.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

// A stand-alone view whose widget is a plain QLabel, so the documents these tests open get a view
// without drawing their image. It has to be dynamically creatable because the template receives it
// as a runtime class and builds it per document.
struct CommandTestView : CView {
    DECLARE_DYNCREATE(CommandTestView)
public:
    QWidget* CreateViewWidget(QWidget* parent) override { return new QLabel(parent); }
};
IMPLEMENT_DYNCREATE(CommandTestView, CView)

struct UpdateState {
    // The starting values mean "no handler set this": a command nobody answers comes back enabled
    // with -1 for the other two. A checked value of 0 therefore says that a handler cleared the
    // mark itself, which is more than its being absent.
    bool enabled = true;
    int checked = -1;
    int radio = -1;
};

class AppCommands : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        // Registered before any test calls open(), which reaches a document type through the
        // application's templates. The strings are newline-separated fields; the ".png" field is
        // the extension that ties the fixture's drawings to this template.
        auto* t = new MultiDocTemplate(272, RUNTIME_CLASS(LineDocument), RUNTIME_CLASS(CChildFrame),
                                       RUNTIME_CLASS(CommandTestView));
        t->m_strDocStrings = QStringLiteral("\nLine\nLine\nLine (*.png)\n.png\n");
        theApp.AddDocTemplate(t);
        // Every box is recorded before it is answered. The low four bits of the type hold the
        // button set: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 0xF is 4, MB_YESNO, so the
        // test's answer is returned; a box with another button set gets IDOK.
        boxAnswer = [this](const QString& text, unsigned type) {
            asked.push_back(text);
            askedTypes.push_back(type);
            return (type & 0xF) == MB_YESNO ? answer : IDOK;
        };
        // The address is noted first and the outcome returned afterwards, so opened grows even
        // when browserStarts is false. The earlier hook is kept for TearDown to put back.
        previousOpen = OS::setOpenUrlHook([this](const QUrl& url) {
            opened.push_back(url);
            return browserStarts;
        });
        // The application's own list is set aside for an empty one of 16 entries, so the tests
        // start from a known history and add nothing to the real one.
        savedList = std::exchange(theApp.m_pRecentFileList, new CRecentFileList(0, "Test Recent", "File%d", 16));
        writeImage(cut.line("a0001.png"), 0, 8, 8, 0xFFFFFFFFu);
        writeImage(cut.line("a0002.png"), 0, 8, 8, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        // The order matters: busy may still be 1 from a test that stopped halfway, and the
        // modified flags are dropped so that closing has no changes to ask about. Documents close
        // before the manager is deleted, since their templates belong to it.
        theApp.busy = 0;
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        // The exchange runs before the delete, so the application points at its own list again by
        // the time the test's list is freed.
        delete std::exchange(theApp.m_pRecentFileList, savedList);
        OS::setOpenUrlHook(previousOpen);
        FrameFixture::TearDown();
    }
    UpdateState update(UINT id)
    {
        // Records what a handler asks for instead of changing a menu item. If a handler calls one
        // of these twice, the last call counts.
        struct Ui : CCmdUI {
            void Enable(bool on) override { state.enabled = on; }
            void SetCheck(int check) override { state.checked = check; }
            void SetRadio(bool on) override { state.radio = on ? 1 : 0; }
            UpdateState state;
        } ui;
        ui.m_nID = id;
        // The result is ignored on purpose of the defaults: an id without a handler returns
        // enabled == true, so a lost handler fails the checks that expect a disabled command.
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.state;
    }
    void command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // The qualified call runs the base class's version even where the application overrides it.
    // The result is null when the open fails or yields a document of another type.
    TolmiDocument* open(const fos::wpath_class& path)
    {
        return dynamic_cast<TolmiDocument*>(theApp.CWinApp::OpenDocumentFile(path.toQString()));
    }
    // Runs body when the next modal dialog shows.
    static void whenModal(std::function<void(QDialog&)> body)
    {
        // Call this before the command that opens the dialog: a modal command returns only after
        // the dialog closes, so the timer has to fire inside the dialog's own event loop. Whatever
        // body captures by reference must outlive that command.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, body] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Stopped before body runs, because body may process events and a further timeout
                // would enter it again. The timer is the sender of the running signal, hence
                // deleteLater rather than delete.
                poll->stop();
                poll->deleteLater();
                body(*dialog);
            }
        });
        poll->start(5);
    }
    static QString grabDialog(QDialog& dialog, const QString& name)
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/celvane-frame-grabs");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        dialog.grab().save(path);
        return path;
    }

    CutFixture cut;
    std::vector<QString> asked;
    std::vector<unsigned> askedTypes;
    std::vector<QUrl> opened;
    int answer = IDYES;
    bool browserStarts = true;
    OS::OpenUrlHook previousOpen;
    CRecentFileList* savedList = nullptr;
};

} // namespace

TEST_F(AppCommands, UpdateRules)
{
    // The image-view commands nothing else answers: disabled, unchecked,
    // unmarked.
    const UINT disabled[] = {32867, 32866, 32865, 32852, 32856, 32857, 32859, 32864, 32860, 32858, 32861, 32863, 32862,
                             32854, 32855, 32848, 32849, 32850, 32851, 32825, 32826, 32803, 32804, 32805, 32806, 32807,
                             32808, 32809, 32899, 32900, 32901, 32902, 32903, 32904, 32905, 32906, 32907, 32928, 32929,
                             32930, 32931, 32932, 32933, 32934, 32935, 32936, 32937, 32938, 32939, 32940, 32941, 32896,
                             32897, 32898, 32974, 32966, 32962, 32964, 32996, 32800, 32801, 32810, 32802, 32973};
    ASSERT_EQ(std::size(disabled), 64u);
    for (UINT id : disabled) {
        const UpdateState state = update(id);
        EXPECT_FALSE(state.enabled) << id;
        // Both -1 (never set) and 0 (cleared) pass; only an explicit mark fails.
        EXPECT_NE(state.checked, 1) << id;
        EXPECT_NE(state.radio, 1) << id;
    }

    struct Row {
        const char* what;
        std::function<void()> arrange;
        UINT id;
        bool enabled;
    };
    TolmiDocument* doc = nullptr;
    // The rows run in order and each builds on the state the earlier ones left, so they can't be
    // reordered or run alone. For example, 32792 is disabled with one document and enabled once
    // the second opens. The lambdas capture doc by reference, so the "modified" row sees the
    // pointer that the opening row stored.
    const Row rows[] = {
        {"nothing open", [] {}, 32963, false},
        {"nothing open", [] {}, 32789, false},
        {"nothing open", [] {}, 32791, false},
        {"nothing open", [] {}, 32792, false},
        {"empty history", [] {}, 32786, false},
        {"a line image active", [&] { doc = open(cut.line("a0001.png")); }, 32963, true},
        {"busy", [] { theApp.busy = 1; }, 32963, false},
        {"not busy", [] { theApp.busy = 0; }, 32791, true},
        {"one document", [] {}, 32792, false},
        {"unmodified", [] {}, 32789, false},
        {"modified", [&] { doc->SetModifiedFlag(true); }, 32789, true},
        {"two documents", [&] { open(cut.line("a0002.png")); }, 32792, true},
        {"a history entry", [&] { theApp.m_pRecentFileList->Add(cut.line("a0001.png").toQString()); }, 32786, true},
    };
    for (const Row& row : rows) {
        row.arrange();
        EXPECT_EQ(update(row.id).enabled, row.enabled) << row.what << " " << row.id;
    }
    // Asks for exactly 0, not merely "not 1": the untouched value -1 would fail, so the handler
    // must clear the mark itself.
    EXPECT_EQ(update(32963).checked, 0) << "the line transfer never shows a check mark";
}

TEST_F(AppCommands, TheHistoryIsClearedOnlyAfterYesAndADeletedFileIsDropped)
{
    CRecentFileList& list = *theApp.m_pRecentFileList;
    // The newest entry goes to the front: after both calls a0001 is entry 0 and a0002 entry 1.
    list.Add(cut.line("a0002.png").toQString());
    list.Add(cut.line("a0001.png").toQString());
    answer = IDNO;
    command(32786);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("履歴を消去")));
    // The mask 0xF0 keeps the icon bits of the box type and drops the button bits.
    EXPECT_EQ(askedTypes[0] & 0xF0u, unsigned(MB_ICONQUESTION)) << "a question shows its icon";
    EXPECT_EQ(list[0], cut.line("a0001.png").toQString()) << "No keeps every entry";

    ASSERT_TRUE(QFile::remove(cut.line("a0001.png").toQString()));
    // Picks the first recent entry, a0001, whose file has just been removed. Its entry goes, so
    // a0002 moves up from 1 to 0.
    command(57616);
    EXPECT_EQ(list[0], cut.line("a0002.png").toQString()) << "a deleted file leaves the list";
    EXPECT_FALSE(theApp.AnyDocumentOpen());
    // The count still includes the question asked for the No above, so 1 means that no further box
    // came up.
    EXPECT_EQ(asked.size(), 1u) << "silently";

    answer = IDYES;
    command(32786);
    EXPECT_TRUE(list[0].isEmpty());
    EXPECT_FALSE(update(32786).enabled);
}

TEST_F(AppCommands, StartupCompletionTellsTheRestartFailureOnceAndClosesTheSplash)
{
    const std::pair<unsigned, const char*> failures[] = {
        {5409, "再起動マネージャーの接続に失敗しました。"},
        {5410, "再起動マネージャーの再開処理に失敗しました。"},
        {5411, "再起動マネージャーの起動に失敗しました。\nＯＳの設定で起動マネージャーが使用できなくされている"
               "可能性があります。"},
    };
    for (const auto& [id, text] : failures) {
        SCOPED_TRACE(id);
        asked.clear();
        // The splash is really opened in each round; otherwise the null check after the command
        // would pass without anything having been closed.
        SetSplashEnabled(true);
        OpenSplashWindow();
        theApp.startupMessageId = id;
        command(36608);
        EXPECT_EQ(GetSplashWindow(), nullptr);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], QString::fromUtf8(text));
        // The test clears the id itself. With 0 the same command adds no box, so the count stays
        // at 1.
        theApp.startupMessageId = 0;
        command(36608);
        EXPECT_EQ(asked.size(), 1u);
        SetSplashEnabled(false);
    }
}

TEST_F(AppCommands, TheWebLinkCommandsOpenTheirKeywords)
{
    const std::pair<UINT, const char*> links[] = {{33268, "help"}, {33269, "update"}, {33271, "bbs"}};
    // Three links with two outcomes each: six rounds, and in each the link must be tried exactly
    // once, whether or not the browser starts.
    for (const bool starts : {true, false}) {
        browserStarts = starts;
        for (const auto& [id, keyword] : links) {
            SCOPED_TRACE(id);
            opened.clear();
            asked.clear();
            command(id);
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("to")), QString::fromLatin1(keyword));
            // Without a browser a box says so, with the address.
            if (starts) {
                EXPECT_TRUE(asked.empty());
            } else {
                ASSERT_EQ(asked.size(), 1u);
                EXPECT_TRUE(asked[0].contains(QStringLiteral("起動できませんでした"))) << asked[0].toStdString();
                EXPECT_TRUE(asked[0].contains(opened[0].toString()));
            }
        }
    }
    browserStarts = true;
    // Emptied so that the check below speaks of 33264 alone and not of the last link.
    opened.clear();
    command(33264);
    EXPECT_TRUE(opened.empty()) << "the tutorial is a help topic, not a link";
}

TEST_F(AppCommands, TheSystemInformationIsCopiedOnlyThroughItsButton)
{
    // A known marker: any copy made without the button would replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    bool disabledWhileLoading = false;
    QString shownText;
    whenModal([&](QDialog& dialog) {
        auto* button = dialog.findChild<QAbstractButton*>();
        auto* text = dialog.findChild<QPlainTextEdit*>();
        ASSERT_TRUE(button && text);
        // Read before the clock moves, since the loading text gives way only when the test clock
        // advances. The result is kept in a flag and checked after the dialog has closed.
        disabledWhileLoading = !button->isEnabled() && text->toPlainText() == QStringLiteral("Loading...");
        clock.advance(100);
        shownText = text->toPlainText();
        EXPECT_TRUE(button->isEnabled());
        grabDialog(dialog, QStringLiteral("system-info"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the dialog, so it doesn't depend on which child has the focus. Closing
        // the dialog is what lets command() return.
        QApplication::sendEvent(&dialog, &escape);
    });
    command(33270);
    EXPECT_TRUE(disabledWhileLoading);
    EXPECT_NE(shownText, QStringLiteral("Loading..."));
    EXPECT_FALSE(shownText.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << "Escape copies nothing";
    EXPECT_TRUE(opened.empty());

    whenModal([&](QDialog& dialog) {
        clock.advance(100);
        shownText = dialog.findChild<QPlainTextEdit*>()->toPlainText(); // its memory figures change
        // One click does three things checked below: it copies the text, opens the "bbs" link and
        // ends the dialog. Opened was empty until here, so its single entry comes from this click.
        dialog.findChild<QAbstractButton*>()->click();
    });
    command(33270);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shownText) << "exactly what the dialog showed";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("to")), QStringLiteral("bbs"));
}

TEST_F(AppCommands, TheAboutBoxShowsTheProductAndItsLinkOpensTheTopPage)
{
    // Filled in while the dialog is up and checked after command() returns, when its widgets can
    // no longer be relied on.
    QString caption;
    QStringList texts;
    QString settingsPath;
    bool hasIcon = false;
    whenModal([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            texts.push_back(label->text());
            hasIcon = hasIcon || !label->pixmap().isNull();
        }
        if (auto* edit = dialog.findChild<QLineEdit*>())
            settingsPath = edit->text();
        grabDialog(dialog, QStringLiteral("about-box"));
        // Emits the signal a click on the link would send, on each label holding an anchor. The
        // single opened address expected below means that exactly one of them leads to the web.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("<a href")))
                label->linkActivated(CAboutDlg::siteAddress());
        dialog.findChild<QAbstractButton*>()->click();
    });
    command(57664);
    EXPECT_EQ(caption, QStringLiteral("バージョン情報 (Celvane)"));
    // Joined so that the checks don't depend on which label holds which line; the newline keeps
    // the end of one label and the start of the next from forming a match.
    const QString product = texts.join(u'\n');
    EXPECT_TRUE(product.contains(QStringLiteral("Celvane 64bit "))) << product.toStdString();
    EXPECT_TRUE(product.contains(QStringLiteral(" ver.") + QString::fromUtf16(key_Celvane_CodeVersion)));
    EXPECT_TRUE(product.contains(QString::fromUtf16(key_Celvane_LegalNotice)));
    // The notice speaks the box's language, as every other line does.
    EXPECT_TRUE(
        QString::fromUtf16(key_Celvane_LegalNotice).contains(QRegularExpression(QStringLiteral("[ぁ-んァ-ヶ]"))));
    EXPECT_TRUE(product.contains(QStringLiteral("環境設定ファイルの場所")));
    EXPECT_TRUE(product.contains(CAboutDlg::siteAddress()));
    EXPECT_TRUE(hasIcon);
    // If the box had no line edit, settingsPath would stay empty and differ from the real path.
    EXPECT_EQ(settingsPath, Property::theProp.settingsFile().toQString());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("to")), QStringLiteral("top"))
        << "the link opens the web link of top, not the address shown";
}

// The palette tab window and its tab views: opening, labelling, storing and
// restoring tabs, the refresh timer, and the open command's questions.
#include "pane/dockable/palette/palettetabwnd.h"

#include "colordatawnd_fixture.h"

#include "pane/dockable/palette/palettetabview.h"

#include "afx/cmd/cmd_ui.h"
#include "common/property/palette_panel.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "os/text/file_name.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTabBar>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kestrova;
using namespace PaletteTest;

namespace {

// Marks start set, so that an update that clears them shows.
struct EnableUI : CCmdUI {
    explicit EnableUI(UINT id) { m_nID = id; }
    void Enable(bool on) override
    {
        enabled = on;
        // As in MFC, this flag tells DoUpdate that a handler spoke for the command. Left unset, a
        // command with a handler would count as one without and be disabled.
        m_bEnableChanged = true;
    }
    void SetRadio(bool on) override { radio = on; }
    void SetCheck(int on) override { check = on; }
    // Starts false, so true means that a handler enabled the command.
    bool enabled = false;
    bool radio = true;
    int check = 1;
};

// Holds one tab window on a plain host, with a settings section and a list registry that the tests
// can inspect. File dialogs are answered by a hook, so the open command runs through without a
// user.
class PaletteTabWndTest : public ColorDataWndTest {
protected:
    void SetUp() override
    {
        ColorDataWndTest::SetUp();
        host.widget()->resize(320, 300);
        tabs = std::make_unique<PaletteTabWnd>(section, &registry);
        ASSERT_TRUE(tabs->Create(&host));
        tabs->widget()->resize(320, 300);
        // Notes each request and answers with the one path in chosen. While chosen is empty it
        // returns no answer, as a cancelled dialog would. It captures the fixture, so TearDown has
        // to take it out again.
        previousHook = Dialog::setFileDialogHook([this](const Dialog::FileRequest& request) {
            requests.push_back(request);
            std::optional<Dialog::FileAnswer> answer;
            if (!chosen.isEmpty())
                answer = Dialog::FileAnswer{{chosen}, 0};
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook goes first because it points into this fixture, then the tab window, and the
        // base's own state last.
        Dialog::setFileDialogHook(previousHook);
        tabs.reset();
        ColorDataWndTest::TearDown();
    }
    // Reads the labels in tab order, so a comparison with a list checks the number of tabs and
    // their order too.
    std::vector<QString> labels() const
    {
        std::vector<QString> out;
        for (int i = 0; i < tabs->GetTabsNum(); ++i) {
            QString label;
            tabs->GetTabLabel(i, label);
            out.push_back(label);
        }
        return out;
    }
    // Copies the fixture's palette under another name. An earlier copy is removed first because
    // QFile::copy does not overwrite.
    QString savedCopy(const QString& name) const
    {
        const QString copy = file(name);
        QFile::remove(copy);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function that
        // returns a string does not allow.
        EXPECT_TRUE(QFile::copy(path, copy));
        return copy;
    }
    // Sends a full update for the command to the tab window, with the flag that disables a command
    // nobody handles.
    bool enabled(UINT id)
    {
        EnableUI ui(id);
        ui.DoUpdate(tabs.get(), true);
        return ui.enabled;
    }
    // Disabled with its marks cleared.
    bool disabledUnmarked(UINT id)
    {
        EnableUI ui(id);
        ui.DoUpdate(tabs.get(), true);
        // The marks start set in EnableUI, so they read as cleared just when the update really
        // cleared them.
        return !ui.enabled && !ui.radio && ui.check == 0;
    }

    // host and section are declared before tabs, which uses both, so they outlive it.
    Host host;
    Property::PalettePanelSection section{QStringLiteral("Test/PalettePanel")};
    std::unique_ptr<PaletteTabWnd> tabs;
    Dialog::FileDialogHook previousHook;
    std::vector<Dialog::FileRequest> requests;
    // The path the next file dialog returns. Empty means cancel.
    QString chosen;
};

// "Shadow" is long enough to be cut by every mode here, "A" by none of them. Each case sends the
// command to the window and reads the labels back, so the change has to reach tabs that are
// already open.
TEST_F(PaletteTabWndTest, LabelsFollowTheMode)
{
    const QString a = savedCopy(QStringLiteral("A.kpl"));
    ASSERT_TRUE(tabs->OpenFile(fos::wpath_class(path)));
    ASSERT_TRUE(tabs->OpenFile(fos::wpath_class(a)));
    struct Case {
        UINT command;
        std::vector<QString> labels;
    };
    const Case cases[] = {
        {33392, {"Shadow", "A"}}, // whole
        {33394, {"Sh", "A"}},     // the first two
        {33398, {"dow", "A"}},    // the last three
        {33395, {"Sha", "A"}},    // a name no longer than the cut stays whole
    };
    for (const Case& c : cases) {
        tabs->OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(labels(), c.labels) << c.command;
        // The same command is then asked for its state, and the mode just chosen has to be the
        // marked one.
        EnableUI ui(c.command);
        tabs->OnCmdMsg(c.command, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        EXPECT_TRUE(ui.radio);
    }
}

// Follows one palette through two tabs, from the second open to the last close, and checks the
// shared list, the stored entries and the commands at each stage.
TEST_F(PaletteTabWndTest, TwoTabsOfOneFileShareTheListAndNewTabsTakeTheActiveView)
{
    ASSERT_TRUE(tabs->OpenFile(fos::wpath_class(path)));
    PaletteTabState state;
    state.sortOrder = 1;
    state.viewMode = 2;
    // Three different scales, so that the check on the second tab shows which of them it took.
    state.scalePercent = {40, 60, 80};
    state.groupIndex = 1;
    tabs->activeView()->SetState(state);
    ASSERT_TRUE(tabs->OpenFile(fos::wpath_class(path)));
    ASSERT_EQ(tabs->GetTabsNum(), 2);
    EXPECT_EQ(registry.size(), 1u) << "one list for both tabs";
    fos::wpath_class stored;
    PaletteTabState second;
    // Sort order and view mode come over from the active tab. Of its scales 40, 60 and 80, view
    // mode 2 picks the one at index 2, and 80 then fills all three places. The group is not taken
    // over: it starts at 0 although the first tab shows 1.
    ASSERT_TRUE(tabs->activeView()->GetState(stored, second));
    EXPECT_EQ(second.sortOrder, 1);
    EXPECT_EQ(second.viewMode, 2);
    EXPECT_EQ(second.scalePercent, (std::array<std::int32_t, 3>{80, 80, 80})) << "view mode 2's scale for all";
    EXPECT_EQ(second.groupIndex, 0);

    // The store mirrors the tabs: two entries, the second active.
    ASSERT_EQ(section.size(), 2);
    EXPECT_EQ(section.activeTab(), 1);
    Property::PaletteTabValues values{};
    ASSERT_TRUE(section.get(0, stored, values));
    // Sort order, view mode, the three scales and the group index, then a last value that the
    // state above does not set. The first tab keeps its own three scales.
    EXPECT_EQ(values, (Property::PaletteTabValues{1, 2, 40, 60, 80, 1, 0}));

    // Closing one leaves the other working on the shared list.
    tabs->CloseActiveTab();
    ASSERT_EQ(tabs->GetTabsNum(), 1);
    ASSERT_NE(tabs->activeView(), nullptr);
    EXPECT_EQ(registry.size(), 1u);
    // The tab left over is the first one, still on group index 1, so its view has outlived the
    // close of the tab it shared the list with.
    EXPECT_EQ(tabs->activeView()->listWnd().items().GetItemCount(), 1) << "Hair";
    EXPECT_EQ(section.size(), 1);

    // The last one closed: nothing active, no timer, -1 stored, the tab
    // commands disabled, and the list's layouts, sort orders and bucket
    // mode disabled and unmarked.
    tabs->CloseActiveTab();
    EXPECT_EQ(tabs->activeView(), nullptr);
    EXPECT_EQ(tabs->refreshTimer(), 0u);
    EXPECT_EQ(section.size(), 0);
    EXPECT_EQ(section.activeTab(), -1);
    EXPECT_EQ(registry.size(), 0u) << "the last user released the list";
    for (const UINT id : {33346u, 33347u, 33365u})
        EXPECT_FALSE(enabled(id)) << id;
    for (const UINT id : {33360u, 33361u, 33362u, 33363u, 33364u, 33378u})
        EXPECT_TRUE(disabledUnmarked(id)) << id;
    // Opening needs no active tab, so it stays available when the other tab commands are off.
    EXPECT_TRUE(enabled(33345));
    EXPECT_FALSE(tabs->tabBar()->isVisible());

    // A new tab with no active one takes the section's defaults.
    section.defaultViewMode.set(0);
    // Set while no tab is open. With an active one the values would come from its view, as the
    // second tab above showed.
    section.defaultScalePercent.set(50);
    ASSERT_TRUE(tabs->OpenFile(fos::wpath_class(path)));
    ASSERT_TRUE(tabs->activeView()->GetState(stored, second));
    EXPECT_EQ(second.viewMode, 0);
    EXPECT_EQ(second.scalePercent, (std::array<std::int32_t, 3>{50, 50, 50}));
}

// Three tabs are stored and the middle file is deleted before the restore, so the positions of the
// tabs and of the stored entries no longer match.
TEST_F(PaletteTabWndTest, RestoreSkipsMissingFilesAndStoresNothingMeanwhile)
{
    const QString second = savedCopy(QStringLiteral("B.kpl"));
    const QString third = savedCopy(QStringLiteral("C.kpl"));
    const Property::PaletteTabValues values{0, 1, 100, 100, 100, 1, 0};
    section.add(fos::wpath_class(path), values);
    section.add(fos::wpath_class(second), values);
    section.add(fos::wpath_class(third), values);
    section.setActiveTab(2);
    // Removed after it was stored: the entry itself is sound, just its file is gone.
    QFile::remove(second);
    tabs->RestoreState();
    EXPECT_EQ(labels(), (std::vector<QString>{"Shadow", "C"}));
    EXPECT_EQ(tabs->GetActiveTab(), 1) << "index 2 is out of range: the last opened stays active";
    EXPECT_EQ(section.size(), 3) << "no store while restoring";
    ASSERT_EQ(boxes.size(), 1u) << "the missing file is named";
    EXPECT_TRUE(boxes[0].contains(second) && boxWith(6135)) << boxes[0].toStdString();
    EXPECT_EQ(tabs->activeView()->listWnd().groupIndex, 1) << "the stored state is applied";
    // The entries go from Shadow, B, C to Shadow, C, B: open tabs first in tab order, then the one
    // that failed. That is why index 2 is B below and why the active index 1 now means C.
    tabs->SaveState();
    ASSERT_EQ(section.size(), 3) << "the tab that did not open stays stored, after the open ones";
    fos::wpath_class stored;
    Property::PaletteTabValues read{};
    ASSERT_TRUE(section.get(2, stored, read));
    EXPECT_EQ(stored, fos::wpath_class(second));
    EXPECT_EQ(read, values);
    EXPECT_EQ(section.activeTab(), 1);
    tabs->CloseAllTabs();
    EXPECT_EQ(section.size(), 0) << "closing all tabs ends the stored ones too";
}

// Stored tabs that are no regular palette files (a pseudo-file, a folder,
// a pipe, a device, a file of another kind, an unreadable palette) or are
// missing stay closed, all named in one box, each on its line with why; a
// relative path reads against the section's folder.
TEST_F(PaletteTabWndTest, RestoreOpensOnlyRegularPaletteFilesAndNamesTheRestOnce)
{
    const QString good = savedCopy(QStringLiteral("Good.kpl"));
    const QString folderPalette = file(QStringLiteral("Folder.kpl"));
    // A folder with a palette's extension, so the name alone gives no reason to refuse it.
    QDir().mkpath(folderPalette);
    const QString fifo = file(QStringLiteral("pipe.csv"));
    // Opening a pipe for reading waits for a writer. There is none, so a restore that opened it
    // would hang here instead of failing a check.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString broken = file(QStringLiteral("Broken.kpl"));
    const QString notes = file(QStringLiteral("notes.txt"));
    for (const QString& name : {broken, notes}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a palette at all");
    }
    // The reasons show an order of checks: /dev/zero has no palette extension and still gets the
    // text for what is no regular file, so the kind of file decides before its name.
    // /proc/self/mem gets the same text as notes.txt.
    const struct {
        QString path;
        QString why; // empty: the reader's own text
    } refused[] = {
        {QStringLiteral("/proc/self/mem"), LoadStringToWstr(24672)},
        {folderPalette, LoadStringToWstr(4598)},
        {fifo, LoadStringToWstr(4598)},
        {QStringLiteral("/dev/zero"), LoadStringToWstr(4598)},
        {notes, LoadStringToWstr(24672)},
        {file(QStringLiteral("Gone.csv")), LoadStringToWstr(4597)},
        {file(QStringLiteral("Gone2.kpl")), LoadStringToWstr(4597)},
        {file(OS::Text::decodeFileName("Gone\xff\xfe.kpl")), LoadStringToWstr(4597)}, // a name that is no UTF-8
        {broken, {}},
    };
    const Property::PaletteTabValues values = section.defaultValues();
    // The folder that relative entries are read against. Good.kpl is stored without one, and the
    // open tab has to report the full path.
    section.setFolder(fos::wpath_class(dir.path()));
    section.add(fos::wpath_class(QStringLiteral("Good.kpl")), values); // as a cut's file holds it
    for (const auto& c : refused)
        section.add(fos::wpath_class(c.path), values);
    // Emptied so that the count below covers the restore alone.
    boxes.clear();
    tabs->RestoreState();
    ASSERT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_EQ(tabs->activeView()->GetListPath(), fos::wpath_class(good));
    ASSERT_EQ(boxesWith(6135), 1) << "one message for all";
    const QString& text = boxes.back();
    const QStringList lines = text.split(u'\n');
    // Each refused path has to begin a line of its own, followed by a colon and its reason. The
    // broken palette's reason is the reader's own wording, so there the check is just that some
    // text follows.
    for (const auto& c : refused) {
        const QString head = c.path + QStringLiteral(": ");
        const auto line =
            std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(head); });
        ASSERT_NE(line, lines.end()) << c.path.toStdString() << " in " << text.toStdString();
        if (!c.why.isEmpty())
            EXPECT_EQ(*line, head + c.why);
        else
            EXPECT_GT(line->size(), head.size() + 1) << "the reader's reason: " << line->toStdString();
    }
    EXPECT_FALSE(text.contains(good));
    tabs->SaveState();
    // One open tab and nine refused ones make ten entries.
    ASSERT_EQ(section.size(), 1 + int(std::size(refused)));
    fos::wpath_class stored;
    Property::PaletteTabValues read{};
    ASSERT_TRUE(section.get(0, stored, read));
    EXPECT_EQ(stored, fos::wpath_class(good));
    // The refused entries follow the open tab in the order they were stored, so entry 1 + i is
    // refused[i]. The stored path has to come back unchanged, also for the name that is no UTF-8.
    for (int i = 0; i < int(std::size(refused)); ++i) {
        ASSERT_TRUE(section.get(1 + i, stored, read));
        EXPECT_EQ(stored, fos::wpath_class(refused[i].path)) << "kept for the next time";
    }
    tabs->CloseAllTabs();
}

// A bloated settings file (ten thousand stored tabs, all missing but one
// past the bound): the restore reads a bounded number of them and names a
// few with the count of the rest; the store keeps every entry, the unread
// ones as they were.
TEST_F(PaletteTabWndTest, RestoreReadsABoundedNumberOfTabsAndNamesAFew)
{
    const int stored = 10'000;
    // Counting from 0, the last entry read is maxRestoredTabs - 1. The one real palette lies past
    // that, so a tab that opens would mean the bound was not kept.
    const int good = PaletteTabWnd::maxRestoredTabs + 1;
    // Builds entry i the same way for storing and for the final comparison. Its number goes into
    // the last value, so an entry that was moved, dropped or reset to defaults shows up.
    const auto entry = [&](int i) {
        Property::PaletteTabValues values = section.defaultValues();
        values[6] = i;
        return std::pair{fos::wpath_class(i == good ? path : file(QStringLiteral("Gone%1.kpl").arg(i))), values};
    };
    for (int i = 0; i < stored; ++i)
        section.add(entry(i).first, entry(i).second);
    boxes.clear();
    tabs->RestoreState();
    EXPECT_EQ(tabs->GetTabsNum(), 0) << "a palette past the bound is not opened";
    ASSERT_EQ(boxesWith(6135), 1);
    const QString& text = boxes.back();
    EXPECT_TRUE(
        text.startsWith(file(QStringLiteral("Gone0.kpl")) + QStringLiteral(": ") + LoadStringToWstr(4597) + u'\n'))
        << "each name with why";
    EXPECT_LT(text.count(u'\n'), 30) << "a few names, then how many more";
    // Twenty names are listed and the rest of those read are given as a number. With a bound of
    // 100 that number would be 80.
    EXPECT_TRUE(text.contains(QString::number(PaletteTabWnd::maxRestoredTabs - 20))) << text.toStdString();
    // The first entry past the bound was not tried, so it may not be reported as missing.
    EXPECT_FALSE(text.contains(file(QStringLiteral("Gone%1.kpl").arg(PaletteTabWnd::maxRestoredTabs))));
    tabs->SaveState();
    ASSERT_EQ(section.size(), stored) << "the bound limits what is opened, not what is kept";
    // No tab opened, so nothing moves to the front and the ten thousand entries have to come back
    // in their first order.
    for (int i = 0; i < stored; ++i) {
        fos::wpath_class read;
        Property::PaletteTabValues values{};
        ASSERT_TRUE(section.get(i, read, values));
        ASSERT_EQ(std::pair(read, values), entry(i)) << i;
    }
}

// A cut from elsewhere: its palettes are links to files outside it with
// well-formed journals beside the links, and a folder lies under another
// palette's journal name. Restoring its tabs writes nothing outside, opens
// the palette beside the folder, and keeps every stored tab.
TEST_F(PaletteTabWndTest, RestoringAHostileCutWritesNothingOutsideItAndKeepsItsTabs)
{
    // Builds a journal that is right in every field: an 8-byte tag, the content's size in 8 bytes
    // with the lowest first, its SHA-256 in 32 bytes, then the content. For 64 bytes of content
    // the size starts with 0x40 and the whole is 112 bytes long. Its form thus gives no ground to
    // reject it.
    const auto journalOf = [](const QByteArray& content) {
        QByteArray out("CVJRNL01");
        for (int i = 0; i < 8; ++i)
            out += char(std::uint64_t(content.size()) >> (8 * i));
        return out + QCryptographicHash::hash(content, QCryptographicHash::Sha256) + content;
    };
    // Returns nothing because ASSERT_TRUE needs a void function. A failure there leaves this
    // helper and is recorded for the test.
    const auto write = [](const QString& name, const QByteArray& bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString victim = outside.filePath(QStringLiteral("victim.txt"));
    const QString shared = outside.filePath(QStringLiteral("shared.tolmi_palette"));
    write(victim, "the user's own text\n");
    ASSERT_TRUE(QFile::copy(path, shared));
    // Read before the restore, to compare the link's target byte for byte afterwards.
    const QByteArray sharedBytes = bytesOf(shared);
    ASSERT_TRUE(QFile::link(victim, file(QStringLiteral("evil.csv"))));
    ASSERT_TRUE(QFile::link(shared, file(QStringLiteral("pal.tolmi_palette"))));
    // A journal's name is the palette's name with a dot before it and .journal after it. It lies
    // beside the link, while the file it would change lies in the other folder.
    write(file(QStringLiteral(".evil.csv.journal")), journalOf("\"g\",\"planted\",\"123456\"\r\n"));
    write(file(QStringLiteral(".pal.tolmi_palette.journal")), journalOf(QByteArray(64, '\0')));
    const QString own = savedCopy(QStringLiteral("own.tolmi_palette"));
    // A folder where the journal's name would be: it can be neither read nor replaced as a file,
    // and the palette beside it still has to open.
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral(".own.tolmi_palette.journal"))));

    const QStringList stored{QStringLiteral("evil.csv"), QStringLiteral("pal.tolmi_palette"),
                             QStringLiteral("own.tolmi_palette")};
    section.setFolder(fos::wpath_class(dir.path()));
    for (const QString& name : stored)
        section.add(fos::wpath_class(name), section.defaultValues());
    tabs->RestoreState();
    EXPECT_EQ(bytesOf(victim), QByteArray("the user's own text\n"));
    EXPECT_EQ(bytesOf(shared), sharedBytes);
    // Hidden entries count as well, so a journal or a temporary file left beside the links'
    // targets would make this 3.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(labels(), (std::vector<QString>{"pal", "own"})) << "the text file is no palette";
    tabs->SaveState();
    ASSERT_EQ(section.size(), 3) << "every stored tab stays stored";
    tabs->CloseAllTabs();
}

// The path chosen in the dialog does not exist yet, so the open command has to ask first. The same
// command runs twice, once with each answer, and the file may appear after Yes alone.
TEST_F(PaletteTabWndTest, OpenAsksBeforeCreatingAndRefusesFolders)
{
    const QString fresh = file(QStringLiteral("New.tolmi_palette"));
    chosen = fresh;
    boxAnswers = {IDNO};
    tabs->OnCmdMsg(33345, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    // The kind of dialog asked for matters, since the chosen name need not exist.
    EXPECT_EQ(requests[0].kind, Dialog::FileRequest::Kind::Link);
    EXPECT_TRUE(boxWith(6021));
    EXPECT_EQ(tabs->GetTabsNum(), 0);
    EXPECT_FALSE(QFile::exists(fresh)) << "No creates nothing";

    boxAnswers = {IDYES};
    tabs->OnCmdMsg(33345, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_TRUE(QFile::exists(fresh)) << "Yes creates the file at once";
    EXPECT_EQ(labels(), (std::vector<QString>{"New"}));

    // A folder: 6135 after its path, no tab, the store unchanged.
    boxes.clear();
    // Called directly, without the dialog. The tab and the entry of the palette created above have
    // to remain as they were.
    EXPECT_FALSE(tabs->OpenFile(fos::wpath_class(dir.path())));
    EXPECT_TRUE(boxWith(6135));
    EXPECT_TRUE(boxes.front().startsWith(dir.path() + QStringLiteral("\n\n")));
    EXPECT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_EQ(section.size(), 1);
}

// A dropped file that is no palette to read says why in one box after its
// path and 6135: a pipe or a device is no regular file, a file that is no
// palette gives the reader's reason.
TEST_F(PaletteTabWndTest, APaletteThatCannotBeReadSaysWhyInOneBox)
{
    const QString fifo = file(QStringLiteral("pipe.kpl"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString broken = file(QStringLiteral("Broken.kpl"));
    {
        // In a block of its own so that the file is closed, and its bytes written out, before the
        // palette is opened.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a palette at all");
    }
    const QString head = LoadStringToWstr(6135);
    const struct {
        QString path;
        QString why; // empty: the reader's own text follows
    } cases[] = {
        {fifo, LoadStringToWstr(4598)},
        {QStringLiteral("/dev/zero"), LoadStringToWstr(4598)},
        {broken, {}},
    };
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_FALSE(tabs->OpenFile(fos::wpath_class(c.path)));
        ASSERT_EQ(boxes.size(), 1u) << c.path.toStdString();
        // The path, an empty line, the general message, then the reason on the next line. For the
        // pipe and the device the whole text is known and compared exactly. For the broken palette
        // the box just has to be longer than this prefix.
        const QString prefix = c.path + QStringLiteral("\n\n") + head + u'\n';
        EXPECT_TRUE(boxes[0].startsWith(prefix)) << boxes[0].toStdString();
        if (!c.why.isEmpty())
            EXPECT_EQ(boxes[0], prefix + c.why);
        else
            EXPECT_GT(boxes[0].size(), prefix.size()) << "the reader's reason follows";
    }
    EXPECT_EQ(tabs->GetTabsNum(), 0);
}

// A palette whose name is bytes that are no UTF-8 opens like any other.
TEST_F(PaletteTabWndTest, APaletteNamedInBytesThatAreNoUtf8Opens)
{
    // The literal is split because a hex escape takes in every hex digit after it: \x83 followed
    // directly by b would be read as one longer escape.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/\x83"
                                                             "p\x83\x8c\x83"
                                                             "b\x83"
                                                             "g\xff.kpl";
    const QByteArray content = bytesOf(path);
    // Created with the system call, so the name reaches the disk as these bytes without passing
    // through a QString. O_EXCL makes an existing file an error.
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, content.constData(), std::size_t(content.size())), content.size());
    ::close(fd);
    // Built from the raw bytes too. On POSIX a filesystem path keeps them as they are.
    const fos::wpath_class named{std::filesystem::path(bytes.toStdString())};
    boxes.clear();
    ASSERT_TRUE(tabs->OpenFile(named)) << (boxes.empty() ? std::string() : boxes[0].toStdString());
    EXPECT_TRUE(boxes.empty());
    // The view has to hand back the same path, since the stored tab is later found by it.
    EXPECT_EQ(tabs->activeView()->GetListPath(), named);
    EXPECT_GT(tabs->activeView()->listWnd().list().groups.size(), 0u);
}

// Opening a tab starts a timer of 300 ms that refreshes the list once. The test changes the file
// in between and moves a test clock, so it does not have to wait.
TEST_F(PaletteTabWndTest, RefreshOnActivationAndOnceMoreLater)
{
    // Made before the tab opens, because opening is what starts the timer.
    AfxTimerClock clock;
    ASSERT_TRUE(tabs->OpenFile(fos::wpath_class(path)));
    ASSERT_NE(tabs->refreshTimer(), 0u);
    EXPECT_EQ(clock.interval(*tabs, tabs->refreshTimer()), 300u);
    EXPECT_TRUE(enabled(33365));
    // Set by hand to stand for an edit in progress, and cleared again before the refresh below.
    tabs->activeView()->listWnd().list().busy = true;
    EXPECT_FALSE(enabled(33365)) << "not while the list is busy with an edit";
    tabs->activeView()->listWnd().list().busy = false;

    // Another instance writes the file; the timer's refresh reads it.
    ColorData other;
    ASSERT_TRUE(other.LoadFrom(fos::wpath_class(path)));
    // Added through a second object that has loaded the file by itself, so the tab's list can
    // learn of the entry just by reading the file again.
    other.GetGroup(0).AddEntry(rgb(70, 80, 90), QStringLiteral("added"));
    ASSERT_TRUE(other.SaveTo(fos::wpath_class(path)));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moved a minute ahead so that the file's time clearly differs from the one at loading, even
    // when both writes fall within one step of the file system's clock.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    // Exactly the interval, so one timer call is due.
    clock.advance(300);
    EXPECT_EQ(tabs->refreshTimer(), 0u) << "fires once per start";
    // The entry written by the other object is among the four, which shows that the list was read
    // again and the view filled from it.
    EXPECT_EQ(tabs->activeView()->listWnd().items().GetItemCount(), 4);

    // A grab of the tab window with its tab.
    host.widget()->show();
    const QImage image = tabs->widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-palette-grabs"));
    QDir().mkpath(out);
    image.save(QDir(out).filePath(QStringLiteral("palette_tab_wnd.png")));
    bool skin = false;
    // Stops at the first pixel of exactly this colour, which proves that the tab's content was
    // painted and not just its frame.
    for (int y = 0; y < image.height() && !skin; ++y)
        for (int x = 0; x < image.width() && !skin; ++x)
            skin = image.pixel(x, y) == qRgb(200, 100, 50);
    EXPECT_TRUE(skin);
}

} // namespace

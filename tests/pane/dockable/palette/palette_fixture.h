// The palette tests' fixture: a temporary folder, every message box
// recorded and answered from a script, the open retries counted instead
// of slept, the dialogs answered by the test.
#pragma once

#include "pane/dockable/palette/color_edit_answers.h"
#include "pane/dockable/palette/colordata.h"

#include "lib/image/img_base.h"

#include "afx/app/winapp.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace PaletteTest {

// Stands in for the palette dialogs: each question is answered at once from the fields below,
// which a test sets beforehand. With nothing set, every question is refused.
struct Answers : Kestrova::ColorEditAnswers {
    void PostRefresh() override { ++refreshes; }
    bool RenameGroup(const QStringList& names, const QString& groupName, const QString&, QString& newName,
                     CWnd*) override
    {
        // Calling an empty std::function throws, so an unset script has to be caught first; it
        // counts as a cancelled dialog.
        if (!rename)
            return false;
        return rename(names, groupName, newName);
    }
    bool AddColor(std::uint32_t, const QStringList&, QString& chosenGroup, QString& colorName, const QString&,
                  CWnd*) override
    {
        if (!add)
            return false;
        return add(chosenGroup, colorName);
    }
    bool EditColor(std::uint32_t& color, QString& name, const QString&, CWnd*) override
    {
        return edit && edit(color, name);
    }
    bool MoveColors(const QStringList&, const QString&, QString& target, bool& copyBox, const QString&, CWnd*) override
    {
        // An empty target means refusal, and leaves target and copyBox as the caller passed them.
        if (moveTarget.isEmpty())
            return false;
        target = moveTarget;
        copyBox = copy;
        return true;
    }
    bool DeleteColor(std::uint32_t, const QString&, const QString& name, bool& forAll, const QString&, CWnd*) override
    {
        // forAll is read before it is overwritten: on entry it says whether the answer for all is
        // on offer, on return it carries the reply.
        deleteAsked.push_back({name, forAll});
        if (deleteReplies.empty()) {
            forAll = false;
            return deleteOk;
        }
        // Replies are used up front to back. With {true, false}, {false, true} queued and deleteOk
        // true, the first question gets yes, the second no with forAll set, and later ones yes
        // with forAll cleared.
        const auto [ok, all] = deleteReplies.front();
        deleteReplies.pop_front();
        forAll = all;
        return ok;
    }
    bool OpenPaletteFile(Kestrova::fos::wpath_class& path, const QString&, CWnd*) override
    {
        if (chosenPath.empty())
            return false;
        path = chosenPath;
        return true;
    }
    bool SavePaletteFile(Kestrova::fos::wpath_class& path, const QString& title, CWnd* parent) override
    {
        // Both file dialogs share chosenPath, so a test that opens one file and saves to another
        // must change it in between.
        return OpenPaletteFile(path, title, parent);
    }

    int refreshes = 0;
    std::function<bool(const QStringList&, const QString&, QString&)> rename;
    std::function<bool(QString&, QString&)> add;
    std::function<bool(std::uint32_t&, QString&)> edit;
    QString moveTarget;
    bool copy = false;
    bool deleteOk = false;
    // Scripted replies (yes, yes-to-all or abort) before deleteOk answers;
    // each question's name and whether it offered the answer for all.
    std::deque<std::pair<bool, bool>> deleteReplies;
    std::vector<std::pair<QString, bool>> deleteAsked;
    Kestrova::fos::wpath_class chosenPath;
};

// GoogleTest builds a new fixture for each test, so counters, scripts and folder start fresh; the
// hooks outlive the object and must be put back by TearDown.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Kestrova::transparentColor = Kestrova::PaletteColor::none();
        // The hook captures this, so it must not stay installed once the fixture is gone. A box is
        // recorded before it is answered; with boxAnswers holding just IDCANCEL, the first box is
        // cancelled and later ones get IDOK.
        previousBoxHook = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) -> int {
            boxes.push_back(text);
            if (boxAnswers.empty())
                return IDOK;
            const int answer = boxAnswers.front();
            boxAnswers.pop_front();
            return answer;
        });
        previousAnswers = Kestrova::ColorData::setAnswers(&answers);
        previousSleep = Kestrova::ColorData::setSleepHook([this](unsigned ms) {
            ++sleeps;
            EXPECT_EQ(ms, 100u);
            // Runs in place of the wait, so a test can change the files or locks between two
            // tries.
            if (onSleep)
                onSleep();
        });
    }
    void TearDown() override
    {
        Kestrova::ColorData::setSleepHook(previousSleep);
        Kestrova::ColorData::setAnswers(previousAnswers);
        AfxSetMessageBoxHook(previousBoxHook);
        Kestrova::transparentColor = Kestrova::PaletteColor::none();
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    // Gives empty bytes for a file that can't be opened as well as for an empty one.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed open ends only this function, and the calling test runs on. The bytes are flushed
    // when f closes on return, so a child process started afterwards sees them.
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Whether a recorded box holds the text of string id.
    bool boxWith(unsigned id) const;
    // Counts boxes, not occurrences, comparing just the first line of the string; a string with an
    // empty first line counts as 0, as it would otherwise match every box.
    int boxesWith(unsigned id) const;

    QTemporaryDir dir;
    Answers answers;
    std::vector<QString> boxes;
    std::deque<int> boxAnswers;
    int sleeps = 0;
    std::function<void()> onSleep;

private:
    AfxMessageBoxHook previousBoxHook;
    Kestrova::ColorEditAnswers* previousAnswers = nullptr;
    Kestrova::ColorData::SleepHook previousSleep;
};

// One group "A" holding one entry "B" of red 0x11, green 0x22, blue 0x33.
inline const QByteArray workedExample = QByteArray::fromHex("0100"
                                                            "01000000"
                                                            "01000000"
                                                            "fffeff014100"
                                                            "fffeff014200"
                                                            "11223300");

} // namespace PaletteTest

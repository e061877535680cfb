// The user's keys: a customised table replaces its resource's for the
// frames that look keys up, a key belongs to one command of a table, and
// the customised tables survive a save and a load while a damaged one is
// skipped.
#include "afx/app/settings_store.h"
#include "afx/frame/frame_wnd.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"

#include "platform/afx/support/afx_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned table = 128; // Ctrl+O 57601, Ctrl+Z 57643, Ctrl+Y 57644, Ctrl+Shift+S 32789

// An empty text gives an empty key sequence, which one of the steps below relies on.
QKeySequence key(const char* text) { return QKeySequence(QString::fromLatin1(text)); }

// The keyboard manager and the memory store keep their state outside any object, so it is cleared
// on both sides of a test. Otherwise a key assigned in one test would still be in force in the
// next.
class Keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKeyboardManager::ResetAll();
        CSettingsStore::resetMemoryStore();
        // A fatal failure here keeps the test body from running, so the tests can count on the
        // resource table being there.
        ASSERT_NE(AfxLoadAccelerators(table), nullptr);
    }
    void TearDown() override
    {
        CKeyboardManager::ResetAll();
        CSettingsStore::resetMemoryStore();
    }
};

} // namespace

TEST_F(Keys, AssignedAndRemovedKeysChangeTheTableInForce)
{
    const auto* resource = AfxLoadAccelerators(table);
    ASSERT_NE(resource, nullptr);
    const std::size_t resourceKeys = resource->size();
    // While nothing is customised the resource's own table is returned, not a copy, so comparing
    // pointers tells which of the two is in force.
    EXPECT_EQ(CKeyboardManager::TableInForce(table, resource), resource) << "nothing customised yet";
    struct Step {
        const char* what;
        bool assign; // else remove
        unsigned command;
        const char* keys;
        bool answer;
        // After the step: the command of each key.
        unsigned ctrlO, ctrlZ, f5;
    };
    // The steps build on one another, so their order matters and a row shows the state after all
    // rows up to it. The second gives Ctrl+O to 57643, which keeps Ctrl+Z as well: a command may
    // have several keys, but a key has one command. The third takes F5 from 57601, and 0 then
    // means that the key runs nothing. The refused steps repeat the state before them.
    const Step steps[] = {
        {"a new key", true, 57601, "F5", true, 57601, 57643, 57601},
        {"a key leaves the command that had it", true, 57643, "Ctrl+O", true, 57643, 57643, 57601},
        {"removing a key the command has", false, 57601, "F5", true, 57643, 57643, 0},
        {"removing a key the command lacks", false, 57601, "Ctrl+Z", false, 57643, 57643, 0},
        {"an empty key is refused", true, 57601, "", false, 57643, 57643, 0},
        {"command 0 is refused", true, 0, "F5", false, 57643, 57643, 0},
    };
    for (const Step& s : steps) {
        const bool answer = s.assign ? CKeyboardManager::AssignKey(table, s.command, key(s.keys))
                                     : CKeyboardManager::RemoveKey(table, s.command, key(s.keys));
        EXPECT_EQ(answer, s.answer) << s.what;
        EXPECT_EQ(CKeyboardManager::CommandOfKey(table, key("Ctrl+O")), s.ctrlO) << s.what;
        EXPECT_EQ(CKeyboardManager::CommandOfKey(table, key("Ctrl+Z")), s.ctrlZ) << s.what;
        EXPECT_EQ(CKeyboardManager::CommandOfKey(table, key("F5")), s.f5) << s.what;
    }
    EXPECT_TRUE(CKeyboardManager::IsCustomized(table));
    EXPECT_EQ(resource->size(), resourceKeys) << "the resource's own table is untouched";
    const auto* inForce = CKeyboardManager::TableInForce(table, resource);
    ASSERT_NE(inForce, resource);
    // It lost Ctrl+O in the second step and F5 in the third, so there is no text to show beside
    // it.
    EXPECT_EQ(CKeyboardManager::FindDefaultAccelerator(*inForce, 57601), QString()) << "57601 has no key left";
    CKeyboardManager::ResetAll();
    // With the customised table dropped, the lookup falls back to the resource.
    EXPECT_EQ(CKeyboardManager::CommandOfKey(table, key("Ctrl+O")), 57601u);
}

TEST_F(Keys, AFrameLooksUpTheCustomisedTable)
{
    AfxTest::ThreadScope scope;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(table));
    ASSERT_NE(frame->GetDefaultAccelerator(), nullptr);
    EXPECT_EQ(CKeyboardManager::FindDefaultAccelerator(*frame->GetDefaultAccelerator(), 57644),
              key("Ctrl+Y").toString(QKeySequence::NativeText));
    // The frame is already loaded when the keys change, so it has to find the table again at each
    // lookup. The pointer it gave before may belong to the resource's table, which is why it is
    // asked for anew below.
    CKeyboardManager::AssignKey(table, 57644, key("Ctrl+R"));
    CKeyboardManager::RemoveKey(table, 57644, key("Ctrl+Y"));
    EXPECT_EQ(CKeyboardManager::FindDefaultAccelerator(*frame->GetDefaultAccelerator(), 57644),
              key("Ctrl+R").toString(QKeySequence::NativeText));
    frame->DestroyWindow();
}

TEST_F(Keys, CustomisedTablesSurviveSaveAndLoadAndADamagedOneIsSkipped)
{
    // Added beside Ctrl+O and not in its place, so both keys must run 57601 after the load.
    CKeyboardManager::AssignKey(table, 57601, key("Ctrl+Alt+F5"));
    CKeyboardManager::AssignKey(4321, 33376, key("F2")); // a table without a resource
    ASSERT_TRUE(CKeyboardManager::SaveState(QStringLiteral("Workspace")));
    // Cleared between save and load, so that whatever is found afterwards came from the store.
    CKeyboardManager::ResetAll();
    ASSERT_TRUE(CKeyboardManager::LoadState(QStringLiteral("Workspace")));
    EXPECT_EQ(CKeyboardManager::CommandOfKey(table, key("Ctrl+Alt+F5")), 57601u);
    EXPECT_EQ(CKeyboardManager::CommandOfKey(table, key("Ctrl+O")), 57601u);
    EXPECT_EQ(CKeyboardManager::CommandOfKey(4321, key("F2")), 33376u);

    // A hand-edited table: the damaged one reads as its resource's.
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Workspace/KeyboardManager")));
    // The saved form has one key per line: command, tab, key text. The second line has no number
    // for its command, and that drops the whole table, including the good line before it.
    store.Write(QStringLiteral("Table128"), QByteArray("57601\tCtrl+Alt+F5\nabc\tF9\n"));
    store.Close();
    // There is no reset before this load, so the manager still holds the customised table. Loading
    // has to discard it, or Ctrl+Alt+F5 would go on running 57601. A skipped table does not make
    // the load fail.
    ASSERT_TRUE(CKeyboardManager::LoadState(QStringLiteral("Workspace")));
    EXPECT_FALSE(CKeyboardManager::IsCustomized(table));
    EXPECT_EQ(CKeyboardManager::CommandOfKey(table, key("Ctrl+Alt+F5")), 0u);
    EXPECT_EQ(CKeyboardManager::CommandOfKey(4321, key("F2")), 33376u) << "the other table still loads";
    // A section that was not saved gives false, unlike one with a damaged table in it.
    EXPECT_FALSE(CKeyboardManager::LoadState(QStringLiteral("Nowhere")));
}

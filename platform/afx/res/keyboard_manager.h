// CKeyboardManager: how accelerator keys are shown and how a user changes
// them; a plain class that needs no window. It adds the choice between the
// first key of a command and all of its keys (ShowAllAccelerators, with the
// delimiter between them), used by the tooltips of toolbar buttons, and the
// customised accelerator tables: a table of a resource id that the user
// changed replaces the resource's table wherever a frame looks its keys up
// (TableInForce), and is kept with LoadState and SaveState.
#pragma once

#include "afx/res/resource_text.h"

#include <QString>

#include <vector>

class CKeyboardManager {
public:
    static void ShowAllAccelerators(bool showAll = true, const QString& delimiter = QStringLiteral("; "));
    static bool IsShowAllAccelerators();
    // The keys of command id in the table as the user reads them ("Ctrl+O"),
    // the first only or all with the delimiter; empty when it has none.
    static QString FindDefaultAccelerator(const std::vector<Resources::Accelerator>& table, unsigned id);

    // The customised table of resource id, else resourceTable.
    static const std::vector<Resources::Accelerator>*
    TableInForce(unsigned id, const std::vector<Resources::Accelerator>* resourceTable);
    // Gives keys to command in the table of resource id (starting from the
    // resource's table); a key belongs to one command of a table, so it
    // leaves the command that had it. False for an empty key or command 0.
    static bool AssignKey(unsigned id, unsigned command, const QKeySequence& keys);
    // Takes keys from command in the table of resource id; false when the
    // command did not have them.
    static bool RemoveKey(unsigned id, unsigned command, const QKeySequence& keys);
    // The command that keys start in the table in force of resource id; 0
    // when none.
    static unsigned CommandOfKey(unsigned id, const QKeySequence& keys);
    static bool IsCustomized(unsigned id);
    // Every table back to its resource.
    static void ResetAll();

    // The customised tables under profile (empty: "KeyboardManager")
    // through CSettingsStoreSP. Loading replaces what is customised; a
    // table that cannot be read is skipped, so its resource's table holds.
    static bool LoadState(const QString& profile = QString());
    static bool SaveState(const QString& profile = QString());
};

// CKeyboardManager: how accelerator keys are shown; a plain class that
// needs no window. It adds the choice between the first key of a command
// and all of its keys (ShowAllAccelerators, with the delimiter between
// them), used by the tooltips of toolbar buttons.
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
};

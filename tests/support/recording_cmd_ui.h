#pragma once
// A command-update item that records what an update handler set.
#include "afx/cmd/cmd_ui.h"

namespace Kestrova::Test {

class RecordingUI : public CCmdUI {
public:
    RecordingUI() = default;
    explicit RecordingUI(UINT id) { m_nID = id; }
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = false;
    int checked = -1;
};

} // namespace Kestrova::Test

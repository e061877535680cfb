// The clip of sheet cells on the system clipboard: the main frame hands
// every clipboard text it reads to TimeSheetData::ParseClipText, and the
// sheets write and clear the clipboard through the main frame (none: no
// write).
#pragma once

namespace Kestrova {

class MainFrame;

void ConnectTimeSheetClipboard(MainFrame& frame);

} // namespace Kestrova

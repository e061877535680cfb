// The program's own window messages and the commands it makes in code (on
// no menu, key or toolbar of the resource texts, so the generated
// resource_ids.h does not name them). Sender and receiver both spell them
// from here, so they agree by name, never by a number written twice. At
// global scope, as the generated resource_ids.h and the class library's
// message numbers are.
#pragma once

#include "afx/cmd/message_types.h"

// Window messages.
enum : UINT {
    // To the main frame: the status bar's progress; wParam the kind, lParam
    // the percentage, -1 at the end.
    WM_STATUS_PROGRESS = 1544,
    // To the main frame: the undo settings changed in the options sheet.
    WM_UNDO_SETTINGS_CHANGED = 1545,
    // To the main frame, for the last active pop-up window when one is open;
    // otherwise the second refreshes the cut-related panels.
    WM_POPUP_MESSAGE_1 = 1554,
    WM_POPUP_MESSAGE_2 = 1555,
    // A colour swatch was clicked, to its owner.
    WM_COLORWND_CLICKED = 1584,
    // The colour edit window closed, to its owner.
    WM_COLOREDIT_CLOSED = 1585,
    // To the main frame: a picked colour (a packed pixel, red in the low
    // byte) becomes the drawing colour, or in the transparent-colour change
    // mode the background colour.
    WM_PICKED_COLOR = 1594,
    WM_BACKGROUND_COLOR = 1595,
    // The colour picker's grey bar, its field and its bars chose a colour,
    // to the picker's owner.
    WM_GRAYSCALE_PICKED = 1601,
    WM_COLORPICKER_PICKED = 1602,
    WM_COLORBAR_PICKED = 1603,
    // The cut thumbnails' worker finished, to their window.
    WM_THUMBNAILS_DONE = 1604,
    // A batch job's end, to the window its record names: wParam the result
    // (0 success, 1 finished with errors or failed, 2 ended without OK).
    WM_IMPORT_JOB_DONE = 1614,
    WM_BUILD_JOB_DONE = 1615,
    WM_EXPORT_JOB_DONE = 1616,
    // To the main frame, with the file's path: let go of the file, it
    // changed, it is gone, it was renamed.
    WM_RELEASE_FILE = 1617,
    WM_FILE_CHANGED = 1618,
    WM_FILE_DISCARDED = 1619,
    WM_FILE_RENAMED = 1620,
    // A message box asked for on a worker, to the user-interface thread's
    // box window.
    WM_SHOW_WORKER_BOX = WM_APP + 0x3E1,
};

// Commands made in code.
enum : UINT {
    // Posted to the main frame: drop the closed tabs at once.
    ID_CLEAR_REMOVED_TABS = 32798,
    // Posted to the main window when a document in a cut changes its title
    // or a document goes: the cut panel refreshes its view of the cut.
    ID_CUT_FILES_CHANGED = 33096,
    // Posted to the main frame when start-up has finished.
    ID_STARTUP_COMPLETE = 36608,
    // The customise entry that every toolbar carries.
    ID_TOOLBAR_CUSTOMIZE = 36865,
};

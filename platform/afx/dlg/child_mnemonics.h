// The mnemonics of a dialog that is a child window (a bar or a pane inside
// the frame). Such a dialog shares its top-level window with the frame's menu
// bar, so a label's letter can also be a menu's (Alt+T for "&TITLE:" and for
// "タブ(&T)"). A dialog sees the keys first only while it has the keyboard:
// such a letter is the dialog's while the focus is inside it and the menu's
// otherwise, never both in turn. A letter the menu bar lacks stays the
// label's wherever the focus is, as Qt has it.
#pragma once

class QWidget;

namespace ChildMnemonics {

// Keeps the letters of the labels with a buddy among dialog's children
// inside dialog, as above, while dialog is no window of its own.
void keepInside(QWidget* dialog);

} // namespace ChildMnemonics

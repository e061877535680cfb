// ComboBox: the combo box of the panes, on CComboBox (a QComboBox). Its
// closed face is painted flat in the pane colours and highlighted while the
// pointer is over it; items, styles and notifications are CComboBox's.
// ComputeComboFace holds the face's geometry and colour choices.
#pragma once

#include "afx/dlg/controls.h"

#include <QRect>

namespace Kestrova {

struct ComboFace {
    // The outer frame: the style's highlighted combo border (dropped or
    // hot), else a one-pixel frame in the shadow colour.
    bool highlightBorder = false;
    QRect outer;
    // The field inside a one-pixel window-coloured frame; a disabled field
    // is button-face coloured with a raised frame.
    QRect field;
    bool disabled = false;
    // Two thirds of the field's height wide at its right; empty when the
    // box is too narrow for it.
    QRect button;
    QRect text;
    enum class TextColour { Grayed, Hot, Bar } textColour = TextColour::Bar;
};

ComboFace ComputeComboFace(const QRect& client, bool disabled, bool hot, bool dropped, bool darkTheme);

class ComboBox : public CComboBox {
public:
    ComboBox() = default;

    // A drop-down list (sorted when asked) inside parent.
    bool Create(CWnd* parent, UINT id, bool sorted);

    // The pointer's moves over the closed box set hot (never while the
    // list is open); a press clears it without a repaint; leaving clears it
    // and repaints. The box's widget holds the state, as it takes the
    // pointer until its deferred deletion, after this object has gone.
    bool hot() const;
    void pointerMoved();
    void pressed();
    void pointerLeft();
};

} // namespace Kestrova

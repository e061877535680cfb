// BaseDataWnd: the base of the data windows that hold one combo box above
// one report list (the cut list window, the palette's colour list), on
// CWnd. The windows built on it choose the layout of the two controls.
//
// SliderCtrl: the sliders of the panes, on CSliderCtrl (a QSlider): double
// clicks do nothing, and leaving repaints it. SelSliderCtrl: a SliderCtrl
// with ticks above and a selection range, made with its control id.
#pragma once

#include "afx/dlg/controls.h"
#include "lib/list/list_ctrl.h"
#include "pane/dockable/wnd/combo_box.h"

#include <QString>

namespace Kestrova {

class BaseDataWnd : public CWnd {
public:
    explicit BaseDataWnd(bool sortedCombo) : sortedCombo_(sortedCombo) {}

    // A visible child of parent with an empty rectangle; the two controls
    // are made with it. False on failure.
    bool Create(CWnd* parent, const QString& text, UINT comboId, UINT listId, UINT id);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;

    ComboBox& combo() { return combo_; }
    ListCtrl& list() { return list_; }

private:
    bool sortedCombo_;
    UINT comboId_ = 0;
    UINT listId_ = 0;
    ComboBox combo_;
    ListCtrl list_;
};

class SliderCtrl : public CSliderCtrl {
public:
    bool Create(CWnd* parent, UINT id, bool ticksAbove = false);
};

class SelSliderCtrl : public SliderCtrl {
public:
    explicit SelSliderCtrl(UINT id) : id_(id) {}
    bool Create(CWnd* parent);

private:
    UINT id_;
};

} // namespace Kestrova

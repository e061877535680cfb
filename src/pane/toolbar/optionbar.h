// OptionBar: the options of the active view's tool, a ColorSelectBar over
// toolbar 395 kept in one row. Its option controls (combo boxes on the
// bar, the pressure switch, the paste-mode end button) stand in place of
// the resource's plain buttons; OptionBarPrivate decides what is shown and
// what the handlers store, the bar only reaches the controls.
#pragma once

#include "pane/toolbar/colorselectbar.h"
#include "pane/toolbar/option_bar_private.h"

namespace Kestrova {

class OptionBar : public ColorSelectBar, private OptionControls {
public:
    // palette: the item of command 36896.
    explicit OptionBar(const Property::_DataBool* palette);

    bool Create(CFrameWnd* parent) override;
    // The base's update, then the tool button's picture and palette
    // display (the palette switch may have changed).
    bool UpdateState(bool hasView) override;
    bool HasErrorText() const override;
    QString TakeErrorText() override;
    // Once a drag has floated the bar, it docks itself back 200 ms after
    // the left button is up (timer 100).
    void OnAfterFloat();
    void OnTimer(UINT_PTR id) override;
    static constexpr UINT_PTR redockTimer = 100;

    // Puts the option controls in place of the resource's buttons.
    void InstallControls();
    // Brings the bar up to date for view (null: no image view); a view
    // without a tool changes nothing. True when anything changed.
    bool UpdateFromTool(const OptionBarView* view, const OptionBarGroups& groups);

    void OnBrushWidth() { d_.OnBrushWidth(*this); }
    void OnTracePenWidth() { d_.OnTracePenWidth(*this); }
    void OnPencilDiameter() { d_.OnPencilDiameter(*this); }
    void OnPencilBlur() { d_.OnPencilBlur(*this); }
    void OnPressure() { d_.OnPressure(*this); }
    void OnChangeColorPixels() { d_.OnChangeColorPixels(*this); }
    void OnChangeColorMode() { d_.OnChangeColorMode(*this); }
    void OnPasteMaterial() { d_.OnPasteMaterial(*this); }
    void OnPasteTransparency() { d_.OnPasteTransparency(*this); }

    OptionBarPrivate& rules() { return d_; }
    CMFCToolBarComboBoxButton* combo(int command) const;

private:
    bool editText(int command, QString& text) const override;
    bool setEditText(int command, const QString& text) override;
    bool selection(int command, int& index) const override;
    bool selectItem(int command, int index) override;
    bool setCheck(int command, bool checked) override;

    OptionBarPrivate d_;
};

} // namespace Kestrova

// The main frame's settings section "Celvane/Frame": the view mode, the
// looks, the icon sizes, single-view mode and the visibility of every bar
// and panel between runs.
#pragma once

#include "common/property/section.h"

#include <array>
#include <cstddef>

namespace Kestrova::Property {

// A fixed row of switches stored as key + index ("toolBarShown0" ...).
template <std::size_t N>
class BoolRow : public ItemBase {
public:
    BoolRow(Section* owner, QString key, std::array<bool, N> def)
        : ItemBase(owner, std::move(key)), def_(def), values_(def)
    {
    }
    bool get(std::size_t index) const { return values_.at(index); }
    void set(std::size_t index, bool value) { values_.at(index) = value; }
    bool& at(std::size_t index) { return values_.at(index); }
    static constexpr std::size_t size() { return N; }
    void load(const IO& io, const SettingsStoreINI& store) override
    {
        for (std::size_t i = 0; i < N; ++i)
            io.read(store, key() + QString::number(i), values_[i], def_[i]);
    }
    void save(const IO& io, SettingsStoreINI& store) const override
    {
        for (std::size_t i = 0; i < N; ++i)
            io.write(store, key() + QString::number(i), values_[i]);
    }
    void reset() override { values_ = def_; }

private:
    std::array<bool, N> def_;
    std::array<bool, N> values_;
};

class FrameSection : public Section {
public:
    FrameSection();

    // Documents as MDI tab groups (else MDI windows).
    _DataBool tabbedDocumentView{this, QStringLiteral("tabbedDocumentView"), true};
    // The looks: style 0..7 normally, 0..4 under a high-contrast scheme.
    DataMinMaxT<std::int32_t> windowStyle{this, QStringLiteral("windowStyle"), 0, 0, 7};
    DataMinMaxT<std::int32_t> highContrastWindowStyle{this, QStringLiteral("highContrastWindowStyle"), 0, 0, 4};
    // Icon size indexes of the toolbars (0..4), the tool box (0..4) and the
    // panels (0..2).
    DataMinMaxT<std::int32_t> toolbarIconSize{this, QStringLiteral("toolbarIconSize"), 1, 0, 4};
    DataMinMaxT<std::int32_t> toolIconSize{this, QStringLiteral("toolIconSize"), 1, 0, 4};
    DataMinMaxT<std::int32_t> panelIconSize{this, QStringLiteral("panelIconSize"), 0, 0, 2};
    _DataBool sdiMode{this, QStringLiteral("sdiMode"), false};
    _DataBool sdiAutoSave{this, QStringLiteral("sdiAutoSave"), false};
    // Several files opened at once repaint the views only after the last.
    _DataBool updateViewsAfterMultiOpen{this, QStringLiteral("updateViewsAfterMultiOpen"), false};

    // The high-contrast scheme the desktop runs (0 none, 1 black, 2 white):
    // Qt cannot tell, so it is the user's setting.
    DataMinMaxT<std::int32_t> highContrastScheme{this, QStringLiteral("highContrastScheme"), 0, 0, 2};
    // The settings' title text, shown in the main window's title.
    DataT<QString> titleText{this, QStringLiteral("titleText"), QString()};
    // The button groups of the tool box and the option bar; the bars read
    // them when they rebuild.
    _DataBool toolBoxSelectionButtons{this, QStringLiteral("toolBoxSelectionButtons"), true};
    _DataBool toolBoxCopyPasteButtons{this, QStringLiteral("toolBoxCopyPasteButtons"), true};
    _DataBool toolBoxColorProtectButtons{this, QStringLiteral("toolBoxColorProtectButtons"), true};
    _DataBool toolBoxAutoHideButtons{this, QStringLiteral("toolBoxAutoHideButtons"), false};
    _DataBool toolBoxUndoButtons{this, QStringLiteral("toolBoxUndoButtons"), true};
    _DataBool toolBoxFileButtons{this, QStringLiteral("toolBoxFileButtons"), true};
    _DataBool toolBoxDropDownPalette{this, QStringLiteral("toolBoxDropDownPalette"), true};
    _DataBool optionBarUndoButtons{this, QStringLiteral("optionBarUndoButtons"), true};
    _DataBool optionBarCopyPasteButtons{this, QStringLiteral("optionBarCopyPasteButtons"), true};
    _DataBool optionBarSelectionButtons{this, QStringLiteral("optionBarSelectionButtons"), true};
    _DataBool optionBarColorProtectButtons{this, QStringLiteral("optionBarColorProtectButtons"), true};
    _DataBool optionBarAutoHideButtons{this, QStringLiteral("optionBarAutoHideButtons"), false};
    _DataBool optionBarDropDownPalette{this, QStringLiteral("optionBarDropDownPalette"), true};

    // Visibility when the state was last saved: a bar counted as visible
    // and floated (alone or in a floating frame of several panes); a panel
    // likewise (panelShown) or its window was on screen (panelShownActive).
    _DataBool toolBoxShown{this, QStringLiteral("toolBoxShown"), false};
    BoolRow<16> toolBarShown{
        this,
        QStringLiteral("toolBarShown"),
        {true, false, false, false, false, true, false, false, false, false, false, false, true, true, false, false}};
    _DataBool optionBarShown{this, QStringLiteral("optionBarShown"), true};
    BoolRow<23> panelShown{this, QStringLiteral("panelShown"), {}};
    BoolRow<23> panelShownActive{this, QStringLiteral("panelShownActive"), {}};
};

// The one section, registered with theProp (registerFrameSettings).
FrameSection& frameSettings();
// Adds the section to theProp once, before the settings are loaded.
void registerFrameSettings();

} // namespace Kestrova::Property

// ExportDlgModel: the rules of the export dialog over one cut's
// Export::Settings, free of widgets: which mode radio buttons are offered
// and checked, the texts of the format lists, which groups show, what the
// colour-key menu allows, the entries of the path history list and which
// path texts are refused. CExportDlg shows what it answers.
#pragma once

#include "common/property/export_settings.h"
#include "resource_ids.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Kestrova {

class ExportDlgModel {
public:
    // The five mode radio buttons in dialog order.
    static constexpr std::array<unsigned, 5> radioIds{IDC_RADIO_1, IDC_RADIO_2, IDC_RADIO_3, IDC_RADIO_4, IDC_RADIO_9};
    static constexpr std::uint32_t white = 0xFFFFFFu;

    struct Radio {
        bool enabled = false;
        bool checked = false;
    };

    explicit ExportDlgModel(Export::Settings& settings) : settings_(settings) {}
    Export::Settings& settings() const { return settings_; }

    std::array<Radio, 5> radios() const;
    // The mode a click on radio button index sets; none where the button is
    // not offered (IDC_RADIO_2 and IDC_RADIO_9 with multi on).
    std::optional<Export::Settings::Mode> modeForRadio(std::size_t index) const;
    bool selectRadio(std::size_t index);

    // Texts of list IDC_COMBO_1 (alpha false) or IDC_COMBO_4 (alpha true):
    // "24bit " and " 8bit " prefixes in the colour-and-mask mode.
    QStringList formatTexts(bool alpha) const;
    bool showsAlphaFormats() const;
    bool showsColorKeys() const;

    // Colour-key menu: white is fixed, a reset needs two keys.
    bool canEditKey() const { return settings_.bgKey().value != white; }
    bool canResetKeys() const { return settings_.bgKeys().size() >= 2; }
    // Index of the current key in bgKeys; a current key missing from a
    // non-empty list becomes its first key. -1 for an empty list.
    int currentKeyIndex();
    // A key map from parallel arrays: pairs up to the shorter array, colours
    // masked to 24 bits, the first name of a repeated colour kept.
    static std::map<std::uint32_t, QString> keysFromArrays(const std::vector<std::uint32_t>& colors,
                                                           const QStringList& names);

    // The history with the clearing entry last when it is not empty.
    QStringList pathEntries() const;
    bool isClearEntry(int index, int count) const;
    // The first character of text that a path refuses ('/' separates folders
    // and is allowed), or a null QChar when text is accepted.
    static QChar refusedPathChar(const QString& text);
    static QString refusedPathChars();

private:
    Export::Settings& settings_;
};

} // namespace Kestrova

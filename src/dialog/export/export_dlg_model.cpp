/*
 * Translates between the export settings and what the dialog's controls show, keeping no state but
 * a reference to the caller's settings. Queries read the settings afresh on each call, so an
 * answer goes stale once the mode, keys or history change. A radio click runs through selectRadio
 * to modeForRadio and into the settings; radios then reports the new state. Besides selectRadio,
 * currentKeyIndex can also write to the settings.
 */
#include "dialog/export/export_dlg_model.h"

#include "common/file/file.h"
#include "common/strings/string_table.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {
using Mode = Export::Settings::Mode;
} // namespace

std::array<ExportDlgModel::Radio, 5> ExportDlgModel::radios() const
{
    const Mode mode = settings_.mode();
    std::array<Radio, 5> out;
    if (settings_.isMulti()) {
        // The buttons at indexes 1 and 4 stay default-built, disabled and unchecked, matching the
        // indexes for which modeForRadio gives no mode.
        out = {Radio{true, mode == Mode::MultiAlpha32}, Radio{}, Radio{true, mode == Mode::MultiWhiteKey},
               Radio{true, mode == Mode::MultiColorFill}, Radio{}};
    } else if (settings_.isMaterial()) {
        out = {Radio{true, true}, Radio{}, Radio{}, Radio{}, Radio{}};
    } else {
        // The order must match radioIds and the cases of modeForRadio, since all three are linked
        // by index alone.
        const Mode plain[] = {Mode::Alpha32, Mode::ColorAndMask, Mode::WhiteKey, Mode::ColorFill, Mode::MaskOnly};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = Radio{true, mode == plain[i]};
    }
    return out;
}

std::optional<Export::Settings::Mode> ExportDlgModel::modeForRadio(std::size_t index) const
{
    const bool multi = settings_.isMulti();
    switch (index) {
    case 0: return multi ? Mode::MultiAlpha32 : settings_.isMaterial() ? Mode::Material : Mode::Alpha32;
    case 1: return multi ? std::nullopt : std::optional(Mode::ColorAndMask);
    case 2: return multi ? Mode::MultiWhiteKey : Mode::WhiteKey;
    case 3: return multi ? Mode::MultiColorFill : Mode::ColorFill;
    case 4: return multi ? std::nullopt : std::optional(Mode::MaskOnly);
    default: return std::nullopt;
    }
}

bool ExportDlgModel::selectRadio(std::size_t index)
{
    // A refused index leaves the settings untouched.
    const auto mode = modeForRadio(index);
    if (!mode)
        return false;
    settings_.setMode(*mode);
    return true;
}

QStringList ExportDlgModel::formatTexts(bool alpha) const
{
    const auto& formats = alpha ? Export::Settings::alphaFormats() : Export::Settings::formats();
    // The prefix depends on the current mode, so both lists need refilling when the mode enters or
    // leaves ColorAndMask.
    const QString prefix =
        showsAlphaFormats() ? (alpha ? QStringLiteral(" 8bit ") : QStringLiteral("24bit ")) : QString();
    QStringList texts;
    for (const auto& format : formats)
        texts << prefix + format.txt;
    return texts;
}

bool ExportDlgModel::showsAlphaFormats() const { return settings_.mode() == Mode::ColorAndMask; }

bool ExportDlgModel::showsColorKeys() const
{
    return settings_.mode() == Mode::ColorFill || settings_.mode() == Mode::MultiColorFill;
}

int ExportDlgModel::currentKeyIndex()
{
    const auto& keys = settings_.bgKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].value == settings_.bgKey().value)
            return int(i);
    if (keys.empty())
        return -1;
    // Writes the fallback back, so the settings and the row shown agree on the key.
    settings_.setBgKey(keys.front());
    return 0;
}

std::map<std::uint32_t, QString> ExportDlgModel::keysFromArrays(const std::vector<std::uint32_t>& colors,
                                                                const QStringList& names)
{
    std::map<std::uint32_t, QString> keys;
    const std::size_t count = std::min(colors.size(), std::size_t(names.size()));
    // Masking comes before the duplicate test: 0xFF123456 and 0x00123456 both become 0x123456, and
    // try_emplace keeps the name that came first.
    for (std::size_t i = 0; i < count; ++i)
        keys.try_emplace(colors[i] & white, names[qsizetype(i)]);
    return keys;
}

QStringList ExportDlgModel::pathEntries() const
{
    QStringList entries;
    for (const auto& path : settings_.exportPathHistory())
        entries << path;
    if (!entries.isEmpty())
        entries << LoadStringToWstr(IDS_CLEAR_HISTORY);
    return entries;
}

bool ExportDlgModel::isClearEntry(int index, int count) const
{
    // Expects count to be the size of the list pathEntries built: three paths give four entries,
    // so only index 3 is the clearing one. With no history there is no such entry, whatever the
    // index.
    return !settings_.exportPathHistory().empty() && count > 0 && index == count - 1;
}

QString ExportDlgModel::refusedPathChars()
{
    QString chars = File::fileNameInvalidChars();
    chars.remove(QLatin1Char('/'));
    return chars;
}

QChar ExportDlgModel::refusedPathChar(const QString& text)
{
    const QString refused = refusedPathChars();
    for (const QChar c : text)
        if (refused.contains(c))
            return c;
    return QChar();
}

} // namespace Kestrova

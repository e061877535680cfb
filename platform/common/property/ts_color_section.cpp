/*
 * Keeps the time sheet's colours as 32-bit items, starting from a built-in white scheme, and reads
 * other schemes from INI files. Callers number the settings from 1, as the stored names do, while
 * the arrays count from 0.
 */
#include "common/property/ts_color_section.h"

#include <QFileInfo>
#include <QSettings>

namespace Kestrova::Property {

namespace {
// Red sits in the low byte and the top byte is 0: rgb(244, 247, 252) is 0x00FCF7F4.
constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
// The byte order differs from rgb: blue is lowest and alpha on top, so argb(96, 90, 150, 235) is
// 0x605A96EB. An entry has to keep the layout its setting uses.
constexpr std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Expands to one item per index, each with its owner, name and default: I = 0 gives "color1" with
// scheme[0].
template <std::size_t... I>
std::array<DataT<std::uint32_t>, TsColorSection::count> makeItems(Section* owner, std::index_sequence<I...>)
{
    const auto& scheme = TsColorSection::whiteScheme();
    return {DataT<std::uint32_t>{owner, QStringLiteral("color%1").arg(I + 1), scheme[I]}...};
}
} // namespace

TsColorSection::TsColorSection()
    : Section(QStringLiteral("Celvane/TimeSheetColor")), colors_(makeItems(this, std::make_index_sequence<count>()))
{
}

const std::array<std::uint32_t, TsColorSection::count>& TsColorSection::whiteScheme()
{
    static const std::array<std::uint32_t, count> scheme = {
        rgb(255, 255, 255),       // 1 even columns
        rgb(244, 247, 252),       // 2 odd columns
        rgb(228, 231, 236),       // 3 header and frame column
        argb(96, 90, 150, 235),   // 4 selection
        argb(110, 120, 120, 120), // 5 hidden layer
        rgb(230, 80, 40),         // 6 marker
        rgb(40, 150, 60),         // 7 typing marker
        rgb(255, 246, 200),       // 8 current frame row
        rgb(230, 80, 40),         // 9 cursor frame
        rgb(150, 155, 165),       // 10 grid lines
        rgb(60, 60, 70),          // 11 label text
        rgb(40, 40, 50),          // 12 header text
        rgb(0, 0, 0),             // 13 cel number with image
        rgb(255, 255, 255),       // 14 typed text
        rgb(200, 30, 30),         // 15 cel number without image
        rgb(30, 60, 200),         // 16 hold marks
        rgb(40, 150, 60),         // 17 preview hold marks
        argb(255, 236, 236, 236), // 18 empty-cell background
        rgb(140, 140, 150),       // 19 empty marks
        rgb(40, 150, 60),         // 20 preview empty marks
    };
    return scheme;
}

std::uint32_t TsColorSection::color(int setting) const
{
    // The 0 for a number out of range equals a stored rgb(0, 0, 0), so the result does not tell
    // them apart.
    return setting >= 1 && setting <= count ? colors_[std::size_t(setting - 1)].get() : 0;
}

void TsColorSection::setColor(int setting, std::uint32_t value)
{
    if (setting >= 1 && setting <= count)
        colors_[std::size_t(setting - 1)].set(value);
}

bool TsColorSection::ReadSchemeFile(const fos::wpath_class& path, std::array<std::uint32_t, count>& scheme)
{
    // Filled first, so entries that are missing or malformed keep the white scheme's colour, and
    // so does the whole array when false is returned.
    scheme = whiteScheme();
    const QString file = path.toQString();
    // QSettings reports no error for a missing file, so that case has to be caught here.
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable())
        return false;
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return false;
    ini.beginGroup(QStringLiteral("TimeSheetColor"));
    for (int i = 0; i < count; ++i) {
        const QString text = ini.value(QStringLiteral("color%1").arg(i + 1)).toString().trimmed();
        bool ok = false;
        // "0xFF" and "255" both give 255. Parsing in 64 bits lets the check below reject
        // 4294967296 instead of cutting it down to 0.
        const qulonglong value =
            text.startsWith(u"0x", Qt::CaseInsensitive) ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok, 10);
        if (ok && value <= 0xFFFFFFFFull)
            scheme[std::size_t(i)] = std::uint32_t(value);
    }
    return true;
}

} // namespace Kestrova::Property

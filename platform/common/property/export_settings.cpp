/*
 * Keeps the export choices of one cut folder and turns them into what a writer needs: a save
 * style, a target folder and the bound its output stays in. readSettings and writeSettings carry
 * section_ between memory and the ini file; the setters change memory alone. Mode and format
 * depend on each other, so the setters of both end in keepModeValid, which replaces multi-page and
 * layered modes unless the format is PSD. Choose the format first: setMode(MultiWhiteKey) under
 * PNG ends as WhiteKey, and a later setIndex(4) does not bring the multi mode back.
 */
#include "common/property/export_settings.h"

#include "common/cut/cut_path.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "common/wic/wic.h"

#include <algorithm>
#include <filesystem>

namespace Kestrova::Export {

namespace {

const QString sectionName = QStringLiteral("Celvane/1.6/Export");

using WIC::CompressionType;
using WIC::EncodeType;

std::int32_t value(EncodeType t) { return std::int32_t(t); }
std::int32_t value(CompressionType t) { return std::int32_t(t); }

// Both value lists start with one entry, 0, so index 0 exists in every format and withinList can
// fall back to it.
Image::SaveFormat plainFormat(const QString& txt, const QString& ext)
{
    const QString standard = QStringLiteral("標準");
    return {txt, ext, {standard}, {0}, {standard}, {0}};
}

// The deflate effort of PNG and of deflate-compressed TIFF.
void withDeflateEffort(Image::SaveFormat& format)
{
    // Names and values are parallel lists. After the entry from plainFormat, index 1 is the
    // fastest and index 2 the smallest deflate in both.
    format.encodeTypeNames << QStringLiteral("高速") << QStringLiteral("高圧縮");
    format.encodeTypes.push_back(value(EncodeType::DeflateFastest));
    format.encodeTypes.push_back(value(EncodeType::DeflateSmallest));
}

Image::SaveFormat pngFormat()
{
    Image::SaveFormat png = plainFormat(QStringLiteral("PNG"), QStringLiteral("png"));
    withDeflateEffort(png);
    return png;
}

Image::SaveFormat tiffFormat()
{
    Image::SaveFormat tiff = plainFormat(QStringLiteral("TIFF"), QStringLiteral("tif"));
    withDeflateEffort(tiff);
    tiff.compressionTypeNames << QStringLiteral("無圧縮") << QStringLiteral("LZW") << QStringLiteral("PackBits")
                              << QStringLiteral("Deflate");
    // Must follow the order of the names above: counting the default entry as 0, index 2 is LZW in
    // both lists.
    for (CompressionType t :
         {CompressionType::None, CompressionType::LZW, CompressionType::PackBits, CompressionType::Deflate})
        tiff.compressionTypes.push_back(value(t));
    return tiff;
}

// The position of PSD in formats(); canMulti compares against it, so the two have to change
// together.
constexpr std::int32_t psdIndex = 4;

// A negative index becomes a huge std::size_t and fails the same test as one past the end: with
// size 3, index 2 stays 2, while 3 and -1 give 0.
std::int32_t withinList(std::int32_t index, std::size_t size) { return std::size_t(index) < size ? index : 0; }

bool isMultiMode(Settings::Mode mode)
{
    return mode == Settings::MultiAlpha32 || mode == Settings::MultiWhiteKey || mode == Settings::MultiColorFill;
}

} // namespace

// One key and one name keep the two lists parallel. The key equals the initial bgKey, so curBgName
// finds an entry from the start.
Settings::Section::Section()
    : Property::Section(sectionName), bgKeys(this, QStringLiteral("bgKeys"), {SIMD::Bgr24u(0xFFFFFFu)}),
      bgNames(this, QStringLiteral("bgNames"), {LoadStringToCstr(4192)})
{
}

Settings::Settings(const fos::wpath_class& iniPath) : path_(iniPath), dir_(iniPath.parent_path()) {}

bool Settings::readSettings()
{
    Property::SettingsStoreINI store(path_, Property::SettingsStoreINI::Read, QString());
    section_.load(store);
    // The file can hold a mode and a format that disagree: mode 6 with format 0 becomes mode 2
    // here.
    keepModeValid();
    return store.existed();
}

void Settings::writeSettings() const
{
    // Written in the cut folder alone, never through a link.
    Property::SettingsStoreINI store(path_, Property::SettingsStoreINI::Write, sectionName, CutPath::boundOf(dir_));
    section_.save(store);
    store.close();
}

void Settings::setMode(Mode mode)
{
    section_.mode.set(mode);
    keepModeValid();
}

bool Settings::isMulti() const { return isMultiMode(mode()); }

bool Settings::canMulti() const { return index() == psdIndex; }

void Settings::setMulti(bool multi)
{
    // Modes without a multi-page counterpart fold into the alpha pair: under PSD, MaskOnly becomes
    // MultiAlpha32, and switching multi off again gives Alpha32, not MaskOnly.
    const Mode m = mode();
    if (multi && !isMultiMode(m))
        section_.mode.set(m == WhiteKey ? MultiWhiteKey : m == ColorFill ? MultiColorFill : MultiAlpha32);
    else if (!multi && isMultiMode(m))
        section_.mode.set(m == MultiWhiteKey ? WhiteKey : m == MultiColorFill ? ColorFill : Alpha32);
    keepModeValid();
}

void Settings::setMaterial(bool material)
{
    if (material)
        section_.mode.set(Material);
    else if (isMaterial())
        section_.mode.set(Alpha32);
    keepModeValid();
}

bool Settings::canInvertAlpha() const
{
    const Mode m = mode();
    return m == Alpha32 || m == ColorAndMask || m == MaskOnly;
}

// setMulti(false) calls back into this method, but by then the mode is a single one, so the second
// pass changes nothing and the recursion ends.
void Settings::keepModeValid()
{
    if (canMulti())
        return;
    if (isMulti())
        setMulti(false);
    else if (isMaterial())
        section_.mode.set(Alpha32);
}

const std::vector<Image::SaveFormat>& Settings::formats()
{
    // The settings store a position in this list, so a new order would give saved settings another
    // format.
    static const std::vector<Image::SaveFormat> list{pngFormat(), tiffFormat(),
                                                     plainFormat(QStringLiteral("BMP"), QStringLiteral("bmp")),
                                                     plainFormat(QStringLiteral("TGA"), QStringLiteral("tga")),
                                                     plainFormat(QStringLiteral("PSD"), QStringLiteral("psd"))};
    return list;
}

const std::vector<Image::SaveFormat>& Settings::alphaFormats()
{
    static const std::vector<Image::SaveFormat> list{pngFormat(), tiffFormat(),
                                                     plainFormat(QStringLiteral("BMP"), QStringLiteral("bmp")),
                                                     plainFormat(QStringLiteral("TGA"), QStringLiteral("tga"))};
    return list;
}

void Settings::setIndex(std::int32_t index)
{
    section_.formatIndex.set(index);
    keepModeValid();
}

// The stored index is left alone when the format changes; only the reading is limited. Likewise
// compression 4 of TIFF reads as 0 under PNG and as 4 again once TIFF is back.
std::int32_t Settings::encodeTypeIndex() const
{
    return withinList(section_.encodeTypeIndex, format().encodeTypes.size());
}

std::int32_t Settings::compressionIndex() const
{
    return withinList(section_.compressionIndex, format().compressionTypes.size());
}

std::int32_t Settings::alphaEncodeTypeIndex() const
{
    return withinList(section_.alphaEncodeTypeIndex, alphaFormat().encodeTypes.size());
}

std::int32_t Settings::alphaCompressionIndex() const
{
    return withinList(section_.alphaCompressionIndex, alphaFormat().compressionTypes.size());
}

Image::SaveStyle Settings::style() const
{
    const Mode m = mode();
    const std::int32_t bits = m == MaskOnly ? 8 : (m == ColorAndMask || m == WhiteKey) ? 24 : 0;
    const Image::SaveFormat& f = format();
    return {bits, f.encodeTypes[std::size_t(encodeTypeIndex())], f.compressionTypes[std::size_t(compressionIndex())]};
}

Image::SaveStyle Settings::alphaStyle() const
{
    const Image::SaveFormat& f = alphaFormat();
    return {8, f.encodeTypes[std::size_t(alphaEncodeTypeIndex())],
            f.compressionTypes[std::size_t(alphaCompressionIndex())]};
}

std::map<std::uint32_t, QString> Settings::bgKeysMap() const
{
    std::map<std::uint32_t, QString> keys;
    // The two lists are loaded as separate items and may differ in length, so only complete pairs
    // count. For a key listed twice, emplace keeps the first name.
    const std::size_t n = std::min(bgKeys().size(), bgNames().size());
    for (std::size_t i = 0; i < n; ++i)
        keys.emplace(bgKeys()[i].value, bgNames()[i]);
    return keys;
}

void Settings::setBgKeysMap(const std::map<std::uint32_t, QString>& keys)
{
    // The map iterates by ascending colour word, so the rebuilt list has that order, not its
    // earlier one.
    clearBgKeys();
    for (const auto& [key, name] : keys)
        insertBgKey(SIMD::Bgr24u(key), name);
}

QString Settings::curBgName() const
{
    const std::size_t n = std::min(bgKeys().size(), bgNames().size());
    for (std::size_t i = 0; i < n; ++i)
        if (bgKeys()[i] == bgKey())
            return bgNames()[i];
    return QString();
}

void Settings::insertBgKey(SIMD::Bgr24u key, const QString& name)
{
    key = SIMD::Bgr24u(key.value & 0xFFFFFFu);
    auto& keys = section_.bgKeys.value();
    auto& names = section_.bgNames.value();
    // Pads missing names with empty ones or cuts surplus ones. Otherwise a new name could land at
    // another index than its key, or the write below could go past the end.
    names.resize(keys.size());
    const auto at = std::find(keys.begin(), keys.end(), key);
    if (at != keys.end()) {
        names[std::size_t(at - keys.begin())] = name;
        return;
    }
    keys.push_back(key);
    names.push_back(name);
}

void Settings::eraseBgKey(SIMD::Bgr24u key)
{
    auto& keys = section_.bgKeys.value();
    auto& names = section_.bgNames.value();
    names.resize(keys.size());
    // Runs backwards so that an erase shifts only entries already visited: with keys A, B, A,
    // erasing A removes index 2, then 0. The test comes before the decrement, so an empty list
    // never enters the body.
    for (std::size_t i = keys.size(); i-- > 0;)
        if (keys[i] == key) {
            keys.erase(keys.begin() + std::ptrdiff_t(i));
            names.erase(names.begin() + std::ptrdiff_t(i));
        }
}

void Settings::clearBgKeys()
{
    section_.bgKeys.clear();
    section_.bgNames.clear();
}

fos::wpath_class Settings::exportFullPath() const
{
    const fos::wpath_class typed(exportPath());
    if (typed.empty())
        return dir_;
    if (typed.path().is_absolute())
        return typed;
    // The result can leave the cut folder: "../out" typed for /work/cut1 gives /work/out.
    return (dir_.path() / typed.path()).lexically_normal();
}

fos::wpath_class Settings::writeBound() const
{
    const fos::wpath_class full = exportFullPath();
    // An absolute path arrives here as typed, so both sides are normalized before the comparison.
    // Under /work/cut1, /work/cut1/_Export gives "_Export" and /work/out gives "../out"; paths
    // with different roots give an empty result.
    const std::filesystem::path relative =
        full.path().lexically_normal().lexically_relative(dir_.path().lexically_normal());
    // Compares a whole path component, so a subfolder named "..old" still counts as inside.
    if (!dir_.empty() && !relative.empty() && *relative.begin() != "..")
        return dir_;
    return full;
}

File::Bound Settings::heldWriteBound() const
{
    const fos::wpath_class folder = writeBound();
    if (folder == dir_)
        return CutPath::boundOf(dir_);
    try {
        return File::Bound::chosenFolder(folder);
    } catch (const OS::FileError&) {
        return File::Bound::none();
    }
}

void Settings::appendExportPathHistory()
{
    const QString current = exportPath();
    if (current.isEmpty())
        return;
    auto& history = section_.exportPathHistory.value();
    // Removing the old copy before the insert moves a repeated path to the front: A, B, C with C
    // current becomes C, A, B. The comparison is case-sensitive.
    history.erase(std::remove(history.begin(), history.end(), current), history.end());
    history.insert(history.begin(), current);
    if (history.size() > historyLength)
        history.resize(historyLength);
}

} // namespace Kestrova::Export

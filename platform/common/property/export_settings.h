// Export::Settings: how the cel images of one cut folder are exported,
// stored in the folder's "Export.ini" (section "Celvane/1.6/Export").
//
// Modes 0 to 4 write one file per cel image, 5 to 7 one multi-page file per
// cel folder, 8 every layer of a cel image as a layer of its file. The
// multi-page and layered modes need a format that holds layers (PSD); a
// setter that switches them, or a format without layers, leaves a mode
// that agrees with the switch. Format, encode and compression choices are
// indexes into the lists of formats(); an index beyond its list reads as 0,
// the writer's default.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/property/save_format.h"
#include "common/property/section.h"
#include "os/types/bgr24u.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace Kestrova::Export {

class Settings {
public:
    enum Mode : std::int32_t {
        Alpha32 = 0,
        ColorAndMask = 1,
        WhiteKey = 2,
        ColorFill = 3,
        MaskOnly = 4,
        MultiAlpha32 = 5,
        MultiWhiteKey = 6,
        MultiColorFill = 7,
        Material = 8,
    };
    // Entries kept in the export path history, newest first.
    static constexpr std::size_t historyLength = 10;

    // iniPath is the full path of the folder's "Export.ini"; nothing is read.
    explicit Settings(const fos::wpath_class& iniPath);

    // Loads the file; a missing file leaves the initial values and answers
    // false. Throws Property::FormatError for a file that is no settings text.
    bool readSettings();
    // Throws File::WriteError; the old file then stays.
    void writeSettings() const;
    const fos::wpath_class& iniPath() const { return path_; }
    // The cut folder.
    const fos::wpath_class& dir() const { return dir_; }

    Mode mode() const { return Mode(section_.mode.get()); }
    void setMode(Mode mode);
    bool isMulti() const;
    void setMulti(bool multi);
    bool canMulti() const;
    bool isMaterial() const { return mode() == Material; }
    void setMaterial(bool material);
    bool canMaterial() const { return canMulti(); }
    bool isInvertAlpha() const { return section_.invertAlpha; }
    void setInvertAlpha(bool invert) { section_.invertAlpha.set(invert); }
    // The mode writes an alpha channel or a mask.
    bool canInvertAlpha() const;
    bool isUpdateAll() const { return section_.updateAll; }
    void setUpdateAll(bool all) { section_.updateAll.set(all); }

    // PNG, TIFF, BMP, TGA, PSD.
    static const std::vector<Image::SaveFormat>& formats();
    std::int32_t index() const { return section_.formatIndex; }
    void setIndex(std::int32_t index);
    const Image::SaveFormat& format() const { return formats()[std::size_t(index())]; }
    std::int32_t encodeTypeIndex() const;
    void setEncodeTypeIndex(std::int32_t index) { section_.encodeTypeIndex.set(index); }
    std::int32_t compressionIndex() const;
    void setCompressionIndex(std::int32_t index) { section_.compressionIndex.set(index); }

    // The mask file of ColorAndMask: PNG, TIFF, BMP, TGA.
    static const std::vector<Image::SaveFormat>& alphaFormats();
    std::int32_t alphaIndex() const { return section_.alphaFormatIndex; }
    void setAlphaIndex(std::int32_t index) { section_.alphaFormatIndex.set(index); }
    const Image::SaveFormat& alphaFormat() const { return alphaFormats()[std::size_t(alphaIndex())]; }
    std::int32_t alphaEncodeTypeIndex() const;
    void setAlphaEncodeTypeIndex(std::int32_t index) { section_.alphaEncodeTypeIndex.set(index); }
    std::int32_t alphaCompressionIndex() const;
    void setAlphaCompressionIndex(std::int32_t index) { section_.alphaCompressionIndex.set(index); }

    // Bits by mode: 8 for MaskOnly, 24 for the colour file of ColorAndMask
    // and for WhiteKey, else 0 (32 with alpha where a pixel is not opaque).
    Image::SaveStyle style() const;
    // The mask file: 8 bits.
    Image::SaveStyle alphaStyle() const;

    // The background of ColorFill and MultiColorFill, and the named list
    // it is chosen from (keys and names in one parallel order).
    SIMD::Bgr24u bgKey() const { return section_.bgKey; }
    void setBgKey(SIMD::Bgr24u key) { section_.bgKey.set(SIMD::Bgr24u(key.value & 0xFFFFFFu)); }
    const std::vector<SIMD::Bgr24u>& bgKeys() const { return section_.bgKeys.get(); }
    const std::vector<QString>& bgNames() const { return section_.bgNames.get(); }
    // Colour word to name.
    std::map<std::uint32_t, QString> bgKeysMap() const;
    void setBgKeysMap(const std::map<std::uint32_t, QString>& keys);
    // The name of bgKey in the list; empty when it is not there.
    QString curBgName() const;
    // A colour already listed takes the new name.
    void insertBgKey(SIMD::Bgr24u key, const QString& name);
    void eraseBgKey(SIMD::Bgr24u key);
    void clearBgKeys();

    // The output folder as typed (relative paths are against dir).
    const QString& exportPath() const { return section_.exportPath.get(); }
    void setExportPath(const QString& path) { section_.exportPath.set(path); }
    // Absolute: exportPath against dir; dir itself when exportPath is empty.
    fos::wpath_class exportFullPath() const;
    // The folder every output of the export is kept in: dir when
    // exportFullPath lies in it (a link on the way there is refused), else
    // exportFullPath itself, the user's choice elsewhere (reached as the
    // user named it, links and all; below it, no link is followed).
    fos::wpath_class writeBound() const;
    // writeBound held: the cut's own hold (CutPath::boundOf) when it is the
    // cut, else the user's folder (made when missing) opened now;
    // File::Bound::none() when it cannot be opened.
    File::Bound heldWriteBound() const;
    const std::vector<QString>& exportPathHistory() const { return section_.exportPathHistory.get(); }
    // Puts the current export path first; a copy further down goes.
    void appendExportPathHistory();
    void clearExportPathHistory() { section_.exportPathHistory.clear(); }

private:
    class Section : public Property::Section {
    public:
        Section();
        using Int = Property::DataMinMaxT<std::int32_t>;
        Int mode{this, QStringLiteral("mode"), 0, 0, 8};
        Property::_DataBool invertAlpha{this, QStringLiteral("invertAlpha"), false};
        Property::_DataBool updateAll{this, QStringLiteral("updateAll"), false};
        Int formatIndex{this, QStringLiteral("format"), 0, 0, 4};
        Int encodeTypeIndex{this, QStringLiteral("encodeType"), 0, 0, 255};
        Int compressionIndex{this, QStringLiteral("compression"), 0, 0, 255};
        Int alphaFormatIndex{this, QStringLiteral("alphaFormat"), 0, 0, 3};
        Int alphaEncodeTypeIndex{this, QStringLiteral("alphaEncodeType"), 0, 0, 255};
        Int alphaCompressionIndex{this, QStringLiteral("alphaCompression"), 0, 0, 255};
        Property::DataT<SIMD::Bgr24u> bgKey{this, QStringLiteral("bgKey"), SIMD::Bgr24u(0xFFFFFFu)};
        Property::DataVec<SIMD::Bgr24u> bgKeys;
        Property::DataVec<QString> bgNames;
        Property::DataT<QString> exportPath{this, QStringLiteral("exportPath"), QStringLiteral("_Export")};
        Property::DataVec<QString> exportPathHistory{this, QStringLiteral("exportPathHistory")};
    };
    // A mode that agrees with the format: layered modes need one that
    // holds layers.
    void keepModeValid();

    fos::wpath_class path_;
    fos::wpath_class dir_;
    Section section_;
};

} // namespace Kestrova::Export

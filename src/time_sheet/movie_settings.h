// MovieSettings: what one movie of a sheet is written with (compressor
// code, quality, key frames, data rate, frame rate, frame size, background),
// and the settings items it is loaded from and saved to: the program's
// default movie section, the two per-layer command sections, and the group
// inside every sheet file's header.
#pragma once

#include "common/property/section.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>

class QWidget;

namespace Kestrova {

struct BITMAPINFOHEADER;

namespace Property {

// The eight movie items, registered with the section that holds them; key
// names get the prefix so that a header can hold the group beside its own
// items. Limits are at least as wide as every value a sheet uses.
struct MovieItems {
    MovieItems(Section* owner, const QString& prefix);
    DataT<QString> codec;
    DataMinMaxT<std::uint32_t> quality;
    DataMinMaxT<std::uint32_t> keyFrameInterval;
    DataMinMaxT<std::uint32_t> dataRate;
    DataMinMaxT<std::uint32_t> frameRate;
    DataMinMaxT<std::uint32_t> width;
    DataMinMaxT<std::uint32_t> height;
    DataMinMaxT<std::uint32_t> background;
};

class MovieSection : public Section {
public:
    explicit MovieSection(QString name);
    MovieItems movie{this, QString()};
};

// theProp's three movie sections and the default seconds per sheet page,
// joined to theProp on first use.
MovieSection& defaultMovieSection();
MovieSection& layerMaterialsMovieSection();
MovieSection& layerMoviesMovieSection();

class TimeSheetDefaultsSection : public Section {
public:
    TimeSheetDefaultsSection();
    DataMinMaxT<std::int32_t> pageSeconds{this, QStringLiteral("pageSeconds"), 6, 1, 60};
};
TimeSheetDefaultsSection& timeSheetDefaults();

} // namespace Property

class MovieSettings {
public:
    // The program's default movie settings.
    MovieSettings();

    void Load(const Property::MovieItems& items);
    void Save(Property::MovieItems& items) const;
    void LoadDefaults();

    // The compressor chooser over owner (the main window when null); true
    // when the user confirmed and the record took the choice.
    bool ChooseCompressor(QWidget* owner = nullptr);
    // Width, height (positive: rows bottom-up), planes, bit count and image
    // size of the frames; answers the row size (rounded up to 4 bytes).
    std::uint32_t FillBitmapInfoHeader(BITMAPINFOHEADER& header) const;

    // Field by field; the frame size by its width and height.
    friend bool operator==(const MovieSettings& a, const MovieSettings& b);

    // FourCC, first character in the lowest byte.
    std::uint32_t codec = 0;
    std::int32_t quality = -1;
    std::int32_t keyFrameInterval = 0;
    std::int32_t dataRate = 0;
    std::int32_t frameRate = 24;
    SIMD::Size frameSize{0, 0};
    std::int32_t background = 0;
};

// "DIB " as a code: uncompressed frames.
inline constexpr std::uint32_t kMovieCodecDib = 0x20424944u;

} // namespace Kestrova

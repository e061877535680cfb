// ImportOption: every option of the conversion of scanned drawings into
// line and paint images, as one plain record (no pointers, no owned
// resources; copied member by member) with the code version of the program
// that produced the values. The conversion steps read it; the import's
// settings and the option files store it (import_option_file.h).
//
// This header includes nothing but the standard library, so that the raster
// steps can read the record without Qt: the settings section and the file
// types are only declared here.
#pragma once

#include <cstdint>

class CArchive;

namespace Kestrova::Property {
class ImportOptionSection;
}
namespace Kestrova::fos {
class wpath_class;
}

namespace Kestrova {

// The running code version (the product record of the platform layer).
extern const std::int32_t key_Celvane_CodeVersionInt;

// Trace colours, the order of every colour option of the import.
enum TraceColor : std::int32_t {
    TraceBlack = 0,
    TraceRed,
    TraceGreen,
    TraceBlue,
    TraceCyan,
    TraceMagenta,
    TraceYellow,
    TraceColorCount
};

struct ImportOption {
    struct ColorChange {
        bool on = false;
        std::int32_t target = 0; // trace colour
    };
    struct LineWidth {
        bool on = false;
        std::int32_t width = 220; // threshold of that colour's binarisation
    };

    // Line images are made (the import's withLineImages); never stored.
    bool lineImageMode = true;
    // False: the scans are already binarised in trace colours.
    bool binarize = true;
    bool twoValueLine = false;
    bool convertLineToBlack = false;
    // R | G << 8 | B << 16; the high byte stays 0.
    std::uint32_t sourceLineColor = 0;
    bool lineColorEyedropper = true;
    bool rotate = false;
    std::int32_t angle = 0; // hundredths of a degree
    bool trim = false;
    std::int32_t trimX = 0, trimY = 0, trimW = 0, trimH = 0;
    // 0 none, 1 colour only, 2..5 with wrinkle correction at 128, 64, 32, 16.
    std::int32_t whiteBalance = 3;
    // The three effects carry their place in the effect order: 1..3 when
    // on, 0 when off (after Validate).
    bool brightnessOn = false;
    std::int32_t brightnessOrder = 0, brightnessValue = 0, red = 0, green = 0, blue = 0;
    bool contrastOn = false;
    std::int32_t contrastOrder = 0, contrastValue = 0;
    bool sharpnessOn = false;
    std::int32_t sharpnessOrder = 0, sharpnessValue = 0;
    bool unsharpOn = false;
    std::int32_t unsharpAmount = 50, unsharpRadius = 50, unsharpThreshold = 0;
    bool stretchS = false, stretchV = false;
    std::int32_t thresholdColorModel = 0; // 0 CMYK, 1 HSV, 2 HLS, 3 RGB
    bool whiteThresholdOn = false;
    std::int32_t whiteThreshold = 230;
    bool blackThresholdOn = false;
    std::int32_t blackThreshold = 0; // below whiteThreshold
    bool colorSharpening = true;
    ColorChange colorChange[TraceColorCount] = {{false, 0}, {false, 1}, {false, 2}, {false, 3},
                                                {false, 4}, {false, 5}, {false, 6}};
    LineWidth lineWidth[TraceColorCount] = {{true, 210},  {true, 220},  {false, 220}, {true, 220},
                                            {false, 220}, {false, 220}, {false, 220}};
    bool paintDustOn = true;
    std::int32_t paintDustSize = 3;
    std::int32_t dustByTraceLines = 1; // 0 removed, 1 takes the trace line's colour
    bool lineDustOn = true;
    std::int32_t lineDustSize = 3;
    bool syncBlack = true;
    std::int32_t syncRegion = 1; // grown by 0..3 pixels
    bool constantDensity = true;
    std::int32_t samplingUnit = 0; // 5, 7, 9, 11 pixel squares
    std::int32_t lineDensity = 0;  // 0 off
    bool repairOn = false;
    std::int32_t gapLength = 2; // gaps of 1..8 pixels
    std::int32_t exclusionWidth = 50;
    std::int32_t connectColor = TraceYellow;
    bool autoConnectOnPreview = true;
    bool noConnectInWholePreview = true;
    // A display switch of the preview; never stored.
    bool showIntermediate = false;
    std::int32_t codeVersion;

    // The built-in defaults, stamped with the running code version.
    ImportOption() : codeVersion(key_Celvane_CodeVersionInt) {}

    // Repairs the record against the section's limits: distinct effect
    // orders 1..n in their present order (ties in the order brightness,
    // contrast, sharpness), a colour without high byte, black threshold
    // below white, numbers within their items' limits, then ApplyLeadFlag.
    void Validate(const Property::ImportOptionSection& section);
    // Line images on or off; off also forces the paint-only form.
    void ApplyLeadFlag(bool withLineImages);
    // Current values of the section (code version included), then Validate.
    void FromSettings(const Property::ImportOptionSection& section);
    // Validate, then every stored field into the section's current values.
    void ToSettings(Property::ImportOptionSection& section);
    // The section's default values and the running code version, then
    // Validate; the lead flag and showIntermediate keep their values.
    void FromDefaults(const Property::ImportOptionSection& section);
    bool IsOtherVersion() const;
    // Tells the user once that the values came from another version, and
    // stamps the running one.
    void WarnOtherVersion();

    // The option files (import_option_file.cpp): ".ini" or ".txt" is the
    // text form, any other extension the binary form.
    static bool IsTextFile(const fos::wpath_class& path);
    bool Load(const fos::wpath_class& path);
    bool Save(const fos::wpath_class& path);
    // Stores form 10 or reads forms 1 to 10; embedded: the variant inside an
    // old import-data archive.
    void Serialize(CArchive& ar, bool embedded = false);
    void WriteArchive(CArchive& ar) const;
};

} // namespace Kestrova

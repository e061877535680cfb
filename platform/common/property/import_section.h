// The settings of a scan import: the four switches of an import's cell data
// and one item per stored option of the import option record, with the
// option's default and, for numbers, its limits. theProp holds the global
// section (the defaults of the next import); a cut's import settings file
// holds one of the same items under the same name, and its cell keys in a
// section of that name + "/cells".
#pragma once

#include "common/property/section.h"

#include <cstdint>

namespace Kestrova::Property {

// Each item is declared with its owner, its key, its default and, for Int, its lowest and highest
// value. The limits apply to one item at a time; relations between items are left to the code that
// reads them.
class ImportOptionSection : public Section {
public:
    // The name the global section is stored under, and the names it had.
    static QString defaultName();
    static QStringList defaultOldNames();

    ImportOptionSection();
    // codeVersion is the one item without an initializer below, so a further constructor has to
    // initialize it or delegate to this one.
    ImportOptionSection(QString name, QStringList oldNames);

    using Int = DataMinMaxT<std::int32_t>;

    // The cell switches of an import, in this order.
    _DataBool withLineImages{this, QStringLiteral("withLineImages"), true};
    _DataBool useCompositing{this, QStringLiteral("useCompositing"), false};
    _DataBool compositeMissing{this, QStringLiteral("compositeMissing"), false};
    _DataBool parentsOnly{this, QStringLiteral("parentsOnly"), false};

    // The options, in the record's order.
    _DataBool binarize{this, QStringLiteral("binarize"), true};
    _DataBool twoValueLine{this, QStringLiteral("twoValueLine"), false};
    _DataBool convertLineToBlack{this, QStringLiteral("convertLineToBlack"), false};
    // Declared without limits, unlike the Int items, so the whole 32-bit range can be stored.
    DataT<std::uint32_t> sourceLineColor{this, QStringLiteral("sourceLineColor"), 0};
    _DataBool lineColorEyedropper{this, QStringLiteral("lineColorEyedropper"), true};
    _DataBool rotate{this, QStringLiteral("rotate"), false};
    // A value is an item apart from its switch, so turning rotate off does not clear the angle.
    // The other switch and value pairs work the same way.
    Int angle{this, QStringLiteral("angle"), 0, -36000, 36000};
    _DataBool trim{this, QStringLiteral("trim"), false};
    // Each number is limited alone: trimX and trimW can both be 65535, and their sum of 131070 no
    // longer fits 16 bits.
    Int trimX{this, QStringLiteral("trimX"), 0, 0, 65535};
    Int trimY{this, QStringLiteral("trimY"), 0, 0, 65535};
    // Width and height start at 0, so switching trim on without setting them describes an empty
    // rectangle.
    Int trimW{this, QStringLiteral("trimW"), 0, 0, 65535};
    Int trimH{this, QStringLiteral("trimH"), 0, 0, 65535};
    Int whiteBalance{this, QStringLiteral("whiteBalance"), 3, 0, 5};
    _DataBool brightnessOn{this, QStringLiteral("brightnessOn"), false};
    // The three order items share the range 0 to 3 and all start at 0, and nothing here keeps them
    // distinct, so code that sorts by them must expect ties.
    Int brightnessOrder{this, QStringLiteral("brightnessOrder"), 0, 0, 3};
    // The range is wider than the -100 to 100 of red, green, blue and contrastValue, so numbers
    // cannot be moved between them unscaled.
    Int brightnessValue{this, QStringLiteral("brightnessValue"), 0, -255, 255};
    Int red{this, QStringLiteral("red"), 0, -100, 100};
    Int green{this, QStringLiteral("green"), 0, -100, 100};
    Int blue{this, QStringLiteral("blue"), 0, -100, 100};
    _DataBool contrastOn{this, QStringLiteral("contrastOn"), false};
    Int contrastOrder{this, QStringLiteral("contrastOrder"), 0, 0, 3};
    Int contrastValue{this, QStringLiteral("contrastValue"), 0, -100, 100};
    _DataBool sharpnessOn{this, QStringLiteral("sharpnessOn"), false};
    Int sharpnessOrder{this, QStringLiteral("sharpnessOrder"), 0, 0, 3};
    // Starts at 0 and has no negative half, unlike brightness and contrast.
    Int sharpnessValue{this, QStringLiteral("sharpnessValue"), 0, 0, 100};
    _DataBool unsharpOn{this, QStringLiteral("unsharpOn"), false};
    Int unsharpAmount{this, QStringLiteral("unsharpAmount"), 50, 0, 500};
    // The lowest value is 1, while amount and threshold may be 0.
    Int unsharpRadius{this, QStringLiteral("unsharpRadius"), 50, 1, 100};
    Int unsharpThreshold{this, QStringLiteral("unsharpThreshold"), 0, 0, 255};
    _DataBool stretchS{this, QStringLiteral("stretchS"), false};
    _DataBool stretchV{this, QStringLiteral("stretchV"), false};
    Int thresholdColorModel{this, QStringLiteral("thresholdColorModel"), 0, 0, 3};
    _DataBool whiteThresholdOn{this, QStringLiteral("whiteThresholdOn"), false};
    // White cannot go down to 0 nor black up to 255, but the pair is not compared here: white 100
    // with black 200 satisfies both limits.
    Int whiteThreshold{this, QStringLiteral("whiteThreshold"), 230, 1, 255};
    _DataBool blackThresholdOn{this, QStringLiteral("blackThresholdOn"), false};
    Int blackThreshold{this, QStringLiteral("blackThreshold"), 0, 0, 254};
    _DataBool colorSharpening{this, QStringLiteral("colorSharpening"), true};
    // Per trace colour, black, red, green, blue, cyan, magenta, yellow.
    _DataBool colorChangeOn0{this, QStringLiteral("colorChangeOn0"), false};
    // The number in the name is the source colour and the value the target, both counted in the
    // order above. Each default equals its own number, so the switch alone maps a colour to
    // itself; colorChangeTo1 set to 0 turns red into black.
    Int colorChangeTo0{this, QStringLiteral("colorChangeTo0"), 0, 0, 6};
    // The digit appears in both the member and its key, and the two must match; a repeated key
    // would make two items share one stored value.
    _DataBool colorChangeOn1{this, QStringLiteral("colorChangeOn1"), false};
    Int colorChangeTo1{this, QStringLiteral("colorChangeTo1"), 1, 0, 6};
    _DataBool colorChangeOn2{this, QStringLiteral("colorChangeOn2"), false};
    Int colorChangeTo2{this, QStringLiteral("colorChangeTo2"), 2, 0, 6};
    _DataBool colorChangeOn3{this, QStringLiteral("colorChangeOn3"), false};
    Int colorChangeTo3{this, QStringLiteral("colorChangeTo3"), 3, 0, 6};
    _DataBool colorChangeOn4{this, QStringLiteral("colorChangeOn4"), false};
    Int colorChangeTo4{this, QStringLiteral("colorChangeTo4"), 4, 0, 6};
    _DataBool colorChangeOn5{this, QStringLiteral("colorChangeOn5"), false};
    Int colorChangeTo5{this, QStringLiteral("colorChangeTo5"), 5, 0, 6};
    _DataBool colorChangeOn6{this, QStringLiteral("colorChangeOn6"), false};
    Int colorChangeTo6{this, QStringLiteral("colorChangeTo6"), 6, 0, 6};
    // By default the width switch is on for black, red and blue (0, 1 and 3) and off for the other
    // four, which still carry a width of their own.
    _DataBool lineWidthOn0{this, QStringLiteral("lineWidthOn0"), true};
    // The upper limit of 256 is one more than a byte can hold, and 0 is excluded.
    Int lineWidth0{this, QStringLiteral("lineWidth0"), 210, 1, 256};
    _DataBool lineWidthOn1{this, QStringLiteral("lineWidthOn1"), true};
    Int lineWidth1{this, QStringLiteral("lineWidth1"), 220, 1, 256};
    _DataBool lineWidthOn2{this, QStringLiteral("lineWidthOn2"), false};
    Int lineWidth2{this, QStringLiteral("lineWidth2"), 220, 1, 256};
    _DataBool lineWidthOn3{this, QStringLiteral("lineWidthOn3"), true};
    Int lineWidth3{this, QStringLiteral("lineWidth3"), 220, 1, 256};
    _DataBool lineWidthOn4{this, QStringLiteral("lineWidthOn4"), false};
    Int lineWidth4{this, QStringLiteral("lineWidth4"), 220, 1, 256};
    _DataBool lineWidthOn5{this, QStringLiteral("lineWidthOn5"), false};
    Int lineWidth5{this, QStringLiteral("lineWidth5"), 220, 1, 256};
    _DataBool lineWidthOn6{this, QStringLiteral("lineWidthOn6"), false};
    Int lineWidth6{this, QStringLiteral("lineWidth6"), 220, 1, 256};
    _DataBool paintDustOn{this, QStringLiteral("paintDustOn"), true};
    Int paintDustSize{this, QStringLiteral("paintDustSize"), 3, 0, 1000};
    // A number limited to 0 and 1 rather than a _DataBool, so it is read and written as an
    // integer.
    Int dustByTraceLines{this, QStringLiteral("dustByTraceLines"), 1, 0, 1};
    _DataBool lineDustOn{this, QStringLiteral("lineDustOn"), true};
    // Has the same default and limits as paintDustSize but is stored separately, so changing one
    // leaves the other as it was.
    Int lineDustSize{this, QStringLiteral("lineDustSize"), 3, 0, 1000};
    _DataBool syncBlack{this, QStringLiteral("syncBlack"), true};
    Int syncRegion{this, QStringLiteral("syncRegion"), 1, 0, 3};
    _DataBool constantDensity{this, QStringLiteral("constantDensity"), true};
    Int samplingUnit{this, QStringLiteral("samplingUnit"), 0, 0, 3};
    Int lineDensity{this, QStringLiteral("lineDensity"), 0, 0, 1000};
    _DataBool repairOn{this, QStringLiteral("repairOn"), false};
    // The default of 2 has no say until repairOn, which starts off, is switched on.
    Int gapLength{this, QStringLiteral("gapLength"), 2, 0, 7};
    Int exclusionWidth{this, QStringLiteral("exclusionWidth"), 50, 0, 1000};
    Int connectColor{this, QStringLiteral("connectColor"), 6, 0, 6};
    _DataBool autoConnectOnPreview{this, QStringLiteral("autoConnectOnPreview"), true};
    _DataBool noConnectInWholePreview{this, QStringLiteral("noConnectInWholePreview"), true};
    // The program version whose values the section holds.
    Int codeVersion;
};

// The same items in a cut's import settings file.
class ImportCellSection : public ImportOptionSection {
public:
    // Adds no items, so an option added to the base class appears in the global section and in the
    // cut files with the same key, default and limits. There is no default constructor: the caller
    // has to name the section, and the global names are never used by accident.
    ImportCellSection(QString name, QStringList oldNames) : ImportOptionSection(std::move(name), std::move(oldNames)) {}
};

} // namespace Kestrova::Property

// The stored fields of ImportOption beside the items of an import option
// section that hold them, in the record's order: one list for every copy
// between a record and a section (current values, defaults, writing back).
// The lead flag, showIntermediate and the code version are not in it.
#pragma once

#include "lib/simd/image/import/import_option.h"

#include "common/property/import_section.h"

#include <type_traits>

namespace Kestrova::ImportOptionFields {

// op(field, item) for every stored field; Record and Section may be const.
template <class Record, class Section, class Op>
void forEachStored(Record& o, Section& s, Op&& op)
{
    // Strips const before comparing, so both the const record used for writing back and the
    // changeable one used for reading pass, while another record type stops the build here.
    static_assert(std::is_same_v<std::remove_const_t<Record>, ImportOption>);
    op(o.binarize, s.binarize);
    op(o.twoValueLine, s.twoValueLine);
    op(o.convertLineToBlack, s.convertLineToBlack);
    // The one field that goes to the policies' std::uint32_t overload; the others are bool or
    // std::int32_t. A field of a new type needs a matching overload in each policy.
    op(o.sourceLineColor, s.sourceLineColor);
    op(o.lineColorEyedropper, s.lineColorEyedropper);
    op(o.rotate, s.rotate);
    op(o.angle, s.angle);
    op(o.trim, s.trim);
    op(o.trimX, s.trimX);
    op(o.trimY, s.trimY);
    op(o.trimW, s.trimW);
    op(o.trimH, s.trimH);
    op(o.whiteBalance, s.whiteBalance);
    op(o.brightnessOn, s.brightnessOn);
    // The order numbers are copied as stored and may be 0 or repeated; they become distinct only
    // in the Validate call that follows a copy.
    op(o.brightnessOrder, s.brightnessOrder);
    op(o.brightnessValue, s.brightnessValue);
    op(o.red, s.red);
    op(o.green, s.green);
    op(o.blue, s.blue);
    op(o.contrastOn, s.contrastOn);
    op(o.contrastOrder, s.contrastOrder);
    op(o.contrastValue, s.contrastValue);
    op(o.sharpnessOn, s.sharpnessOn);
    op(o.sharpnessOrder, s.sharpnessOrder);
    op(o.sharpnessValue, s.sharpnessValue);
    op(o.unsharpOn, s.unsharpOn);
    op(o.unsharpAmount, s.unsharpAmount);
    op(o.unsharpRadius, s.unsharpRadius);
    op(o.unsharpThreshold, s.unsharpThreshold);
    op(o.stretchS, s.stretchS);
    op(o.stretchV, s.stretchV);
    op(o.thresholdColorModel, s.thresholdColorModel);
    // White stands before black here, while the binary blocks store black first. That does no
    // harm, as each call pairs a field with its item by name and the policies treat every pair on
    // its own.
    op(o.whiteThresholdOn, s.whiteThresholdOn);
    op(o.whiteThreshold, s.whiteThreshold);
    op(o.blackThresholdOn, s.blackThresholdOn);
    op(o.blackThreshold, s.blackThreshold);
    op(o.colorSharpening, s.colorSharpening);
    // The record has an array but the section has separately named items, so index and suffix are
    // matched by hand. The same pairing is repeated in the limit arrays of Validate, and both
    // places must agree.
    op(o.colorChange[0].on, s.colorChangeOn0);
    op(o.colorChange[0].target, s.colorChangeTo0);
    op(o.colorChange[1].on, s.colorChangeOn1);
    op(o.colorChange[1].target, s.colorChangeTo1);
    op(o.colorChange[2].on, s.colorChangeOn2);
    op(o.colorChange[2].target, s.colorChangeTo2);
    op(o.colorChange[3].on, s.colorChangeOn3);
    op(o.colorChange[3].target, s.colorChangeTo3);
    op(o.colorChange[4].on, s.colorChangeOn4);
    op(o.colorChange[4].target, s.colorChangeTo4);
    op(o.colorChange[5].on, s.colorChangeOn5);
    op(o.colorChange[5].target, s.colorChangeTo5);
    op(o.colorChange[6].on, s.colorChangeOn6);
    op(o.colorChange[6].target, s.colorChangeTo6);
    // Switch and width alternate per colour, as in the colour changes above.
    op(o.lineWidth[0].on, s.lineWidthOn0);
    op(o.lineWidth[0].width, s.lineWidth0);
    op(o.lineWidth[1].on, s.lineWidthOn1);
    op(o.lineWidth[1].width, s.lineWidth1);
    op(o.lineWidth[2].on, s.lineWidthOn2);
    op(o.lineWidth[2].width, s.lineWidth2);
    op(o.lineWidth[3].on, s.lineWidthOn3);
    op(o.lineWidth[3].width, s.lineWidth3);
    op(o.lineWidth[4].on, s.lineWidthOn4);
    op(o.lineWidth[4].width, s.lineWidth4);
    op(o.lineWidth[5].on, s.lineWidthOn5);
    op(o.lineWidth[5].width, s.lineWidth5);
    op(o.lineWidth[6].on, s.lineWidthOn6);
    op(o.lineWidth[6].width, s.lineWidth6);
    // From here to the end the sixteen fields follow the order of readTail.
    op(o.paintDustOn, s.paintDustOn);
    op(o.paintDustSize, s.paintDustSize);
    op(o.dustByTraceLines, s.dustByTraceLines);
    // Copied even when binarize is off; Validate then clears it in the record.
    op(o.lineDustOn, s.lineDustOn);
    op(o.lineDustSize, s.lineDustSize);
    op(o.syncBlack, s.syncBlack);
    op(o.syncRegion, s.syncRegion);
    op(o.constantDensity, s.constantDensity);
    op(o.samplingUnit, s.samplingUnit);
    op(o.lineDensity, s.lineDensity);
    op(o.repairOn, s.repairOn);
    op(o.gapLength, s.gapLength);
    op(o.exclusionWidth, s.exclusionWidth);
    op(o.connectColor, s.connectColor);
    op(o.autoConnectOnPreview, s.autoConnectOnPreview);
    // A stored field added to the record needs its own call in this list. Without one,
    // FromSettings and FromDefaults leave the field at its old value and ToSettings never writes
    // it.
    op(o.noConnectInWholePreview, s.noConnectInWholePreview);
}

} // namespace Kestrova::ImportOptionFields

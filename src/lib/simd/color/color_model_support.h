// What the sources of the colour models share and baseline code need not
// see: the condition texts of their range checks and the conversions that
// pass through a temporary RGBA colour.
#pragma once

#include "lib/simd/color/rgba32fx4.h"
#include "lib/simd/coordinate/register_types.h"

// The texts a failed check reports, spelled as the check itself with the
// caller's parameter name x.
#define CELVANE_UNIT_RANGE(x) "0.f <= " #x " && " #x " <= 1.f"
#define CELVANE_BYTE_RANGE(x) "0 <= " #x " && " #x " <= 255"
#define CELVANE_VALIDITY(x) "isValid(" #x ")"

namespace SIMD {

// target becomes source converted into RGBA by intoRGBA, then from RGBA
// into target's model. The conversions into RGBA write the block whole.
template <class Model, class IntoRGBA>
void convertThroughRGBA(Model& target, IntoRGBA intoRGBA)
{
    TypeXmmF temporary;
    RGBA32fx4 rgba(temporary.data());
    intoRGBA(rgba);
    target.fromRGBA(rgba);
}

} // namespace SIMD

// The build settings that the cel build engine reads, copied by the build
// job from the cel's build section; each field is named as the section's
// getter.
#pragma once

#include <cstdint>

namespace SIMD::Raster::Build {

struct BuildSettings {
    bool isUseLine = false;              // the cut has line images; first pass: edge levels by the rule
    bool isLineGrayscale = false;        // greyscale line layer, else threshold line layer
    std::int32_t lineBlack = 0;          // threshold line layer: levels below it (as a byte) are drawn
    bool isPaint = false;                // split or average fill and the opaque final pass
    bool isPaintMid = false;             // with isPaint: average fill, else split fill
    bool isPaintSmooth = false;          // without isPaint: hit-weighted fill, else inverse-distance fill
    std::int32_t paint2LineLocation = 0; // split fill: brightness split in percent
    bool isPaintSlimLine = false;
    std::int32_t paintSlimLinePass = 0;     // 0: slim pre-pass, else the passes apply the band
    std::int32_t paintSlimLineLocation = 0; // 0 light side, 1 centred, other dark side
    std::int32_t paintSlimLineWidth = 0;    // 0 .. 100
    std::int32_t paintSlimLineScale = 0;    // 0: width in percent of the gap, else in pixels
    bool isPaintCorner = false;
    std::int32_t paintCornerDegree = 0;
    std::int32_t paintCornerFlag = 0; // 0 or more
    std::int32_t holeMax = 0;         // hole search: ray length and run bound
    std::int32_t holeDegree = 1;      // hole search: angle step in degrees, 1 or more
    std::int32_t traceMax = 0;        // radial search radius
    std::int32_t traceDegree = 1;     // radial search: angle step in degrees, 1 or more
    std::int32_t traceLineMax = 0;    // second pass: minimum depth of a deep line pixel
};

} // namespace SIMD::Raster::Build

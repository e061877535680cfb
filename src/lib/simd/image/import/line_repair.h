// The line repair: free ends of the lines of a paint image are extended
// along their line for a few pixels, and an extension is drawn in the join
// colour only when it reaches another line and divides the white area into
// two parts larger than the space limit. Argument errors name the
// operation "import_repair".
#pragma once

#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/point_vector.h"
#include "lib/simd/image/import/import_option.h"
#include "lib/simd/image/import/import_progress_interface.h"

#include <cstdint>

namespace SIMD::Raster::Import {

constexpr std::uint32_t kRepairLine = 0xFD000000u;
constexpr std::uint32_t kRepairEnd = 0xFE000000u;

// 0 when the repair is off or the image not valid; 9 with the
// show-intermediate switch, else 8.
std::int32_t repairStepCount(const Kestrova::ImportOption& options, const ImageARGB32& image);
// The join colour of the option index (yellow for any other) and the
// colour a visited join pixel takes (cyan when the join is magenta).
std::uint32_t repairJoinColor(std::int32_t index);
std::uint32_t repairVisitColor(std::uint32_t join);

// Repairs image, with work as scratch; intermediate (may be null) receives
// the marked work image when the show-intermediate switch is set.
void repairLines(ImageARGB32& image, ImageARGB32& work, ImageARGB32* intermediate,
                 const Kestrova::ImportOption& options, import_progress_interface& progress);

// The three stages of repairLines.
void repairFindEnds(ImageARGB32& work, const std::uint32_t& join, const std::uint32_t& visit,
                    const std::int32_t& gapLimit, point_vector& buffer, import_progress_interface& progress);
void repairMarkSpaces(ImageARGB32& work, point_vector& buffer, const std::int64_t& spaceLimit,
                      import_progress_interface& progress);
void repairApplyJoins(ImageARGB32& image, ImageARGB32& work, const std::uint32_t& join, const std::uint32_t& visit,
                      point_vector& buffer, import_progress_interface& progress);

} // namespace SIMD::Raster::Import

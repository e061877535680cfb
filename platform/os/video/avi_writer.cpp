// The parts of the video layer that need no codec: its error, the quality
// rule, and the interfaces' key functions (their type information lives
// here once, for the program and the movie library alike).
#include "os/video/avi_writer.h"

#include <algorithm>

namespace Kestrova::OS::Video {

VideoError::~VideoError() = default;

AviWriter::~AviWriter() = default;

AviCodecs::~AviCodecs() = default;

int quantiserOfQuality(std::int32_t quality)
{
    if (quality < 0)
        return 8;
    const int q = 1 + (10000 - std::min(quality, 10000)) * 30 / 10000;
    return std::clamp(q, 1, 31);
}

} // namespace Kestrova::OS::Video

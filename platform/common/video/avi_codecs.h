// The movie library (libcelvane_video.so), loaded on the first call that
// needs it, not at the start: it is the one shipped object that links
// FFmpeg, and its codecs would cost every start their mapping, relocations
// and initialisers.
#pragma once

#include "os/video/avi_writer.h"

namespace Kestrova::Video {

// The codecs of the movie library. The library is taken from the program
// folder of the manifest the launcher checked, checked and loaded as the
// module build is (AfxLoadCheckedLibrary); a program that no launcher
// started, and so holds no checked manifest (the build tree's tests and
// benchmarks), takes the one beside this library. Once loaded it stays.
// Throws OS::Video::VideoError ("movie library: <file>: <why>") when it
// is missing, refused or has no entry; the next call tries again.
const OS::Video::AviCodecs& aviCodecs();

// Whether the movie library has been loaded into this process.
bool aviCodecsLoaded();

} // namespace Kestrova::Video

// The progress the import steps report to: a step count and the go-on
// test, answered by the caller (the import job's worker, or a preview).
#pragma once

#include <cstdint>

namespace SIMD::Raster::Import {

class import_progress_interface {
public:
    // Out of line: the type's vtable and type information live in one
    // object of the library.
    virtual ~import_progress_interface();
    // Advances the progress by count single steps.
    virtual void step(const std::int32_t& count) = 0;
    // False once the job is stopped: the step in hand ends early.
    virtual bool goOn() = 0;
};

} // namespace SIMD::Raster::Import

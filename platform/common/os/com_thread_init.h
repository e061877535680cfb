// ComThreadInit: the per-thread scope that job workers and the export
// worker hold for their whole run. There is no component runtime to start
// here, so the scope only records success; it keeps the workers' shape
// (open a scope, take a factory, release both) in one place.
#pragma once

#include "os/types/hresult.h"

namespace Kestrova::OS {

class ComThreadInit {
public:
    ComThreadInit() = default;
    virtual ~ComThreadInit() = default;
    ComThreadInit(const ComThreadInit&) = delete;
    ComThreadInit& operator=(const ComThreadInit&) = delete;

    HRESULT result() const { return result_; }

private:
    HRESULT result_ = S_OK;
};

} // namespace Kestrova::OS

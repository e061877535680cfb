/*
 * Holds only the defaulted destructor, which is virtual for deletion through the interface.
 */
#include "lib/simd/image/import/import_progress_interface.h"

namespace SIMD::Raster::Import {

import_progress_interface::~import_progress_interface() = default;

} // namespace SIMD::Raster::Import

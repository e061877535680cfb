// The option files of ImportOption. The form follows the path alone: a
// lower-case extension of ".ini" or ".txt" is the text form, an INI file
// holding the import option section under the global section's name; any
// other extension is the binary form, a class-library archive of a 16-bit
// form number and 32-bit values (little-endian):
//
//   form 10 (the one written, 330 bytes): the code version, then block B9
//   (binarise, two-value line, line to black, source line colour,
//   eyedropper) and block B8 (the 76 values of the corrections, colour
//   changes, widths, dust, density and repair, black threshold before
//   white);
//   forms 1 to 9 (read): older layouts, each field they lack set to what
//   that version did; forms 0 and above 10 tell the user and give the
//   defaults. Forms 1 to 5 read in another variant when embedded in an old
//   import-data archive.
//
// Load, Save, Serialize and WriteArchive are members of the record
// (import_option.h); this header gives their callers the types they take.
#pragma once

#include "lib/simd/image/import/import_option.h"

#include "afx/file/archive.h"
#include "common/fos/wpath.h"

#include <cstddef>
#include <cstdint>

namespace Kestrova {

inline constexpr std::uint16_t importOptionForm = 10;
inline constexpr std::size_t importOptionFileBytes = 330;

} // namespace Kestrova

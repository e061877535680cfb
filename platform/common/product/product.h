// Product constants of Celvane: names, versions and limits that the program
// and its files carry. This is the one place they are written down.
#pragma once

#include <cstdint>

namespace Kestrova {

// Window titles and message captions.
extern const char16_t* const key_Celvane_Title;
// The product's short name, used in the application identifier.
extern const char16_t* const key_Celvane_Name;
// The version text shown to users and used in the application identifier.
extern const char16_t* const key_Celvane_Version;
// The edition shown beside the version (the splash window); may be empty.
extern const char16_t* const key_Celvane_Edition;
// The edition value the web links carry, and the code version as text.
extern const char16_t* const key_Celvane_Edition_Value;
extern const char16_t* const key_Celvane_CodeVersion;
// The base address of the program's web site (https, no trailing "/"): the
// site's top page is it with "/", the web links it with "/j/".
extern const char16_t* const key_Celvane_WebBase;
// The one-line legal notice of the splash window.
extern const char16_t* const key_Celvane_LegalNotice;
// The folder under the maker's per-user folders: "$XDG_DATA_HOME/Kestrova/<this>"
// and "$XDG_CONFIG_HOME/Kestrova/<this>".
extern const char16_t* const key_Celvane_AppData;
// Integer code version: major * 10000 + minor * 100 + patch.
extern const std::int32_t key_Celvane_CodeVersionInt;
// The largest width or height of an image the program opens or creates.
extern const std::int32_t key_Celvane_MaxBitmapPixel;

// The processor level of the loaded module build.
enum class SimdLevelID : std::int32_t { None = -1, SSE2 = 0, SSE41 = 1, AVX = 2, AVX2 = 3 };

void setSimdLevelID(SimdLevelID level);
SimdLevelID simdLevelID();
// The name of the loaded build's level ("SSE2", "SSE4", "AVX", "AVX2"), or
// an empty text when no build is loaded yet.
const char16_t* simdLevelName();

} // namespace Kestrova

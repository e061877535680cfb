/*
 * Defines the product constants and keeps the processor level of the loaded module build, which
 * setSimdLevelID stores and the other functions read.
 */
#include "common/product/product.h"

#include <atomic>

namespace Kestrova {

const char16_t* const key_Celvane_Title = u"Celvane";
const char16_t* const key_Celvane_Name = u"Celvane";
const char16_t* const key_Celvane_Version = u"0.1";
const char16_t* const key_Celvane_AppData = u"Celvane";
const char16_t* const key_Celvane_Edition = u"Linux";
const char16_t* const key_Celvane_Edition_Value = u"linux";
const char16_t* const key_Celvane_CodeVersion = u"0.1.0";
const char16_t* const key_Celvane_WebBase = u"https://celvane.org";
const char16_t* const key_Celvane_LegalNotice =
    u"Copyright (C) Kestrova. ツールバーの画像は Breeze アイコン (LGPL) です。";
// Follows from the code version text: 0 * 10000 + 1 * 100 + 0 = 100. Change both together; build
// sections store this number when they are saved.
const std::int32_t key_Celvane_CodeVersionInt = 100;
// 32768 pixels a side: far beyond any scan or cel (8K is 7680), and small
// enough that width * height * 4 stays well inside 64-bit sizes.
const std::int32_t key_Celvane_MaxBitmapPixel = 32768;

namespace {
// Atomic, so that one thread can set the level while others read it; -1 is SimdLevelID::None.
std::atomic<std::int32_t> loadedLevel{-1};
}

void setSimdLevelID(SimdLevelID level) { loadedLevel.store(static_cast<std::int32_t>(level)); }

SimdLevelID simdLevelID() { return static_cast<SimdLevelID>(loadedLevel.load()); }

const char16_t* simdLevelName()
{
    switch (loadedLevel.load()) {
    case 0: return u"SSE2";
    case 1: return u"SSE4";
    case 2: return u"AVX";
    case 3: return u"AVX2";
    // Also reached for None, so callers can test the first character.
    default: return u"";
    }
}

} // namespace Kestrova

// System checks and information of common.
#pragma once

#include <QString>

#include <cstdint>

namespace Kestrova::OS {

// Refuses kernels and C libraries older than the program needs. On refusal
// fills the message text (and leaves the id 0: the text says it all).
bool IsValidOS(QString& messageText, unsigned& messageId);

// A report of the processor, memory, distribution, kernel, Qt version,
// display server and screens; never environment variables or user names.
// With withScreens false the screen lines (which need a GUI) are left out.
void GetMySysInfo(QString& text, bool withScreens);

// The versions IsValidOS compares, exposed so its rule can be tested.
bool IsSupportedVersion(int kernelMajor, int kernelMinor, int glibcMajor, int glibcMinor);

} // namespace Kestrova::OS

namespace Kestrova::OS {

// Device pixels per 96-DPI pixel of the primary screen (its device pixel
// ratio times its logical DPI / 96), read again by initDpiSettings; 1.0
// before it ran or without a screen. setDpiMul fixes them (tests; 0, 0
// lets initDpiSettings read the screen again).
void initDpiSettings();
float dpiMulX();
float dpiMulY();
void setDpiMul(float x, float y);

// The warning beep of a refused action. A hook set in beepHook (tests)
// takes its place; null: the application's beep.
void playBeep();
extern void (*beepHook)();

} // namespace Kestrova::OS

namespace Kestrova::OS {

// The memory figures of the system in bytes: total is MemTotal, free is
// the kernel's MemAvailable (what can be had without swapping). False when
// /proc/meminfo does not tell them; the outputs are then left alone.
bool chkFreeMemory(std::uint64_t& total, std::uint64_t& free);
// A byte count for people: "512 B", "1.5 KB", "200.0 MB", "3.25 GB" (1024
// steps; two decimals from GB on).
QString toDisplayString(std::uint64_t bytes);

} // namespace Kestrova::OS

// Memory figures of the system for the status bar and the job dialogs,
// from /proc/meminfo (MemTotal and MemAvailable).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Kestrova::OS {

// The percent of memory in use, the reserve and what remains beyond it (or,
// when less is available than reserved, what is missing: memoryShort), as
// texts such as "1.25 GB" or "512 MB". False when the figures cannot be had.
bool chkUsedMemory(int& percentUsed, QString& reservedText, QString& remainingText, bool& memoryShort,
                   std::uint64_t reservedBytes);
// The same rule on the text of a meminfo file.
bool chkUsedMemoryFrom(const QByteArray& meminfo, int& percentUsed, QString& reservedText, QString& remainingText,
                       bool& memoryShort, std::uint64_t reservedBytes);
// A byte count as the memory figures show it: MB below 1 GiB, else GB with
// two decimals (1024-based).
QString memorySizeText(std::uint64_t bytes);

} // namespace Kestrova::OS

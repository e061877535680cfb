/*
 * Reports memory use as a percentage and display texts, from the kernel's meminfo text.
 * chkUsedMemory reads the file and passes its content to chkUsedMemoryFrom, which does the
 * arithmetic on any text given to it. On false the output arguments are left untouched.
 */
#include "common/os/memory.h"

#include <QFile>
#include <QList>

namespace Kestrova::OS {

namespace {

// The value of a "Name:   1234 kB" line in bytes; false when missing.
bool meminfoValue(const QByteArray& text, const QByteArray& name, std::uint64_t& bytes)
{
    for (const QByteArray& line : text.split('\n')) {
        // The colon makes the whole name match, so a longer name with the same beginning is passed
        // over.
        if (!line.startsWith(name + ':'))
            continue;
        // simplified() collapses the padding, leaving the number as field 0 and the unit, if
        // present, as field 1.
        const QList<QByteArray> fields = line.mid(name.size() + 1).simplified().split(' ');
        bool ok = false;
        const qulonglong value = fields.value(0).toULongLong(&ok);
        if (!ok)
            return false;
        const bool kiB = fields.size() > 1 && fields[1].toLower() == "kb";
        bytes = std::uint64_t(value) * (kiB ? 1024u : 1u);
        return true;
    }
    return false;
}

} // namespace

QString memorySizeText(std::uint64_t bytes)
{
    constexpr std::uint64_t mib = 1024ull * 1024;
    // Below 1024 MiB the size is cut to whole units; 1536 MiB becomes "1.50 GB".
    if (bytes < 1024 * mib)
        return QStringLiteral("%1 MB").arg(bytes / mib);
    return QStringLiteral("%1 GB").arg(double(bytes) / double(1024 * mib), 0, 'f', 2);
}

bool chkUsedMemoryFrom(const QByteArray& meminfo, int& percentUsed, QString& reservedText, QString& remainingText,
                       bool& memoryShort, std::uint64_t reservedBytes)
{
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    // Rejecting a zero total and an available above the total protects the division and the
    // unsigned subtraction below.
    if (!meminfoValue(meminfo, "MemTotal", total) || !meminfoValue(meminfo, "MemAvailable", available) || total == 0 ||
        available > total)
        return false;
    percentUsed = int((total - available) * 100 / total);
    reservedText = memorySizeText(reservedBytes);
    memoryShort = available < reservedBytes;
    // The text holds the size of the gap and memoryShort its direction: 300 MiB reserved with 250
    // available gives "50 MB" and true.
    remainingText = memorySizeText(memoryShort ? reservedBytes - available : available - reservedBytes);
    return true;
}

bool chkUsedMemory(int& percentUsed, QString& reservedText, QString& remainingText, bool& memoryShort,
                   std::uint64_t reservedBytes)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return chkUsedMemoryFrom(file.readAll(), percentUsed, reservedText, remainingText, memoryShort, reservedBytes);
}

} // namespace Kestrova::OS

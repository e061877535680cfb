// libFuzzer target: the settings file reader. Any bytes must either parse
// or be refused with FormatError; what parses must write out (or be refused
// with FormatError) and read back to the same sections, keys and values.
#include "common/property/ini_document.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using Kestrova::Property::FormatError;
using Kestrova::Property::IniDocument;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    IniDocument doc;
    try {
        doc = IniDocument::fromBytes(bytes);
    } catch (const FormatError&) {
        return 0;
    }
    QByteArray written;
    try {
        written = doc.toBytes();
    } catch (const FormatError&) {
        // A value that escapes to a line longer than the reader takes is
        // refused on writing rather than written unreadable.
        return 0;
    }
    IniDocument back;
    try {
        back = IniDocument::fromBytes(written);
    } catch (const FormatError&) {
        // Our own output must always be readable again.
        std::abort();
    }
    if (back.sectionCount() != doc.sectionCount() || back.skippedLineCount() != 0)
        std::abort();
    for (std::size_t i = 0; i < doc.sectionCount(); ++i) {
        const QString name = doc.sectionName(i);
        if (name != back.sectionName(i) || doc.isBrokenHeader(i) != back.isBrokenHeader(i) ||
            doc.entryCount(i) != back.entryCount(i))
            std::abort();
        for (std::size_t k = 0; k < doc.entryCount(i); ++k) {
            const QString key = doc.entryKey(i, k);
            if (key != back.entryKey(i, k) || doc.entryValue(i, k) != back.entryValue(i, k) ||
                doc.isMalformed(i, k) != back.isMalformed(i, k))
                std::abort();
            if (!doc.isMalformed(i, k) && doc.value(name, key) != back.value(name, key))
                std::abort();
        }
    }
    // Writing is stable: a second round gives the same bytes.
    if (back.toBytes() != written)
        std::abort();
    return 0;
}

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
    if (back.sections().size() != doc.sections().size() || back.skippedLineCount() != 0)
        std::abort();
    for (std::size_t i = 0; i < doc.sections().size(); ++i) {
        const auto& a = doc.sections()[i];
        const auto& b = back.sections()[i];
        if (a.name != b.name || a.entries.size() != b.entries.size())
            std::abort();
        for (std::size_t k = 0; k < a.entries.size(); ++k) {
            const auto& x = a.entries[k];
            const auto& y = b.entries[k];
            if (x.key != y.key || x.value != y.value || x.malformed != y.malformed)
                std::abort();
            if (!x.malformed && doc.value(a.name, x.key) != back.value(b.name, y.key))
                std::abort();
        }
    }
    // Writing is stable: a second round gives the same bytes.
    if (back.toBytes() != written)
        std::abort();
    return 0;
}

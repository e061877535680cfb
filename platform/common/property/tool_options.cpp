/*
 * Moves a colour between its item and the settings store as one raw 32-bit word.
 */
#include "common/property/tool_options.h"

namespace Kestrova::Property {

void DataColor::load(const IO& io, const SettingsStoreINI& store)
{
    // Starts as the default, so v is never uninitialised.
    std::uint32_t v = def_.value;
    io.read(store, key(), v, def_.value);
    value_ = SIMD::Bgr24u(v);
}

void DataColor::save(const IO& io, SettingsStoreINI& store) const { io.write(store, key(), value_.value); }

ToolOptionsSection::ToolOptionsSection() : Section(QStringLiteral("Celvane/ToolOptions")) {}

} // namespace Kestrova::Property

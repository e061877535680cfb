/*
 * Supplies the names of the global import section and the start value of codeVersion.
 */
#include "common/property/import_section.h"

#include "common/product/product.h"

#include <limits>

namespace Kestrova::Property {

QString ImportOptionSection::defaultName() { return QStringLiteral("Celvane/ImportOption"); }
QStringList ImportOptionSection::defaultOldNames() { return {QStringLiteral("ImportOption")}; }

// Delegates, so codeVersion is set up in one place.
ImportOptionSection::ImportOptionSection() : ImportOptionSection(defaultName(), defaultOldNames()) {}

// codeVersion defaults to the running program's version; negative values lie outside its limits.
ImportOptionSection::ImportOptionSection(QString name, QStringList oldNames)
    : Section(std::move(name), std::move(oldNames)),
      codeVersion(this, QStringLiteral("codeVersion"), key_Celvane_CodeVersionInt, 0,
                  std::numeric_limits<std::int32_t>::max())
{
}

} // namespace Kestrova::Property

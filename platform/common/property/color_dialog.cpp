#include "common/property/color_dialog.h"

namespace Kestrova::Property {

ColorDialogSection::ColorDialogSection() : Section(QStringLiteral("Celvane/ColorDialog")) {}

} // namespace Kestrova::Property

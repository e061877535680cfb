#include "dialog/import/data/import_data.h"

#include "common/strings/string_table.h"

namespace Kestrova {

ImportData::ImportData(const fos::wpath_class& cutFolder) : data(cutFolder), missingNumberText(LoadStringToWstr(9601))
{
}

ImportData::ImportData(const ImportData& other) = default;

ImportData::~ImportData() = default;

} // namespace Kestrova

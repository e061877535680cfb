/*
 * Builds an import job from a cut folder and loads the missing-number text once, so copies carry
 * it along.
 */
#include "dialog/import/data/import_data.h"

#include "common/strings/string_table.h"
#include "resource_ids.h"

namespace Kestrova {

ImportData::ImportData(const fos::wpath_class& cutFolder)
    : data(cutFolder), missingNumberText(LoadStringToWstr(IDS_MISSING_NUMBER))
{
}

ImportData::ImportData(const ImportData& other) = default;

ImportData::~ImportData() = default;

} // namespace Kestrova

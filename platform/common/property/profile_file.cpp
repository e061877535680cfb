// The INI file behind the framework's private-profile calls, on the
// settings store of common; registered with the layer when the library
// loads.
#include "afx/app/settings_store.h"
#include "common/property/settings_store_ini.h"

#include <exception>

namespace Kestrova::Property {

namespace {

class IniProfileFile : public ProfileFile {
public:
    std::optional<QString> read(const QString& file, const QString& section, const QString& entry) override
    {
        try {
            SettingsStoreINI store(fos::wpath_class(file), SettingsStoreINI::Read, QString());
            return store.value(section, entry);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    bool write(const QString& file, const QString& section, const QString& entry,
               const std::optional<QString>& value) override
    {
        try {
            SettingsStoreINI store(fos::wpath_class(file), SettingsStoreINI::Write, QString());
            if (value)
                store.setValue(section, entry, *value);
            else
                store.DeleteValue(section, entry);
            store.close(); // on disk before the call returns
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
};

IniProfileFile theProfileFile;
[[maybe_unused]] const bool registered = (AfxSetProfileFile(&theProfileFile), true);

} // namespace

} // namespace Kestrova::Property

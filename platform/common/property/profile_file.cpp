// The INI file behind the framework's private-profile calls, on the
// settings store of common; registered with the layer when the library
// loads. Outside a batch each write rewrites the file; inside one, each file
// is opened once for writing, takes every write, and is written when the
// batch ends. Outside a read scope each read parses the file; inside one,
// each file is parsed once, until a write of it.
#include "afx/app/settings_store.h"
#include "common/property/settings_store_ini.h"

#include <exception>
#include <map>
#include <memory>

namespace Kestrova::Property {

namespace {

class IniProfileFile : public ProfileFile {
public:
    std::optional<QString> read(const QString& file, const QString& section, const QString& entry) override
    {
        if (const auto open = batch_.find(file); open != batch_.end())
            return open->second->value(section, entry);
        try {
            if (readDepth_ > 0) {
                auto& parsed = reads_[file];
                if (!parsed)
                    parsed =
                        std::make_unique<SettingsStoreINI>(fos::wpath_class(file), SettingsStoreINI::Read, QString());
                return parsed->value(section, entry);
            }
            SettingsStoreINI store(fos::wpath_class(file), SettingsStoreINI::Read, QString());
            return store.value(section, entry);
        } catch (const std::exception&) {
            reads_.erase(file);
            return std::nullopt;
        }
    }

    bool write(const QString& file, const QString& section, const QString& entry,
               const std::optional<QString>& value) override
    {
        reads_.erase(file);
        if (depth_ > 0) {
            SettingsStoreINI* open = openForBatch(file);
            if (!open)
                return false;
            try {
                change(*open, section, entry, value);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        }
        try {
            // The program's profile, the user's own file outside any cut.
            SettingsStoreINI store(fos::wpath_class(file), SettingsStoreINI::Write, QString(),
                                   File::Bound::usersOwnFile());
            change(store, section, entry, value);
            store.close(); // on disk before the call returns
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    void beginBatch() override { ++depth_; }

    void beginReads() override { ++readDepth_; }

    void endReads() override
    {
        if (readDepth_ > 0 && --readDepth_ == 0)
            reads_.clear();
    }

    bool endBatch() override
    {
        if (depth_ == 0 || --depth_ > 0)
            return true;
        bool written = true;
        for (auto& [file, store] : std::exchange(batch_, {})) {
            try {
                store->close();
            } catch (const std::exception&) {
                written = false;
            }
        }
        return written;
    }

private:
    // The batch's store of file, opened on its first write; null when it
    // cannot be opened.
    SettingsStoreINI* openForBatch(const QString& file)
    {
        auto& open = batch_[file];
        if (!open) {
            try {
                open = std::make_unique<SettingsStoreINI>(fos::wpath_class(file), SettingsStoreINI::Write, QString(),
                                                          File::Bound::usersOwnFile());
            } catch (const std::exception&) {
                batch_.erase(file);
                return nullptr;
            }
        }
        return open.get();
    }

    static void change(SettingsStoreINI& store, const QString& section, const QString& entry,
                       const std::optional<QString>& value)
    {
        if (value)
            store.setValue(section, entry, *value);
        else
            store.DeleteValue(section, entry);
    }

    int depth_ = 0;
    // The stores open for the running batch, by file.
    std::map<QString, std::unique_ptr<SettingsStoreINI>> batch_;
    int readDepth_ = 0;
    // The parses of the running read scope, by file.
    std::map<QString, std::unique_ptr<SettingsStoreINI>> reads_;
};

IniProfileFile theProfileFile;
[[maybe_unused]] const bool registered = (AfxSetProfileFile(&theProfileFile), true);

} // namespace

} // namespace Kestrova::Property

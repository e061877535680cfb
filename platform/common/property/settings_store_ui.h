// The store of the user-interface state: the docking layout ("locations")
// and the toolbar, menu and keyboard customisation, each kept in memory for
// the run and in its own file beside the settings file:
// "<settings file stem>.locations.ini" and "<stem>.customize.ini".
//
// The framework reads and writes the state through store objects in the
// manner of a registry: open or create a key (a section, "/" separating
// its parts), then read and write named values.
#pragma once

#include "common/fos/wpath.h"

#include <QByteArray>
#include <QString>

namespace Kestrova::Property {

class SettingsStoreUI {
public:
    enum class Target { Locations, Customize };

    // admin has no meaning here. A store made read-only still accepts
    // writes: the framework makes its store that way for saving too.
    SettingsStoreUI(bool admin, bool readOnly, Target target = Target::Locations);

    // Opens an existing key; false when it is not there.
    bool Open(const QString& key);
    // Opens a key, creating it when missing; false for an invalid name.
    bool CreateKey(const QString& key);
    void Close() { key_.clear(); }

    bool Read(const QString& name, QString& value) const;
    bool Read(const QString& name, int& value) const;
    bool Read(const QString& name, QByteArray& value) const;
    bool Write(const QString& name, const QString& value);
    bool Write(const QString& name, int value);
    bool Write(const QString& name, const QByteArray& value);
    bool DeleteValue(const QString& name);
    // Removes a key and the keys below it.
    bool DeleteKey(const QString& key, bool admin = false);

    // The settings file the store's files sit beside.
    static void SetConfPath(const fos::wpath_class& settingsFile);
    static fos::wpath_class LocationsFile();
    static fos::wpath_class CustomizeFile();
    static bool IsExistsLocationsFile();
    static bool IsExistsCustomizeFile();
    // Remove the file and forget its contents; true when none is left.
    static bool RemoveLocationsFile();
    static bool RemoveCustomizeFile();
    // Read the file into memory; a missing file gives an empty state, a
    // damaged one is set aside (a message goes to theProp). False when the
    // state stays empty.
    static bool LoadLocations();
    static bool LoadCustomize();
    // Write the state atomically; throw File::WriteError.
    static void SaveLocations();
    static void SaveCustomize();
    // No docking layout is known (first start, or the layout was reset).
    static bool IsEmpty();
    // Forgets both states (at exit).
    static void Release();

private:
    Target target_;
    QString key_;
};

} // namespace Kestrova::Property

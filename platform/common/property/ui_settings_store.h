// UiSettingsStore: the class-library store class that start-up installs
// (CSettingsStoreSP::SetRuntimeClass), on the user-interface store of
// Property::SettingsStoreUI, so the framework's layout and customisation
// reach its two files. A customisation run writes to the customisation
// file, any other run to the locations file; a read looks in the file the
// run writes first, then in the other, so a normal run sees what the
// customisation run set and its own layout over it.
#pragma once

#include "common/property/settings_store_ui.h"

#include "afx/app/settings_store.h"

class UiSettingsStore : public CSettingsStore {
    DECLARE_DYNCREATE(UiSettingsStore)
public:
    UiSettingsStore() = default;

    bool Open(const QString& key) override;
    bool CreateKey(const QString& key) override;
    void Close() override;

    bool Read(const QString& name, QString& value) override;
    bool Read(const QString& name, int& value) override;
    bool Read(const QString& name, QByteArray& value) override;
    bool Write(const QString& name, const QString& value) override;
    bool Write(const QString& name, int value) override;
    bool Write(const QString& name, const QByteArray& value) override;
    bool DeleteValue(const QString& name) override;
    bool DeleteKey(const QString& key, bool admin = false) override;

private:
    // The file the run writes, and the other one.
    Kestrova::Property::SettingsStoreUI& written();
    Kestrova::Property::SettingsStoreUI& other();
    template <class T>
    bool readEither(const QString& name, T& value);

    Kestrova::Property::SettingsStoreUI locations_{false, false,
                                                   Kestrova::Property::SettingsStoreUI::Target::Locations};
    Kestrova::Property::SettingsStoreUI customize_{false, false,
                                                   Kestrova::Property::SettingsStoreUI::Target::Customize};
    QString openKey_;
};

#include "common/property/ui_settings_store.h"

#include "common/property/main.h"

IMPLEMENT_DYNCREATE(UiSettingsStore, CSettingsStore)

namespace {

bool customisationRun() { return Kestrova::Property::theProp.mainSection.customizeMode.get(); }

} // namespace

Kestrova::Property::SettingsStoreUI& UiSettingsStore::written() { return customisationRun() ? customize_ : locations_; }

Kestrova::Property::SettingsStoreUI& UiSettingsStore::other() { return customisationRun() ? locations_ : customize_; }

bool UiSettingsStore::Open(const QString& key)
{
    const bool inWritten = written().Open(key);
    const bool inOther = other().Open(key);
    if (!inWritten && !inOther)
        return false;
    openKey_ = key;
    return true;
}

bool UiSettingsStore::CreateKey(const QString& key)
{
    if (!written().CreateKey(key))
        return false;
    other().Open(key);
    openKey_ = key;
    return true;
}

void UiSettingsStore::Close()
{
    locations_.Close();
    customize_.Close();
    openKey_.clear();
}

template <class T>
bool UiSettingsStore::readEither(const QString& name, T& value)
{
    if (openKey_.isEmpty())
        return false;
    return (written().Open(openKey_) && written().Read(name, value)) ||
           (other().Open(openKey_) && other().Read(name, value));
}

bool UiSettingsStore::Read(const QString& name, QString& value) { return readEither(name, value); }
bool UiSettingsStore::Read(const QString& name, int& value) { return readEither(name, value); }
bool UiSettingsStore::Read(const QString& name, QByteArray& value) { return readEither(name, value); }

bool UiSettingsStore::Write(const QString& name, const QString& value)
{
    return !openKey_.isEmpty() && written().CreateKey(openKey_) && written().Write(name, value);
}

bool UiSettingsStore::Write(const QString& name, int value)
{
    return !openKey_.isEmpty() && written().CreateKey(openKey_) && written().Write(name, value);
}

bool UiSettingsStore::Write(const QString& name, const QByteArray& value)
{
    return !openKey_.isEmpty() && written().CreateKey(openKey_) && written().Write(name, value);
}

bool UiSettingsStore::DeleteValue(const QString& name)
{
    if (openKey_.isEmpty())
        return false;
    const bool fromWritten = written().Open(openKey_) && written().DeleteValue(name);
    const bool fromOther = other().Open(openKey_) && other().DeleteValue(name);
    return fromWritten || fromOther;
}

bool UiSettingsStore::DeleteKey(const QString& key, bool admin)
{
    const bool fromLocations = locations_.DeleteKey(key, admin);
    const bool fromCustomize = customize_.DeleteKey(key, admin);
    return fromLocations || fromCustomize;
}

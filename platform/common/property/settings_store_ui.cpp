/*
 * Holds the layout and customisation state in two in-memory INI documents shared by the whole
 * process, with one mutex guarding them and the settings path. A store object carries only its
 * target and the name of its open key, so stores with the same target see each other's changes at
 * once. Reading and writing values touches memory alone; the static load, save and remove
 * functions are what reach the disk. SetConfPath has to come first: while the path is empty,
 * loading gives an empty state and saving does nothing.
 */
#include "common/property/settings_store_ui.h"

#include "common/property/main.h"
#include "common/property/settings_store_ini.h"

#include <QMutex>

namespace Kestrova::Property {

namespace {

struct UiState {
    QMutex mutex;
    fos::wpath_class settingsFile;
    IniDocument locations;
    IniDocument customize;
};

UiState& state()
{
    // Built on first use. QMutex is not recursive, so a function that holds the lock must not call
    // another one that takes it.
    static UiState s;
    return s;
}

IniDocument& documentOf(SettingsStoreUI::Target target)
{
    return target == SettingsStoreUI::Target::Locations ? state().locations : state().customize;
}

// The caller holds the mutex. Only the last extension is dropped and the suffix is joined without
// a separator: "/a/my.cut.ini" with ".locations.ini" gives "/a/my.cut.locations.ini".
fos::wpath_class besideSettings(const char16_t* suffix)
{
    const fos::wpath_class& file = state().settingsFile;
    if (file.empty())
        return {};
    std::filesystem::path p = file.path().parent_path() / file.path().stem();
    p += std::u16string(suffix);
    return fos::wpath_class(p);
}

// The caller holds the mutex. The document is emptied first, so a load that fails leaves nothing
// of the previous state behind.
bool loadInto(IniDocument& doc, const fos::wpath_class& file)
{
    doc.clear();
    if (file.empty())
        return false;
    try {
        bool existed = false;
        doc = readSettingsFile(file.path(), existed);
        return !doc.empty();
    } catch (const FormatError& e) {
        doc.clear();
        // The window layout files, the user's own under the XDG config folder.
        const fos::wpath_class aside = setAsideSettingsFile(file, File::Bound::usersOwnFile());
        theProp.addMessage(
            QStringLiteral("画面配置のファイル %1 が壊れていたため、既定の配置を使います。%2\n(%3)")
                .arg(file.toQString(),
                     aside.empty() ? QString()
                                   : QStringLiteral("壊れたファイルは %1 として残しました。").arg(aside.toQString()),
                     QString::fromStdString(e.what())));
    } catch (const ReadError& e) {
        // Unlike the damaged file above, a file that could not be read stays where it is.
        doc.clear();
        theProp.addMessage(QStringLiteral("画面配置のファイル %1 を読めなかったため、既定の配置を使います。\n(%2)")
                               .arg(file.toQString(), QString::fromStdString(e.what())));
    }
    return false;
}

bool removeFile(IniDocument& doc, const fos::wpath_class& file)
{
    doc.clear();
    if (file.empty())
        return true;
    std::error_code ec;
    // A file that was never there sets no error, so it counts as removed. The memory is already
    // cleared even when the removal fails.
    std::filesystem::remove(file.path(), ec);
    return !ec;
}

} // namespace

SettingsStoreUI::SettingsStoreUI(bool, bool, Target target) : target_(target) {}

bool SettingsStoreUI::Open(const QString& key)
{
    QMutexLocker lock(&state().mutex);
    // Forgetting the old key first means that a failed Open leaves the store closed, and later
    // reads and writes answer false instead of reaching the previous key.
    key_.clear();
    if (!documentOf(target_).hasSection(key))
        return false;
    key_ = key;
    return true;
}

bool SettingsStoreUI::CreateKey(const QString& key)
{
    QMutexLocker lock(&state().mutex);
    key_.clear();
    if (!IniDocument::isValidSectionName(key))
        return false;
    documentOf(target_).ensureSection(key);
    key_ = key;
    return true;
}

bool SettingsStoreUI::Read(const QString& name, QString& value) const
{
    QMutexLocker lock(&state().mutex);
    if (key_.isEmpty())
        return false;
    // The section is looked up by name on each call, so a key that another store has deleted
    // simply reads as missing.
    const auto v = documentOf(target_).value(key_, name);
    if (!v)
        return false;
    value = *v;
    return true;
}

// Takes no lock itself, because the text overload does and a second lock on the same thread would
// hang. The whole text must be a number: "12" reads as 12, "12px" gives false and leaves value as
// it was.
bool SettingsStoreUI::Read(const QString& name, int& value) const
{
    QString text;
    if (!Read(name, text))
        return false;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

bool SettingsStoreUI::Read(const QString& name, QByteArray& value) const
{
    QString text;
    if (!Read(name, text))
        return false;
    // Strict decoding refuses damaged text as a whole; the default mode would skip the bad
    // characters and hand back shifted bytes.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    value = *decoded;
    return true;
}

bool SettingsStoreUI::Write(const QString& name, const QString& value)
{
    QMutexLocker lock(&state().mutex);
    // The name is checked here because a bad one should answer false. The change stays in memory
    // until the matching save function runs.
    if (key_.isEmpty() || !IniDocument::isValidKey(name))
        return false;
    documentOf(target_).setValue(key_, name, value);
    return true;
}

bool SettingsStoreUI::Write(const QString& name, int value) { return Write(name, QString::number(value)); }

bool SettingsStoreUI::Write(const QString& name, const QByteArray& value)
{
    return Write(name, QString::fromLatin1(value.toBase64()));
}

bool SettingsStoreUI::DeleteValue(const QString& name)
{
    QMutexLocker lock(&state().mutex);
    return !key_.isEmpty() && documentOf(target_).removeValue(key_, name);
}

bool SettingsStoreUI::DeleteKey(const QString& key, bool)
{
    QMutexLocker lock(&state().mutex);
    IniDocument& doc = documentOf(target_);
    // The slash keeps siblings apart: deleting "Bars" also takes "Bars/Main" but not "Bars2".
    const QString prefix = foldName(key) + u'/';
    // Names are gathered before anything is removed, since removing a section inside the index
    // loop would shift the ones after it.
    QStringList doomed;
    for (std::size_t s = 0; s < doc.sectionCount(); ++s) {
        if (doc.isBrokenHeader(s))
            continue;
        const QString name = doc.sectionName(s);
        if (foldName(name) == foldName(key) || foldName(name).startsWith(prefix))
            doomed.push_back(name);
    }
    for (const QString& name : doomed)
        doc.removeSection(name);
    // Closes this store if its own key went away. Other store objects keep their key name.
    if (doomed.contains(key_, Qt::CaseInsensitive))
        key_.clear();
    return !doomed.isEmpty();
}

void SettingsStoreUI::SetConfPath(const fos::wpath_class& settingsFile)
{
    QMutexLocker lock(&state().mutex);
    // Changes the path alone; the documents in memory are neither reloaded nor cleared.
    state().settingsFile = settingsFile;
}

fos::wpath_class SettingsStoreUI::LocationsFile()
{
    QMutexLocker lock(&state().mutex);
    return besideSettings(u".locations.ini");
}

fos::wpath_class SettingsStoreUI::CustomizeFile()
{
    QMutexLocker lock(&state().mutex);
    return besideSettings(u".customize.ini");
}

bool SettingsStoreUI::IsExistsLocationsFile()
{
    const fos::wpath_class f = LocationsFile();
    return !f.empty() && fos::is_regular(f);
}

bool SettingsStoreUI::IsExistsCustomizeFile()
{
    const fos::wpath_class f = CustomizeFile();
    return !f.empty() && fos::is_regular(f);
}

bool SettingsStoreUI::RemoveLocationsFile()
{
    // The path is fetched before locking because LocationsFile takes the same mutex; the other
    // order would deadlock. The load, save and remove functions below and their customisation
    // twins follow the same order.
    const fos::wpath_class f = LocationsFile();
    QMutexLocker lock(&state().mutex);
    return removeFile(state().locations, f);
}

bool SettingsStoreUI::RemoveCustomizeFile()
{
    const fos::wpath_class f = CustomizeFile();
    QMutexLocker lock(&state().mutex);
    return removeFile(state().customize, f);
}

bool SettingsStoreUI::LoadLocations()
{
    const fos::wpath_class f = LocationsFile();
    QMutexLocker lock(&state().mutex);
    return loadInto(state().locations, f);
}

bool SettingsStoreUI::LoadCustomize()
{
    const fos::wpath_class f = CustomizeFile();
    QMutexLocker lock(&state().mutex);
    return loadInto(state().customize, f);
}

void SettingsStoreUI::SaveLocations()
{
    const fos::wpath_class f = LocationsFile();
    QMutexLocker lock(&state().mutex);
    // The lock is held through the write, so no other store can change the document halfway. An
    // empty document is written too.
    if (!f.empty())
        writeSettingsFile(f.path(), state().locations, File::Bound::usersOwnFile());
}

void SettingsStoreUI::SaveCustomize()
{
    const fos::wpath_class f = CustomizeFile();
    QMutexLocker lock(&state().mutex);
    if (!f.empty())
        writeSettingsFile(f.path(), state().customize, File::Bound::usersOwnFile());
}

bool SettingsStoreUI::IsEmpty()
{
    QMutexLocker lock(&state().mutex);
    // Looks at the layout alone; loaded customisation does not count.
    return state().locations.empty();
}

void SettingsStoreUI::Release()
{
    QMutexLocker lock(&state().mutex);
    state().locations.clear();
    state().customize.clear();
}

} // namespace Kestrova::Property

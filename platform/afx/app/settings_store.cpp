/*
 * Keeps settings in one process-wide tree of folded key paths and folded value names behind a
 * single mutex, and makes the store objects that reach it. A store opens or creates a key first,
 * which sets its key_; the reads, writes and value deletions that follow work on that path. Since
 * key_ is a path and no pointer into the tree, another store may delete the key in between: reads
 * then fail, and a write makes the key again. The registered store class and profile file are
 * plain globals outside that mutex.
 */
#include "afx/app/settings_store.h"

#include <QHash>
#include <QVariant>

#include <map>
#include <mutex>
#include <utility>

IMPLEMENT_DYNCREATE(CSettingsStore, CObject)

namespace {

// Key paths and value names both pass through here, so what is stored and what is looked up agree:
// "\\Software\\Tool\\" becomes "software/tool". Letters beyond A to Z keep their case, and a
// doubled separator inside a path stays, so "a//b" and "a/b" are two keys.
QString fold(const QString& name)
{
    QString folded = name;
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
        else if (c == u'\\')
            c = u'/';
    }
    while (folded.endsWith(u'/'))
        folded.chop(1);
    while (folded.startsWith(u'/'))
        folded.remove(0, 1);
    return folded;
}

struct MemoryTree {
    std::mutex lock;
    std::map<QString, QHash<QString, QVariant>> keys; // folded path -> folded name -> value
};

MemoryTree& tree()
{
    static MemoryTree instance;
    return instance;
}

const CRuntimeClass* storeClass = nullptr;
ProfileFile* profileFile = nullptr;

} // namespace

bool CSettingsStore::Open(const QString& key)
{
    const QString path = fold(key);
    std::lock_guard guard(tree().lock);
    // Finds only keys that were created themselves: after CreateKey("a/b") alone, opening "a"
    // fails. A failed open leaves the key that was open before.
    if (!tree().keys.count(path))
        return false;
    key_ = path;
    return true;
}

bool CSettingsStore::CreateKey(const QString& key)
{
    const QString path = fold(key);
    if (path.isEmpty())
        return false;
    std::lock_guard guard(tree().lock);
    // Adds an empty key when there is none and leaves the values of an existing one alone.
    tree().keys[path];
    key_ = path;
    return true;
}

bool CSettingsStore::Read(const QString& name, QString& value)
{
    std::lock_guard guard(tree().lock);
    const auto it = tree().keys.find(key_);
    if (key_.isEmpty() || it == tree().keys.end() || !it->second.contains(fold(name)))
        return false;
    const QVariant v = it->second.value(fold(name));
    // The stored type must match, nothing is converted: an integer 5 is not read as the text "5".
    // On failure the caller's value stays as it was.
    if (v.typeId() != QMetaType::QString)
        return false;
    value = v.toString();
    return true;
}

bool CSettingsStore::Read(const QString& name, int& value)
{
    std::lock_guard guard(tree().lock);
    const auto it = tree().keys.find(key_);
    if (key_.isEmpty() || it == tree().keys.end() || !it->second.contains(fold(name)))
        return false;
    const QVariant v = it->second.value(fold(name));
    if (v.typeId() != QMetaType::Int)
        return false;
    value = v.toInt();
    return true;
}

bool CSettingsStore::Read(const QString& name, QByteArray& value)
{
    std::lock_guard guard(tree().lock);
    const auto it = tree().keys.find(key_);
    if (key_.isEmpty() || it == tree().keys.end() || !it->second.contains(fold(name)))
        return false;
    const QVariant v = it->second.value(fold(name));
    if (v.typeId() != QMetaType::QByteArray)
        return false;
    value = v.toByteArray();
    return true;
}

namespace {

bool writeValue(const QString& key, const QString& name, QVariant value)
{
    if (key.isEmpty())
        return false;
    std::lock_guard guard(tree().lock);
    // The key is made again if it was deleted since it was opened; a value of the same folded name
    // is replaced.
    tree().keys[key].insert(fold(name), std::move(value));
    return true;
}

} // namespace

// A store made read-only still accepts writes: the framework makes its
// store that way for saving too.
bool CSettingsStore::Write(const QString& name, const QString& value) { return writeValue(key_, name, value); }
bool CSettingsStore::Write(const QString& name, int value) { return writeValue(key_, name, value); }
bool CSettingsStore::Write(const QString& name, const QByteArray& value) { return writeValue(key_, name, value); }

bool CSettingsStore::DeleteValue(const QString& name)
{
    std::lock_guard guard(tree().lock);
    const auto it = tree().keys.find(key_);
    return !key_.isEmpty() && it != tree().keys.end() && it->second.remove(fold(name)) > 0;
}

bool CSettingsStore::DeleteKey(const QString& key, bool)
{
    const QString path = fold(key);
    if (path.isEmpty())
        return false;
    std::lock_guard guard(tree().lock);
    bool removed = false;
    for (auto it = tree().keys.begin(); it != tree().keys.end();) {
        // The added "/" spares siblings: deleting "a/b" takes "a/b/c" but not "a/bc". The scan
        // covers the whole map because "a/b-c" sorts between "a/b" and "a/b/c".
        if (it->first == path || it->first.startsWith(path + u'/')) {
            it = tree().keys.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

void CSettingsStore::resetMemoryStore()
{
    std::lock_guard guard(tree().lock);
    tree().keys.clear();
}

bool CSettingsStoreSP::SetRuntimeClass(const CRuntimeClass* record)
{
    // A class without a factory is refused here because Create() depends on it. Null passes and
    // brings back the plain CSettingsStore.
    if (record && (!record->IsDerivedFrom(RUNTIME_CLASS(CSettingsStore)) || !record->m_pfnCreateObject))
        return false;
    storeClass = record;
    return true;
}

CSettingsStore& CSettingsStoreSP::Create(bool admin, bool readOnly)
{
    // The factory takes no arguments, so admin and readOnly reach only the plain class. Either way
    // the store of an earlier Create() ends, and references to it with it.
    if (storeClass && storeClass != RUNTIME_CLASS(CSettingsStore)) {
        store_.reset(storeClass->CreateObject());
        auto* store = static_cast<CSettingsStore*>(store_.get());
        return *store;
    }
    store_ = std::make_unique<CSettingsStore>(admin, readOnly);
    return static_cast<CSettingsStore&>(*store_);
}

void AfxSetProfileFile(ProfileFile* file) { profileFile = file; }
ProfileFile* AfxGetProfileFile() { return profileFile; }

// Remembers the file registered now, so the batch begins and ends on the same object even if
// another is registered meanwhile.
AfxProfileWriteBatch::AfxProfileWriteBatch() : file_(profileFile)
{
    if (file_)
        file_->beginBatch();
}

AfxProfileWriteBatch::~AfxProfileWriteBatch() { finish(); }

bool AfxProfileWriteBatch::finish()
{
    // Clearing file_ first makes a second call, such as the destructor's after finish(), do
    // nothing and answer true.
    ProfileFile* file = std::exchange(file_, nullptr);
    return !file || file->endBatch();
}

AfxProfileReadScope::AfxProfileReadScope() : file_(profileFile)
{
    if (file_)
        file_->beginReads();
}

AfxProfileReadScope::~AfxProfileReadScope()
{
    if (file_)
        file_->endReads();
}

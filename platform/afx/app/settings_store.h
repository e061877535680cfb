// CSettingsStore: keys with named values in the manner of a registry (open
// or create a key, "\\" or "/" separating its parts, then read and write
// texts, integers and bytes); stands on no Qt class. This store keeps its
// tree in memory for the run, shared by every store object of the process;
// a derived class (the layout store of common) keeps it in files. Names
// compare without regard to ASCII case.
//
// CSettingsStoreSP makes the stores the framework uses: of the class set
// with SetRuntimeClass (a CSettingsStore class with a factory), else
// CSettingsStore.
//
// ProfileFile: the INI file behind the profile calls of an application
// without a registry key; common implements it on its INI store and
// registers it with AfxSetProfileFile when it loads, so this layer never
// includes common.
#pragma once

#include "afx/obj/object.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class CSettingsStore : public CObject {
    DECLARE_DYNCREATE(CSettingsStore)
public:
    CSettingsStore() = default;
    CSettingsStore(bool admin, bool readOnly) : admin_(admin), readOnly_(readOnly) {}

    virtual bool Open(const QString& key);
    virtual bool CreateKey(const QString& key);
    virtual void Close() { key_.clear(); }

    virtual bool Read(const QString& name, QString& value);
    virtual bool Read(const QString& name, int& value);
    virtual bool Read(const QString& name, QByteArray& value);
    virtual bool Write(const QString& name, const QString& value);
    virtual bool Write(const QString& name, int value);
    virtual bool Write(const QString& name, const QByteArray& value);
    virtual bool DeleteValue(const QString& name);
    // Removes a key and every key below it.
    virtual bool DeleteKey(const QString& key, bool admin = false);

    // Forgets the whole in-memory tree (tests).
    static void resetMemoryStore();

protected:
    bool admin_ = false;
    bool readOnly_ = false;
    QString key_; // folded path of the open key, empty when none
};

class CSettingsStoreSP {
public:
    static bool SetRuntimeClass(const CRuntimeClass* record);
    CSettingsStoreSP() = default;
    // A new store of the set class; it lives as long as this object.
    CSettingsStore& Create(bool admin, bool readOnly);

private:
    std::unique_ptr<CObject> store_;
};

class ProfileFile {
public:
    virtual ~ProfileFile() = default;
    virtual std::optional<QString> read(const QString& file, const QString& section, const QString& entry) = 0;
    // Writes the value (nullopt removes the entry) and has the file on disk
    // before it returns, or, inside a batch, when the batch ends; false when
    // it could not be written.
    virtual bool write(const QString& file, const QString& section, const QString& entry,
                       const std::optional<QString>& value) = 0;
    // A batch (batches nest): the writes gather in memory, reads see them,
    // and the end of the outermost batch writes each file once; endBatch
    // answers false when a file could not be written.
    virtual void beginBatch() {}
    virtual bool endBatch() { return true; }
    // A read scope (scopes nest): the first read of a file parses it, the
    // later reads of the scope answer from that parse; a write of the file
    // drops it, so reads after the write see the write. The end of the
    // outermost scope drops every parse: a read outside a scope reads the
    // file as it is then.
    virtual void beginReads() {}
    virtual void endReads() {}
};

void AfxSetProfileFile(ProfileFile* file);
ProfileFile* AfxGetProfileFile();

// The profile writes of its life as one batch of the registered profile
// file: many entries cost one write of the file instead of one each.
class AfxProfileWriteBatch {
public:
    AfxProfileWriteBatch();
    AfxProfileWriteBatch(const AfxProfileWriteBatch&) = delete;
    AfxProfileWriteBatch& operator=(const AfxProfileWriteBatch&) = delete;
    // Ends the batch unless finish() did.
    ~AfxProfileWriteBatch();
    // Ends the batch now; false when the gathered writes did not reach the
    // disk.
    bool finish();

private:
    ProfileFile* file_;
};

// The profile reads of its life as one read scope of the registered profile
// file: many entries read cost one parse of the file instead of one each.
// Writes still reach the disk when their call returns.
class AfxProfileReadScope {
public:
    AfxProfileReadScope();
    AfxProfileReadScope(const AfxProfileReadScope&) = delete;
    AfxProfileReadScope& operator=(const AfxProfileReadScope&) = delete;
    ~AfxProfileReadScope();

private:
    ProfileFile* file_;
};

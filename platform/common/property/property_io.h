// Typed reads and writes of the keys of one section of a settings store.
// A read answers whether the key held a value of the asked form; when it
// did not (missing, malformed, out of the type's range) the value becomes
// the given default. Paths are stored relative to the folder member when
// one is set and the path lies inside it, so that a folder can move.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/settings_store_ini.h"

#include "os/types/bgr24u.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>

namespace Kestrova::Property {

class IO {
public:
    // Joins a list's key and an element's index: key + s_dot + "3".
    inline static const QString s_dot = QStringLiteral(".");
    // Joined to a list's key for the number of its elements.
    inline static const QString s_size = QStringLiteral(".size");

    // A section name and the names it had in older files, newest first.
    explicit IO(QString section, QStringList oldSections = {});

    // Finds the section in the store under its name or, failing that, the
    // first of the older names present; false when none is there. Reads
    // and writes go to the section found.
    bool open(const SettingsStoreINI& store);
    // Makes the section (under its current name) in a store opened for
    // writing; false for a store opened for reading.
    bool create(SettingsStoreINI& store);
    void close() { opened_.clear(); }
    bool isOpen() const { return !opened_.isEmpty(); }

    const QString& section() const { return section_; }
    const QStringList& oldSections() const { return oldSections_; }
    // The name under which open() found the section; empty when closed.
    const QString& openedSection() const { return opened_; }

    void setFolder(const fos::wpath_class& folder) { folder_ = folder; }
    void clearFolder() { folder_ = fos::wpath_class(); }
    const fos::wpath_class& folder() const { return folder_; }

    bool read(const SettingsStoreINI& store, const QString& key, std::uint32_t& value, std::uint32_t def) const;
    bool read(const SettingsStoreINI& store, const QString& key, std::int32_t& value, std::int32_t def) const;
    bool read(const SettingsStoreINI& store, const QString& key, float& value, float def) const;
    // Wide forms, for items with limits: a value beyond the 32-bit or float
    // range still reads and is then clamped by the item.
    bool read(const SettingsStoreINI& store, const QString& key, long long& value, long long def) const;
    bool read(const SettingsStoreINI& store, const QString& key, double& value, double def) const;
    bool read(const SettingsStoreINI& store, const QString& key, bool& value, bool def) const;
    bool read(const SettingsStoreINI& store, const QString& key, QString& value, const QString& def) const;
    bool read(const SettingsStoreINI& store, const QString& key, fos::wpath_class& value,
              const fos::wpath_class& def) const;
    bool read(const SettingsStoreINI& store, const QString& key, QUuid& value, const QUuid& def) const;
    // A colour as its 32-bit word (lists of colours).
    bool read(const SettingsStoreINI& store, const QString& key, SIMD::Bgr24u& value, SIMD::Bgr24u def) const
    {
        std::uint32_t word = 0;
        const bool found = read(store, key, word, def.value);
        value = SIMD::Bgr24u(word);
        return found;
    }

    // Writes throw as SettingsStoreINI::setValue does, and
    // std::logic_error when the section is not open or created.
    void write(SettingsStoreINI& store, const QString& key, std::uint32_t value) const;
    void write(SettingsStoreINI& store, const QString& key, std::int32_t value) const;
    void write(SettingsStoreINI& store, const QString& key, float value) const;
    void write(SettingsStoreINI& store, const QString& key, bool value) const;
    void write(SettingsStoreINI& store, const QString& key, const QString& value) const;
    void write(SettingsStoreINI& store, const QString& key, const fos::wpath_class& value) const;
    void write(SettingsStoreINI& store, const QString& key, const QUuid& value) const;
    void write(SettingsStoreINI& store, const QString& key, const SIMD::Bgr24u& value) const
    {
        write(store, key, value.value);
    }
    // Without this a text literal would choose the bool form.
    void write(SettingsStoreINI& store, const QString& key, const char16_t* value) const
    {
        write(store, key, QString::fromUtf16(value));
    }

    // Removes a key of the open section; false when it was not there.
    bool remove(SettingsStoreINI& store, const QString& key) const;
    // The number of keys of the open section.
    std::size_t keyCount(const SettingsStoreINI& store) const;

    // The text forms, exposed for the items and the tests.
    static QString toText(float value);
    static QString toText(const QUuid& value);
    QString pathToText(const fos::wpath_class& path) const;
    fos::wpath_class pathFromText(const QString& text) const;

private:
    std::optional<QString> text(const SettingsStoreINI& store, const QString& key) const;
    void put(SettingsStoreINI& store, const QString& key, const QString& text) const;

    QString section_;
    QStringList oldSections_;
    QString opened_;
    fos::wpath_class folder_;
};

} // namespace Kestrova::Property

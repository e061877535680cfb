// Settings sections and their typed items. A section is one named INI
// section with older names it may still be found under; its items register
// with it on construction and are loaded and saved together. Copying a
// section copies its values; the copy's items stay registered with the copy.
#pragma once

#include "common/property/property_io.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Kestrova::Property {

class Section;

class ItemBase {
public:
    virtual ~ItemBase() = default;
    const QString& key() const { return key_; }

    // Takes the stored value, or the default when the key is missing or its
    // text is not a value of the item's form.
    virtual void load(const IO& io, const SettingsStoreINI& store) = 0;
    virtual void save(const IO& io, SettingsStoreINI& store) const = 0;
    virtual void reset() = 0;

protected:
    // Registers with owner, unless owner is null (an item kept only for the
    // run, never stored).
    ItemBase(Section* owner, QString key);
    ItemBase(const ItemBase&) = default;
    ItemBase& operator=(const ItemBase&) = default;

private:
    QString key_;
};

template <class T>
class DataT : public ItemBase {
public:
    DataT(Section* owner, QString key, T def) : ItemBase(owner, std::move(key)), def_(def), value_(std::move(def)) {}

    const T& get() const { return value_; }
    void set(const T& value) { value_ = value; }
    operator const T&() const { return value_; }
    // For callers that edit the value where it is (a switch a page binds).
    T& value() { return value_; }
    const T& defaultValue() const { return def_; }

    void load(const IO& io, const SettingsStoreINI& store) override { io.read(store, key(), value_, def_); }
    void save(const IO& io, SettingsStoreINI& store) const override { io.write(store, key(), value_); }
    void reset() override { value_ = def_; }

private:
    T def_;
    T value_;
};

class _DataBool : public DataT<bool> {
public:
    _DataBool(Section* owner, QString key, bool def) : DataT<bool>(owner, std::move(key), def) {}
};

// A number with a minimum and a maximum. Every value it takes, set or
// loaded, is brought into the limits: below the minimum gives the minimum,
// above the maximum the maximum, and NaN (outside every limit) the default.
template <class T>
class DataMinMaxT : public ItemBase {
    static_assert(std::is_arithmetic_v<T>);

public:
    // Throws std::invalid_argument when minimum > maximum or the default
    // lies outside them.
    DataMinMaxT(Section* owner, QString key, T def, T minimum, T maximum)
        : ItemBase(owner, std::move(key)), def_(def), min_(minimum), max_(maximum), value_(def)
    {
        if (!(min_ <= max_) || !(def_ >= min_ && def_ <= max_))
            throw std::invalid_argument("settings item \"" + this->key().toStdString() +
                                        "\": default outside its limits");
    }

    const T& get() const { return value_; }
    void set(T value) { value_ = clamped(value); }
    operator const T&() const { return value_; }
    const T& defaultValue() const { return def_; }
    const T& minimum() const { return min_; }
    const T& maximum() const { return max_; }

    T clamped(T value) const
    {
        if constexpr (std::is_floating_point_v<T>)
            if (std::isnan(value))
                return def_;
        if (value < min_)
            return min_;
        if (value > max_)
            return max_;
        return value;
    }

    // Read in a wider type, so that a value beyond T's range is clamped to
    // the limits like any other value outside them.
    void load(const IO& io, const SettingsStoreINI& store) override
    {
        if constexpr (std::is_floating_point_v<T>) {
            double v = 0;
            io.read(store, key(), v, double(def_));
            value_ = std::isnan(v) ? def_ : v < double(min_) ? min_ : v > double(max_) ? max_ : clamped(T(v));
        } else {
            static_assert(sizeof(T) < sizeof(long long) || std::is_signed_v<T>);
            long long v = 0;
            io.read(store, key(), v, static_cast<long long>(def_));
            value_ = v < static_cast<long long>(min_) ? min_ : v > static_cast<long long>(max_) ? max_ : T(v);
        }
    }
    void save(const IO& io, SettingsStoreINI& store) const override { io.write(store, key(), value_); }
    void reset() override { value_ = def_; }

private:
    T def_;
    T min_;
    T max_;
    T value_;
};

// A list stored as key + IO::s_size (the count) and key + IO::s_dot + i.
template <class T>
class DataVec : public ItemBase {
public:
    DataVec(Section* owner, QString key, std::vector<T> def = {})
        : ItemBase(owner, std::move(key)), def_(def), values_(std::move(def))
    {
    }

    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    // Throws std::out_of_range for an index outside the list.
    const T& at(std::int32_t index) const
    {
        if (index < 0 || std::size_t(index) >= values_.size())
            throw std::out_of_range("settings list \"" + key().toStdString() + "\": index " + std::to_string(index) +
                                    " of " + std::to_string(values_.size()));
        return values_[std::size_t(index)];
    }
    T& at(std::int32_t index) { return const_cast<T&>(static_cast<const DataVec*>(this)->at(index)); }
    void push_back(const T& v) { values_.push_back(v); }
    void clear() { values_.clear(); }
    const std::vector<T>& get() const { return values_; }
    void set(std::vector<T> v) { values_ = std::move(v); }
    std::vector<T>& value() { return values_; }
    const std::vector<T>& defaultValue() const { return def_; }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

    void load(const IO& io, const SettingsStoreINI& store) override
    {
        std::uint32_t n = 0;
        if (!io.read(store, key() + IO::s_size, n, 0)) {
            values_ = def_;
            return;
        }
        // A count cannot exceed the keys there are; a damaged count must
        // not make the reader loop or allocate for billions of elements.
        n = std::uint32_t(std::min<std::size_t>(n, io.keyCount(store)));
        values_.clear();
        values_.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            T v{};
            io.read(store, key() + IO::s_dot + QString::number(i), v, T{});
            values_.push_back(std::move(v));
        }
    }
    void save(const IO& io, SettingsStoreINI& store) const override
    {
        const std::uint32_t n = std::uint32_t(values_.size());
        for (std::uint32_t i = 0; i < n; ++i)
            io.write(store, key() + IO::s_dot + QString::number(i), values_[i]);
        io.write(store, key() + IO::s_size, n);
        // Elements of a longer list written before would outlive it.
        for (std::uint32_t i = n; io.remove(store, key() + IO::s_dot + QString::number(i)); ++i) {}
    }
    void reset() override { values_ = def_; }

private:
    std::vector<T> def_;
    std::vector<T> values_;
};

class Section {
public:
    explicit Section(QString name, QStringList oldNames = {});
    virtual ~Section() = default;
    Section(const Section&) = default;
    Section& operator=(const Section&) = default;

    const QString& key_section() const { return name_; }
    const QStringList& key_oldSections() const { return oldNames_; }

    // Loads every item from the section (or its first older name found);
    // when neither is there every item takes its default and the answer is
    // false.
    virtual bool load(const SettingsStoreINI& store);
    // Writes every item under the section's name; false when the store was
    // opened for reading.
    virtual bool save(SettingsStoreINI& store) const;
    // Every item back to its default.
    virtual void reset();

    std::vector<ItemBase*> items();
    std::vector<const ItemBase*> items() const;

protected:
    // For sections whose keys are more than their items; called with the
    // section open.
    virtual void loadItems(const IO& io, const SettingsStoreINI& store);
    virtual void saveItems(const IO& io, SettingsStoreINI& store) const;

private:
    friend class ItemBase;
    void registerItem(ItemBase* item);

    QString name_;
    QStringList oldNames_;
    // Item addresses relative to this section, so that a copy of a derived
    // section finds its own items.
    std::vector<std::ptrdiff_t> itemOffsets_;
};

} // namespace Kestrova::Property

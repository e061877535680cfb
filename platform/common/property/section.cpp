/*
 * Loads, saves and resets the items of a section as one group. Each item registers from its
 * constructor, and items() rebuilds the pointers in that order. load() and save() open the section
 * through a local IO, then hand over to loadItems() and saveItems(), which derived sections may
 * override.
 */
#include "common/property/section.h"

namespace Kestrova::Property {

ItemBase::ItemBase(Section* owner, QString key) : key_(std::move(key))
{
    if (owner)
        owner->registerItem(this);
}

Section::Section(QString name, QStringList oldNames) : name_(std::move(name)), oldNames_(std::move(oldNames)) {}

void Section::registerItem(ItemBase* item)
{
    // An offset stays valid in a copied section, where a pointer would still lead to the
    // original's item. This holds only for items that are part of the section object itself, such
    // as its members.
    itemOffsets_.push_back(reinterpret_cast<const char*>(item) - reinterpret_cast<const char*>(this));
}

std::vector<ItemBase*> Section::items()
{
    std::vector<ItemBase*> out;
    out.reserve(itemOffsets_.size());
    for (const std::ptrdiff_t off : itemOffsets_)
        out.push_back(reinterpret_cast<ItemBase*>(reinterpret_cast<char*>(this) + off));
    return out;
}

std::vector<const ItemBase*> Section::items() const
{
    std::vector<const ItemBase*> out;
    out.reserve(itemOffsets_.size());
    for (const std::ptrdiff_t off : itemOffsets_)
        out.push_back(reinterpret_cast<const ItemBase*>(reinterpret_cast<const char*>(this) + off));
    return out;
}

bool Section::load(const SettingsStoreINI& store)
{
    IO io(name_, oldNames_);
    if (!io.open(store)) {
        reset();
        return false;
    }
    loadItems(io, store);
    return true;
}

bool Section::save(SettingsStoreINI& store) const
{
    IO io(name_, oldNames_);
    // create() uses the current name, so values loaded from an older section are saved under the
    // new one, which load() then finds first.
    if (!io.create(store))
        return false;
    saveItems(io, store);
    return true;
}

void Section::reset()
{
    for (ItemBase* item : items())
        item->reset();
}

void Section::loadItems(const IO& io, const SettingsStoreINI& store)
{
    for (ItemBase* item : items())
        item->load(io, store);
}

void Section::saveItems(const IO& io, SettingsStoreINI& store) const
{
    for (const ItemBase* item : items())
        item->save(io, store);
}

} // namespace Kestrova::Property

/*
 * Keeps the run-time class records: a lock-guarded list for lookup by name, and the base-pointer
 * chain that kind tests walk.
 */
#include "afx/obj/object.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Registry {
    std::mutex lock;
    std::vector<const CRuntimeClass*> records;
};

Registry& registry()
{
    // Built on first use, because records register during static initialisation, whose order
    // across source files isn't fixed.
    static Registry instance;
    return instance;
}

} // namespace

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starts at the class itself, so a class counts as derived from itself; a null base gives
    // false.
    for (const CRuntimeClass* record = this; record; record = record->m_pBaseClass)
        if (record == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // With duplicate names, the record registered first wins.
    for (const CRuntimeClass* record : r.records)
        if (std::strcmp(record->m_lpszClassName, className) == 0)
            return record;
    return nullptr;
}

void CRuntimeClass::Register(const CRuntimeClass* record)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.records.push_back(record);
}

const CRuntimeClass* CObject::GetThisClass()
{
    static const CRuntimeClass record{"CObject", nullptr, nullptr};
    return &record;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

[[maybe_unused]] static const bool objectEntered = (CRuntimeClass::Register(CObject::GetThisClass()), true);

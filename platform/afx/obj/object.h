// CObject: the root of the framework's classes; stands on no Qt class (a
// plain C++ object). It adds run-time class records: a class's name, its
// base's record and its factory or none, so callers test kinds
// (IsKindOf), create objects by record (CreateObject) and find a record by
// its class name (CRuntimeClass::FromName).
//
// A class declares its record with DECLARE_DYNAMIC (type queries) or
// DECLARE_DYNCREATE (also created by record) in its body, and defines it
// with IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE (class, base) in one .cpp,
// which also enters the record in the by-name lookup when the library or
// module loads.
#pragma once

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)();

    // A new object of the class, or nullptr when the class has no factory.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The record entered under this class name, or nullptr.
    static const CRuntimeClass* FromName(const char* className);
    // Enters a record in the by-name lookup (done by IMPLEMENT_...).
    static void Register(const CRuntimeClass* record);
};

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    static const CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* record) const { return GetRuntimeClass()->IsDerivedFrom(record); }
};

#define RUNTIME_CLASS(cls) (cls::GetThisClass())

#define DECLARE_DYNAMIC(cls)                                                                                           \
public:                                                                                                                \
    static const CRuntimeClass* GetThisClass();                                                                        \
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }

#define DECLARE_DYNCREATE(cls)                                                                                         \
    DECLARE_DYNAMIC(cls)                                                                                               \
    static CObject* CreateObject();

#define CELVANE_IMPLEMENT_RUNTIME(cls, base, factory)                                                                  \
    const CRuntimeClass* cls::GetThisClass()                                                                           \
    {                                                                                                                  \
        static const CRuntimeClass record{#cls, base::GetThisClass(), factory};                                        \
        return &record;                                                                                                \
    }                                                                                                                  \
    [[maybe_unused]] static const bool cls##RuntimeClassEntered = (CRuntimeClass::Register(cls::GetThisClass()), true);

#define IMPLEMENT_DYNAMIC(cls, base) CELVANE_IMPLEMENT_RUNTIME(cls, base, nullptr)

#define IMPLEMENT_DYNCREATE(cls, base)                                                                                 \
    CObject* cls::CreateObject() { return new cls; }                                                                   \
    CELVANE_IMPLEMENT_RUNTIME(cls, base, &cls::CreateObject)

// The object as the class of record, or nullptr when it is of another kind.
template <class T>
T* DynamicDowncast(CObject* object)
{
    return object && object->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(object) : nullptr;
}

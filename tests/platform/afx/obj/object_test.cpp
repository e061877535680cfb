/*
 * Checks the runtime class records and the exceptions that are identified by them. Two small
 * classes are asked for their kind, base and name, and an object is made through its record after
 * a lookup by name. The AfxThrow functions then throw pointers, which are caught as CException and
 * told apart by runtime class. A catcher gives its exception back with Delete and not with the
 * delete operator, because the memory exception is one shared object that has to survive it.
 */
#include "afx/obj/exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Has type information but no factory, the case in which CreateObject has nothing to call.
class TestShape : public CObject {
    DECLARE_DYNAMIC(TestShape)
};
class TestCircle : public TestShape {
    DECLARE_DYNCREATE(TestCircle)
};

} // namespace

// The second argument links a class to its base, and IsKindOf climbs these links. The definitions
// may stand outside the unnamed namespace because the global scope encloses it.
IMPLEMENT_DYNAMIC(TestShape, CObject)
IMPLEMENT_DYNCREATE(TestCircle, TestShape)

TEST(RuntimeClass, KindsFactoriesAndLookupByName)
{
    TestCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(TestCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(TestShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(TestShape().IsKindOf(RUNTIME_CLASS(TestCircle)));
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "TestCircle");
    // Records are compared by address, which works because a class has a single one.
    EXPECT_EQ(RUNTIME_CLASS(TestCircle)->m_pBaseClass, RUNTIME_CLASS(TestShape));

    EXPECT_EQ(RUNTIME_CLASS(TestShape)->CreateObject(), nullptr) << "a dynamic class without a factory";
    // The factory returns a new object that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CObject> made(CRuntimeClass::FromName("TestCircle")->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(TestCircle));
    EXPECT_EQ(DynamicDowncast<TestShape>(made.get()), made.get());
    EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
}

TEST(Exceptions, ThrownAsPointersAndDeletedByTheCatcher)
{
    try {
        AfxThrowFileException(CFileException::fileNotFound, ENOENT, QStringLiteral("/tmp/x.png"));
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        // The cast is unchecked; the assertion on the kind above is what makes it valid.
        auto* file = static_cast<CFileException*>(e);
        EXPECT_EQ(file->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(file->m_lOsError, ENOENT);
        QString text;
        EXPECT_TRUE(e->GetErrorMessage(text));
        EXPECT_TRUE(text.contains(QStringLiteral("/tmp/x.png")));
        // Comes last because file and e are the same object, and neither may be used after it.
        e->Delete();
    }
    CException* first = nullptr;
    CException* second = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        first = e;
        e->Delete(); // the static object survives
    }
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        second = e;
        e->Delete();
    }
    EXPECT_EQ(first, second) << "one static memory exception";
    // Used after two calls of Delete, which is valid for this exception alone, since it is static.
    EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CMemoryException)));
}

TEST(Exceptions, EveryKindHasItsThrowAndDescription)
{
    // The lambdas in the table capture nothing, so they convert to plain function pointers.
    struct Case {
        void (*raise)();
        const CRuntimeClass* kind;
    };
    const Case cases[] = {
        {[] { AfxThrowResourceException(); }, RUNTIME_CLASS(CResourceException)},
        {[] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException)},
        {[] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
        {[] { AfxThrowOleDispatchException(7, QStringLiteral("dispatch")); }, RUNTIME_CLASS(COleDispatchException)},
        {[] { AfxThrowArchiveException(CArchiveException::badIndex, QStringLiteral("パレットファイル")); },
         RUNTIME_CLASS(CArchiveException)},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (CException* e) {
            // Compares the exact class. IsKindOf would also accept a class derived from the
            // expected one.
            EXPECT_EQ(e->GetRuntimeClass(), c.kind);
            // The description needs the exception in flight, so it is asked for inside the
            // handler. It also has to come before Delete, because the captured exception holds
            // just the pointer and not a copy of the object.
            EXPECT_FALSE(AfxDescribeException(std::current_exception()).isEmpty());
            e->Delete();
        }
    }
    try {
        // Caught by the derived pointer type this time, which matches only if the function throws
        // a CArchiveException pointer and not one typed as its base.
        AfxThrowArchiveException(CArchiveException::badIndex, QStringLiteral("パレットファイル"));
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, 5);
        QString text;
        e->GetErrorMessage(text);
        EXPECT_TRUE(text.contains(QStringLiteral("パレットファイル")));
        e->Delete();
    }
}

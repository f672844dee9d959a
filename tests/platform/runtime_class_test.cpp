// SPDX-License-Identifier: MIT
// Run-time classes: registration by name, dynamic creation, derivation and message maps.
#include <lindqar/platform.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A host-style class that declares itself dynamically creatable.
class CTestRecord : public CCmdTarget {
  // Declares the class record and the creation function. It needs the matching IMPLEMENT_DYNCREATE
  // outside the class, which defines them.
  DECLARE_DYNCREATE(CTestRecord)
 public:
  // Dynamic creation passes no arguments, so the class needs a default constructor.
  CTestRecord() = default;
  // A recognizable start value: reading 42 back later shows that CreateObject really ran the
  // constructor.
  int m_value = 42;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The second argument links this record to that of its base. IsDerivedFrom follows these links, so
// it must name the real base class.
IMPLEMENT_DYNCREATE(CTestRecord, CCmdTarget)

BEGIN_MESSAGE_MAP(CTestRecord, CCmdTarget)
END_MESSAGE_MAP()

class CTestDerived : public CTestRecord {
  DECLARE_DYNCREATE(CTestDerived)
};

// Naming CTestRecord here, not CCmdTarget, gives the chain the extra level that the derivation
// test walks.
IMPLEMENT_DYNCREATE(CTestDerived, CTestRecord)

// Known by its class record, but not creatable.
class CTestFixed : public CObject {
  // This form gives the class a record but no creation function, so CreateObject has nothing to
  // call.
  DECLARE_DYNAMIC(CTestFixed)
};

IMPLEMENT_DYNAMIC(CTestFixed, CObject)

TEST(RuntimeClass, FromNameFindsRegisteredClassesExactly) {
  // These checks compare addresses: the lookup must return the very record that RUNTIME_CLASS
  // names, not an equal one.
  EXPECT_EQ(CRuntimeClass::FromName("CTestRecord"), RUNTIME_CLASS(CTestRecord));
  EXPECT_EQ(CRuntimeClass::FromName("CTestDerived"), RUNTIME_CLASS(CTestDerived));
  EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
  EXPECT_EQ(CRuntimeClass::FromName("CFile"), RUNTIME_CLASS(CFile));  // the library's own
  // The match is on the whole name and its case. A prefix, an empty name and null all give
  // nullptr.
  EXPECT_EQ(CRuntimeClass::FromName("ctestrecord"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CTestRecor"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  EXPECT_STREQ(RUNTIME_CLASS(CTestRecord)->m_lpszClassName, "CTestRecord");
  EXPECT_EQ(RUNTIME_CLASS(CTestRecord)->m_nObjectSize, static_cast<int>(sizeof(CTestRecord)));
}

TEST(RuntimeClass, CreateObjectMakesAnInstanceOfTheClass) {
  const CRuntimeClass* cls = CRuntimeClass::FromName("CTestRecord");
  ASSERT_NE(cls, nullptr);
  // CreateObject returns a new object that the caller owns, so the smart pointer takes it at once
  // and deletes it through CObject.
  std::unique_ptr<CObject> object(cls->CreateObject());
  ASSERT_NE(object, nullptr);
  // Identity is checked in two independent ways, by the class record here and by the C++ type in
  // the dynamic_cast below.
  EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(CTestRecord));
  auto* record = dynamic_cast<CTestRecord*>(object.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_value, 42);

  std::unique_ptr<CObject> derived(RUNTIME_CLASS(CTestDerived)->CreateObject());
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->GetRuntimeClass(), RUNTIME_CLASS(CTestDerived));

  // A class that cannot be created gives nullptr, so callers have to test the result.
  EXPECT_EQ(RUNTIME_CLASS(CTestFixed)->CreateObject(), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClass, DerivationFollowsTheBaseChain) {
  struct Case {
    const char* name;
    const CRuntimeClass* cls;
    const CRuntimeClass* base;
    bool derived;
  };
  // A class counts as derived from itself, and the walk goes from class to base only. CTestDerived
  // reaches CCmdTarget by way of CTestRecord, while CTestFixed hangs directly below CObject and
  // does not meet it. A null base gives false.
  const Case cases[] = {
      {"itself", RUNTIME_CLASS(CTestRecord), RUNTIME_CLASS(CTestRecord), true},
      {"direct base", RUNTIME_CLASS(CTestRecord), RUNTIME_CLASS(CCmdTarget), true},
      {"root", RUNTIME_CLASS(CTestDerived), RUNTIME_CLASS(CObject), true},
      {"two levels", RUNTIME_CLASS(CTestDerived), RUNTIME_CLASS(CCmdTarget), true},
      {"not upwards", RUNTIME_CLASS(CTestRecord), RUNTIME_CLASS(CTestDerived), false},
      {"a sibling", RUNTIME_CLASS(CTestFixed), RUNTIME_CLASS(CCmdTarget), false},
      {"exceptions", RUNTIME_CLASS(CInvalidArgException), RUNTIME_CLASS(CException), true},
      {"file exception is no simple one", RUNTIME_CLASS(CFileException), RUNTIME_CLASS(CSimpleException), false},
      {"null base", RUNTIME_CLASS(CTestRecord), nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // IsDerivedFrom returns a BOOL, so it is compared with FALSE to get a bool that matches the
    // table.
    EXPECT_EQ(c.cls->IsDerivedFrom(c.base) != FALSE, c.derived);
  }

  CTestDerived object;
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CTestRecord)));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CTestFixed)));
  const CTestFixed fixed;
  EXPECT_TRUE(fixed.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(fixed.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  // Seen through a reference to the root class, the object must still report its own class and not
  // that of the reference.
  const CObject& asBase = object;
  EXPECT_EQ(asBase.GetRuntimeClass(), RUNTIME_CLASS(CTestDerived));
}

}  // namespace

// SPDX-License-Identifier: MIT
// The running-instance record: its values, the list of live records, creation by class name.
#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/word_size.h"

namespace {

using lindqar::CDoredudUserId;

// The records listed in m_Users, head first.
std::vector<const CObject*> Listed() {
  // GetNext returns the element at pos and moves pos on, becoming null after the tail, so the loop
  // header has no step of its own. The result holds bare addresses, good for comparing only while
  // the records live.
  std::vector<const CObject*> out;
  CObList& users = CDoredudUserId::GetUsers();
  for (POSITION pos = users.GetHeadPosition(); pos != nullptr;) out.push_back(users.GetNext(pos));
  return out;
}

// Exposes the class's message maps.
struct MapProbe : CDoredudUserId {
  // MFC declares the map functions protected, so only a derived class can hand them out. MapProbe
  // declares no map itself, which is why the virtual call in Virtual() still ends at the map of
  // CDoredudUserId.
  static const AFX_MSGMAP* Own() { return CDoredudUserId::GetThisMessageMap(); }
  static const AFX_MSGMAP* Base() { return CCmdTarget::GetThisMessageMap(); }
  const AFX_MSGMAP* Virtual() const { return GetMessageMap(); }
};

TEST(UserId, AbsentArgumentsComeFromTheRunningProcess) {
  AfxSetAppName("HostApp");
  // The default share id is a clock reading in seconds. Bracketing the construction with two
  // readings keeps the test steady when the second changes in between.
  const long long before = static_cast<long long>(std::time(nullptr));
  CDoredudUserId user;
  const long long after = static_cast<long long>(std::time(nullptr));

  EXPECT_STREQ(user.GetAppName(), "HostApp");
  EXPECT_STREQ(user.GetAppVersion(), "Unknown");
  EXPECT_STREQ(user.GetUserId(), lindqar::qevGetUserName());
  // The address is the one text without a source in the process: it stays empty until SetUserEmail
  // is called.
  EXPECT_STREQ(user.GetUserEmail(), "");
  EXPECT_EQ(user.GetPid(), lindqar::test::ProcessNumber());
  EXPECT_STREQ(user.GetHostName(), lindqar::qevGetMachineAdress());
  EXPECT_GE(static_cast<long long>(user.GetShareId()), before);
  EXPECT_LE(static_cast<long long>(user.GetShareId()), after);
}

TEST(UserId, ApplicationNameFallsBackOnTheProgramThenUnknown) {
  // Until the host names itself, the platform's application name is the program's.
  EXPECT_STREQ(CDoredudUserId().GetAppName(), "lindqar_identity_tests");
  // An empty platform name counts as absent too, so the second fallback applies.
  AfxSetAppName("");
  EXPECT_STREQ(CDoredudUserId().GetAppName(), "Unknown");
}

TEST(UserId, PresentArgumentsAreStoredAsGiven) {
  // Only the fields whose stored value can differ from the argument have a want column. Each row
  // gives a non-empty userId and host, so those are compared with the arguments themselves.
  struct Case {
    const char* name;
    const char* app;
    const char* version;
    const char* userId;
    const char* host;
    long pid;
    long share;
    const char* wantApp;
    const char* wantVersion;
    long wantPid;
    unsigned long long wantShare;
  };
  // In the last row -2 becomes 2^64 - 2 = 18446744073709551614. Widening a 32-bit long without its
  // sign would give 4294967294 instead.
  const Case cases[] = {
      {"all given", "Vekt", "7.0", "user7", "PC01", 42, 1331111103, "Vekt", "7.0", 42, 1331111103ull},
      {"empty texts count as absent", "", "", "user7", "PC01", 42, 5, "HostApp", "Unknown", 42, 5ull},
      // Only -1 means absent.
      {"process number 0", "Vekt", "7.0", "u", "h", 0, 0, "Vekt", "7.0", 0, 0ull},
      {"negative share id widened with its sign",
       "Vekt",
       "7.0",
       "u",
       "h",
       -2,
       -2,
       "Vekt",
       "7.0",
       -2,
       18446744073709551614ull},
  };
  // The row with empty texts expects this name as its fallback, so it must be set before the loop.
  AfxSetAppName("HostApp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDoredudUserId user(c.app, c.version, c.userId, c.host, c.pid, c.share);
    EXPECT_STREQ(user.GetAppName(), c.wantApp);
    EXPECT_STREQ(user.GetAppVersion(), c.wantVersion);
    EXPECT_STREQ(user.GetUserId(), c.userId);
    EXPECT_STREQ(user.GetHostName(), c.host);
    EXPECT_EQ(user.GetPid(), c.wantPid);
    EXPECT_EQ(user.GetShareId(), c.wantShare);
  }
  // Empty user and host texts are checked apart from the table because their fallbacks depend on
  // the machine running the test.
  CDoredudUserId blanks("", "", "", "");
  EXPECT_STREQ(blanks.GetUserId(), lindqar::qevGetUserName());
  EXPECT_STREQ(blanks.GetHostName(), lindqar::qevGetMachineAdress());
}

// A share id past the 32-bit range: SetShareId takes a long long in every build; the
// constructor's long holds one only on 64-bit Linux (Windows keeps long at 32 bits, on 32
// and 64 bits alike).
TEST(UserId, ShareIdsPastThe32BitRange) {
  // 5000000000 is above 2^32 = 4294967296; cut to 32 bits it would read 705032704.
  constexpr long long kWide = 5000000000ll;
  CDoredudUserId user("Vekt", "7.0", "u", "h", 1, 1);
  user.SetShareId(kWide);
  EXPECT_EQ(user.GetShareId(), 5000000000ull);
  if (lindqar::test::LongHolds64Bits()) {
    CDoredudUserId wide("Vekt", "7.0", "u", "h", 1, static_cast<long>(kWide));
    EXPECT_EQ(wide.GetShareId(), 5000000000ull);
  }
}

// The fallbacks belong to the constructor alone. A setter stores what it gets, with null text kept
// as empty text, and -1 is an ordinary value here rather than a sign of absence.
TEST(UserId, SettersStoreEveryTextAsGiven) {
  CDoredudUserId user("Vekt", "7.0", "u", "h", 1, 1);
  user.SetAppName("");  // empty stays empty: no "Unknown" here
  EXPECT_STREQ(user.GetAppName(), "");
  user.SetAppVersion(nullptr);
  EXPECT_STREQ(user.GetAppVersion(), "");
  user.SetUserEmail("user7@example.org");
  EXPECT_STREQ(user.GetUserEmail(), "user7@example.org");
  user.SetUserId("other");
  EXPECT_STREQ(user.GetUserId(), "other");
  user.SetHostName("PC02");
  EXPECT_STREQ(user.GetHostName(), "PC02");
  user.SetPid(-1);
  EXPECT_EQ(user.GetPid(), -1);
  // Converted to the unsigned 64-bit type, -1 becomes 2^64 - 1.
  user.SetShareId(-1);
  EXPECT_EQ(user.GetShareId(), 18446744073709551615ull);
  EXPECT_EQ(Listed().size(), 1u) << "setters leave the list alone";
}

// The list is shared by the whole process, so the test first requires that no earlier record is
// still alive. Heap objects let it choose the order of destruction.
TEST(UserId, ListHoldsEveryLiveRecordOldestFirst) {
  EXPECT_TRUE(CDoredudUserId::GetUsers().IsEmpty());
  auto a = std::make_unique<CDoredudUserId>();
  auto b = std::make_unique<CDoredudUserId>();
  auto c = std::make_unique<CDoredudUserId>();
  EXPECT_EQ(Listed(), (std::vector<const CObject*>{a.get(), b.get(), c.get()}));
  // Taking out the middle record shows that a destructor removes its own entry, not simply the
  // head or the tail, and that the others keep their order.
  b.reset();
  EXPECT_EQ(Listed(), (std::vector<const CObject*>{a.get(), c.get()}));
  a.reset();
  c.reset();
  EXPECT_TRUE(CDoredudUserId::GetUsers().IsEmpty());
}

TEST(UserId, HostCreatesARecordFromTheClassName) {
  CRuntimeClass* cls = CRuntimeClass::FromName("CDoredudUserId");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls, RUNTIME_CLASS(CDoredudUserId));
  EXPECT_STREQ(cls->m_lpszClassName, "CDoredudUserId");
  // MFC gives this schema to classes that can be created by name but not serialized.
  EXPECT_EQ(cls->m_wSchema, 0xFFFFu);
  EXPECT_EQ(cls->m_pfnGetBaseClass(), RUNTIME_CLASS(CCmdTarget));

  // Deleting through CObject works because its destructor is virtual; the record's own destructor
  // then takes it off the list.
  std::unique_ptr<CObject> object(cls->CreateObject());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetRuntimeClass(), cls);
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_EQ(Listed(), (std::vector<const CObject*>{object.get()}));
  // The downcast relies on the runtime class compared above.
  EXPECT_STREQ(static_cast<CDoredudUserId*>(object.get())->GetAppVersion(), "Unknown");
  object.reset();
  EXPECT_TRUE(CDoredudUserId::GetUsers().IsEmpty());
}

TEST(UserId, MessageMapIsEmptyAndChainedToCCmdTarget) {
  MapProbe probe;
  const AFX_MSGMAP* map = probe.Virtual();
  ASSERT_EQ(map, MapProbe::Own());
  // A map's entries end with an all-zero one, so a zero message in the first entry means that the
  // class handles nothing itself.
  EXPECT_EQ(map->lpEntries[0].nMessage, 0u) << "no entries";
  ASSERT_NE(map->pfnGetBaseMap, nullptr);
  EXPECT_EQ(map->pfnGetBaseMap(), MapProbe::Base());
}

TEST(UserId, NamesOnTheirOwn) {
  const CString user = lindqar::qevGetUserName();
  const CString host = lindqar::qevGetMachineAdress();
  EXPECT_FALSE(user.IsEmpty());
  EXPECT_FALSE(host.IsEmpty());
  EXPECT_LE(host.GetLength(), 15);
}

}  // namespace

/*
 * Exercises MemberTable as a plain lookup structure, with rows that carry a name, an identifier
 * and a kind but no getter or setter. The fixture builds a base table and a second one that
 * inherits it, then asks the second by name, identifier, event and interface. Further tests build
 * their own tables to probe case folding, and to check many rows together with a copy of them. The
 * last two pin down the name comparison and the layout of the identifiers used throughout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/runtime/MemberTable.h"

namespace vitrelle::host {
namespace {

constexpr platform::IID kGadgetIid = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};
// Differs from the default interface in its last byte only, and kOtherIid differs only in its
// first field, so a comparison that looks at part of the identifier would give a wrong answer.
constexpr platform::IID kGadgetEventsIid = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBC}};
constexpr platform::IID kOtherIid = {
    0x99999999, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};

Member Row(std::string name, DispId id, MemberKind kind = MemberKind::kProperty) {
  Member m;
  m.name = std::move(name);
  m.dispid = id;
  m.kind = kind;
  return m;
}

class MemberTableTest : public ::testing::Test {
 protected:
  // Caption is declared in both tables, as 91 in the base and 1 in the derived one, to show which
  // row wins. `base_` is declared first, so it is built before the table that inherits it and
  // destroyed after it.
  MemberTableTest() : base_("CommonControl"), table_("Gadget", kGadgetIid) {
    base_.Add(Row("Tag", PropertyDispId(90))).Add(Row("Caption", PropertyDispId(91)));
    base_.AddEvent(EventMember{"DragDrop", 1, {}});
    table_.Add(Row("Caption", PropertyDispId(1)))
        .Add(Row("Value", PropertyDispId(17)))
        .Add(Row("Refresh", DISPID_REFRESH, MemberKind::kMethod))
        .AddEvent(EventMember{"Click", -600, {}})
        .AlsoAnswers(kGadgetEventsIid)
        .Inherit(base_);
  }
  MemberTable base_;
  MemberTable table_;
};

TEST_F(MemberTableTest, FindsByNameWithoutRegardToCase) {
  struct Case {
    const char* name;
    DispId want;  // DISPID_UNKNOWN: not found
  };
  const Case cases[] = {
      {"Value", PropertyDispId(17)},
      {"value", PropertyDispId(17)},
      {"VALUE", PropertyDispId(17)},
      {"rEfReSh", DISPID_REFRESH},
      {"tag", PropertyDispId(90)},
      {"Valu", DISPID_UNKNOWN},
      {"Values", DISPID_UNKNOWN},
      {"", DISPID_UNKNOWN},
      // An own member shadows the inherited one of the same name.
      {"caption", PropertyDispId(1)},
  };
  for (const Case& c : cases) {
    const Member* m = table_.Find(c.name);
    // DISPID_UNKNOWN can stand for "not found" here because no row of the fixture uses it.
    if (c.want == DISPID_UNKNOWN) {
      EXPECT_EQ(m, nullptr) << c.name;
    } else {
      ASSERT_NE(m, nullptr) << c.name;
      EXPECT_EQ(m->dispid, c.want) << c.name;
    }
  }
}

TEST_F(MemberTableTest, FindsByDispatchIdentifier) {
  struct Case {
    DispId id;
    const char* want;  // null: not found
  };
  const Case cases[] = {
      {PropertyDispId(17), "Value"},   {DISPID_REFRESH, "Refresh"}, {PropertyDispId(90), "Tag"},
      {PropertyDispId(91), "Caption"},  // the inherited row, by its id
      {PropertyDispId(18), nullptr},   {DISPID_UNKNOWN, nullptr}};
  for (const Case& c : cases) {
    // Shadowing goes by name only: identifier 91 still reaches the base table's Caption, which a
    // search for "caption" passes over.
    const Member* m = table_.FindById(c.id);
    if (!c.want) {
      EXPECT_EQ(m, nullptr) << c.id;
    } else {
      ASSERT_NE(m, nullptr) << c.id;
      EXPECT_EQ(m->name, c.want);
    }
  }
}

TEST_F(MemberTableTest, FindsEventsOwnThenInherited) {
  // Must stop the test on null, because the next line dereferences the same lookup.
  ASSERT_NE(table_.FindEvent("click"), nullptr);
  EXPECT_EQ(table_.FindEvent("CLICK")->dispid, -600);
  ASSERT_NE(table_.FindEvent("dragdrop"), nullptr);
  EXPECT_EQ(table_.FindEvent("DblClick"), nullptr);
  EXPECT_EQ(table_.events().size(), 1u);  // own events only
}

TEST_F(MemberTableTest, AllMembersListsOwnThenUnshadowedInherited) {
  std::vector<std::string> names;
  for (const Member* m : table_.AllMembers()) names.push_back(m->name);
  // The two tables declare five rows, but the base's Caption is hidden by the derived one, which
  // leaves four names with Tag last.
  EXPECT_EQ(names, (std::vector<std::string>{"Caption", "Value", "Refresh", "Tag"}));
  EXPECT_EQ(table_.AllMembers()[0]->dispid, PropertyDispId(1));
}

TEST_F(MemberTableTest, AnswersItsInterfaces) {
  struct Case {
    const char* label;
    platform::IID iid;
    bool answers;
  };
  // The fixture adds only the first two; IDispatch and IUnknown are answered by every table here,
  // even one without an interface of its own.
  const Case cases[] = {
      {"default", kGadgetIid, true},
      {"also listed", kGadgetEventsIid, true},
      {"IDispatch", platform::IID_IDispatch, true},
      {"IUnknown", platform::IID_IUnknown, true},
      {"unrelated", kOtherIid, false},
      {"picture", platform::IID_IPictureDisp, false},
  };
  for (const Case& c : cases) EXPECT_EQ(table_.Answers(c.iid), c.answers) << c.label;
  // A table without a default interface does not answer the zero GUID.
  EXPECT_FALSE(base_.Answers(platform::IID{}));
  EXPECT_TRUE(base_.Answers(platform::IID_IDispatch));
}

TEST_F(MemberTableTest, RejectsDuplicateDeclarations) {
  // A clash in either key is enough. Here the name matches Value apart from case while 40 is free;
  // in the next line the name is free but 17 is taken.
  EXPECT_THROW(table_.Add(Row("VALUE", PropertyDispId(40))), std::logic_error);
  EXPECT_THROW(table_.Add(Row("Other", PropertyDispId(17))), std::logic_error);
  EXPECT_THROW(table_.AddEvent(EventMember{"click", 5, {}}), std::logic_error);
  EXPECT_THROW(table_.Inherit(table_), std::logic_error);
  // Unknown identifiers may repeat.
  EXPECT_NO_THROW(table_.Add(Row("A", DISPID_UNKNOWN)).Add(Row("B", DISPID_UNKNOWN)));
  // A name of the base table may be declared again in the derived one.
  EXPECT_NO_THROW(table_.Add(Row("Tag", PropertyDispId(41))));
  // The new Tag row now hides the inherited one, so the name gives 41 where it gave 90 before.
  EXPECT_EQ(table_.Find("tag")->dispid, PropertyDispId(41));
}

// The hashed lookup folds names as NameEquals does: ASCII letters only, so
// bytes that differ from a letter by its case bit, and letters beyond ASCII,
// stay apart.
TEST(MemberTableLookupTest, FoldsOnlyWhatNameEqualsFolds) {
  // The punctuation is chosen for its codes: '@' is 0x40 and '`' is 0x60, one case bit apart like
  // 'A' and 'a'. A fold that set that bit on every byte would take "x`" for "x@".
  MemberTable t("Folding");
  t.Add(Row("x@", PropertyDispId(1)))
      .Add(Row("a[", PropertyDispId(2)))
      .Add(Row("Na\xC3\xAFve", PropertyDispId(3)))  // "Naïve" in UTF-8
      .Add(Row("Item_1", PropertyDispId(4)));
  struct Case {
    const char* name;
    DispId want;  // DISPID_UNKNOWN: not found
  };
  // The last name is split into two literals because a hex escape takes in every hex digit after
  // it, so the "1" would become part of \x7F.
  const Case cases[] = {
      {"X@", PropertyDispId(1)},
      {"x`", DISPID_UNKNOWN},
      {"X`", DISPID_UNKNOWN},
      {"A[", PropertyDispId(2)},
      {"a{", DISPID_UNKNOWN},
      {"NA\xC3\xAFVE", PropertyDispId(3)},
      {"na\xC3\x8Fve", DISPID_UNKNOWN},  // "naÏve": Ï is not ï to an ASCII fold
      {"ITEM_1", PropertyDispId(4)},
      {"item\x7F"
       "1",
       DISPID_UNKNOWN},
  };
  for (const Case& c : cases) {
    const Member* m = t.Find(c.name);
    EXPECT_EQ(m ? m->dispid : DISPID_UNKNOWN, c.want) << c.name;
    // Names that compare equal hash alike.
    if (m) {
      // A hashed lookup compares only names with the same hash, so two spellings that are equal
      // but hashed differently would never meet.
      EXPECT_EQ(NameHash{}(c.name), NameHash{}(m->name)) << c.name;
    }
  }
}

// Many rows, each found by each spelling, by identifier and as an event;
// a table copied (as a class copies a base table's rows into its own) answers
// with its own rows.
TEST(MemberTableLookupTest, EveryRowIsFoundInALargeTableAndInItsCopy) {
  MemberTable t("Large");
  constexpr int kRows = 500;
  for (int i = 0; i < kRows; ++i) {
    t.Add(Row("Member" + std::to_string(i), PropertyDispId(static_cast<std::uint16_t>(i))));
    t.AddEvent(EventMember{"Event" + std::to_string(i), static_cast<DispId>(i + 1), {}});
  }
  const MemberTable copy = t;
  // The cast gives both pointers the same type; a braced list of mixed pointer types would not
  // compile.
  for (const MemberTable* table : {static_cast<const MemberTable*>(&t), &copy}) {
    for (int i = 0; i < kRows; ++i) {
      const std::string n = std::to_string(i);
      const Member* lower = table->Find("member" + n);
      ASSERT_NE(lower, nullptr) << n;
      EXPECT_EQ(lower, table->Find("MEMBER" + n));
      EXPECT_EQ(lower, table->FindById(PropertyDispId(static_cast<std::uint16_t>(i))));
      // Compares addresses, so an index in the copy that still led to the original's rows would
      // fail even though the contents are equal.
      EXPECT_EQ(lower, &table->members()[static_cast<std::size_t>(i)]) << "a row of this table";
      const EventMember* e = table->FindEvent("EVENT" + n);
      ASSERT_NE(e, nullptr) << n;
      EXPECT_EQ(e, &table->events()[static_cast<std::size_t>(i)]);
    }
    // Rows are numbered from 0 to 499, so 500 is the first name and the first identifier that must
    // be missing.
    EXPECT_EQ(table->Find("Member" + std::to_string(kRows)), nullptr);
    EXPECT_EQ(table->FindById(PropertyDispId(kRows)), nullptr);
  }
}

TEST(NameEqualsTest, IgnoresAsciiCaseOnly) {
  struct Case {
    const char *a, *b;
    bool equal;
  };
  const Case cases[] = {{"Caption", "caption", true}, {"Caption", "CAPTION", true},
                        {"Caption", "Captio", false}, {"", "", true},
                        {"a_1", "A_1", true},         {"a[", "A{", false},
                        {"x@", "X`", false}};
  for (const Case& c : cases) EXPECT_EQ(NameEquals(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(DispIdTest, PublishedLayouts) {
  // The number fills the low 16 bits below a fixed upper half, 0x6803 for properties and 0x6003
  // for methods, so property 1 and method 1 have different identifiers.
  EXPECT_EQ(PropertyDispId(0), 0x68030000);
  EXPECT_EQ(PropertyDispId(0xFFFF), static_cast<DispId>(0x6803FFFF));
  EXPECT_EQ(MethodDispId(1), 0x60030001);
}

}  // namespace
}  // namespace vitrelle::host

/*
 * Tests TAttribute on its own, built with a null owner, and the copy-and-compare rules of the
 * other model kinds. An attribute keeps its foreign-key sources as attribute, relation and entity
 * triples: one first source plus three parallel vectors of further sources, which BeforeWrite
 * packs into comma-separated text and AfterRead parses back. The tests cover the forced key flag,
 * adding and removing sources, access by index with its out-of-range exception, the name helpers
 * and the snapshot of compared fields. For entities, attributes, relationships, indexes, alternate
 * keys and dictionary types they check that Assign copies each stored field and that SameAs
 * notices a change to it.
 */
#include "core/Attribute.h"

#include <gtest/gtest.h>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/Relace.h"
#include "script/kvao/KVAO.h"

namespace {

// SetForcedPK(true) makes PK stick: a later SetPK(false) and ClearKeyAndSources both leave it
// true, though the latter still drops the source. Turning the force off does not reset PK by
// itself; only the next SetPK(false) does.
TEST(AttributeKeyState, ForcedKeyStaysAKeyMember) {
  TAttribute a(nullptr);
  a.SetPK(true);
  EXPECT_TRUE(a.PK);
  a.SetPK(false);
  EXPECT_FALSE(a.PK);
  a.SetForcedPK(true);
  EXPECT_TRUE(a.PK);
  a.SetPK(false);
  EXPECT_TRUE(a.PK);
  a.AddSource({1, 2, 3});
  a.ClearKeyAndSources();
  EXPECT_TRUE(a.PK);
  EXPECT_FALSE(a.IsForeignKey());
  a.SetForcedPK(false);
  EXPECT_TRUE(a.PK);  // clearing the force leaves the effective value to the next SetPK
  a.SetPK(false);
  EXPECT_FALSE(a.PK);
}

// Sources are {attribute, relation, entity}. The repeated {4,8,2} is stored once, so CountFk is 3.
// ComesFromRelationship checks the middle value of every source, first or further: 7 and 9 match,
// while 2, which appears only as an entity ID, does not.
TEST(AttributeSources, FirstSourceThenFurtherOnesWithoutDuplicates) {
  TAttribute a(nullptr);
  EXPECT_FALSE(a.IsForeignKey());
  EXPECT_EQ(0, a.CountFk());
  a.AddSource({1, 7, 2});
  a.AddSource({4, 8, 2});
  a.AddSource({4, 8, 2});
  a.AddSource({5, 9, 3});
  EXPECT_EQ((TFkSource{1, 7, 2}), a.FirstSource());
  EXPECT_EQ(3, a.CountFk());
  EXPECT_TRUE(a.HasSource({5, 9, 3}));
  EXPECT_FALSE(a.HasSource({5, 9, 4}));
  EXPECT_TRUE(a.ComesFromRelationship(7));
  EXPECT_TRUE(a.ComesFromRelationship(9));
  EXPECT_FALSE(a.ComesFromRelationship(2));
  EXPECT_EQ((std::vector<TFkSource>{{1, 7, 2}, {4, 8, 2}, {5, 9, 3}}), a.Sources());
}

// Removing the first source promotes the first further triple into its place and empties the three
// vectors; removing that one too leaves no foreign key, and FirstSource returns a
// default-constructed triple.
TEST(AttributeSources, RemovingTheFirstSourcePromotesTheFirstFurtherOne) {
  TAttribute a(nullptr);
  a.AddSource({1, 7, 2});
  a.AddSource({4, 8, 2});
  a.RemoveSource({1, 7, 2});
  EXPECT_EQ((TFkSource{4, 8, 2}), a.FirstSource());
  EXPECT_TRUE(a.AttrFkIds.empty());
  EXPECT_TRUE(a.RelationFkIds.empty());
  EXPECT_TRUE(a.EntityFkIds.empty());
  a.RemoveSource({4, 8, 2});
  EXPECT_FALSE(a.IsForeignKey());
  EXPECT_EQ((TFkSource{}), a.FirstSource());
}

// The vectors are filled by hand with {4,8,2} twice, which AddSource would not allow; RemoveSource
// drops both copies and keeps {5,9,2}.
TEST(AttributeSources, RemovingAFurtherSourceRemovesEveryEqualTriple) {
  TAttribute a(nullptr);
  a.SetFirstSource({1, 7, 2});
  a.AttrFkIds = {4, 5, 4};
  a.RelationFkIds = {8, 9, 8};
  a.EntityFkIds = {2, 2, 2};
  a.RemoveSource({4, 8, 2});
  EXPECT_EQ((std::vector<TFkSource>{{1, 7, 2}, {5, 9, 2}}), a.Sources());
  // A further-only foreign key (no first source) still counts as one.
  TAttribute b(nullptr);
  b.AttrFkIds = {3};
  b.RelationFkIds = {4};
  b.EntityFkIds = {5};
  EXPECT_TRUE(b.IsForeignKey());
  EXPECT_EQ(1, b.CountFk());
}

// Field order here is attribute, entity, relation, unlike the attribute, relation, entity order of
// a source triple.
struct TIndexCase {
  int Index;
  std::int32_t Attr, Entity, Relation;
};

class SourceByIndex : public ::testing::TestWithParam<TIndexCase> {};

// Index 0 reads the first source and 1 and 2 the further sources in the order added, so {4,8,3}
// gives attribute 4, entity 3, relation 8 at index 1.
TEST_P(SourceByIndex, ZeroIsTheFirstSource) {
  TAttribute a(nullptr);
  a.AddSource({1, 7, 2});
  a.AddSource({4, 8, 3});
  a.AddSource({5, 9, 6});
  EXPECT_EQ(GetParam().Attr, a.AttrFkIdAt(GetParam().Index));
  EXPECT_EQ(GetParam().Entity, a.EntityFkIdAt(GetParam().Index));
  EXPECT_EQ(GetParam().Relation, a.RelationFkIdAt(GetParam().Index));
}

INSTANTIATE_TEST_SUITE_P(Indexes, SourceByIndex,
                         ::testing::Values(TIndexCase{0, 1, 2, 7}, TIndexCase{1, 4, 3, 8},
                                           TIndexCase{2, 5, 6, 9}));

// With three sources the valid indexes are 0 to 2. Index 3 throws a KVAO_Exception whose text
// names the function without its At suffix and reports the value 3 and the maximum 2, with a
// carriage return inside; -1 throws as well.
TEST(SourceByIndex, PastTheFurtherSourcesRaisesTheOutOfRangeMessage) {
  TAttribute a(nullptr);
  a.AddSource({1, 7, 2});
  a.AddSource({4, 8, 2});
  a.AddSource({5, 9, 2});
  const char* expected[] = {
      "Parameter of function AttrFkId is out of range, \rcurrent value is 3, maximal possible "
      "value is 2",
      "Parameter of function EntityFkId is out of range, \rcurrent value is 3, maximal possible "
      "value is 2",
      "Parameter of function RelationFkId is out of range, \rcurrent value is 3, maximal possible "
      "value is 2"};
  std::function<void()> calls[] = {[&] { a.AttrFkIdAt(3); }, [&] { a.EntityFkIdAt(3); },
                                   [&] { a.RelationFkIdAt(3); }};
  for (int i = 0; i < 3; ++i) {
    try {
      calls[i]();
      ADD_FAILURE() << "no exception for " << expected[i];
    } catch (const KVAO_Exception& e) {
      EXPECT_EQ(expected[i], std::string(e.what()));
    }
  }
  EXPECT_THROW(a.AttrFkIdAt(-1), KVAO_Exception);
}

// Only the further sources are packed: the first source {1,7,2} does not appear, and the values of
// {4,8,2} and {15,19,3} are joined in the order they were added. Reading the text back into a
// fresh attribute gives the same three vectors.
TEST(AttributeSources, FurtherSourcesArePackedAndReadBack) {
  TAttribute a(nullptr);
  a.AddSource({1, 7, 2});
  a.AddSource({4, 8, 2});
  a.AddSource({15, 19, 3});
  a.BeforeWrite();
  EXPECT_EQ("4,15", a.AttrFkIdsText);
  EXPECT_EQ("8,19", a.RelationFkIdsText);
  EXPECT_EQ("2,3", a.EntityFkIdsText);

  TAttribute b(nullptr);
  b.AttrFkIdsText = "4,15";
  b.RelationFkIdsText = "8,19";
  b.EntityFkIdsText = "2,3";
  b.AfterRead();
  EXPECT_EQ(a.AttrFkIds, b.AttrFkIds);
  EXPECT_EQ(a.RelationFkIds, b.RelationFkIds);
  EXPECT_EQ(a.EntityFkIds, b.EntityFkIds);

  // With a non-numeric item and texts of unequal length, AfterRead loads no further sources at all
  // rather than a partial list.
  TAttribute damaged(nullptr);
  damaged.AttrFkIdsText = "4,x,15";
  damaged.RelationFkIdsText = "8";
  damaged.EntityFkIdsText = "";
  damaged.AfterRead();
  EXPECT_TRUE(damaged.AttrFkIds.empty());
  EXPECT_TRUE(damaged.RelationFkIds.empty());
  // An attribute without further sources packs to empty text.
  TAttribute empty(nullptr);
  empty.BeforeWrite();
  EXPECT_EQ("", empty.AttrFkIdsText);
}

// RoleOrName falls back to Name while the role is blank or only spaces; RoleQualifiedName puts a
// set role before the name with a dot, and the physical name is the column name. SameName matches
// b's Name against a's role rather than a's own Name, ignoring case and surrounding spaces: "
// BUYER " matches the role Buyer, but "Customer Id" no longer matches.
TEST(AttributeNames, RoleNameQualifiesTheName) {
  TAttribute a(nullptr);
  a.Name = "Customer Id";
  a.ColName = "cust_id";
  EXPECT_EQ("Customer Id", a.RoleOrName());
  EXPECT_EQ("Customer Id", a.RoleQualifiedName());
  a.RoleName = "  ";
  EXPECT_EQ("Customer Id", a.RoleOrName());
  a.RoleName = "Buyer";
  EXPECT_EQ("Buyer", a.RoleOrName());
  EXPECT_EQ("Buyer.Customer Id", a.RoleQualifiedName());
  EXPECT_EQ("cust_id", a.GetPhysicalName());
  TAttribute b(nullptr);
  b.Name = " BUYER ";
  EXPECT_TRUE(a.SameName(a, b));
  b.Name = "Customer Id";
  EXPECT_FALSE(a.SameName(a, b));
}

// The snapshot takes nine text fields and the two IDs IdCheck and IdDefault, each given a distinct
// value so a swapped field would show.
TEST(AttributeSnapshot, TakesTheComparedFields) {
  TAttribute a(nullptr);
  a.ColName = "c";
  a.Default = "d";
  a.Check = "k";
  a.CheckConstraint = "kc";
  a.DefaultConstraint = "dc";
  a.UniqueConstraint = "uc";
  a.Def = "1";
  a.Def2 = "2";
  a.Def3 = "3";
  a.IdCheck = 4;
  a.IdDefault = 5;
  a.TakeSnapshot();
  const TAttributeSnapshot& s = a.Snapshot;
  EXPECT_EQ(
      (std::vector<std::string>{"c", "d", "k", "kc", "dc", "uc", "1", "2", "3"}),
      (std::vector<std::string>{s.ColName, s.Default, s.Check, s.CheckConstraint,
                                s.DefaultConstraint, s.UniqueConstraint, s.Def, s.Def2, s.Def3}));
  EXPECT_EQ(4, s.IdCheck);
  EXPECT_EQ(5, s.IdDefault);
}

// Assign copies every stored field and SameAs compares every one of them.
template <class T>
void ExpectCopyAndCompare(T& original, const std::function<void(T&)>& change) {
  // The copy gets a null owner like the original. Equality is checked in both directions, then the
  // single field changed by the lambda must make SameAs fail, which proves that field takes part
  // in the comparison.
  T copy(nullptr);
  copy.Assign(original);
  EXPECT_TRUE(copy.SameAs(original));
  EXPECT_TRUE(original.SameAs(copy));
  change(copy);
  EXPECT_FALSE(copy.SameAs(original));
}

TEST(KindsCopyAndCompare, EveryKindCopiesAndComparesItsFields) {
  TEntity e(nullptr);
  e.ID = 3;
  e.TableName = "T";
  e.Storage = {"s"};
  e.Color = 5;
  e.PKConstraint = "pk";
  ExpectCopyAndCompare<TEntity>(e, [](TEntity& c) { c.PKConstraint = "x"; });
  ExpectCopyAndCompare<TEntity>(e, [](TEntity& c) { c.Dependent = true; });
  EXPECT_EQ("T", e.GetPhysicalName());

  TAttribute a(nullptr);
  a.AddSource({1, 2, 3});
  a.AddSource({4, 5, 6});
  a.Migrated = true;
  a.Flag2 = true;
  a.UserDef = "u";
  // Two AddSource calls give a first source and one further source, so EntityFkIds[0] belongs to
  // the second triple; changing it shows that further sources are copied and compared too.
  ExpectCopyAndCompare<TAttribute>(a, [](TAttribute& c) { c.EntityFkIds[0] = 9; });
  ExpectCopyAndCompare<TAttribute>(a, [](TAttribute& c) { c.Flag2 = false; });
  ExpectCopyAndCompare<TAttribute>(a, [](TAttribute& c) { c.OverrideCheck = true; });

  TRelace r(nullptr);
  r.Type = rtNonIdentifying;
  r.Points = {{1, 2}, {3, 4}};
  r.DriChildUpdRestrict = 2;
  r.FKConstraint = "fk";
  ExpectCopyAndCompare<TRelace>(r, [](TRelace& c) { c.Points.pop_back(); });
  ExpectCopyAndCompare<TRelace>(r, [](TRelace& c) { c.DriParDelSetNull = 1; });
  EXPECT_EQ("fk", r.GetPhysicalName());
  // A non-identifying relationship propagates keys and an informative one does not.
  EXPECT_TRUE(r.Propagates());
  r.Type = rtInformative;
  EXPECT_FALSE(r.Propagates());

  TIndex i(nullptr);
  i.Standard = false;
  i.Expression = "upper(x)";
  ExpectCopyAndCompare<TIndex>(i, [](TIndex& c) { c.Standard = true; });
  TIndex_Item ii(nullptr);
  ii.Ordinal = 3;
  ExpectCopyAndCompare<TIndex_Item>(ii, [](TIndex_Item& c) { c.Descending = true; });
  TAlterKey k(nullptr);
  k.AlterKeyName = "ak";
  k.Ordinal = 2;
  ExpectCopyAndCompare<TAlterKey>(k, [](TAlterKey& c) { c.Ordinal = 0; });
  EXPECT_EQ("ak", k.GetPhysicalName());
  TAlterKeyItem ki(nullptr);
  ki.AttributeId = 4;
  ExpectCopyAndCompare<TAlterKeyItem>(ki, [](TAlterKeyItem& c) { c.AttributeId = 5; });
  TDictType d(nullptr);
  d.DictName = "dom";
  d.Def3 = "x";
  ExpectCopyAndCompare<TDictType>(d, [](TDictType& c) { c.Def3 = "y"; });
  EXPECT_EQ("dom", d.GetPhysicalName());
  // DictName alone does not make a dictionary type valid; it becomes valid once Name is set.
  EXPECT_FALSE(d.IsValid());
  d.Name = "Money";
  EXPECT_TRUE(d.IsValid());
}

}  // namespace

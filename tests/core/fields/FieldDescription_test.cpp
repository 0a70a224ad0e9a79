// The field descriptions against the behaviour built from them: Assign copies and SameAs
// compares what the description says, and every script member it names answers by name;
// for the model's own properties as well.
// The tests walk the descriptions, so a field added to one is covered without a new case.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"
#include "support/AutomationCall.h"
#include "support/DescribedKinds.h"

namespace {

// Typed fixture: each TYPED_TEST below runs once per kind listed in TDescribedKinds, with
// TypeParam set to that kind and a fresh model for every test.
template <class T>
class DescribedKindTest : public ::testing::Test {
 protected:
  // Declared before m_Objects, so the objects are destroyed before the model they were built on.
  TModel m_Model;
  // Owns every object that New makes, so the raw pointers it hands out stay valid until the test
  // ends.
  std::vector<std::unique_ptr<T>> m_Objects;
  // A new object of the model (kinds of database definitions are in no list of it).
  T* New() { return m_Objects.emplace_back(std::make_unique<T>(&m_Model)).get(); }
};

TYPED_TEST_SUITE(DescribedKindTest, TDescribedKinds);

// Names, elements, tags and script names are each used once in a kind.
template <class T>
void ExpectUniqueNamesAndTags() {
  // XML tags, old tags and plain tags share one set, so an old or plain tag may not repeat any
  // current tag. Script names and aliases share another set in the same way.
  std::set<std::string> names, xml, scripts;
  std::set<std::uint16_t> binary;
  for (const auto& f : T::Fields().All()) {
    // Names the field in any failure reported below it.
    SCOPED_TRACE(f.Name);
    EXPECT_TRUE(names.insert(f.Name).second);
    if (f.InXml()) {
      EXPECT_TRUE(xml.insert(f.XmlTag).second);
      for (const std::string& old : f.XmlOldTags) {
        EXPECT_TRUE(xml.insert(old).second) << old;
      }
      // An empty plain tag means the field has none, so nothing is entered for it.
      if (!f.XmlPlainTag.empty()) {
        EXPECT_TRUE(xml.insert(f.XmlPlainTag).second);
      }
    }
    if (f.InBinary()) {
      EXPECT_TRUE(binary.insert(f.BinaryTag).second) << f.BinaryTag;
    }
    if (f.InScript()) {
      EXPECT_TRUE(scripts.insert(f.ScriptName).second) << f.ScriptName;
    }
    // This is checked apart from InScript, so an alias must be unique even on a field that has no
    // script name of its own.
    if (!f.ScriptAliasName.empty()) {
      EXPECT_TRUE(scripts.insert(f.ScriptAliasName).second) << f.ScriptAliasName;
    }
  }
  // The base's elements and tags are not the kind's to reuse.
  for (const char* tag : {"NAME", "ID", "GUID"}) EXPECT_EQ(0u, xml.count(tag)) << tag;
  for (std::uint16_t tag : {600, 601, 602}) EXPECT_EQ(0u, binary.count(tag)) << tag;
}

TYPED_TEST(DescribedKindTest, NamesAndTagsAreUniqueWithinTheKind) {
  ExpectUniqueNamesAndTags<TypeParam>();
}

// Only fields marked Copied must match after Assign. The final SameAs then checks the whole object
// the way the kind itself compares it.
TYPED_TEST(DescribedKindTest, AssignCopiesEveryCopiedField) {
  TypeParam* source = this->New();
  SetDistinctValues(*source);
  TypeParam* target = this->New();
  target->Assign(*source);
  for (const auto& f : TypeParam::Fields().All()) {
    if (f.Copied) {
      EXPECT_TRUE(SameField(f, *target, *source)) << f.Name;
    }
  }
  EXPECT_TRUE(target->SameAs(*source));
}

// Each pass changes just one field and expects SameAs to fail exactly when that field is Compared.
// Both call orders are checked, so the result must not depend on which side SameAs is called on.
TYPED_TEST(DescribedKindTest, SameAsNoticesEachComparedFieldAndOnlyThose) {
  TypeParam* original = this->New();
  SetDistinctValues(*original);
  for (const auto& f : TypeParam::Fields().All()) {
    SCOPED_TRACE(f.Name);
    // The copy is built anew each pass, so only the field changed in this pass differs from the
    // original.
    TypeParam copy(&this->m_Model);
    copy.Assign(*original);
    ASSERT_TRUE(copy.SameAs(*original));
    // f.Ref reaches the field inside copy, so SetDistinctValue writes that one field and nothing
    // else.
    SetDistinctValue(f.Ref(copy), 3);
    EXPECT_EQ(!f.Compared, copy.SameAs(*original));
    EXPECT_EQ(!f.Compared, original->SameAs(copy));
  }
}

// A kind of object that no description names.
class TOtherKind : public TBase {
 public:
  using TBase::TBase;
  // The only thing this class adds to TBase is a tag that no described kind uses.
  const char* XmlTag() const override { return "OTHER"; }
};

// Even with equal ID and Name, an object of another kind is never SameAs. Assign from it leaves
// every copied field as it was, which is checked against the snapshot in before.
TYPED_TEST(DescribedKindTest, SameAsAndAssignIgnoreOtherKinds) {
  TypeParam* object = this->New();
  TOtherKind other(&this->m_Model);
  // Copying ID and Name means the base fields cannot make the objects unequal, so only the kind
  // can make SameAs fail.
  other.ID = object->ID;
  other.Name = object->Name;
  EXPECT_FALSE(object->SameAs(other));
  SetDistinctValues(*object);
  // The snapshot is taken after SetDistinctValues, so the check below compares the distinct
  // values, not the defaults.
  TypeParam before(&this->m_Model);
  before.Assign(*object);
  object->Assign(other);
  for (const auto& f : TypeParam::Fields().All()) {
    if (f.Copied) {
      EXPECT_TRUE(SameField(f, *object, before)) << f.Name;
    }
  }
}

// The value a script getter gives for a field.
Variant ScriptValue(const TFieldInfo& f, TFieldConstRef field) {
  // Visits the pointer that the field reference holds and builds a Variant in the getter's form. A
  // bool is flipped when the field is inverted for scripts, so a stored true on an inverted field
  // gives false. An integer becomes Byte, SByte or Int according to ScriptForm, and lines are
  // joined with JoinLines.
  return std::visit(
      [&f](const auto* p) -> Variant {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        if constexpr (std::is_same_v<V, bool>)
          return Variant::Bool(*p != f.InvertedIn(ffScript));
        else if constexpr (std::is_integral_v<V>) {
          if (f.ScriptForm == TScriptAs::Byte) return Variant::Byte(static_cast<std::uint8_t>(*p));
          // The cast to std::int8_t wraps, so a stored 200 reads as -56 in the Short form.
          if (f.ScriptForm == TScriptAs::Short) return Variant::SByte(static_cast<std::int8_t>(*p));
          return Variant::Int(static_cast<std::int32_t>(*p));
        } else if constexpr (std::is_same_v<V, TDateTime>)
          return Variant::Date(*p);
        else if constexpr (std::is_same_v<V, std::string>)
          return Variant::String(*p);
        else if constexpr (std::is_same_v<V, TStrings>)
          return Variant::String(JoinLines(*p));
        else
          throw std::logic_error("no script value for " + f.Name);
      },
      field);
}

// A value to put through a script setter, different from the field's.
Variant OtherScriptValue(const TFieldInfo& f, const Variant& current) {
  // All three integer forms get an Int Variant, so the value put may differ in type from what the
  // getter returns; the read-back below allows for this.
  switch (f.ScriptForm) {
    case TScriptAs::Int:
    case TScriptAs::Byte:
    case TScriptAs::Short:
      // The result stays within 0..99 and always differs from the current value: 97 gives 2, and 3
      // gives 8.
      return Variant::Int((current.AsInt() + 5) % 100);
    case TScriptAs::Bool:
      return Variant::Bool(!current.AsBool());
    case TScriptAs::String:
      return Variant::String(current.AsString() + " by script");
    case TScriptAs::Lines:
      // No leading break is added, because JoinLines already ends each line with CRLF. So "a\r\n"
      // becomes "a\r\nby\r\nscript\r\n", which adds two more lines.
      return Variant::String(current.AsString() + "by\r\nscript\r\n");
    case TScriptAs::Date:
      // Adding 2.5 to the real value changes its fractional part as well as its whole part.
      return Variant::Date(current.AsReal() + 2.5);
    case TScriptAs::None:
      break;
  }
  // Reached only for None, since every other form returns above.
  throw std::logic_error("no script form");
}

void ExpectSameVariant(const Variant& expected, const Variant& actual) {
  // The types must match first. An ASSERT here returns from this helper only, not from the calling
  // test.
  ASSERT_EQ(expected.Type(), actual.Type());
  switch (expected.Type()) {
    case VT_BSTR:
      EXPECT_EQ(expected.AsString(), actual.AsString());
      break;
    case VT_DATE:
      EXPECT_EQ(expected.AsReal(), actual.AsReal());
      break;
    case VT_BOOL:
      EXPECT_EQ(expected.AsBool(), actual.AsBool());
      break;
    // Every other type is compared through AsInt, including the Int, Byte and SByte forms that
    // ScriptValue makes.
    default:
      EXPECT_EQ(expected.AsInt(), actual.AsInt());
  }
}

// Each described script member gives its field's value, and unless read-only sets it.
template <class T>
void ExpectScriptMembersReadAndWrite(TModel& model, T& object) {
  // Set to false so that protected members accept puts; the test after this one shows them
  // refusing while it is true.
  model.ScriptReadOnly = false;
  for (const auto& f : T::Fields().All()) {
    if (!f.InScript()) continue;
    SCOPED_TRACE(f.ScriptName);
    TCallResult got = CallMember(object, f.ScriptName, DISPATCH_PROPERTYGET, {});
    ASSERT_EQ(S_OK, got.Hr) << got.Excep.Description;
    ExpectSameVariant(ScriptValue(f, f.Ref(std::as_const(object))), got.Value);
    // An alias must read the same value as the script name it stands beside.
    if (!f.ScriptAliasName.empty())
      ExpectSameVariant(got.Value,
                        CallMember(object, f.ScriptAliasName, DISPATCH_PROPERTYGET, {}).Value);

    // Takes a snapshot before the put, using NewOfKind and Assign, so that SameField can tell
    // whether the put reached the field.
    std::unique_ptr<T> before = NewOfKind<T>(model);
    before->Assign(object);
    Variant other = OtherScriptValue(f, got.Value);
    TCallResult put = CallMember(object, f.ScriptName, DISPATCH_PROPERTYPUT, {other}, false);
    // A read-only member must refuse the put and leave its field untouched; the loop then moves on
    // to the next field.
    if (f.ScriptReadOnly) {
      EXPECT_NE(S_OK, put.Hr);
      EXPECT_TRUE(SameField(f, *before, object));
      continue;
    }
    ASSERT_EQ(S_OK, put.Hr) << put.Excep.Description;
    EXPECT_FALSE(SameField(f, *before, object));
    // An Int put into a Byte or Short field comes back in the field's own form, so the expected
    // value is built from the stored field. Other forms must read back exactly what was put.
    ExpectSameVariant(other.Type() == VT_I4 ? ScriptValue(f, f.Ref(std::as_const(object))) : other,
                      CallMember(object, f.ScriptName, DISPATCH_PROPERTYGET, {}).Value);
  }
}

TYPED_TEST(DescribedKindTest, EveryScriptMemberReadsAndWritesItsField) {
  TypeParam* object = this->New();
  SetDistinctValues(*object);
  ExpectScriptMembersReadAndWrite(this->m_Model, *object);
}

// A fresh model starts with scripts read-only, as asserted here. The object keeps its default
// values, and OtherScriptValue still yields a different value for each field.
TYPED_TEST(DescribedKindTest, ProtectedMembersRefuseWhileTheModelIsReadOnly) {
  TypeParam* object = this->New();
  ASSERT_TRUE(this->m_Model.ScriptReadOnly);
  for (const auto& f : TypeParam::Fields().All()) {
    if (!f.InScript() || f.ScriptReadOnly) continue;
    SCOPED_TRACE(f.ScriptName);
    TypeParam before(&this->m_Model);
    before.Assign(*object);
    Variant other =
        OtherScriptValue(f, CallMember(*object, f.ScriptName, DISPATCH_PROPERTYGET, {}).Value);
    TCallResult put = CallMember(*object, f.ScriptName, DISPATCH_PROPERTYPUT, {other}, false);
    // A protected member fails with exactly this description and makes no change; every other
    // writable member still accepts the put.
    if (f.ScriptProtected) {
      EXPECT_EQ("Readonly property", put.Excep.Description);
      EXPECT_TRUE(SameField(f, before, *object));
    } else {
      EXPECT_EQ(S_OK, put.Hr) << put.Excep.Description;
      EXPECT_FALSE(SameField(f, before, *object));
    }
  }
}

// ---- the model's own properties ------------------------------------------------------------

TEST(ModelFieldsTest, NamesAndTagsAreUniqueWithinTheModel) {
  ExpectUniqueNamesAndTags<TModel>();
}

// Unlike the test for the kinds, no Copied filter is applied here: every described model field
// must come across.
TEST(ModelFieldsTest, AssignCopiesEveryDescribedField) {
  TModel source, target;
  SetDistinctValues(source);
  target.Assign(source);
  for (const auto& f : TModel::Fields().All()) {
    EXPECT_TRUE(SameField(f, target, source)) << f.Name;
  }
}

TEST(ModelFieldsTest, EveryScriptMemberReadsAndWritesItsField) {
  TModel model;
  SetDistinctValues(model);
  // The model is passed as both the model and the object, so the ScriptReadOnly switch acts on the
  // same object whose members are called.
  ExpectScriptMembersReadAndWrite(model, model);
}

// ---- the description's own rules, on a kind made up for them -------------------------------

class TSample : public TBase {
 public:
  using TBase::TBase;
  // One member of each type whose default forms FormsFollowTheMemberTypeUnlessTold checks.
  std::int32_t Number = 0;
  bool Flag = false;
  std::uint8_t Small = 0;
  std::string Text;
  TStrings Lines;
  const char* XmlTag() const override { return "SAMPLE"; }
};

TFieldDescription<TSample> SampleFields() {
  TFieldDescription<TSample> d;
  // Binary tags from 1000 upward stay clear of the base's tags 600 to 602.
  d.Add("Number", &TSample::Number).Xml("NUMBER").Binary(1000).Script();
  // The script name differs from the field name, and the value is inverted for scripts only, so
  // NotFlag reads the negation of Flag.
  d.Add("Flag", &TSample::Flag).Xml("FLAG").Binary(1001).Script("NotFlag").Invert(ffScript);
  // Told to use Int32 for binary although the member is one byte. It has no Script call, so it is
  // left out of the script order.
  d.Add("Small", &TSample::Small).Xml("SMALL").Binary(1002, TBinaryAs::Int32);
  d.Add("Text", &TSample::Text).Script();
  d.Add("Lines", &TSample::Lines).Binary(1003);
  return d;
}

// Returns the names in the order given, so the order tests can compare whole lists.
template <class T>
std::vector<std::string> NamesOf(const std::vector<const TField<T>*>& fields) {
  std::vector<std::string> names;
  for (const auto* f : fields) names.push_back(f->Name);
  return names;
}

// Defaults follow the member type. An int32 gives Int, Int32 and KVST_INT; a bool gives Bool, Byte
// and KVST_BOOL. A byte member still gets the Byte script form even though it is not in script,
// and a TStrings member takes the Lines form, which scripts see as a string.
TEST(FieldDescriptionTest, FormsFollowTheMemberTypeUnlessTold) {
  auto d = SampleFields();
  const auto& f = d.All();
  EXPECT_EQ(TXmlAs::Int, f[0].XmlForm);
  EXPECT_EQ(TBinaryAs::Int32, f[0].BinaryForm);
  EXPECT_EQ(KVST_INT, f[0].ScriptType());
  EXPECT_EQ(TXmlAs::Bool, f[1].XmlForm);
  EXPECT_EQ(TBinaryAs::Byte, f[1].BinaryForm);
  EXPECT_EQ(KVST_BOOL, f[1].ScriptType());
  EXPECT_EQ(TBinaryAs::Int32, f[2].BinaryForm);
  EXPECT_EQ(TScriptAs::Byte, f[2].ScriptForm);
  EXPECT_FALSE(f[2].InScript());
  EXPECT_EQ(KVST_STRING, f[3].ScriptType());
  EXPECT_FALSE(f[3].InXml());
  EXPECT_FALSE(f[3].InBinary());
  EXPECT_EQ(TScriptAs::Lines, f[4].ScriptForm);
  EXPECT_EQ(KVST_STRING, f[4].ScriptType());
}

// With no order set, both lists follow the description and leave out fields that are not in that
// stream.
TEST(FieldDescriptionTest, OrdersPutTheNamedFieldsFirstThenTheRestInDescriptionOrder) {
  auto d = SampleFields();
  EXPECT_EQ((std::vector<std::string>{"Number", "Flag", "Small", "Lines"}),
            NamesOf(d.InBinaryOrder()));
  EXPECT_EQ((std::vector<std::string>{"Number", "Flag", "Text"}), NamesOf(d.InScriptOrder()));
  // Listed tags come first in their given order, and a repeated tag yields its field twice. The
  // unlisted fields follow in description order.
  d.BinaryOrder({1003, 1001, 1003});
  EXPECT_EQ((std::vector<std::string>{"Lines", "Flag", "Lines", "Number", "Small"}),
            NamesOf(d.InBinaryOrder()));
  // The script order is given by script names, so "NotFlag" picks the Flag field.
  d.ScriptOrder({"Text", "NotFlag"});
  EXPECT_EQ((std::vector<std::string>{"Text", "Flag", "Number"}), NamesOf(d.InScriptOrder()));
  d.ScriptOrder({"Flag"});  // the member's name is no script name
  // A bad name is reported when the order is read, not when it is set; the unknown binary tag 1004
  // is reported the same way.
  EXPECT_THROW(d.InScriptOrder(), std::logic_error);
  d.BinaryOrder({1004});
  EXPECT_THROW(d.InBinaryOrder(), std::logic_error);
}

// Copy skips NotCopied fields but still copies NotCompared ones, while Same ignores only the
// NotCompared fields.
TEST(FieldDescriptionTest, CopyAndSameSkipTheFieldsSaidSo) {
  TFieldDescription<TSample> d;
  d.Add("Number", &TSample::Number);
  d.Add("Text", &TSample::Text).NotCopied();
  d.Add("Lines", &TSample::Lines).NotCompared();
  // A null model is enough for objects that are handled only through the description.
  TSample a(nullptr), b(nullptr);
  a.Number = 4;
  a.Text = "x";
  a.Lines = {"l"};
  d.Copy(b, a);
  EXPECT_EQ(4, b.Number);
  EXPECT_EQ("", b.Text);
  EXPECT_EQ(a.Lines, b.Lines);
  // This is false because Text was not copied.
  EXPECT_FALSE(d.Same(a, b));
  b.Text = "x";
  b.Lines = {"other"};
  EXPECT_TRUE(d.Same(a, b));
  b.Number = 5;
  EXPECT_FALSE(d.Same(a, b));
  TIndex otherKind(nullptr);
  // An object of another kind is never Same, whatever its fields hold.
  EXPECT_FALSE(d.Same(a, otherKind));
}

class TSampleMembers : public TSample {
 public:
  using TSample::TSample;
  // Built once on the first call, as C++ does for a function-local static, and then shared by
  // every TSampleMembers.
  static const TFieldDescription<TSample>& Fields() {
    static const TFieldDescription<TSample> fields = SampleFields();
    return fields;
  }
  std::int32_t Computed = 42;

 protected:
  // Declares the base members first, then one member per described script field. The hook keyed
  // "Text" runs just before Text's own member is declared.
  void DefineMembers() override {
    TBase::DefineMembers();
    DeclareFieldMembers<TSample>(
        *this, Fields(), {{"Text", [this] {
                             DeclareReadOnlyProperty("Computed", KVST_INT, kvm::GetInt(Computed));
                           }}});
  }
};

// MemberRecords keeps declaration order and holds the names upper-cased, while CallMember below
// still finds them by their mixed-case names.
TEST(FieldDescriptionTest, HooksDeclareTheirMembersBeforeTheNamedOne) {
  TSampleMembers o(nullptr);
  std::vector<std::string> declared;
  for (const rMemberInfo& m : o.MemberRecords()) declared.push_back(m.Name);
  // Gives the position of a name in declared, or declared.size() if the name is absent.
  auto at = [&](const std::string& name) {
    return std::find(declared.begin(), declared.end(), name) - declared.begin();
  };
  // NotFlag comes from a field described before Text, so it precedes the hook's member, which sits
  // right before TEXT.
  EXPECT_LT(at("NOTFLAG"), at("COMPUTED"));
  EXPECT_EQ(at("COMPUTED") + 1, at("TEXT"));
  EXPECT_EQ(42, CallMember(o, "Computed", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  o.Flag = true;
  // Flag is inverted for scripts: a true Flag reads as NotFlag false, and putting true stores
  // false.
  EXPECT_FALSE(CallMember(o, "NotFlag", DISPATCH_PROPERTYGET, {}).Value.AsBool());
  CallMember(o, "NotFlag", DISPATCH_PROPERTYPUT, {Variant::Bool(true)}, false);
  EXPECT_FALSE(o.Flag);
}

// A kind whose fields sit in a nested record, as a submodel's display settings do.
struct TSampleView {
  std::uint8_t Level = 3;
  bool Grid = false;
};

class TNestedSample : public TBase {
 public:
  using TBase::TBase;
  TSampleView View;
  std::int32_t Number = 0;
  const char* XmlTag() const override { return "NESTED"; }
  // Fields that reach into View take the record's member pointer and then the field's, so each
  // object's own View is used.
  static const TFieldDescription<TNestedSample>& Fields() {
    static const TFieldDescription<TNestedSample> fields = [] {
      TFieldDescription<TNestedSample> d;
      // The Short form makes the getter return a signed 8-bit Variant.
      d.Add("Level", &TNestedSample::View, &TSampleView::Level).Script("Level", TScriptAs::Short);
      d.Add("Grid", &TNestedSample::View, &TSampleView::Grid).Xml("GRID").Script("ShowGrid");
      d.Add("Number", &TNestedSample::Number).Script();
      return d;
    }();
    return fields;
  }

 protected:
  void DefineMembers() override {
    TBase::DefineMembers();
    DeclareFieldMembers(*this, Fields());
  }
};

// Forms still follow the nested member's type. Number, a direct member, has no Access function
// set.
TEST(FieldDescriptionTest, NestedMemberFieldsReachTheRecordOfEachObject) {
  const auto& f = TNestedSample::Fields().All();
  EXPECT_EQ(TXmlAs::Int, f[0].XmlForm);
  EXPECT_EQ(TBinaryAs::Byte, f[0].BinaryForm);
  EXPECT_EQ(TXmlAs::Bool, f[1].XmlForm);
  EXPECT_EQ(KVST_BOOL, f[1].ScriptType());
  EXPECT_FALSE(static_cast<bool>(f[2].Access));

  TNestedSample a(nullptr), b(nullptr);
  // Ref gives the address inside the given object's record, and the const overload gives a const
  // reference to the same place.
  EXPECT_EQ(TFieldRef(&a.View.Level), f[0].Ref(a));
  EXPECT_EQ(TFieldRef(&a.View.Grid), f[1].Ref(a));
  EXPECT_EQ(TFieldRef(&a.Number), f[2].Ref(a));
  const TNestedSample& constB = b;
  EXPECT_EQ(TFieldConstRef(&b.View.Grid), f[1].Ref(constB));

  a.View.Level = 7;
  a.View.Grid = true;
  // Copy and Same reach the nested fields too, so a change in Level or Grid alone makes the
  // objects differ.
  EXPECT_FALSE(TNestedSample::Fields().Same(a, b));
  TNestedSample::Fields().Copy(b, a);
  EXPECT_EQ(7, b.View.Level);
  EXPECT_TRUE(b.View.Grid);
  EXPECT_TRUE(TNestedSample::Fields().Same(a, b));
  b.View.Grid = false;
  EXPECT_FALSE(TNestedSample::Fields().Same(a, b));

  // The script members read and write the nested record of their own object.
  EXPECT_EQ(7, CallMember(a, "Level", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  // A put on b must change only b's record, leaving a's Level at 7.
  CallMember(b, "ShowGrid", DISPATCH_PROPERTYPUT, {Variant::Bool(true)}, false);
  EXPECT_TRUE(b.View.Grid);
  EXPECT_EQ(7, b.View.Level);
  CallMember(b, "Level", DISPATCH_PROPERTYPUT, {Variant::Int(2)}, false);
  EXPECT_EQ(2, b.View.Level);
  EXPECT_EQ(7, a.View.Level);
}

}  // namespace

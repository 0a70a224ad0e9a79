// Every described field of every described kind survives the model files that carry it:
// set away from its default, saved as XML and as binary, read back. Fields a format does
// not carry come back as a new object has them, unless reading rebuilds them from others.
// The tests walk the descriptions, so a field added to one is covered without a new case.
// Last, the binary record format built from a description, on a made-up kind.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "files/BinaryModelFile.h"
#include "files/BinaryRecordFormat.h"
#include "files/XmlModelFile.h"
#include "support/DescribedKinds.h"

namespace {

// An entity of the given identifier, for objects that the XML file writes inside theirs.
TEntity& OwnerEntity(TModel& m, std::int32_t id) {
  TEntity* e = m.Entities.AddNew();
  e->ID = id;
  return *e;
}

// The owners an object needs to be written to the XML file at all (most kinds have their
// own blocks and need none), and what the file ties to the object's place.
void PrepareForXml(TModel&, TBase&) {}
void PrepareForXml(TModel& m, TIndex& x) {
  OwnerEntity(m, x.EntityId);
}
void PrepareForXml(TModel& m, TAlterKey& k) {
  OwnerEntity(m, k.EntityId);
}
void PrepareForXml(TModel& m, TAttribute& a) {
  OwnerEntity(m, a.EntityId);
}
// A relationship is written with its parent.
void PrepareForXml(TModel& m, TRelace& r) {
  OwnerEntity(m, r.ParentEntityId);
}
void PrepareForXml(TModel& m, TIndex_Item& i) {
  TIndex* x = m.Indexes.AddNew();
  x->ID = i.IndexId;
  x->EntityId = OwnerEntity(m, 1).ID;
}
void PrepareForXml(TModel& m, TAlterKeyItem& i) {
  TAlterKey* k = m.AlterKeys.AddNew();
  k->ID = i.AlterKeyId;
  k->EntityId = OwnerEntity(m, 1).ID;
}
void PrepareForXml(TModel& m, Tsubmod_item& i) {
  m.Submodels.AddNew()->ID = i.SubmodelId;
}
// An entity keeps only its triggers; views and procedures belong to the model.
void PrepareForXml(TModel&, TTrigger& t) {
  t.EntityId = 0;
}

template <class T>
class DescribedRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Object = ListOf<T>(m_Model).AddNew();
    SetDistinctValues(*m_Object);
  }

  // Compares the read object with the saved one: equal in the fields the format carries,
  // as new in the others.
  void Check(TModel& read, bool (TFieldInfo::*carried)() const) {
    T* back = ListOf<T>(read).FindById(m_Object->ID);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(m_Object->Name, back->Name);
    EXPECT_EQ(m_Object->GUID, back->GUID);
    T fresh(&read);
    for (const TField<T>& f : T::Fields().All()) {
      SCOPED_TRACE(f.Name);
      if ((f.*carried)()) {
        EXPECT_TRUE(SameField(f, *m_Object, *back));
      } else if (!f.RebuiltAfterRead) {
        EXPECT_TRUE(SameField(f, fresh, *back));
      }
    }
  }

  TModel m_Model;
  T* m_Object = nullptr;
};

TYPED_TEST_SUITE(DescribedRoundTripTest, TModelKinds);

TYPED_TEST(DescribedRoundTripTest, XmlFileKeepsItsFields) {
  bool inXml = false;
  for (const auto& f : TypeParam::Fields().All()) inXml = inXml || f.WrittenToXml();
  PrepareForXml(this->m_Model, *this->m_Object);
  std::string text = WriteXmlModel(this->m_Model);
  TModel read;
  ReadXmlModel(read, text);
  if (!inXml) {
    // A kind the XML file does not carry at all.
    EXPECT_EQ(0, ListOf<TypeParam>(read).Count());
    return;
  }
  this->Check(read, &TFieldInfo::WrittenToXml);
}

TYPED_TEST(DescribedRoundTripTest, BinaryFileKeepsItsFields) {
  std::string bytes = WriteBinaryModel(this->m_Model);
  TModel read;
  ReadBinaryModel(read, bytes);
  this->Check(read, &TFieldInfo::InBinary);
}

// Each older or inverted element name reads into its field: the value written under the
// element's current name, renamed.
TYPED_TEST(DescribedRoundTripTest, OlderXmlNamesReadLikeTheCurrentOnes) {
  PrepareForXml(this->m_Model, *this->m_Object);
  const std::string text = WriteXmlModel(this->m_Model);
  // The object's own elements follow its GUID.
  const std::size_t own = text.find(this->m_Object->GuidText());
  for (const auto& f : TypeParam::Fields().All()) {
    std::vector<std::pair<std::string, bool>> names;
    for (const std::string& old : f.XmlOldTags) names.push_back({old, false});
    if (!f.XmlPlainTag.empty()) names.push_back({f.XmlPlainTag, true});
    for (const auto& [name, opposite] : names) {
      SCOPED_TRACE(f.Name + " as " + name);
      ASSERT_NE(std::string::npos, own);
      std::string renamed = text;
      std::string open = "<" + f.XmlTag + ">", close = "</" + f.XmlTag + ">";
      std::size_t at = renamed.find(open, own);
      ASSERT_NE(std::string::npos, at);
      std::size_t end = renamed.find(close, at);
      std::string value = renamed.substr(at + open.size(), end - at - open.size());
      // An element of opposite sense carries the other boolean.
      if (opposite) value = value == "1" ? "0" : "1";
      renamed.replace(at, end + close.size() - at, "<" + name + ">" + value + "</" + name + ">");
      TModel read;
      ReadXmlModel(read, renamed);
      TypeParam* back = ListOf<TypeParam>(read).FindById(this->m_Object->ID);
      ASSERT_NE(nullptr, back);
      EXPECT_TRUE(SameField(f, *this->m_Object, *back));
    }
  }
}

// The value of a field as an element's text, for the types of elements only read.
std::string XmlText(TFieldConstRef field) {
  return std::visit(
      [](const auto* p) -> std::string {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        if constexpr (std::is_same_v<V, bool>)
          return *p ? "1" : "0";
        else if constexpr (std::is_integral_v<V>)
          return std::to_string(*p);
        else if constexpr (std::is_same_v<V, std::string>)
          return "<![CDATA[" + *p + "]]>";
        else
          throw std::logic_error("no element text for this type");
      },
      field);
}

// Elements that only older files have are still read into their fields.
TYPED_TEST(DescribedRoundTripTest, ElementsOfOlderFilesAreRead) {
  PrepareForXml(this->m_Model, *this->m_Object);
  const std::string text = WriteXmlModel(this->m_Model);
  for (const auto& f : TypeParam::Fields().All()) {
    if (!f.InXml() || f.WrittenToXml()) continue;
    SCOPED_TRACE(f.Name);
    std::string guid = "<GUID>" + this->m_Object->GuidText() + "</GUID>";
    std::size_t at = text.find(guid);
    ASSERT_NE(std::string::npos, at);
    std::string added = text;
    added.insert(at + guid.size(), "<" + f.XmlTag + ">" +
                                       XmlText(f.Ref(std::as_const(*this->m_Object))) + "</" +
                                       f.XmlTag + ">");
    TModel read;
    ReadXmlModel(read, added);
    TypeParam* back = ListOf<TypeParam>(read).FindById(this->m_Object->ID);
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(SameField(f, *this->m_Object, *back));
  }
}

// ---- the model's own properties ------------------------------------------------------------

// True for a field of the model's title stamp, which the binary file keeps in the stamp's
// own record.
bool InStamp(const TField<TModel>& f, const TModel& m) {
  const auto* at =
      std::visit([](const auto* p) { return reinterpret_cast<const char*>(p); }, f.Ref(m));
  const auto* stamp = reinterpret_cast<const char*>(&m.Stamp);
  return at >= stamp && at < stamp + sizeof m.Stamp;
}

class DescribedModelRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDistinctValues(m_Model); }

  // The read model equals the saved one in the fields the format carries, and a new model
  // in the others.
  void Check(const TModel& read, const std::function<bool(const TField<TModel>&)>& carried) {
    TModel fresh;
    for (const TField<TModel>& f : TModel::Fields().All()) {
      SCOPED_TRACE(f.Name);
      EXPECT_TRUE(SameField(f, carried(f) ? m_Model : fresh, read));
    }
  }

  TModel m_Model;
};

TEST_F(DescribedModelRoundTripTest, XmlFileKeepsItsFields) {
  TModel read;
  ReadXmlModel(read, WriteXmlModel(m_Model));
  Check(read, [](const TField<TModel>& f) { return f.WrittenToXml(); });
}

TEST_F(DescribedModelRoundTripTest, BinaryFileKeepsItsFields) {
  TModel read;
  ReadBinaryModel(read, WriteBinaryModel(m_Model));
  // Saving sets the stamp's Modified of the saved model as well.
  Check(read, [this](const TField<TModel>& f) { return f.InBinary() || InStamp(f, m_Model); });
}

// Each older element name of a property reads into its field.
TEST_F(DescribedModelRoundTripTest, OlderXmlNamesReadLikeTheCurrentOnes) {
  const std::string text = WriteXmlModel(m_Model);
  int renamedCount = 0;
  for (const TField<TModel>& f : TModel::Fields().All()) {
    for (const std::string& old : f.XmlOldTags) {
      SCOPED_TRACE(f.Name + " as " + old);
      std::string renamed = text;
      for (const std::string& tag : {"<" + f.XmlTag + ">", "</" + f.XmlTag + ">"}) {
        std::size_t at = renamed.find(tag);
        ASSERT_NE(std::string::npos, at);
        renamed.replace(at, tag.size(), tag[1] == '/' ? "</" + old + ">" : "<" + old + ">");
      }
      TModel read;
      ReadXmlModel(read, renamed);
      EXPECT_TRUE(SameField(f, m_Model, read));
      ++renamedCount;
    }
  }
  EXPECT_LT(0, renamedCount);
}

// ---- a described record format, on a kind made up for it -----------------------------------

class TSample : public TBase {
 public:
  using TBase::TBase;
  std::int32_t Number = 0;
  std::int32_t Small = 0;
  bool Flag = false;
  std::string Text;
  const char* XmlTag() const override { return "SAMPLE"; }
};

TFieldDescription<TSample> SampleFields() {
  TFieldDescription<TSample> d;
  d.Add("Number", &TSample::Number).Binary(1000);
  d.Add("Small", &TSample::Small).Binary(1001, TBinaryAs::Int16);
  d.Add("Flag", &TSample::Flag).Binary(1002).Invert(ffBinary);
  d.Add("Text", &TSample::Text).Binary(1003);
  d.SkippedBinary(1010, 3);
  d.BinaryOrder({1003, 1002, 1003});
  return d;
}

TEST(DescribedRecordFormatTest, WritesInBinaryOrderWithTheDescribedEncodings) {
  TRecordFormat<TSample> format("TSample");
  format.Described(SampleFields());
  TSample o(nullptr);
  o.Number = -2;
  o.Small = 300;
  o.Flag = true;
  o.Text = "ab";
  TStreamy out;
  format.WriteFields(out, o, {});

  TStreamy in(out.Bytes());
  EXPECT_EQ(1003, in.ReadTag());
  EXPECT_EQ("ab", in.ReadString());
  EXPECT_EQ(1002, in.ReadTag());
  EXPECT_EQ(0, in.ReadByte());    // inverted
  EXPECT_EQ(1003, in.ReadTag());  // listed twice, written twice
  EXPECT_EQ("ab", in.ReadString());
  EXPECT_EQ(1000, in.ReadTag());
  EXPECT_EQ(-2, in.ReadI32());
  EXPECT_EQ(1001, in.ReadTag());
  EXPECT_EQ(300, in.ReadI16());
  EXPECT_TRUE(in.AtEnd());
}

TEST(DescribedRecordFormatTest, ReadsEachTagIntoItsFieldAndDropsSkippedTags) {
  TRecordFormat<TSample> format("TSample");
  format.Described(SampleFields());
  TStreamy bytes;
  bytes.WriteByte(0);  // Flag, stored inverted
  bytes.WriteBytes("xyz");
  bytes.WriteI16(-7);
  TStreamy in(bytes.Bytes());
  TSample o(nullptr);
  EXPECT_TRUE(format.ReadField(in, o, 1002));
  EXPECT_TRUE(o.Flag);
  EXPECT_TRUE(format.ReadField(in, o, 1010));
  EXPECT_TRUE(format.ReadField(in, o, 1001));
  EXPECT_EQ(-7, o.Small);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(format.ReadField(in, o, 1004));
}

// Fields of the record's own go between the described ones, which keep their order.
TEST(DescribedRecordFormatTest, OwnFieldsGoBetweenTheDescribedOnes) {
  const TFieldDescription<TSample> d = SampleFields();
  TRecordFormat<TSample> format("TSample");
  auto constant = [](std::int32_t v) {
    return [v](TStreamy& s, const TSample&, const TBinaryWriteOptions&) { s.WriteI32(v); };
  };
  format.DescribedThrough(d, 1002).Field(1020, constant(7), nullptr);
  EXPECT_THROW(format.DescribedThrough(d, 1002), std::logic_error);  // added already
  format.DescribedThrough(d, 1000).Field(1021, constant(8), nullptr).Described(d);
  TSample o(nullptr);
  TStreamy out;
  format.WriteFields(out, o, {});

  TStreamy in(out.Bytes());
  std::vector<std::uint16_t> tags;
  while (!in.AtEnd()) {
    std::uint16_t tag = in.ReadTag();
    tags.push_back(tag);
    EXPECT_TRUE(format.ReadField(in, o, tag) || tag == 1020 || tag == 1021) << tag;
    if (tag == 1020 || tag == 1021) in.ReadI32();
  }
  EXPECT_EQ((std::vector<std::uint16_t>{1003, 1002, 1020, 1003, 1000, 1021, 1001}), tags);
  // The rest added the skipped tags as well.
  TStreamy skipped;
  skipped.WriteBytes("abc");
  TStreamy again(skipped.Bytes());
  EXPECT_TRUE(format.ReadField(again, o, 1010));
  EXPECT_TRUE(again.AtEnd());
}

}  // namespace

/*
 * Builds the record layouts that the binary model reader and writer share. Each object kind is a
 * TRecordKind<T> that pairs a record tag with an accessor for its model list and a
 * TRecordFormat<T>. MakeKinds creates them once into the static vector that RecordKinds returns,
 * and RecordKindOf finds them by tag through a 256-slot table built on its first call. The model
 * record mixes described fields with constants and read-only fields, placed with DescribedThrough
 * so the write order comes out as the file expects. WriteBaseFields and ReadBaseField carry the
 * ID, name and GUID that every object record and the stamp record share.
 */
#include "files/BinaryModelRecords.h"

#include <array>

namespace {

// Callers pass only objects from this kind's own list, because WriteRecord and ReadField cast the
// TBase to T without a check.
template <class T>
class TRecordKind final : public IRecordKind {
 public:
  using TListAccess = TListCleared& (*)(TModel&);

  TRecordKind(std::uint16_t recordTag, TListAccess list, TRecordFormat<T> format)
      : m_Tag(recordTag), m_List(list), m_Format(std::move(format)) {}

  std::uint16_t RecordTag() const override { return m_Tag; }
  TListCleared& List(TModel& model) const override { return m_List(model); }
  const char* ClassName() const override { return m_Format.ClassName(); }
  // Feeds the reader's memory budget. It is sizeof(T) only, so text or vectors that the fields
  // later fill are not counted.
  std::size_t ObjectBytes() const override { return sizeof(T); }

  // BeforeWrite runs before any byte goes out, so whatever it changes in the object is what the
  // fields carry.
  void WriteRecord(TStreamy& stream, TBase& object,
                   const TBinaryWriteOptions& options) const override {
    object.BeforeWrite();
    stream.WriteTag(m_Tag);
    WriteBaseFields(stream, object);
    m_Format.WriteFields(stream, static_cast<const T&>(object), options);
    stream.WriteTag(kTagEndOfRecord);
  }

  // Tags 600 to 602 are tried before the kind's format, so the format never sees them; its own
  // tags lie in 1000 to 1127.
  bool ReadField(TStreamy& stream, TBase& object, std::uint16_t tag) const override {
    if (ReadBaseField(stream, object, tag)) return true;
    return m_Format.ReadField(stream, static_cast<T&>(object), tag);
  }

 private:
  std::uint16_t m_Tag;
  TListAccess m_List;
  TRecordFormat<T> m_Format;
};

// Deduces T from the format, so each MakeKinds entry names its class only once.
template <class T>
std::unique_ptr<IRecordKind> Kind(std::uint16_t tag, TListCleared& (*list)(TModel&),
                                  TRecordFormat<T> format) {
  return std::make_unique<TRecordKind<T>>(tag, list, std::move(format));
}

// The record format of a kind with a field description.
template <class T>
TRecordFormat<T> DescribedFormat(const char* className) {
  TRecordFormat<T> f(className);
  f.Described(T::Fields());
  return f;
}

// The push order, not the tag, is the write order: 126 comes after 128, and 129 and 130 come after
// 131. Every tag is below 256 and below kFirstFieldTag, so RecordKindOf has a slot for each and
// the reader treats each as a record frame. Tag 114 has no kind here, so RecordKindOf returns null
// for it.
std::vector<std::unique_ptr<IRecordKind>> MakeKinds() {
  std::vector<std::unique_ptr<IRecordKind>> k;
  // The unary + turns the captureless lambda into a plain function pointer, which is the
  // TListAccess type the constructor takes.
  k.push_back(Kind(
      103, +[](TModel& m) -> TListCleared& { return m.Entities; },
      DescribedFormat<TEntity>("TEntity")));
  k.push_back(Kind(
      104, +[](TModel& m) -> TListCleared& { return m.Attributes; },
      DescribedFormat<TAttribute>("TAttribute")));
  k.push_back(Kind(
      105, +[](TModel& m) -> TListCleared& { return m.Indexes; },
      DescribedFormat<TIndex>("TIndex")));
  k.push_back(Kind(
      106, +[](TModel& m) -> TListCleared& { return m.IndexItems; },
      DescribedFormat<TIndex_Item>("TIndex_Item")));
  k.push_back(Kind(
      107, +[](TModel& m) -> TListCleared& { return m.Relations; },
      DescribedFormat<TRelace>("TRelace")));
  k.push_back(Kind(
      108, +[](TModel& m) -> TListCleared& { return m.FreeTexts; },
      DescribedFormat<TFreetext>("TFreetext")));
  k.push_back(Kind(
      109, +[](TModel& m) -> TListCleared& { return m.Stamps; },
      DescribedFormat<TRazitko_item>("TRazitko_item")));
  k.push_back(Kind(
      110, +[](TModel& m) -> TListCleared& { return m.DictTypes; },
      DescribedFormat<TDictType>("TDictType")));
  k.push_back(Kind(
      113, +[](TModel& m) -> TListCleared& { return m.Submodels; },
      DescribedFormat<TSubmodel>("TSubmodel")));
  k.push_back(Kind(
      115, +[](TModel& m) -> TListCleared& { return m.SubmodItems; },
      DescribedFormat<Tsubmod_item>("Tsubmod_item")));
  k.push_back(Kind(
      120, +[](TModel& m) -> TListCleared& { return m.Templates; },
      DescribedFormat<TTemplate>("TTemplate")));
  k.push_back(Kind(
      121, +[](TModel& m) -> TListCleared& { return m.Triggers; },
      DescribedFormat<TTrigger>("TTrigger")));
  k.push_back(Kind(
      122, +[](TModel& m) -> TListCleared& { return m.DefaultDict; },
      DescribedFormat<TDefaultDict>("TDefaultDict")));
  k.push_back(Kind(
      123, +[](TModel& m) -> TListCleared& { return m.CheckDict; },
      DescribedFormat<TCheckDict>("TCheckDict")));
  k.push_back(Kind(
      125, +[](TModel& m) -> TListCleared& { return m.UserEdits; },
      DescribedFormat<TUserEdit>("TUserEdit")));
  k.push_back(Kind(
      127, +[](TModel& m) -> TListCleared& { return m.DataStores; },
      DescribedFormat<TDataStore>("TDataStore")));
  k.push_back(Kind(
      128, +[](TModel& m) -> TListCleared& { return m.Terminators; },
      DescribedFormat<TTerminator>("TTerminator")));
  k.push_back(Kind(
      126, +[](TModel& m) -> TListCleared& { return m.Processes; },
      DescribedFormat<TProcess>("TProcess")));
  k.push_back(Kind(
      131, +[](TModel& m) -> TListCleared& { return m.DataFlows; },
      DescribedFormat<TDataFlow>("TDataFlow")));
  k.push_back(Kind(
      129, +[](TModel& m) -> TListCleared& { return m.AlterKeys; },
      DescribedFormat<TAlterKey>("TAlterKey")));
  k.push_back(Kind(
      130, +[](TModel& m) -> TListCleared& { return m.AlterKeyItems; },
      DescribedFormat<TAlterKeyItem>("TAlterKeyItem")));
  k.push_back(Kind(
      132, +[](TModel& m) -> TListCleared& { return m.UserRoles; },
      DescribedFormat<TUserRole>("TUserRole")));
  k.push_back(Kind(
      133, +[](TModel& m) -> TListCleared& { return m.UserPermissions; },
      DescribedFormat<TUserPermiss>("TUserPermiss")));
  k.push_back(Kind(
      134, +[](TModel& m) -> TListCleared& { return m.Users; }, DescribedFormat<TUser>("TUser")));
  k.push_back(Kind(
      135, +[](TModel& m) -> TListCleared& { return m.UserRoleUsers; },
      DescribedFormat<TUserRoleUser>("TUserRoleUser")));
  k.push_back(Kind(
      136, +[](TModel& m) -> TListCleared& { return m.ToDoItems; },
      DescribedFormat<TToDoItem>("TToDoItem")));
  k.push_back(Kind(
      137, +[](TModel& m) -> TListCleared& { return m.TextObjects; },
      DescribedFormat<TTextObject>("TTextObject")));
  return k;
}

// Writes a constant under a tag whose value the model does not keep, and drops it when read.
template <class Write, class Read>
void Constant(TRecordFormat<TModel>& f, std::uint16_t tag, Write write, Read read) {
  // The reader consumes the value's bytes without touching the model, so the stream stays aligned
  // on the next tag.
  f.Field(
      tag, [write](TStreamy& s, const TModel& m, const TBinaryWriteOptions&) { write(s, m); },
      [read](TStreamy& s, TModel&) { read(s); });
}

// The model record: the described fields, and among them those the description cannot
// hold, at their places in the record.
TRecordFormat<TModel> MakeModelFormat() {
  using M = TModel;
  const TFieldDescription<M>& d = TModel::Fields();
  TRecordFormat<TModel> f("TModel");
  // These build writers of a fixed value that ignore the model, for fields that Constant
  // registers.
  auto i32 = [](std::int32_t v) { return [v](TStreamy& s, const M&) { s.WriteI32(v); }; };
  auto byte = [](std::uint8_t v) { return [v](TStreamy& s, const M&) { s.WriteByte(v); }; };
  auto dropI32 = [](TStreamy& s) { s.ReadI32(); };
  auto dropByte = [](TStreamy& s) { s.ReadByte(); };
  auto dropString = [](TStreamy& s) { s.ReadString(); };

  // Each DescribedThrough adds the described fields from the first not yet added up to and
  // including the given tag. The hand-written fields after it therefore land at that point in the
  // write order. It throws logic_error if no later described field has that tag.
  f.DescribedThrough(d, 1001);
  // GUIDs are no described type.
  f.Guid(1065, &M::ModelGuid);
  f.DescribedThrough(d, 1035);
  // Values the model does not keep are written with their values of a new model.
  Constant(f, 1066, i32(0), dropI32);
  Constant(f, 1059, i32(0), dropI32);
  f.DescribedThrough(d, 1060);
  // The zoom a second time, dropped when read.
  Constant(
      f, 1061, [](TStreamy& s, const M& m) { s.WriteByte(m.Display.Zoom); }, dropByte);
  f.DescribedThrough(d, 1068);
  // Seven placeholder fields, 1069 to 1075, each written as a zero byte and skipped when read.
  for (std::uint16_t tag = 1069; tag <= 1075; ++tag) Constant(f, tag, byte(0), dropByte);
  f.DescribedThrough(d, 1086);
  // The report file names belong to the configuration here: they are read and dropped.
  f.Field(1076, nullptr, [dropString](TStreamy& s, M&) {
     dropString(s);
   }).Field(1077, nullptr, [dropString](TStreamy& s, M&) { dropString(s); });
  f.DescribedThrough(d, 1080);
  // Not described: written from the options, read into the model's file version.
  f.Field(
      1081,
      [](TStreamy& s, const M&, const TBinaryWriteOptions& o) {
        // The format's version, not the program's: readers repair files below 2.15.
        s.WriteString(o.VersionText.empty() ? std::string("2.15") : o.VersionText);
      },
      [](TStreamy& s, M& m) { m.FileVersion = s.ReadString(); });
  f.DescribedThrough(d, 1085);
  Constant(f, 1087, byte(0), dropByte);
  Constant(f, 1088, i32(0), dropI32);
  Constant(
      f, 1089, [](TStreamy& s, const M&) { s.WriteString("2.15"); }, dropString);
  // Adds the remaining described fields and registers every skipped tag of the description. Field
  // keeps the first reader of a tag, so the font reader for 1002 below only takes effect if
  // nothing earlier claimed 1002.
  f.Described(d);
  // The font of older files, in its older encoding.
  f.Field(1002, nullptr, [](TStreamy& s, M& m) { m.Display.Font = s.ReadOldFont(); });
  return f;
}

}  // namespace

// The vector is built on first use and lives until exit, so the pointers that RecordKindOf hands
// out stay valid.
const std::vector<std::unique_ptr<IRecordKind>>& RecordKinds() {
  static const std::vector<std::unique_ptr<IRecordKind>> kinds = MakeKinds();
  return kinds;
}

const IRecordKind* RecordKindOf(std::uint16_t recordTag) {
  // The table starts zeroed, so a tag without a kind maps to nullptr. It is filled once from
  // RecordKinds on the first call.
  static const std::array<const IRecordKind*, 256> byTag = [] {
    std::array<const IRecordKind*, 256> table{};
    for (const auto& kind : RecordKinds()) table[kind->RecordTag()] = kind.get();
    return table;
  }();
  // Tags of 256 and above yield nullptr; for example, 501, the end-of-record tag, finds no kind.
  return recordTag < byTag.size() ? byTag[recordTag] : nullptr;
}

const TRecordFormat<TModel>& ModelRecordFormat() {
  // Built on first use, with the same interleaving as MakeModelFormat, and shared by every read
  // and write.
  static const TRecordFormat<TModel> format = MakeModelFormat();
  return format;
}

const TRecordFormat<TRazitko>& StampRecordFormat() {
  // The stamp uses only described fields; WriteBinaryModel writes its base fields separately,
  // before these.
  static const TRecordFormat<TRazitko> format = DescribedFormat<TRazitko>("TRazitko");
  return format;
}

// Always written in the order 600, 601, 602, ahead of the kind's own fields.
void WriteBaseFields(TStreamy& stream, const TBase& object) {
  stream.WriteTag(kTagId);
  stream.WriteI32(object.ID);
  stream.WriteTag(kTagName);
  stream.WriteString(object.Name);
  stream.WriteTag(kTagGuid);
  stream.WriteGuid(object.GUID);
}

// Returns false for any other tag, for example 1000, so callers go on to try their own format.
bool ReadBaseField(TStreamy& stream, TBase& object, std::uint16_t tag) {
  switch (tag) {
    case kTagId:
      object.ID = stream.ReadI32();
      return true;
    case kTagName:
      object.Name = stream.ReadString();
      return true;
    case kTagGuid:
      object.GUID = stream.ReadGuid();
      return true;
    default:
      return false;
  }
}

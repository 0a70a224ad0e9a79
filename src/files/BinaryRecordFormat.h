#pragma once
// TRecordFormat<T>: the tagged fields of one kind of record of the binary model file,
// listed once in write order so that writing and reading cannot drift apart. Each field
// names its tag, its encoding and the member it carries; reading finds a field by its tag,
// so the order of fields inside a stored record does not matter.
//
//   TRecordFormat<TUser> users("TUser");
//   users.String(1000, &TUser::UserName).Byte(1002, &TUser::Generate);
//   users.WriteFields(stream, user, context);
//   bool known = users.ReadField(stream, user, 1002);

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Dates.h"
#include "core/Variables.h"
#include "core/fields/FieldDescription.h"
#include "files/streamy.h"

// What the writer knows beyond the model: values of the configuration and the program.
struct TBinaryWriteOptions {
  // The program's version text, stored as the file version.
  std::string VersionText;
  // The configuration's report file names; the model's own are stored only when they differ.
  std::string ConfiguredRtfReportFile;
  std::string ConfiguredHtmlReportFile;
};

// A described field reached by its accessor (a member of a nested record), for the typed
// fields of TRecordFormat.
template <class T, class M>
struct TFieldAccess {
  std::function<TFieldRef(T&)> Access;
};

template <class T>
class TRecordFormat {
 public:
  using TWriter = std::function<void(TStreamy&, const T&, const TBinaryWriteOptions&)>;
  using TReader = std::function<void(TStreamy&, T&)>;

  explicit TRecordFormat(const char* className) : m_ClassName(className) { m_ByTag.fill(-1); }

  // The class name that messages about this kind of record name.
  const char* ClassName() const { return m_ClassName; }

  // A field with its own writer and reader. A tag listed twice is written twice and read
  // by its first reader; a field without a writer is only read.
  TRecordFormat& Field(std::uint16_t tag, TWriter write, TReader read) {
    std::size_t slot = Slot(tag);
    if (read && m_ByTag[slot] < 0) {
      m_ByTag[slot] = static_cast<std::int16_t>(m_Readers.size());
      m_Readers.push_back(std::move(read));
    }
    if (write) m_Writers.push_back({tag, std::move(write)});
    return *this;
  }

  // The typed fields take a member pointer or the accessor of a described field.
  template <class P>
  TRecordFormat& Int32(std::uint16_t tag, P member) {
    using M = TMemberType<P>;
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteI32(static_cast<std::int32_t>(MemberOf(o, member)));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = static_cast<M>(s.ReadI32()); });
  }
  template <class P>
  TRecordFormat& Int16(std::uint16_t tag, P member) {
    using M = TMemberType<P>;
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteI16(static_cast<std::int16_t>(MemberOf(o, member)));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = static_cast<M>(s.ReadI16()); });
  }
  // A byte; booleans are written 0 or 1.
  template <class P>
  TRecordFormat& Byte(std::uint16_t tag, P member) {
    using M = TMemberType<P>;
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteByte(static_cast<std::uint8_t>(MemberOf(o, member)));
        },
        [member](TStreamy& s, T& o) {
          if constexpr (std::is_same_v<M, bool>)
            MemberOf(o, member) = s.ReadBool();
          else
            MemberOf(o, member) = static_cast<M>(s.ReadByte());
        });
  }
  template <class P>
  TRecordFormat& Color(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, std::uint32_t>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteColor(MemberOf(o, member));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = s.ReadColor(); });
  }
  template <class P>
  TRecordFormat& String(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, std::string>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteString(MemberOf(o, member));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = s.ReadString(); });
  }
  template <class P>
  TRecordFormat& Strings(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, TStrings>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteStrings(MemberOf(o, member));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = s.ReadStrings(); });
  }
  template <class P>
  TRecordFormat& Font(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, TFont>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteFont(MemberOf(o, member));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = s.ReadFont(); });
  }
  template <class P>
  TRecordFormat& Point(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, TPoint>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WritePoint(MemberOf(o, member));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = s.ReadPoint(); });
  }
  template <class P>
  TRecordFormat& Points(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, std::vector<TPoint>>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WritePoints(MemberOf(o, member));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = s.ReadPoints(); });
  }
  TRecordFormat& Guid(std::uint16_t tag, TGuid T::*member) {
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) { s.WriteGuid(o.*member); },
        [member](TStreamy& s, T& o) { o.*member = s.ReadGuid(); });
  }
  template <class P>
  TRecordFormat& DateTime(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, TDateTime>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteDateTime(MemberOf(o, member));
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = s.ReadDateTime(); });
  }
  // User variables are written in their text form, current values included.
  template <class P>
  TRecordFormat& Variables(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, TListVars>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteStrings(MemberOf(o, member).StoredLines());
        },
        [member](TStreamy& s, T& o) {
          TListVars& vars = MemberOf(o, member);
          vars = TListVars();
          vars.Lines = s.ReadStrings();
        });
  }
  // The described fields that the binary file carries, in its write order (those not added
  // yet by DescribedThrough), and its skipped tags.
  TRecordFormat& Described(const TFieldDescription<T>& fields) {
    std::vector<const TField<T>*> order = fields.InBinaryOrder();
    for (; m_DescribedAdded < order.size(); ++m_DescribedAdded) Described(*order[m_DescribedAdded]);
    for (const auto& skipped : fields.SkippedBinaryTags()) Skipped(skipped.Tag, skipped.Bytes);
    return *this;
  }
  // The described fields in write order from the first one not added yet up to the one of a
  // tag, for a record that writes fields of its own among them:
  //   f.DescribedThrough(fields, 1001).Guid(1065, &TModel::ModelGuid).Described(fields);
  TRecordFormat& DescribedThrough(const TFieldDescription<T>& fields, std::uint16_t tag) {
    std::vector<const TField<T>*> order = fields.InBinaryOrder();
    std::size_t last = m_DescribedAdded;
    while (last < order.size() && order[last]->BinaryTag != tag) ++last;
    if (last == order.size()) throw std::logic_error("No described field of that tag follows");
    for (; m_DescribedAdded <= last; ++m_DescribedAdded) Described(*order[m_DescribedAdded]);
    return *this;
  }
  // One described field, encoded as described.
  TRecordFormat& Described(const TField<T>& f) {
    std::visit(
        [&](auto member) {
          using M = typename TMemberValue<decltype(member)>::Type;
          if (f.Access)
            DescribedAs<M>(f, TFieldAccess<T, M>{f.Access});
          else
            DescribedAs<M>(f, member);
        },
        f.Member);
    return *this;
  }
  // A boolean stored inverted, as a byte.
  template <class P>
  TRecordFormat& InvertedByte(std::uint16_t tag, P member) {
    static_assert(std::is_same_v<TMemberType<P>, bool>);
    return Field(
        tag,
        [member](TStreamy& s, const T& o, const TBinaryWriteOptions&) {
          s.WriteByte(MemberOf(o, member) ? 0 : 1);
        },
        [member](TStreamy& s, T& o) { MemberOf(o, member) = !s.ReadBool(); });
  }
  // A field of older files that is read and dropped.
  TRecordFormat& Skipped(std::uint16_t tag, std::size_t bytes) {
    return Field(tag, nullptr, [bytes](TStreamy& s, T&) { s.Skip(bytes); });
  }

  void WriteFields(TStreamy& stream, const T& object, const TBinaryWriteOptions& options) const {
    for (const auto& w : m_Writers) {
      stream.WriteTag(w.Tag);
      w.Write(stream, object, options);
    }
  }
  // Reads the value of one field; false when the kind has no field of that tag.
  bool ReadField(TStreamy& stream, T& object, std::uint16_t tag) const {
    if (tag < kFirstTag || tag >= kFirstTag + kSlots) return false;
    std::int16_t index = m_ByTag[tag - kFirstTag];
    if (index < 0) return false;
    m_Readers[static_cast<std::size_t>(index)](stream, object);
    return true;
  }

 private:
  // A described field of type M, reached by member (a member pointer or a TFieldAccess).
  template <class M, class P>
  void DescribedAs(const TField<T>& f, P member) {
    std::uint16_t tag = f.BinaryTag;
    switch (f.BinaryForm) {
      case TBinaryAs::Int32:
        if constexpr (std::is_integral_v<M>) return void(Int32(tag, member));
        break;
      case TBinaryAs::Int16:
        if constexpr (std::is_integral_v<M>) return void(Int16(tag, member));
        break;
      case TBinaryAs::Byte:
        if constexpr (std::is_same_v<M, bool>) {
          if (f.InvertedIn(ffBinary)) return void(InvertedByte(tag, member));
        }
        if constexpr (std::is_integral_v<M>) return void(Byte(tag, member));
        break;
      case TBinaryAs::Color:
        if constexpr (std::is_same_v<M, std::uint32_t>) return void(Color(tag, member));
        break;
      case TBinaryAs::String:
        if constexpr (std::is_same_v<M, std::string>) return void(String(tag, member));
        break;
      case TBinaryAs::Strings:
        if constexpr (std::is_same_v<M, TStrings>) return void(Strings(tag, member));
        break;
      case TBinaryAs::Point:
        if constexpr (std::is_same_v<M, TPoint>) return void(Point(tag, member));
        break;
      case TBinaryAs::Points:
        if constexpr (std::is_same_v<M, std::vector<TPoint>>) return void(Points(tag, member));
        break;
      case TBinaryAs::Font:
        if constexpr (std::is_same_v<M, TFont>) return void(Font(tag, member));
        break;
      case TBinaryAs::DateTime:
        if constexpr (std::is_same_v<M, TDateTime>) return void(DateTime(tag, member));
        break;
      case TBinaryAs::Variables:
        if constexpr (std::is_same_v<M, TListVars>) return void(Variables(tag, member));
        break;
      case TBinaryAs::None:
        break;
    }
    throw std::logic_error("The field " + f.Name + " has no binary form of this kind");
  }
  template <class M>
  static M& MemberOf(T& o, M T::*member) {
    return o.*member;
  }
  template <class M>
  static const M& MemberOf(const T& o, M T::*member) {
    return o.*member;
  }
  template <class M>
  static M& MemberOf(T& o, const TFieldAccess<T, M>& member) {
    return *std::get<M*>(member.Access(o));
  }
  template <class M>
  static const M& MemberOf(const T& o, const TFieldAccess<T, M>& member) {
    return *std::get<M*>(member.Access(const_cast<T&>(o)));
  }
  template <class P>
  using TMemberType =
      std::remove_cvref_t<decltype(MemberOf(std::declval<T&>(), std::declval<P>()))>;

  static constexpr std::uint16_t kFirstTag = 1000;
  static constexpr std::size_t kSlots = 128;
  struct TWrite {
    std::uint16_t Tag;
    TWriter Write;
  };
  static std::size_t Slot(std::uint16_t tag) {
    if (tag < kFirstTag || tag >= kFirstTag + kSlots)
      throw std::logic_error("field tag out of range");
    return tag - kFirstTag;
  }

  const char* m_ClassName;
  // How many described fields (in write order) are added.
  std::size_t m_DescribedAdded = 0;
  std::vector<TWrite> m_Writers;
  std::vector<TReader> m_Readers;
  std::array<std::int16_t, kSlots> m_ByTag{};
};

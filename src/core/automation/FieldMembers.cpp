/*
 * Turns field description entries into shared script properties whose handlers are rebuilt on each
 * call over the field of the object called. Getter and Setter choose a member helper by the
 * field's script form and its C++ type, negating booleans marked inverted for script, and throw a
 * logic error for any pairing they do not accept. Declare builds both once over the owner's own
 * field, so a mismatch is refused during declaration, then registers the property under the script
 * name and any alias.
 */
#include "core/automation/FieldMembers.h"

#include <type_traits>
#include <utility>

#include "core/automation/MemberHelpers.h"
#include "core/model.h"
#include "script/kvao/KVAO.h"

namespace {

// The getter and setter types of the member helpers.
using TGetter = decltype(kvm::GetBool(std::declval<const bool&>()));
using TSetter = decltype(kvm::SetBool(std::declval<bool&>()));

[[noreturn]] void NoScriptForm(const TFieldInfo& f) {
  throw std::logic_error("The field " + f.Name + " has no script form of this kind");
}

TGetter Getter(const TFieldInfo& f, TFieldRef value) {
  return std::visit(
      [&f](auto* p) -> TGetter {
        using V = std::remove_pointer_t<decltype(p)>;
        // Each case returns only when the pointed-to type fits its form; otherwise it breaks out
        // of the switch and reaches NoScriptForm, which throws.
        switch (f.ScriptForm) {
          case TScriptAs::Int:
            // A uint32 field is read through an int32 reference, so a stored 4294967295 reads as
            // -1.
            if constexpr (std::is_same_v<V, std::int32_t>) return kvm::GetInt(*p);
            // A colour, given as its signed value.
            if constexpr (std::is_same_v<V, std::uint32_t>)
              return kvm::GetInt(reinterpret_cast<const std::int32_t&>(*p));
            break;
          case TScriptAs::Byte:
            // Any integral field is accepted and narrowed on each read: an int32 holding 300 reads
            // as Byte 44.
            if constexpr (std::is_integral_v<V>) return kvm::GetByte(*p);
            break;
          case TScriptAs::Short:
            if constexpr (std::is_integral_v<V>) return kvm::GetShort(*p);
            break;
          case TScriptAs::Bool:
            if constexpr (std::is_same_v<V, bool>) {
              // A field inverted for script reads as the negation of the stored value, so a stored
              // true reads as false.
              if (f.InvertedIn(ffScript))
                return [p](TKvaoCall&, Variant& r) { r = Variant::Bool(!*p); };
              return kvm::GetBool(*p);
            }
            break;
          case TScriptAs::String:
            if constexpr (std::is_same_v<V, std::string>) return kvm::GetString(*p);
            break;
          case TScriptAs::Lines:
            if constexpr (std::is_same_v<V, TStrings>) return kvm::GetLines(*p);
            break;
          case TScriptAs::Date:
            if constexpr (std::is_same_v<V, TDateTime>) return kvm::GetDate(*p);
            break;
          case TScriptAs::None:
            break;
        }
        NoScriptForm(f);
      },
      value);
}

TSetter Setter(const TFieldInfo& f, TFieldRef value) {
  return std::visit(
      [&f](auto* p) -> TSetter {
        using V = std::remove_pointer_t<decltype(p)>;
        switch (f.ScriptForm) {
          case TScriptAs::Int:
            if constexpr (std::is_same_v<V, std::int32_t>) return kvm::SetInt(*p);
            if constexpr (std::is_same_v<V, std::uint32_t>)
              return kvm::SetInt(reinterpret_cast<std::int32_t&>(*p));
            break;
          case TScriptAs::Byte:
          case TScriptAs::Short:
            // Byte and Short share one setter, which casts the script's integer to the field's own
            // type.
            if constexpr (std::is_integral_v<V>) return kvm::SetNarrow(*p);
            break;
          case TScriptAs::Bool:
            if constexpr (std::is_same_v<V, bool>) {
              if (f.InvertedIn(ffScript)) return [p](TKvaoCall& call) { *p = !call.GetArgBool(1); };
              return kvm::SetBool(*p);
            }
            break;
          case TScriptAs::String:
            if constexpr (std::is_same_v<V, std::string>) return kvm::SetString(*p);
            break;
          case TScriptAs::Lines:
            if constexpr (std::is_same_v<V, TStrings>) return kvm::SetLines(*p);
            break;
          case TScriptAs::Date:
            if constexpr (std::is_same_v<V, TDateTime>) return kvm::SetDate(*p);
            break;
          case TScriptAs::None:
            break;
        }
        NoScriptForm(f);
      },
      value);
}

}  // namespace

bool TFieldMembers::Recording(const TVarsAutomation& owner) {
  return owner.DeclaringClass();
}

void TFieldMembers::Declare(TBase& owner, const TFieldInfo& field, TAccess access) {
  // Objects derived from TBase pass guarded as true, so their protected setters run CheckWritable;
  // the model passes false, so a protected model field is refused at declaration.
  Declare(owner, true, field, access);
}

void TFieldMembers::Declare(TModel& owner, const TFieldInfo& field, TAccess access) {
  Declare(owner, false, field, access);
}

void TFieldMembers::Declare(TVarsAutomation& owner, bool guarded, const TFieldInfo& field,
                            const TAccess& access) {
  Declare(owner, guarded, field.ScriptName, field, access);
  if (!field.ScriptAliasName.empty()) Declare(owner, guarded, field.ScriptAliasName, field, access);
}

void TFieldMembers::Declare(TVarsAutomation& owner, bool guarded, const std::string& name,
                            const TFieldInfo& field, const TAccess& access) {
  // A field without a script form of its kind is refused here, not at its first call.
  const TFieldRef own = access(owner);
  // The returned handler is discarded; this call is made only for its throw.
  Getter(field, own);
  // The getter captures the field description by reference and rebuilds the handler on each call
  // over the field of the object called, so one property serves every object of the class.
  TSharedHandler getter = [&field, access](TKVAO& self, TKvaoCall& call, Variant& r) {
    Getter(field, access(self))(call, r);
  };
  if (field.ScriptReadOnly) {
    owner.DeclareSharedProperty(name, field.ScriptType(), std::move(getter), nullptr);
    return;
  }
  Setter(field, own);
  const bool isProtected = field.ScriptProtected;
  if (isProtected && !guarded)
    throw std::logic_error("The field " + field.Name + " has no read-only switch");
  owner.DeclareSharedProperty(
      name, field.ScriptType(), std::move(getter),
      [&field, access, isProtected](TKVAO& self, TKvaoCall& call, Variant&) {
        // isProtected can be true here only for a guarded owner, because the unguarded case threw
        // above; the read-only check runs before the setter, so nothing is stored while the switch
        // is on.
        if (isProtected) static_cast<const TBase&>(self).CheckWritable();
        Setter(field, access(self))(call);
      });
}

#include "core/automation/FieldMembers.h"

#include <type_traits>
#include <utility>

#include "core/automation/MemberHelpers.h"
#include "core/model.h"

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
        switch (f.ScriptForm) {
          case TScriptAs::Int:
            if constexpr (std::is_same_v<V, std::int32_t>) return kvm::GetInt(*p);
            // A colour, given as its signed value.
            if constexpr (std::is_same_v<V, std::uint32_t>)
              return kvm::GetInt(reinterpret_cast<const std::int32_t&>(*p));
            break;
          case TScriptAs::Byte:
            if constexpr (std::is_integral_v<V>) return kvm::GetByte(*p);
            break;
          case TScriptAs::Short:
            if constexpr (std::is_integral_v<V>) return kvm::GetShort(*p);
            break;
          case TScriptAs::Bool:
            if constexpr (std::is_same_v<V, bool>) {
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

void TFieldMembers::Declare(TBase& owner, const TFieldInfo& field, TFieldRef value) {
  Declare(owner, &owner, field, value);
}

void TFieldMembers::Declare(TModel& owner, const TFieldInfo& field, TFieldRef value) {
  Declare(owner, nullptr, field, value);
}

void TFieldMembers::Declare(TVarsAutomation& owner, const TBase* guard, const TFieldInfo& field,
                            TFieldRef value) {
  Declare(owner, guard, field.ScriptName, field, value);
  if (!field.ScriptAliasName.empty()) Declare(owner, guard, field.ScriptAliasName, field, value);
}

void TFieldMembers::Declare(TVarsAutomation& owner, const TBase* guard, const std::string& name,
                            const TFieldInfo& field, TFieldRef value) {
  if (field.ScriptReadOnly) {
    owner.DeclareReadOnlyProperty(name, field.ScriptType(), Getter(field, value));
  } else if (field.ScriptProtected) {
    if (!guard) throw std::logic_error("The field " + field.Name + " has no read-only switch");
    owner.DeclareProperty(name, field.ScriptType(), Getter(field, value),
                          kvm::Protected(*guard, Setter(field, value)));
  } else {
    owner.DeclareProperty(name, field.ScriptType(), Getter(field, value), Setter(field, value));
  }
}

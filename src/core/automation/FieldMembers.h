#pragma once
// The script members of a kind's described fields, declared from its DefineMembers in the
// description's script order. Hand-written members that sit among them (computed values,
// item lists) are declared by hooks named after the described member they come before;
// those after every described member simply follow the call.
//
//   void TAlterKey::DefineMembers() {
//     TBase::DefineMembers();
//     DeclareFieldMembers(*this, Fields(), {{"Description", [this] {
//       DeclareReadOnlyProperty("CountAlterKeyItems", KVST_INT, ...);
//     }}});
//   }

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "core/fields/FieldDescription.h"

// Hand-written member declarations that come before a described member (its script name).
struct TMembersBefore {
  std::string Name;
  std::function<void()> Declare;
};

class TModel;

// Declares described members on their owner (a friend of TVarsAutomation, for its
// declarations).
class TFieldMembers {
 public:
  // The property of one field (and its alias): its getter, and unless read-only its setter
  // (protected when described so), over the owner's field.
  static void Declare(TBase& owner, const TFieldInfo& field, TFieldRef value);
  // The same for a field of the model, which has no protected fields: it holds the
  // read-only switch itself.
  static void Declare(TModel& owner, const TFieldInfo& field, TFieldRef value);

 private:
  // guard: the object whose read-only switch a protected setter checks.
  static void Declare(TVarsAutomation& owner, const TBase* guard, const TFieldInfo& field,
                      TFieldRef value);
  static void Declare(TVarsAutomation& owner, const TBase* guard, const std::string& name,
                      const TFieldInfo& field, TFieldRef value);
};

template <class T>
void DeclareFieldMembers(T& owner, const TFieldDescription<T>& fields,
                         std::initializer_list<TMembersBefore> before = {}) {
  std::size_t hooks = 0;
  for (const TField<T>* f : fields.InScriptOrder()) {
    for (const TMembersBefore& b : before)
      if (b.Name == f->ScriptName) {
        b.Declare();
        ++hooks;
      }
    TFieldMembers::Declare(owner, *f, f->Ref(owner));
  }
  if (hooks != before.size()) throw std::logic_error("A member hook names no described member");
}

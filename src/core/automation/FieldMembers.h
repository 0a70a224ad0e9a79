#pragma once
// The script members of a kind's described fields, declared from its DefineMembers in the
// description's script order. Hand-written members that sit among them (computed values,
// item lists) are declared by hooks named after the described member they come before,
// listed in script order; those after every described member simply follow the call.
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
class TKVAO;

// Declares described members on their owner's class (a friend of TVarsAutomation, for its
// declarations). They are shared members: kept once for the class, each reaching the field
// of the object it is called on, so that an object binds none of them.
class TFieldMembers {
 public:
  // Reaches the field of the object a member is called on.
  using TAccess = std::function<TFieldRef(TKVAO& self)>;

  // True while the owner's class records its members; only then are described members
  // declared (an object binding its own handlers passes over them).
  static bool Recording(const TVarsAutomation& owner);
  // The property of one field (and its alias): its getter, and unless read-only its setter
  // (protected when described so), over the field that access reaches. The field
  // description must outlive the program's member tables (the kinds' are static).
  static void Declare(TBase& owner, const TFieldInfo& field, TAccess access);
  // The same for a field of the model, which has no protected fields: it holds the
  // read-only switch itself.
  static void Declare(TModel& owner, const TFieldInfo& field, TAccess access);

 private:
  // guarded: a protected setter checks the read-only switch of the object, a model object.
  static void Declare(TVarsAutomation& owner, bool guarded, const TFieldInfo& field,
                      const TAccess& access);
  static void Declare(TVarsAutomation& owner, bool guarded, const std::string& name,
                      const TFieldInfo& field, const TAccess& access);
};

template <class T>
void DeclareFieldMembers(T& owner, const TFieldDescription<T>& fields,
                         std::initializer_list<TMembersBefore> before = {}) {
  // Binding an object's handlers only needs the hand-written members, and the hooks, which
  // come in script order (checked while the class records its members), are all of them.
  if (!TFieldMembers::Recording(owner)) {
    for (const TMembersBefore& b : before) b.Declare();
    return;
  }
  const TMembersBefore* next = before.begin();
  for (const TField<T>* f : fields.InScriptOrder()) {
    for (const TMembersBefore& b : before)
      if (b.Name == f->ScriptName) {
        if (&b != next) throw std::logic_error("Member hooks are not listed in script order");
        b.Declare();
        ++next;
      }
    TFieldMembers::Declare(owner, *f, [f](TKVAO& self) { return f->Ref(static_cast<T&>(self)); });
  }
  if (next != before.end()) throw std::logic_error("A member hook names no described member");
}

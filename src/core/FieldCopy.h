#pragma once
// Copying and comparing the stored fields of a model object kind. A kind lists its own
// fields once, in a static Fields(self) returning std::tie of them, names its base as
// Inherited, and gets Assign and SameAs from these helpers:
//
//   class TUser : public TBase2 {
//    public:
//     using Inherited = TBase2;
//     template <class Self> static auto Fields(Self& s) { return std::tie(s.UserName, s.Generate); }
//     void Assign(const TBase& source) override { AssignWithFields(*this, source); }
//     bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
//   };

#include <tuple>

#include "core/Base.h"

// The base's Assign, then the kind's own fields when the source is of the same kind.
template <class T>
void AssignWithFields(T& self, const TBase& source) {
  self.T::Inherited::Assign(source);
  if (auto s = dynamic_cast<const T*>(&source)) T::Fields(self) = T::Fields(*s);
}

// True when the other object is of the same kind and its base and own fields are equal.
template <class T>
bool SameWithFields(const T& self, const TBase& other) {
  auto o = dynamic_cast<const T*>(&other);
  return o && self.T::Inherited::SameAs(other) && T::Fields(self) == T::Fields(*o);
}

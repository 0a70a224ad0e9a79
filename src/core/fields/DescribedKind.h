#pragma once
// TDescribed<T, B>: the base of a kind T of model object whose fields are described
// (T::Fields()). Assign copies and SameAs compares the described fields after B, the kind's
// base (TBase or TBase2), has done its part; a kind with more to copy overrides Assign and
// calls this one first.
//
//   class TUser : public TDescribed<TUser, TBase2> {
//    public:
//     using TDescribed::TDescribed;
//     static const TFieldDescription<TUser>& Fields();
//   };

#include "core/Base.h"
#include "core/fields/FieldDescription.h"

template <class T, class B>
class TDescribed : public B {
 public:
  using B::B;

  void Assign(const TBase& source) override {
    B::Assign(source);
    T::Fields().Copy(static_cast<T&>(*this), source);
  }
  bool SameAs(const TBase& other) const override {
    return B::SameAs(other) && T::Fields().Same(static_cast<const T&>(*this), other);
  }
};

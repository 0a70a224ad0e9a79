#pragma once
// tlist_sady_predek: common base of the definition list and the user definition list. It
// owns the definitions themselves, the system templates and the packages read with them.

#include "core/ListCleared.h"
#include "core/lists.h"
#include "dbdef/Package.h"

template <class TDef>
class tlist_sady_predek : public TListOf<TDef> {
 public:
  tlist_sady_predek() : TListOf<TDef>(nullptr), SystemTemplates(nullptr), Packages(nullptr) {}

  TTemplateList SystemTemplates;
  TList_Packages Packages;

  // Frees the definitions, the system templates and the packages.
  void Clear() override {
    TListOf<TDef>::Clear();
    SystemTemplates.Clear();
    Packages.Clear();
  }

  // Replaces the whole content by that of `other`, which is left empty.
  void TakeFrom(tlist_sady_predek& other) {
    Clear();
    MoveItems(other, *this);
    MoveItems(other.SystemTemplates, SystemTemplates);
    MoveItems(other.Packages, Packages);
  }

  // Appends the items of `from`, which is left empty.
  static void MoveItems(TListCleared& from, TListCleared& to) {
    for (int i = 0; i < from.Count(); ++i) to.Append(from.Extract(i--));
    to.RecomputeLastId();
  }
};

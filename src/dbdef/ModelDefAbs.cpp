/*
 * Copies and compares the parts every definition shares, which TModelDef::Assign and SameAs call
 * first, and reads switch values.
 */
#include "dbdef/ModelDefAbs.h"

TModelDefAbs::TModelDefAbs(TModel* model) : TBase2(model), Templates(model), UserEdits(model) {}

void TModelDefAbs::Assign(const TBase& source) {
  TBase2::Assign(source);
  if (auto s = dynamic_cast<const TModelDefAbs*>(&source)) {
    Templates.Clear();
    Templates.AppendCopiesOf(s->Templates);
    Templates.LastId = s->Templates.LastId;
    Variables.Assign(s->Variables);
    UserEdits.Clear();
    UserEdits.AppendCopiesOf(s->UserEdits);
    UserEdits.LastId = s->UserEdits.LastId;
    FromAdditionalFile = s->FromAdditionalFile;
    SourceFile = s->SourceFile;
  }
}

namespace {
bool SameItems(const TListCleared& a, const TListCleared& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (!a.Items(i)->SameAs(*b.Items(i))) return false;
  return true;
}
}  // namespace

bool TModelDefAbs::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TModelDefAbs*>(&other);
  // Variables are compared by their stored lines and the lists item by item in order.
  return o && TBase2::SameAs(other) && SameItems(Templates, o->Templates) &&
         Variables.StoredLines() == o->Variables.StoredLines() &&
         SameItems(UserEdits, o->UserEdits) && FromAdditionalFile == o->FromAdditionalFile &&
         SourceFile == o->SourceFile;
}

// Only an integer other than zero is true: "1" and "-2" give true, "0" and "yes" give false.
bool SwitchValueTrue(const std::string& value) {
  long long n = 0;
  return TryStrToInt(value, n) && n != 0;
}

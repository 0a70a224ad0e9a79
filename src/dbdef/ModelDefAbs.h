#pragma once
// TModelDefAbs: what a database definition and a user definition have in common: templates,
// template variables (the capability switches among them) and user editors, and whether
// the record came from an additional definition file.

#include <string>

#include "core/Base.h"
#include "core/Variables.h"
#include "core/lists.h"

class TModelDefAbs : public TBase2 {
 public:
  explicit TModelDefAbs(TModel* model);

  TTemplateList Templates;
  // Template variables, one a line: the name, a blank, the value.
  TListVars Variables;
  TList_UserEdit UserEdits;
  // True for a definition read from an additional (.qad) file, with that file's path.
  bool FromAdditionalFile = false;
  std::string SourceFile;

  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

  // The variable of that name (case and surrounding blanks ignored), or none.
  TVariable* FindVariable(const std::string& name) { return Variables.Find(name); }
};

// True when a switch value reads as a non-zero integer.
bool SwitchValueTrue(const std::string& value);

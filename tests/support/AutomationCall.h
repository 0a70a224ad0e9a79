#pragma once
// Calling automation members by name in tests, as a script engine would.

#include <string>
#include <vector>

#include "script/kvao/KVAO.h"

struct TCallResult {
  HRESULT Hr = S_OK;
  Variant Value;
  ExcepInfo Excep;
};

// Invokes a member by name; with wantResult a result place is passed (as in an
// expression), without it none (as in a statement).
inline TCallResult CallMember(TKVAO& object, const std::string& name, std::uint16_t flags,
                              std::vector<Variant> args, bool wantResult = true) {
  TCallResult c;
  c.Hr = object.CallByName(name, flags, std::move(args), wantResult ? &c.Value : nullptr, &c.Excep);
  return c;
}

// The member number of a name, or -1.
inline DISPID MemberId(TKVAO& object, const std::string& name) {
  std::vector<DISPID> ids;
  object.GetIDsOfNames({name}, ids);
  return ids.empty() ? -1 : ids[0];
}

#pragma once
// One automation call as its handler sees it: the caller's arguments and the member
// record chosen for them. Invoke makes one per call and passes it to the handler, so a
// handler that calls into automation again (a script run by the generator that a script
// started) still reads its own arguments afterwards.
//
//   DeclareFunction("Twice", {KVST_INT},
//                   [](TKvaoCall& call, Variant& r) { r = Variant::Int(2 * call.GetArgInt(1)); });

#include <cstdint>
#include <initializer_list>
#include <string>

#include "script/kvao/Variant.h"

struct rMemberInfo;

class TKvaoCall {
 public:
  // The arguments must outlive the call object; the member is set once it is known.
  explicit TKvaoCall(const DispParams& params, const rMemberInfo* member = nullptr)
      : m_Params(params), m_Member(member) {}
  TKvaoCall(const TKvaoCall&) = delete;
  TKvaoCall& operator=(const TKvaoCall&) = delete;

  // Argument accessors; index 1 is the script's first argument. Each raises
  // "Internal error: Invalid number of arguments" for an index outside the arguments and
  // "Internal error: Argument is not of the expected type" for an argument that neither
  // the accessor nor the member's declared type at that position accepts.
  std::int32_t GetArgInt(int index) const;
  // A real or a date.
  double GetArgReal(int index) const;
  std::string GetArgString(int index) const;
  bool GetArgBool(int index) const;
  IDispatch* GetArgDispatch(int index) const;
  // The raw argument (by-reference resolved), checked against the count only.
  const Variant& GetArgVariant(int index) const;
  int GetArgCount() const { return static_cast<int>(m_Params.Args.size()); }
  VARTYPE GetArgType(int index) const { return GetArgVariant(index).BaseType(); }

  // The argument block, last argument first.
  const DispParams& Params() const { return m_Params; }
  // The member being invoked, or null before it is known.
  const rMemberInfo* Member() const { return m_Member; }
  void SetMember(const rMemberInfo* member) { m_Member = member; }

 private:
  const Variant& CheckedArg(int index, std::initializer_list<std::uint16_t> accessorCodes) const;
  const Variant& ArgAt(int index) const;

  const DispParams& m_Params;
  const rMemberInfo* m_Member;
};

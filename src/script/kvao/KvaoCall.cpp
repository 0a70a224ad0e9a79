#include "script/kvao/KvaoCall.h"

#include "script/kvao/KVAO.h"

const Variant& TKvaoCall::ArgAt(int index) const {
  int count = GetArgCount();
  if (index < 1 || index > count)
    throw KVAO_Exception("Internal error: Invalid number of arguments");
  // The block is stored last-first.
  return m_Params.Args[static_cast<std::size_t>(count - index)];
}

const Variant& TKvaoCall::CheckedArg(int index,
                                     std::initializer_list<std::uint16_t> accessorCodes) const {
  const Variant& arg = ArgAt(index);
  VARTYPE vt = arg.Type();
  // The argument must match the type declared at its position (if any), and be of a kind
  // this accessor can read, so that a handler never reads a value of another kind.
  bool ok = false;
  for (auto code : accessorCodes) ok = ok || KvstAccepts(code, vt);
  if (ok && m_Member && static_cast<std::size_t>(index) <= m_Member->ArgTypes.size())
    ok = KvstAccepts(m_Member->ArgTypes[static_cast<std::size_t>(index - 1)], vt);
  if (!ok) throw KVAO_Exception("Internal error: Argument is not of the expected type");
  return arg;
}

std::int32_t TKvaoCall::GetArgInt(int index) const {
  return CheckedArg(index, {KVST_INT}).AsInt();
}

double TKvaoCall::GetArgReal(int index) const {
  return CheckedArg(index, {KVST_REAL, KVST_DATE}).AsReal();
}

std::string TKvaoCall::GetArgString(int index) const {
  return CheckedArg(index, {KVST_STRING}).AsString();
}

bool TKvaoCall::GetArgBool(int index) const {
  return CheckedArg(index, {KVST_BOOL}).AsBool();
}

IDispatch* TKvaoCall::GetArgDispatch(int index) const {
  return CheckedArg(index, {KVST_DISP}).AsDispatch();
}

const Variant& TKvaoCall::GetArgVariant(int index) const {
  return ArgAt(index).Deref();
}

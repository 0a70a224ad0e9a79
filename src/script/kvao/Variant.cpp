/*
 * Builds tagged variants: each factory sets one type tag and fills the one storage field that tag
 * reads. The As readers first follow a by-reference variant to its target, then choose the field
 * by the target's base type. MakeArgs turns arguments in script order into the last-first block
 * that Invoke receives.
 */
#include "script/kvao/Variant.h"

#include <algorithm>

Variant Variant::Null() {
  Variant v;
  v.m_Type = VT_NULL;
  return v;
}

Variant Variant::Int(std::int32_t value) {
  Variant v;
  v.m_Type = VT_I4;
  v.m_Int = value;
  return v;
}

Variant Variant::Short(std::int16_t value) {
  Variant v;
  v.m_Type = VT_I2;
  v.m_Int = value;
  return v;
}

Variant Variant::Byte(std::uint8_t value) {
  Variant v;
  v.m_Type = VT_UI1;
  v.m_Int = value;
  return v;
}

Variant Variant::SByte(std::int8_t value) {
  Variant v;
  v.m_Type = VT_I1;
  v.m_Int = value;
  return v;
}

Variant Variant::Real(double value) {
  Variant v;
  v.m_Type = VT_R8;
  v.m_Real = value;
  return v;
}

Variant Variant::Single(float value) {
  Variant v;
  v.m_Type = VT_R4;
  v.m_Real = value;
  return v;
}

Variant Variant::Date(double value) {
  Variant v;
  v.m_Type = VT_DATE;
  v.m_Real = value;
  return v;
}

Variant Variant::String(std::string value) {
  Variant v;
  v.m_Type = VT_BSTR;
  v.m_String = std::move(value);
  return v;
}

Variant Variant::Bool(bool value) {
  Variant v;
  v.m_Type = VT_BOOL;
  // True is stored as -1 and false as 0; AsBool tests only the low 16 bits of this field.
  v.m_Int = value ? -1 : 0;
  return v;
}

Variant Variant::Dispatch(IDispatch* value) {
  Variant v;
  v.m_Type = VT_DISPATCH;
  v.m_Dispatch = value;
  return v;
}

Variant Variant::Ref(Variant* target) {
  Variant v;
  // The tag copies the target's base type at this moment. A null target gives VT_EMPTY with
  // VT_BYREF, and Deref then returns this variant itself.
  v.m_Type = static_cast<VARTYPE>((target ? target->BaseType() : VARTYPE{VT_EMPTY}) | VT_BYREF);
  v.m_Ref = target;
  return v;
}

std::int32_t Variant::AsInt() const {
  const Variant& v = Deref();
  switch (v.BaseType()) {
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_DECIMAL:
      // The cast truncates toward zero, so 2.9 reads as 2 and -2.9 as -2.
      return static_cast<std::int32_t>(v.m_Real);
    default:
      return v.m_Int;
  }
}

double Variant::AsReal() const {
  const Variant& v = Deref();
  switch (v.BaseType()) {
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_DECIMAL:
      return v.m_Real;
    default:
      return v.m_Int;
  }
}

bool Variant::AsBool() const {
  return static_cast<std::int16_t>(Deref().m_Int) != 0;
}

const std::string& Variant::AsString() const {
  return Deref().m_String;
}

IDispatch* Variant::AsDispatch() const {
  return Deref().m_Dispatch;
}

DispParams MakeArgs(std::vector<Variant> inScriptOrder) {
  DispParams p;
  p.Args = std::move(inScriptOrder);
  // Script arguments (a, b, c) are stored as c, b, a, so TKvaoCall::ArgAt reads argument 1 at
  // Args[count - 1].
  std::reverse(p.Args.begin(), p.Args.end());
  return p;
}

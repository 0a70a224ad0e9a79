/*
 * Keeps user variables in two forms: the text Lines and, once ParseLines runs, the item vector
 * m_Items, with m_Index mapping each name's TextKey to its first position. Each lookup and setter
 * parses first, so Lines goes stale until Store or StoredLines turns the items back into text.
 * Setters change a found variable's value but not its kind, and they append new names with the
 * next Number. Scripts reach variables by position through MemberNumberOf and InvokeVariable.
 */
#include "core/Variables.h"

#include <unordered_map>

#include "core/TextKey.h"
#include "platform/Format.h"
#include "script/kvao/KVAO.h"

namespace {

// Lists with at most this many variables are searched by a linear SameText scan instead of through
// m_Index.
constexpr std::size_t kScanLimit = 8;

}  // namespace

TListVars& TListVars::operator=(const TListVars& other) {
  if (this != &other) {
    // Takes the other list's current values as text, so this list parses them again on first use.
    Lines = other.StoredLines();
    m_Items.clear();
    m_Index.clear();
    m_Parsed = false;
    m_LastNumber = 0;
  }
  return *this;
}

void TListVars::ParseLines() {
  // Parsing runs once until Store clears the flag, so a second call keeps any values set since.
  if (m_Parsed) return;
  m_Parsed = true;
  m_Items.clear();
  m_Index.clear();
  // Names are matched as SameText does, through the index, so that a long list (a model
  // file may hold any number of lines) is parsed in linear time.
  for (const auto& raw : Lines) {
    std::string line = Trim(raw);
    std::size_t space = line.find(' ');
    // Example: "Color  dark red" gives name "Color" and value "dark red"; a line with no space is
    // a name with an empty value.
    std::string name = space == std::string::npos ? line : line.substr(0, space);
    std::string value = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
    const auto it = m_Index.find(TextKey(name));
    // A repeated name keeps its first position and kind, and the later line's value replaces the
    // earlier one: lines "A 1" and "A 2" parse to one variable A with value 2.
    if (it == m_Index.end())
      Append(name, vtString, std::move(value));
    else
      m_Items[it->second].Value = std::move(value);
  }
}

TStrings TListVars::StoredLines() const {
  if (!m_Parsed) return Lines;
  TStrings lines;
  lines.reserve(m_Items.size());
  for (const auto& v : m_Items) lines.push_back(LineOf(v));
  return lines;
}

void TListVars::Store() {
  if (!m_Parsed) return;
  Lines = StoredLines();
  // Clearing the flag makes the next access rebuild the items from Lines.
  m_Parsed = false;
}

int TListVars::Count() {
  ParseLines();
  return static_cast<int>(m_Items.size());
}

TVariable& TListVars::Item(int index) {
  ParseLines();
  return m_Items.at(static_cast<std::size_t>(index));
}

int TListVars::IndexOf(const std::string& name) {
  ParseLines();
  // A short list is scanned (no key to build); a long one is looked up. Both give the
  // first variable of the name.
  if (m_Items.size() <= kScanLimit) {
    for (std::size_t i = 0; i < m_Items.size(); ++i)
      if (SameText(m_Items[i].Name, name)) return static_cast<int>(i);
    return -1;
  }
  const auto it = m_Index.find(TextKey(name));
  return it == m_Index.end() ? -1 : static_cast<int>(it->second);
}

TVariable* TListVars::Find(const std::string& name) {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &m_Items[static_cast<std::size_t>(i)];
}

TVariable* TListVars::FindKeyed(const std::string& name, const std::string& key) {
  // The caller's key is used only for lists longer than kScanLimit; shorter lists are scanned by
  // name.
  ParseLines();
  if (m_Items.size() <= kScanLimit) {
    for (TVariable& v : m_Items)
      if (SameText(v.Name, name)) return &v;
    return nullptr;
  }
  const auto it = m_Index.find(key);
  return it == m_Index.end() ? nullptr : &m_Items[it->second];
}

TVariable& TListVars::Append(const std::string& name, std::uint8_t type, std::string value) {
  TVariable v;
  v.Number = ++m_LastNumber;
  v.VarType = type;
  v.Name = name;
  v.Value = std::move(value);
  // try_emplace keeps an existing entry, so m_Index goes on pointing at the first variable of a
  // name.
  m_Index.try_emplace(TextKey(name), m_Items.size());
  m_Items.push_back(std::move(v));
  return m_Items.back();
}

void TListVars::SetString(const std::string& name, const std::string& value) {
  ParseLines();
  if (TVariable* v = Find(name))
    v->Value = value;
  else
    Append(name, vtString, value);
}

void TListVars::SetInteger(const std::string& name, long long value) {
  ParseLines();
  if (TVariable* v = Find(name))
    v->Value = std::to_string(value);
  else
    Append(name, vtInteger, std::to_string(value));
}

void TListVars::SetBoolean(const std::string& name, bool value) {
  ParseLines();
  const char* text = value ? "-1" : "0";
  if (TVariable* v = Find(name))
    v->Value = text;
  else
    Append(name, vtBoolean, text);
}

std::string TListVars::GetString(const std::string& name) {
  return GetStringEx(name).value_or(std::string());
}

std::optional<std::string> TListVars::GetStringEx(const std::string& name) {
  TVariable* v = Find(name);
  if (!v) return std::nullopt;
  return v->Value;
}

long long TListVars::GetInteger(const std::string& name) {
  return GetIntegerEx(name).value_or(0);
}

std::optional<long long> TListVars::GetIntegerEx(const std::string& name) {
  TVariable* v = Find(name);
  if (!v) return std::nullopt;
  long long n = 0;
  // A missing name gives nullopt, but a present value that is not an integer throws.
  if (!TryStrToInt(v->Value, n))
    throw EVariableError(Format("Variable %s is not of numeric type.", v->Name));
  return n;
}

bool TListVars::GetBoolean(const std::string& name) {
  return GetBooleanEx(name).value_or(false);
}

std::optional<bool> TListVars::GetBooleanEx(const std::string& name) {
  TVariable* v = Find(name);
  if (!v) return std::nullopt;
  long long n = 0;
  // A value that is not an integer reads as false instead of throwing; any nonzero integer reads
  // as true.
  if (!TryStrToInt(v->Value, n)) return false;
  return n != 0;
}

Variant TListVars::GetVariant(const std::string& name) {
  TVariable* v = Find(name);
  // An unknown name reads as an empty string, not as an error.
  if (!v) return Variant::String("");
  switch (v->VarType) {
    case vtBoolean:
      return Variant::Bool(GetBoolean(name));
    case vtInteger: {
      long long n = 0;
      // A value that fails to parse leaves n at 0.
      TryStrToInt(v->Value, n);
      return Variant::Int(static_cast<std::int32_t>(n));
    }
    default:
      return Variant::String(v->Value);
  }
}

DISPID TListVars::MemberNumberOf(const std::string& name) {
  int i = IndexOf(name);
  // Example: the third variable (index 2) answers member 3005.
  return i < 0 ? -1 : kFirstVariableMember + i;
}

void TListVars::InvokeVariable(DISPID member, std::uint16_t flags, const DispParams& params,
                               Variant* result) {
  ParseLines();
  int index = member - kFirstVariableMember;
  if (index < 0 || index >= static_cast<int>(m_Items.size()))
    throw KVAO_Exception("Invalid syntax");
  TVariable& v = m_Items[static_cast<std::size_t>(index)];
  // A put sets both the value and the kind from the Variant's type, so a script can turn a string
  // variable into an integer one.
  if (flags & DISPATCH_PROPERTYPUT) {
    if (params.Args.size() != 1) throw KVAO_Exception("Invalid syntax");
    const Variant& value = params.Args[0].Deref();
    switch (value.BaseType()) {
      case VT_I2:
      case VT_I4:
        v.VarType = vtInteger;
        v.Value = std::to_string(value.AsInt());
        break;
      case VT_BSTR:
        v.VarType = vtString;
        v.Value = value.AsString();
        break;
      case VT_BOOL:
        v.VarType = vtBoolean;
        v.Value = value.AsBool() ? "-1" : "0";
        break;
      default:
        throw KVAO_Exception("Invalid syntax");
    }
    return;
  }
  // A read needs the method or property-get flag and a place for the result.
  if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) && result) {
    *result = GetVariant(v.Name);
    return;
  }
  throw KVAO_Exception("Invalid syntax");
}

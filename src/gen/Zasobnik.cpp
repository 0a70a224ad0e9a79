/*
 * Builds calculator values and keeps them in a vector used as a stack, with the newest value at
 * the back. Each typed pop first goes through Top, which raises ECalcError on an empty stack, and
 * then checks the kind. PopString and PopBoolean also accept the opposite kind when that value is
 * marked convertible, and convert it as it comes off.
 */
#include "gen/Zasobnik.h"

#include <utility>

#include "core/tools.h"
#include "gen/CalcError.h"

tpromenna tpromenna::MakeReal(double value) {
  tpromenna v;
  v.Kind = TValueKind::Real;
  v.Real = value;
  return v;
}

tpromenna tpromenna::MakeString(std::string value, bool convertible) {
  tpromenna v;
  v.Kind = TValueKind::String;
  v.Convertible = convertible;
  v.String = std::move(value);
  return v;
}

tpromenna tpromenna::MakeBoolean(bool value, bool convertible) {
  tpromenna v;
  v.Kind = TValueKind::Boolean;
  v.Convertible = convertible;
  v.Boolean = value;
  return v;
}

tpromenna tpromenna::MakeObject(IDispatch* value) {
  tpromenna v;
  v.Kind = TValueKind::Object;
  v.Object = value;
  return v;
}

void TZasobnik::PushReal(double value) {
  m_Items.push_back(tpromenna::MakeReal(value));
}
// Strings are moved straight into their place on the stack: they are most of what the
// stack carries.
void TZasobnik::PushString(std::string value) {
  tpromenna& v = m_Items.emplace_back();
  v.Kind = TValueKind::String;
  v.String = std::move(value);
}
void TZasobnik::PushBoolean(bool value) {
  m_Items.push_back(tpromenna::MakeBoolean(value));
}
void TZasobnik::PushObject(IDispatch* value) {
  m_Items.push_back(tpromenna::MakeObject(value));
}
void TZasobnik::PushConvertibleString(std::string value) {
  tpromenna& v = m_Items.emplace_back();
  v.Kind = TValueKind::String;
  v.Convertible = true;
  v.String = std::move(value);
}
void TZasobnik::PushConvertibleBoolean(bool value) {
  m_Items.push_back(tpromenna::MakeBoolean(value, true));
}
void TZasobnik::Push(tpromenna value) {
  m_Items.push_back(std::move(value));
}

const tpromenna& TZasobnik::Top() const {
  if (m_Items.empty()) throw ECalcError("prazdny zasobnik");
  return m_Items.back();
}

TValueKind TZasobnik::TopKind() const {
  return Top().Kind;
}

// Top is called only for its empty check, so an empty stack raises before back() is touched.
tpromenna TZasobnik::Pop() {
  Top();
  tpromenna v = std::move(m_Items.back());
  m_Items.pop_back();
  return v;
}

double TZasobnik::PopReal() {
  if (Top().Kind != TValueKind::Real) throw ECalcError("chybny typ, mel byt real");
  return Pop().Real;
}

std::string TZasobnik::PopString() {
  const tpromenna& top = Top();
  // A convertible boolean leaves as "1" or "0"; a plain boolean falls through to the type error.
  if (top.Kind == TValueKind::Boolean && top.Convertible) return Pop().Boolean ? "1" : "0";
  if (top.Kind != TValueKind::String) throw ECalcError("chybny typ, mel byt string");
  // The string is moved out of its slot before pop_back, so the text is not copied on the way off.
  std::string value = std::move(m_Items.back().String);
  m_Items.pop_back();
  return value;
}

bool TZasobnik::PopBoolean() {
  const tpromenna& top = Top();
  if (top.Kind == TValueKind::String && top.Convertible) {
    // Example: a convertible "  0 " trims to "0" and pops as false, while "00" and "no" pop as
    // true, since only the empty text and exactly "0" count as false.
    const std::string trimmed = Trim(Pop().String);
    return !trimmed.empty() && trimmed != "0";
  }
  if (top.Kind != TValueKind::Boolean) throw ECalcError("chybny typ, mel byt boolean");
  return Pop().Boolean;
}

IDispatch* TZasobnik::PopObject() {
  if (Top().Kind != TValueKind::Object) throw ECalcError("chybny typ, mel byt objekt");
  return Pop().Object;
}

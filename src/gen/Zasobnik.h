#pragma once
// TZasobnik: the typed value stack of the expression calculator, and tpromenna, one
// value on it.

#include <cstddef>
#include <string>
#include <vector>

class IDispatch;

// The kinds of calculator values, with the codes the template language knows them by.
enum class TValueKind { Real = 0, String = 1, Boolean = 2, Object = 4 };

// One calculator value. A convertible string may be popped as a boolean (true unless,
// trimmed, it is empty or "0"); a convertible boolean may be popped as a string ("1" or
// "0"). User variables are pushed convertible, everything else plain.
struct tpromenna {
  TValueKind Kind = TValueKind::Real;
  bool Convertible = false;
  double Real = 0;
  std::string String;
  bool Boolean = false;
  IDispatch* Object = nullptr;  // not owned; lifetime is not tied to the calculator

  static tpromenna MakeReal(double value);
  static tpromenna MakeString(std::string value, bool convertible = false);
  static tpromenna MakeBoolean(bool value, bool convertible = false);
  static tpromenna MakeObject(IDispatch* value);
};

// Newest value on top. Every pop of the wrong kind or from an empty stack raises
// ECalcError with the calculator's messages ("chybny typ, mel byt ...",
// "prazdny zasobnik").
class TZasobnik {
 public:
  void PushReal(double value);
  void PushString(std::string value);
  void PushBoolean(bool value);
  void PushObject(IDispatch* value);
  void PushConvertibleString(std::string value);
  void PushConvertibleBoolean(bool value);
  void Push(tpromenna value);

  double PopReal();
  std::string PopString();
  bool PopBoolean();
  IDispatch* PopObject();
  // Pops the top value whatever its kind.
  tpromenna Pop();

  bool IsEmpty() const { return m_Items.empty(); }
  std::size_t Count() const { return m_Items.size(); }
  // The kind of the top value; raises "prazdny zasobnik" when empty.
  TValueKind TopKind() const;
  void Clear() { m_Items.clear(); }

 private:
  const tpromenna& Top() const;

  std::vector<tpromenna> m_Items;
};

#pragma once
// The values of the VBScript interpreter: a Variant with the language's subtypes, arrays
// (values: assignment copies them) and objects (the host's IDispatch or an instance of a
// script class), and the run-time error the evaluator raises.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/kvao/Variant.h"

namespace vbs {

enum class VType : std::uint8_t {
  Empty,
  Null,
  Integer,  // 16-bit
  Long,
  Single,
  Double,
  Currency,
  Date,
  String,
  Object,  // Nothing when both pointers are null
  Bool,
  Byte,
  Array,
  Ref,  // a ByRef parameter: the caller's storage
};

struct Instance;
struct Array;

struct Value {
  VType Type = VType::Empty;
  bool Bool = false;
  std::int32_t Int = 0;  // Integer, Long, Byte, Bool (-1/0)
  double Real = 0;       // Single, Double, Currency, Date
  std::int64_t Cy = 0;   // Currency: the value times 10 000, exact; Real holds it as a double
  std::string Str;
  IDispatch* Disp = nullptr;
  std::shared_ptr<Instance> Inst;
  std::shared_ptr<Array> Arr;
  Value* Target = nullptr;  // Ref

  static Value Null() { return Make(VType::Null); }
  static Value Boolean(bool b) {
    Value v = Make(VType::Bool);
    v.Bool = b;
    v.Int = b ? -1 : 0;
    return v;
  }
  static Value Integer(std::int32_t i) {
    Value v = Make(VType::Integer);
    v.Int = i;
    return v;
  }
  static Value Long(std::int32_t i) {
    Value v = Make(VType::Long);
    v.Int = i;
    return v;
  }
  static Value Byte(std::int32_t i) {
    Value v = Make(VType::Byte);
    v.Int = i;
    return v;
  }
  static Value Double(double d) {
    Value v = Make(VType::Double);
    v.Real = d;
    return v;
  }
  static Value Num(VType t, double d) {
    Value v = Make(t);
    v.Real = d;
    return v;
  }
  static Value Currency(std::int64_t scaled) {
    Value v = Make(VType::Currency);
    v.Cy = scaled;
    v.Real = static_cast<double>(scaled) / 10000.0;
    return v;
  }
  static Value String(std::string s) {
    Value v = Make(VType::String);
    v.Str = std::move(s);
    return v;
  }
  static Value Nothing() { return Make(VType::Object); }
  static Value Make(VType t) {
    Value v;
    v.Type = t;
    return v;
  }

  bool IsNumber() const {
    return Type == VType::Integer || Type == VType::Long || Type == VType::Single ||
           Type == VType::Double || Type == VType::Currency || Type == VType::Byte;
  }
  bool IsObject() const { return Type == VType::Object; }
  bool IsNothing() const { return Type == VType::Object && !Disp && !Inst; }
};

// A VBScript array: dimensions from zero to their upper bound, elements in row order.
struct Array {
  std::vector<std::int32_t> Upper;
  std::vector<Value> Items;
  bool Fixed = false;  // Dim a(3): ReDim refused
  std::size_t Count() const {
    std::size_t n = Upper.empty() ? 0 : 1;
    for (auto u : Upper) n *= static_cast<std::size_t>(u + 1);
    return n;
  }
};

// A run-time or syntax error with the language's number and message; line and column
// count from zero (-1: not yet known, the statement's place is filled in).
struct VbError : std::runtime_error {
  VbError(int number, const std::string& message, int line = -1, int column = -1)
      : std::runtime_error(message), Number(number), Line(line), Column(column) {}
  int Number;
  int Line;
  int Column;
  std::string Source;
};

// The language's run-time errors.
enum : int {
  kErrInvalidCall = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscript = 9,
  kErrFixedArray = 10,
  kErrDivByZero = 11,
  kErrTypeMismatch = 13,
  kErrOutOfStringSpace = 14,
  kErrObjectNotSet = 91,
  kErrInvalidNull = 94,
  kErrObjectRequired = 424,
  kErrCannotCreate = 429,
  kErrNoMember = 438,
  kErrWrongArgs = 450,
  kErrUndefined = 500,
  kErrIllegalAssign = 501,
  kErrNameRedefined = 1041,
  kErrAborted = 1,
};

// The longest string a script may make.
constexpr std::size_t kMaxStringLength = 64u << 20;

// The message of a run-time error number; "Unknown runtime error" for others.
std::string ErrorMessage(int number);

VbError RuntimeError(int number);

}  // namespace vbs

#pragma once
// The portable automation layer: variants, argument blocks, result codes and the
// late-bound IDispatch interface through which scripts reach every automation object.

#include <cstdint>
#include <string>
#include <vector>

using HRESULT = std::int32_t;
using DISPID = std::int32_t;
using VARTYPE = std::uint16_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);

// Invoke flags.
constexpr std::uint16_t DISPATCH_METHOD = 1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_BOOL = 11,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_BYREF = 0x4000,
};

class IDispatch;

// A tagged value. A by-reference variant (VT_BYREF set) points at another variant that
// holds the value; Deref() reaches it.
class Variant {
 public:
  Variant() = default;
  static Variant Empty() { return {}; }
  static Variant Null();
  static Variant Int(std::int32_t v);     // VT_I4
  static Variant Short(std::int16_t v);   // VT_I2
  static Variant Byte(std::uint8_t v);    // VT_UI1
  static Variant SByte(std::int8_t v);    // VT_I1
  static Variant Real(double v);          // VT_R8
  static Variant Single(float v);         // VT_R4
  static Variant Date(double v);          // VT_DATE
  static Variant String(std::string v);   // VT_BSTR
  static Variant Bool(bool v);            // VT_BOOL
  static Variant Dispatch(IDispatch* v);  // VT_DISPATCH (nullptr for no object)
  static Variant Ref(Variant* target);    // target's type | VT_BYREF

  VARTYPE Type() const { return m_Type; }
  // The type without the by-reference flag.
  VARTYPE BaseType() const { return static_cast<VARTYPE>(m_Type & ~VT_BYREF); }
  bool IsEmpty() const { return m_Type == VT_EMPTY; }
  const Variant& Deref() const { return (m_Type & VT_BYREF) && m_Ref ? *m_Ref : *this; }

  // Raw access to the value behind the variant (after Deref()).
  std::int32_t AsInt() const;
  double AsReal() const;
  bool AsBool() const;
  const std::string& AsString() const;
  IDispatch* AsDispatch() const;

  void Clear() { *this = Variant(); }

 private:
  VARTYPE m_Type = VT_EMPTY;
  std::int32_t m_Int = 0;
  double m_Real = 0;
  std::string m_String;
  IDispatch* m_Dispatch = nullptr;
  Variant* m_Ref = nullptr;
};

// The argument block of one call; Args is stored last-first, as the platform does.
struct DispParams {
  std::vector<Variant> Args;
  std::vector<DISPID> NamedArgs;
};

// Exception information that Invoke fills for the caller.
struct ExcepInfo {
  std::string Source;
  std::string Description;
  HRESULT Scode = S_OK;
};

// The late-bound call interface of every automation object.
class IDispatch {
 public:
  virtual ~IDispatch() = default;
  // Maps names to member numbers; only one name is served.
  virtual HRESULT GetIDsOfNames(const std::vector<std::string>& names,
                                std::vector<DISPID>& dispIds) = 0;
  virtual HRESULT Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                         ExcepInfo* excepInfo) = 0;
};

// Builds a last-first argument block from arguments given in script order.
DispParams MakeArgs(std::vector<Variant> inScriptOrder);

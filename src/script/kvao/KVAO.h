#pragma once
// The automation object base. Every script-visible class derives from TKVAO2 and
// declares its members in DefineMembers; scripts reach them late-bound by name.
//
//   class TThing : public TKVAO2 {
//     void DefineMembers() override {
//       TKVAO2::DefineMembers();                       // InterfaceName, Members
//       DeclareFunction("Twice", {KVST_INT}, [this](Variant& r) { r = Variant::Int(2 * GetArgInt(1)); });
//       DeclareReadOnlyProperty("Size", KVST_INT, [this](Variant& r) { r = Variant::Int(m_Size); });
//     }
//   };

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/VeltrandError.h"
#include "script/kvao/Variant.h"

// Value types of member arguments and properties.
enum TKVST : std::uint16_t {
  KVST_NONE = 0,  // ends an argument-type list
  KVST_INT = 2,
  KVST_REAL = 3,
  KVST_DATE = 4,
  KVST_STRING = 5,
  KVST_BOOL = 6,
  KVST_DISP = 7,
};

// Member kinds.
constexpr std::uint8_t mkFunction = 1;
constexpr std::uint8_t mkProcedure = 2;
constexpr std::uint8_t mkProperty = 3;

// Most arguments a call or a declaration may carry.
constexpr std::size_t kMaxMemberArgs = 255;

// One declared member of a class.
struct rMemberInfo {
  std::string Name;  // upper case
  std::uint8_t MemberKind = 0;
  std::uint16_t Slot = 0;
  std::vector<std::uint16_t> ArgTypes;  // KVST codes, without the terminating 0
  bool Typed = false;
  std::uint16_t ArgCount = 0;
};

// The automation error: a message plus the upper-case name of the member that raised it.
class KVAO_Exception : public EVeltrandError {
 public:
  explicit KVAO_Exception(const std::string& message) : EVeltrandError(message) {}
  template <class A, class... Rest>
  KVAO_Exception(std::string_view format, const A& first, const Rest&... rest)
      : EVeltrandError(Format(format, first, rest...)) {}

  HRESULT ResultCode = DISP_E_EXCEPTION;
  std::string SourceName;
};

// True when an argument of the variant type vt is accepted where code is declared.
bool KvstAccepts(std::uint16_t code, VARTYPE vt);
// The listing name of a KVST code ("KVST_INT"), or "" for an unknown code.
const char* KvstName(std::uint16_t code);

using TMemberHandler = std::function<void(Variant& result)>;
using TMemberProc = std::function<void()>;

class TKVAO : public IDispatch {
 public:
  TKVAO() = default;
  TKVAO(const TKVAO&) = delete;
  TKVAO& operator=(const TKVAO&) = delete;
  ~TKVAO() override = default;

  // IDispatch.
  HRESULT GetIDsOfNames(const std::vector<std::string>& names,
                        std::vector<DISPID>& dispIds) override;
  HRESULT Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                 ExcepInfo* excepInfo) override;

  // The run-time class name ("TEntity"); the class's member table belongs to it.
  std::string ClassName() const;
  // Getter of InterfaceName; the class name unless a class names its interface.
  virtual std::string GetInterfaceName() const { return ClassName(); }

  // Convenience for callers inside the program: looks a member up by name and invokes it.
  // Returns the result code; ExcepInfo receives the automation error, if any.
  HRESULT CallByName(const std::string& name, std::uint16_t flags, std::vector<Variant> args,
                     Variant* result, ExcepInfo* excepInfo = nullptr);

  // The member listing of the Members property.
  std::string MemberListing();
  // This class's member records (declared on first use).
  const std::vector<rMemberInfo>& MemberRecords();

 protected:
  // Declares the class's members; see the class comment. Must make the same declarations
  // whenever it runs and must not depend on the state of the instance.
  virtual void DefineMembers();
  // Dispatches one call to an own member (DISPID 1001 and above).
  virtual HRESULT InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                               Variant* result);
  // Maps one name to a DISPID.
  virtual HRESULT LookupMember(const std::vector<std::string>& names, DISPID& dispId);
  // Type-library fallbacks of the platform; there are none here.
  virtual HRESULT TypeLibLookup(const std::string& name, DISPID& dispId);
  virtual HRESULT TypeLibInvoke(DISPID dispId, std::uint16_t flags, DispParams& params,
                                Variant* result);
  // How an exception that escapes a handler without being an automation error is reported.
  virtual void ReportForeignException(const std::exception& e);

  // Declarations, only inside DefineMembers.
  void DeclareFunction(const std::string& name, std::initializer_list<std::uint16_t> types,
                       TMemberHandler handler);
  void DeclareProcedure(const std::string& name, std::initializer_list<std::uint16_t> types,
                        TMemberProc handler);
  void DeclareProperty(const std::string& name, std::uint16_t type, TMemberHandler getter,
                       TMemberProc setter);
  void DeclareReadOnlyProperty(const std::string& name, std::uint16_t type, TMemberHandler getter);

  // Argument accessors of the current call; index 1 is the script's first argument.
  static std::int32_t GetArgInt(int index);
  static double GetArgReal(int index);
  static std::string GetArgString(int index);
  static bool GetArgBool(int index);
  static IDispatch* GetArgDispatch(int index);
  // The raw argument (by-reference resolved), checked against the count only.
  static const Variant& GetArgVariant(int index);
  static int GetArgCount();
  static VARTYPE GetArgType(int index);
  // The member being invoked, or null.
  static const rMemberInfo* CurrentMember();

  static IDispatch* GetDispatch(TKVAO* object) { return object; }

 private:
  struct THandlerEntry {
    TMemberHandler Fn;  // empty for an absent setter or getter
  };
  void Declare(const std::string& name, std::uint8_t kind, std::vector<std::uint16_t> types,
               bool typed, std::vector<THandlerEntry> entries);
  void EnsureHandlers();
  HRESULT InvokeOwn(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result);

  std::vector<THandlerEntry> m_Handlers;
  bool m_HandlersBuilt = false;
};

// Base of every script-visible class: no type-library fallback, and an exception that
// still escapes the dispatcher is reported and the call answers success.
class TKVAO2 : public TKVAO {
 public:
  HRESULT GetIDsOfNames(const std::vector<std::string>& names,
                        std::vector<DISPID>& dispIds) override;
  HRESULT Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                 ExcepInfo* excepInfo) override;

 protected:
  HRESULT TypeLibLookup(const std::string& name, DISPID& dispId) override;
};

#pragma once
// The automation object base. Every script-visible class derives from TKVAO2 and
// declares its members in DefineMembers; scripts reach them late-bound by name. A handler
// gets the call (its arguments and member, see TKvaoCall) and the place of the result; one
// that reads no arguments may leave the call out.
//
//   class TThing : public TKVAO2 {
//     void DefineMembers() override {
//       TKVAO2::DefineMembers();                       // InterfaceName, Members
//       DeclareFunction("Twice", {KVST_INT},
//                       [](TKvaoCall& call, Variant& r) { r = Variant::Int(2 * call.GetArgInt(1));
//                       });
//       DeclareReadOnlyProperty("Size", KVST_INT, [this](Variant& r) { r = Variant::Int(m_Size);
//       }); DeclareProcedure("Clear", {}, [this] { m_Size = 0; });
//     }
//   };

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/VeltrandError.h"
#include "script/kvao/KvaoCall.h"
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
  std::string Name;      // upper case
  std::string Spelling;  // as declared ("CountEntities")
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

// The member table of one class (records and name index), shared by its instances.
struct TKvaoClassMembers;

// A getter or function: reads its arguments from the call and sets the result.
using TMemberHandler = std::function<void(TKvaoCall& call, Variant& result)>;
// A setter (the value is argument 1) or procedure.
using TMemberProc = std::function<void(TKvaoCall& call)>;
// The short forms of a getter or function and of a procedure that read no arguments.
using TResultHandler = std::function<void(Variant& result)>;
using TPlainProc = std::function<void()>;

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

  // Declarations, only inside DefineMembers. Each takes the full handler or its short
  // form; a property without a getter passes nullptr.
  void DeclareFunction(const std::string& name, std::initializer_list<std::uint16_t> types,
                       TMemberHandler handler);
  void DeclareFunction(const std::string& name, std::initializer_list<std::uint16_t> types,
                       TResultHandler handler);
  void DeclareProcedure(const std::string& name, std::initializer_list<std::uint16_t> types,
                        TMemberProc handler);
  void DeclareProcedure(const std::string& name, std::initializer_list<std::uint16_t> types,
                        TPlainProc handler);
  void DeclareProperty(const std::string& name, std::uint16_t type, TMemberHandler getter,
                       TMemberProc setter);
  void DeclareProperty(const std::string& name, std::uint16_t type, TResultHandler getter,
                       TMemberProc setter);
  void DeclareProperty(const std::string& name, std::uint16_t type, std::nullptr_t getter,
                       TMemberProc setter);
  void DeclareReadOnlyProperty(const std::string& name, std::uint16_t type, TMemberHandler getter);
  void DeclareReadOnlyProperty(const std::string& name, std::uint16_t type, TResultHandler getter);

  static IDispatch* GetDispatch(TKVAO* object) { return object; }

 private:
  struct THandlerEntry {
    TMemberHandler Fn;  // empty for an absent setter or getter
  };
  void Declare(const std::string& name, std::uint8_t kind, std::vector<std::uint16_t> types,
               bool typed, std::vector<THandlerEntry> entries);
  // True while DefineMembers runs to bind this object's handlers (rather than to record
  // the class's members).
  bool Binding() const { return m_DeclaringClass == nullptr; }
  void EnsureHandlers();
  HRESULT InvokeOwn(TKvaoCall& call, DISPID dispId, std::uint16_t flags, Variant* result);

  std::vector<THandlerEntry> m_Handlers;
  bool m_HandlersBuilt = false;
  // The class table being filled while DefineMembers records the class's members.
  TKvaoClassMembers* m_DeclaringClass = nullptr;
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

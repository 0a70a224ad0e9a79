#pragma once
// The automation object base. Every script-visible class derives from TKVAO2 and
// declares its members in DefineMembers; scripts reach them late-bound by name. A handler
// gets the call (its arguments and member, see TKvaoCall) and the place of the result; one
// that reads no arguments may leave the call out.
//
// DefineMembers runs once per class to record the members, and once more per object, on
// its first call of a member bound to it, to bind the object's handlers. A shared member
// (DeclareSharedProperty) is kept with the class and gets the object with each call, so
// an object that only calls shared members binds nothing.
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
#include <string_view>
#include <variant>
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
  // The first handler of the member (a property has two: setter, then getter) among the
  // object's own handlers, or for a shared member among the class's.
  std::uint16_t Slot = 0;
  // Declared once for the class (DeclareSharedProperty) rather than bound per object.
  bool Shared = false;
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
class TKVAO;

// A getter or function: reads its arguments from the call and sets the result.
using TMemberHandler = std::function<void(TKvaoCall& call, Variant& result)>;
// A setter (the value is argument 1) or procedure.
using TMemberProc = std::function<void(TKvaoCall& call)>;
// The short forms of a getter or function and of a procedure that read no arguments.
using TResultHandler = std::function<void(Variant& result)>;
using TPlainProc = std::function<void()>;
// A handler kept once for its class: it gets the object it is called on with the call.
using TSharedHandler = std::function<void(TKVAO& self, TKvaoCall& call, Variant& result)>;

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
  void DeclareFunction(std::string_view name, std::initializer_list<std::uint16_t> types,
                       TMemberHandler handler);
  void DeclareFunction(std::string_view name, std::initializer_list<std::uint16_t> types,
                       TResultHandler handler);
  void DeclareProcedure(std::string_view name, std::initializer_list<std::uint16_t> types,
                        TMemberProc handler);
  void DeclareProcedure(std::string_view name, std::initializer_list<std::uint16_t> types,
                        TPlainProc handler);
  void DeclareProperty(std::string_view name, std::uint16_t type, TMemberHandler getter,
                       TMemberProc setter);
  void DeclareProperty(std::string_view name, std::uint16_t type, TResultHandler getter,
                       TMemberProc setter);
  void DeclareProperty(std::string_view name, std::uint16_t type, std::nullptr_t getter,
                       TMemberProc setter);
  void DeclareReadOnlyProperty(std::string_view name, std::uint16_t type, TMemberHandler getter);
  void DeclareReadOnlyProperty(std::string_view name, std::uint16_t type, TResultHandler getter);
  // A property whose getter and setter (empty for none) are kept once for the class and
  // reach the object they are called on through their first argument, so that an object
  // binds nothing for it. The handlers are only read while the class's members are
  // recorded (DeclaringClass); an object binding its own handlers passes over the member.
  void DeclareSharedProperty(std::string_view name, std::uint16_t type, TSharedHandler getter,
                             TSharedHandler setter);
  // True while DefineMembers records the class's members rather than binding this object's
  // handlers: only then are shared handlers needed.
  bool DeclaringClass() const { return m_DeclaringClass != nullptr; }

  static IDispatch* GetDispatch(TKVAO* object) { return object; }

 private:
  // One bound handler as it was declared: the short forms are kept as they are, not wrapped.
  struct THandlerEntry {
    std::variant<std::monostate, TMemberHandler, TMemberProc, TResultHandler, TPlainProc> Fn;
    // False for an absent setter or getter.
    explicit operator bool() const;
    void operator()(TKvaoCall& call, Variant& result) const;
  };
  // Binds one handler of this object; an empty one stays absent unless keepEmpty.
  template <class F>
  void Bind(F&& handler, bool keepEmpty = false);
  // Records one member of the class.
  rMemberInfo& Declare(std::string_view name, std::uint8_t kind, const std::uint16_t* types,
                       std::size_t typeCount, bool shared = false);
  // True while DefineMembers runs to bind this object's handlers (rather than to record
  // the class's members).
  bool Binding() const { return m_DeclaringClass == nullptr; }
  // Binds this object's own handlers (on the first call that needs one).
  void EnsureHandlers();
  // The class's member table, recorded on first use.
  TKvaoClassMembers& ClassMembers();
  // Calls handler offset of a member (a property's setter 0, getter 1); false when it has
  // none. HasHandler only tells whether it has one.
  bool CallHandler(const rMemberInfo& rec, unsigned offset, TKvaoCall& call, Variant& value);
  bool HasHandler(const rMemberInfo& rec, unsigned offset);
  HRESULT InvokeOwn(TKvaoCall& call, DISPID dispId, std::uint16_t flags, Variant* result);

  std::vector<THandlerEntry> m_Handlers;
  bool m_HandlersBuilt = false;
  // The class table being filled while DefineMembers records the class's members.
  TKvaoClassMembers* m_DeclaringClass = nullptr;
  // This object's class table, once looked up.
  TKvaoClassMembers* m_Class = nullptr;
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

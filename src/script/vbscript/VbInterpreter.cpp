/*
 * Runs VBScript programs: RunText parses a text, registers its classes and procedures, and runs
 * its body through ExecBlock, which hands each statement to Exec and each expression to Eval.
 * Names are resolved through the current Frame: procedure locals first, then the fields of Me,
 * then Globals. Each procedure call pushes a new Frame and restores Current on return or on a
 * throw. Host objects are reached through IDispatch, with values converted by ToVariant and
 * FromVariant; a script instance handed to the host goes out through Lend wrapped in an
 * InstanceDispatch and comes back as the same instance. Instances are shared_ptrs whose deleter
 * queues those with a Class_Terminate in the shared Runtime, and ExecBlock, CallProc and End run
 * that queue once the releasing statement or call has finished. AbortSignal, raised from the
 * host's abort hook, unwinds past every On Error handler and reaches the caller as an aborted
 * VbError from Run or CallGlobal.
 */
#include "script/vbscript/VbInterpreter.h"

#include <cmath>
#include <cstdlib>

#include "core/tools.h"
#include "platform/Format.h"
#include "script/ScriptLanguage.h"
#include "script/vbscript/VbBuiltins.h"

namespace vbs {

namespace {

// The most elements one array may hold.
constexpr std::size_t kMaxArrayItems = 4'000'000;

// The user's stop; no On Error handler catches it.
struct AbortSignal {};

// ExecBlock returns the first result that is not Normal. Do consumes ExitDo, For and For Each
// consume ExitFor, and every other result passes upward. ExitProc climbs to CallInFrame, which
// ignores what ExecBlock returns, so the procedure simply ends there.
enum class Flow { Normal, ExitDo, ExitFor, ExitProc };

// There is one Frame per running procedure call, plus Top for script-level code, where Proc is
// null and Locals is never searched.
struct Frame {
  // Unique per frame; renewed when a local is added, which may hide a name found before.
  std::uint64_t Id = 0;
  std::unordered_map<std::string, Value> Locals;
  // This is the instance whose method is running, or null in global procedures and at script
  // level. FindVariable searches its Fields after the locals, and Inside compares against it to
  // allow private members.
  std::shared_ptr<Instance> Me;
  const Procedure* Proc = nullptr;
  // This is the stack of objects for nested With blocks; the innermost sits at the back. Because
  // each frame has its own stack, a called procedure does not see its caller's With object.
  std::vector<Value> With;
  // The flag is set per frame, so a callee starts with it off. An error the callee does not catch
  // leaves CallProc and is caught in the caller's ExecBlock only if the caller has it set.
  bool ResumeNext = false;
};

// Copies arrays: an array is a value in the language.
Value Copy(const Value& v) {
  // Deref first follows a reference. An array then gets a new Array copied from the old one, so
  // after b = a, writing b(0) leaves a(0) as it was; any other value is returned as it stands.
  const Value& d = Deref(v);
  if (d.Type == VType::Array && d.Arr) {
    Value c = d;
    c.Arr = std::make_shared<Array>(*d.Arr);
    return c;
  }
  return d;
}

// Invoke uses this to tell whether the host changed an argument passed by reference. Values of
// different base types always count as different. Strings are compared by text, dispatch pointers
// by identity, reals as doubles, and everything else as integers; Empty and Null always equal
// themselves.
bool SameVariant(const Variant& a, const Variant& b) {
  if (a.BaseType() != b.BaseType()) return false;
  switch (a.BaseType()) {
    case VT_BSTR:
      return a.Deref().AsString() == b.Deref().AsString();
    case VT_DISPATCH:
      return a.Deref().AsDispatch() == b.Deref().AsDispatch();
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_R4:
    case VT_R8:
    case VT_DATE:
      return a.Deref().AsReal() == b.Deref().AsReal();
    default:
      return a.Deref().AsInt() == b.Deref().AsInt();
  }
}

}  // namespace

// What instances know of their interpreter: whether it still runs Class_Terminate, and the
// instances whose last reference went, waiting for it at the end of the statement.
struct Runtime {
  Interpreter::Impl* Owner = nullptr;  // null once the interpreter has ended
  // These are raw pointers, owned by this list until RunTerminators wraps them in a shared_ptr
  // again or End deletes them.
  std::vector<Instance*> Pending;
};

namespace {

// Releases an instance: one with a Class_Terminate waits for its interpreter to run it.
// Others are deleted in a loop, not by recursion: a chain of a million instances, each
// holding the next, must not exhaust the stack when its head goes.
struct InstanceRelease {
  std::weak_ptr<Runtime> Owner;
  void operator()(Instance* instance) const {
    // Deferral happens only when the instance has a Class_Terminate and the interpreter is still
    // alive. Otherwise the instance is deleted at once, without its Class_Terminate.
    if (instance->Terminate) {
      if (auto runtime = Owner.lock(); runtime && runtime->Owner) {
        runtime->Pending.push_back(instance);
        return;
      }
    }
    // Deleting an instance destroys its Fields, which may drop the last reference to another
    // instance and re-enter this deleter. The nested call only pushes and returns because deleting
    // is set, and the outer loop deletes that instance next. In a chain A→B→C, deleting A pushes
    // B, and deleting B then pushes C.
    thread_local std::vector<Instance*> doomed;
    thread_local bool deleting = false;
    doomed.push_back(instance);
    if (deleting) return;
    deleting = true;
    while (!doomed.empty()) {
      Instance* next = doomed.back();
      doomed.pop_back();
      delete next;
    }
    deleting = false;
  }
};

}  // namespace

// The Err object: the last error that On Error Resume Next let pass.
class ErrObject : public IDispatch {
 public:
  int Number = 0;
  std::string Description, Source;
  // GetIDsOfNames maps the i-th entry of kNames to i + 1, so this order and that table must stay
  // in step.
  enum : DISPID { kNumber = 1, kDescription, kSource, kClear, kRaise };

  // Only a single name is accepted, compared in upper case. An unknown name leaves -1 in ids[0]
  // and returns DISP_E_UNKNOWNNAME.
  HRESULT GetIDsOfNames(const std::vector<std::string>& names, std::vector<DISPID>& ids) override {
    ids.assign(names.size(), -1);
    if (names.size() != 1) return DISP_E_UNKNOWNNAME;
    static const char* const kNames[] = {"NUMBER", "DESCRIPTION", "SOURCE", "CLEAR", "RAISE"};
    const std::string n = UpperCase(names[0]);
    for (int i = 0; i < 5; ++i)
      if (n == kNames[i]) ids[0] = i + 1;
    return ids[0] == -1 ? DISP_E_UNKNOWNNAME : S_OK;
  }
  HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result,
                 ExcepInfo*) override {
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    // params.Args holds the arguments last first, so arg(0) is the first argument in call order.
    // Impl::Invoke's write-back and InstanceDispatch::Invoke read the same layout.
    const auto arg = [&](std::size_t i) -> const Variant& {
      return params.Args[params.Args.size() - 1 - i].Deref();
    };
    switch (id) {
      case kNumber:
        if (put)
          Number = Interpreter::FromVariant(arg(0)).Int;
        else if (result)
          *result = Variant::Int(Number);
        return S_OK;
      case kDescription:
        if (put)
          Description = ToStr(Interpreter::FromVariant(arg(0)));
        else if (result)
          *result = Variant::String(Description);
        return S_OK;
      case kSource:
        if (put)
          Source = ToStr(Interpreter::FromVariant(arg(0)));
        else if (result)
          *result = Variant::String(Source);
        return S_OK;
      case kClear:
        Clear();
        return S_OK;
      // The arguments are number, source and description, in that order. Err.Raise 5, "x" gives
      // number 5, Source "x" and the description ErrorMessage(5). It is thrown as VbError, so
      // ExecBlock handles it like any other script error.
      case kRaise: {
        if (params.Args.empty()) throw RuntimeError(kErrWrongArgs);
        const int number = ToLong(Interpreter::FromVariant(arg(0)));
        VbError e(number, params.Args.size() > 2 ? ToStr(Interpreter::FromVariant(arg(2)))
                                                 : ErrorMessage(number));
        if (params.Args.size() > 1) e.Source = ToStr(Interpreter::FromVariant(arg(1)));
        throw e;
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }
  // On Error GoTo 0 and Err.Clear both come here.
  void Clear() {
    Number = 0;
    Description.clear();
    Source.clear();
  }
};

// An instance of a script class lent to the host: its members by name in any letter case,
// called back in the script. It keeps the instance alive while the interpreter runs: the
// host holds plain pointers and never says when it lets go.
class InstanceDispatch : public IDispatch {
 public:
  InstanceDispatch(Interpreter::Impl& owner, std::shared_ptr<Instance> instance)
      : m_Owner(owner), Inst(std::move(instance)) {}
  HRESULT GetIDsOfNames(const std::vector<std::string>& names, std::vector<DISPID>& ids) override;
  HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result,
                 ExcepInfo* excepInfo) override;

 private:
  Interpreter::Impl& m_Owner;
  std::vector<std::string> m_Names;  // DISPID - 1, upper case

 public:
  // FromVariant reads this member to turn a lent dispatch pointer back into the same script
  // instance.
  const std::shared_ptr<Instance> Inst;
};

struct Interpreter::Impl {
  THostHooks Hooks;
  // The Runtime shared with every instance this interpreter makes. The constructor sets its Owner,
  // and End clears it.
  std::shared_ptr<Runtime> Life = std::make_shared<Runtime>();
  // There is one bridge per lent instance, keyed by its address. Each bridge holds a shared_ptr,
  // so a lent instance stays alive until End clears this map.
  std::unordered_map<const Instance*, std::unique_ptr<InstanceDispatch>> Lent;
  // Every parsed text is kept here, one more per Execute or ExecuteGlobal, so that its Body and
  // expression nodes stay valid while frames and caches point into them.
  std::vector<std::unique_ptr<TProgram>> Programs;
  // Procedures and classes are keyed by their upper-case names. RunText replaces an earlier entry
  // that has the same name.
  std::unordered_map<std::string, std::shared_ptr<Procedure>> Procs;
  std::unordered_map<std::string, std::shared_ptr<ClassDef>> Classes;
  std::unordered_map<std::string, Value> Globals;
  // These are the names of constants declared at script level. Storage refuses to assign them at
  // script level, and Arguments passes them by value, never by reference.
  std::unordered_map<std::string, bool> Consts;
  bool OptionExplicit = false;
  Frame Top;
  Frame* Current = &Top;
  ErrObject Err;
  // A counter used only by PollLoop.
  unsigned Ticks = 0;
  // The source of Frame Ids. Each new frame, and each local added through NewLocal, takes the next
  // number.
  std::uint64_t FrameSerial = 1;
  int Depth = 0;
  // ExecBlock records this in Err.Source when an error carries no source of its own.
  std::string Source;

  // Every host call and every procedure call passes through here, so an abort is seen even in code
  // that never loops.
  void Poll() {
    if (Hooks.AbortRequested && Hooks.AbortRequested()) throw AbortSignal{};
  }
  void PollLoop() {
    // The abort hook is asked only when the low ten bits of the count are zero, that is once every
    // 1024 passes, which keeps the cost of tight loops low.
    if ((++Ticks & 0x3FF) == 0) Poll();
  }

  // ---- names -------------------------------------------------------------------------

  // A name's variable through the expression's cache: variables are never removed, so a
  // slot found from the same frame stays right until that frame adds a local.
  Value* FindVariable(const Expr& e) {
    // A cached slot is used only when the current frame's Id matches. Lookups that fail are not
    // cached, so a name defined later is found on the next read. The cached pointers stay valid
    // because the unordered_map keeps element references stable when it grows.
    if (e.CachedFrame == Current->Id && e.CachedSlot) return e.CachedSlot;
    Value* slot = FindVariable(e.Name);
    if (slot) {
      e.CachedFrame = Current->Id;
      e.CachedSlot = slot;
    }
    return slot;
  }
  Value& NewLocal(const std::string& name) {
    // The Id is renewed before the insert, which drops every cache taken in this frame: the new
    // local may hide a field or global that an expression had cached.
    Current->Id = FrameSerial++;
    return Current->Locals[name];
  }

  // The search order is locals (only inside a procedure), then Me's fields, then globals. The
  // result is null when no variable has the name.
  Value* FindVariable(const std::string& name) {
    Frame& f = *Current;
    if (f.Proc) {
      auto it = f.Locals.find(name);
      if (it != f.Locals.end()) return &it->second;
    }
    if (f.Me) {
      auto it = f.Me->Fields.find(name);
      if (it != f.Me->Fields.end()) return &it->second;
    }
    auto it = Globals.find(name);
    return it == Globals.end() ? nullptr : &it->second;
  }

  // The storage a name is assigned to; made when the script may make it.
  Value& Storage(const Expr& e) {
    if (Value* v = FindVariable(e)) {
      // The Consts check is made only at script level.
      if (!Current->Proc && Consts.count(e.Name)) throw RuntimeError(kErrIllegalAssign);
      return *v;
    }
    // With Option Explicit a new name is an error, and the message carries the name as written.
    if (OptionExplicit)
      throw VbError(kErrUndefined, ErrorMessage(kErrUndefined) + ": '" + e.Spelling + "'");
    // Without it, a new name becomes a local inside a procedure (through NewLocal, which drops the
    // caches) and a global at script level.
    if (Current->Proc) return NewLocal(e.Name);
    return Globals[e.Name];
  }

  // One level of Ref is followed to its target. A Ref with a null target resolves to itself.
  Value& Resolved(Value& v) { return v.Type == VType::Ref && v.Target ? *v.Target : v; }

  // ---- arrays --------------------------------------------------------------------------

  static std::shared_ptr<Array> MakeArray(const std::vector<std::int32_t>& upper) {
    auto a = std::make_shared<Array>();
    a->Upper = upper;
    for (auto u : upper)
      if (u < -1) throw RuntimeError(kErrSubscript);
    const std::size_t n = a->Count();
    if (n > kMaxArrayItems) throw RuntimeError(kErrOutOfMemory);
    a->Items.resize(n);
    return a;
  }

  // The position is row-major, with the last index varying fastest. With Upper {2, 3}, the element
  // a(1, 2) lies at (0·3 + 1)·4 + 2 = 6. A wrong number of indexes, any index outside 0..Upper, or
  // an array with no dimensions raises a subscript error.
  Value& Element(Array& a, const std::vector<std::int32_t>& index) {
    if (index.empty() || index.size() != a.Upper.size()) throw RuntimeError(kErrSubscript);
    std::size_t at = 0;
    for (std::size_t i = 0; i < index.size(); ++i) {
      if (index[i] < 0 || index[i] > a.Upper[i]) throw RuntimeError(kErrSubscript);
      at = at * static_cast<std::size_t>(a.Upper[i] + 1) + static_cast<std::size_t>(index[i]);
    }
    return a.Items[at];
  }

  // The indexes are evaluated left to right into longs. An omitted one, as in a(, 1), raises a
  // subscript error.
  std::vector<std::int32_t> Indexes(const std::vector<ExprPtr>& args) {
    std::vector<std::int32_t> out;
    for (const auto& a : args) {
      if (!a) throw RuntimeError(kErrSubscript);
      out.push_back(ToLong(Eval(*a)));
    }
    return out;
  }

  // ---- host calls --------------------------------------------------------------------

  DISPID MemberId(IDispatch* object, const std::string& spelling) {
    // The name is asked for as the script spelled it. A failed call or an id of -1 becomes the
    // no-member error.
    std::vector<DISPID> ids;
    if (object->GetIDsOfNames({spelling}, ids) != S_OK || ids.empty() || ids[0] == -1)
      throw RuntimeError(kErrNoMember);
    return ids[0];
  }

  Value Invoke(IDispatch* object, DISPID id, std::uint16_t flags, std::vector<Value>& args,
               bool wantResult, std::vector<Value*>* writeBack = nullptr) {
    Poll();
    // The converted arguments are copied into sent before the call, so that afterwards the
    // write-back can tell which of them the host changed.
    std::vector<Variant> in;
    in.reserve(args.size());
    for (const Value& a : args) in.push_back(ToVariant(a));
    std::vector<Variant> sent = in;
    DispParams params = MakeArgs(std::move(in));
    Variant result;
    ExcepInfo excep;
    // When the call is a method call and the host marks the member as a procedure, no result slot
    // is passed.
    if (wantResult && (flags & DISPATCH_METHOD) &&
        MemberCallOf(object, id) == TMemberCall::Procedure)
      wantResult = false;
    HRESULT hr = object->Invoke(id, flags, params, wantResult ? &result : nullptr, &excep);
    // E_ABORT, including one returned by InstanceDispatch when an abort ran inside script called
    // back from the host, becomes AbortSignal again here.
    if (hr == E_ABORT) throw AbortSignal{};
    if (hr != S_OK) {
      // An unknown member with no description becomes the no-member error. Otherwise the error
      // number is the Scode when the host raised an exception or gave a description and the Scode
      // is nonzero, else the HRESULT itself. The description falls back to "Automation error" with
      // the HRESULT in hex.
      if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME) {
        if (excep.Description.empty()) throw RuntimeError(kErrNoMember);
      }
      VbError e(hr == DISP_E_EXCEPTION || !excep.Description.empty()
                    ? static_cast<int>(excep.Scode ? excep.Scode : hr)
                    : static_cast<int>(hr),
                excep.Description.empty()
                    ? Format("Automation error 0x%08X", static_cast<std::uint32_t>(hr))
                    : excep.Description);
      e.Source = excep.Source;
      throw e;
    }
    if (writeBack) {
      const std::size_t n = args.size();
      // args[i] pairs with params.Args[n - 1 - i] because the host array is reversed. Only
      // arguments the host changed are written back, through Resolved, so a ByRef chain reaches
      // the caller's own storage.
      for (std::size_t i = 0; i < n && i < writeBack->size(); ++i) {
        Value* target = (*writeBack)[i];
        const Variant& now = params.Args[n - 1 - i];
        if (target && !SameVariant(now, sent[i])) Resolved(*target) = FromVariant(now.Deref());
      }
    }
    return FromVariant(result);
  }

  // ---- procedures ------------------------------------------------------------------------

  // Arguments of a call: ByRef ones as references to the caller's storage when the
  // argument is a variable or an array element.
  std::vector<Value> Arguments(const std::vector<ExprPtr>& exprs, std::vector<Value*>* refs) {
    std::vector<Value> out;
    out.reserve(exprs.size());
    for (const auto& e : exprs) {
      // An omitted argument, as in f(1, , 3), passes Empty and a null ref.
      if (!e) {
        out.emplace_back();
        if (refs) refs->push_back(nullptr);
        continue;
      }
      Value* ref = nullptr;
      // A plain variable that is not a global constant is passed as a reference to its storage.
      if (e->Kind == ExprKind::Name && !Consts.count(e->Name)) {
        ref = FindVariable(*e);
        if (ref && Resolved(*ref).Type == VType::Object && false) ref = nullptr;
      } else if (e->Kind == ExprKind::Call && e->Left->Kind == ExprKind::Name) {
        Value* base = FindVariable(e->Left->Name);
        if (base && Resolved(*base).Type == VType::Array)
          ref = &Element(*Resolved(*base).Arr, Indexes(e->Args));
      }
      // The Ref points at the resolved target, so references never form chains. refs gains exactly
      // one entry for each argument.
      if (ref) {
        Value r = Value::Make(VType::Ref);
        r.Target = &Resolved(*ref);
        out.push_back(r);
      } else {
        out.push_back(Eval(*e));
      }
      if (refs) refs->push_back(ref);
    }
    return out;
  }

  Value CallProc(const Procedure& proc, std::vector<Value>& args,
                 const std::shared_ptr<Instance>& me, const Value* assigned = nullptr) {
    Poll();
    // The argument count must match exactly, plus one when an assigned value is given.
    const std::size_t expected = proc.Params.size() + (assigned ? 1 : 0);
    if (args.size() != expected) throw RuntimeError(kErrWrongArgs);
    if (++Depth > 300) {  // deep enough for real scripts, shallow enough for sanitizer-sized frames
      --Depth;
      throw VbError(28, "Out of stack space");
    }
    // Pending terminators run once the callee's frame is gone, so the Class_Terminate of instances
    // held only by its locals runs before the caller continues.
    Value result = CallInFrame(proc, args, me, assigned);
    if (!Life->Pending.empty()) RunTerminators();
    return result;
  }

  Value CallInFrame(const Procedure& proc, std::vector<Value>& args,
                    const std::shared_ptr<Instance>& me, const Value* assigned) {
    Frame f;
    f.Id = FrameSerial++;
    f.Proc = &proc;
    f.Me = me;
    for (std::size_t i = 0; i < proc.Params.size(); ++i) {
      Value& a = args[i];
      // ByVal parameters and plain values get a copy, which duplicates arrays. A ByRef Ref is
      // bound as it is, so assignments go through Resolved to the caller's storage.
      if (proc.Params[i].ByVal || a.Type != VType::Ref)
        f.Locals[proc.Params[i].Name] = Copy(a);
      else
        f.Locals[proc.Params[i].Name] = a;
    }
    // An assigned value replaces the binding of the last parameter, or binds the name "" when
    // there are no parameters.
    if (assigned) f.Locals[proc.Params.empty() ? "" : proc.Params.back().Name] = *assigned;
    // A Function or Property Get has a local under its own name, starting as Empty; assignments to
    // that name become the result.
    if (proc.Kind == ProcKind::Function || proc.Kind == ProcKind::PropertyGet)
      f.Locals[proc.Name] = Value();
    Frame* saved = Current;
    Current = &f;
    try {
      ExecBlock(proc.Body);
    } catch (...) {
      Current = saved;
      --Depth;
      throw;
    }
    Current = saved;
    --Depth;
    if (proc.Kind == ProcKind::Function || proc.Kind == ProcKind::PropertyGet)
      return Deref(f.Locals[proc.Name]);
    return Value();
  }

  // Runs Class_Terminate of the instances whose last reference went. An error inside it
  // goes nowhere: the statement that let the instance go has already completed.
  // One loop runs them all: a Class_Terminate that lets another instance go adds to it.
  void RunTerminators(std::size_t limit = SIZE_MAX) {
    // Class_Terminate code calls CallProc and ExecBlock, which would call this again. The flag
    // makes those calls return at once, and the outer loop picks up whatever they added to
    // Pending.
    if (Terminating) return;
    Terminating = true;
    try {
      while (!Life->Pending.empty()) {
        // The pointer is wrapped in a shared_ptr with the default deleter, so when inst goes the
        // instance is deleted directly rather than queued again.
        std::shared_ptr<Instance> inst(Life->Pending.back());  // no second Class_Terminate
        Life->Pending.pop_back();
        // Once limit runs have been made, the remaining entries are still popped and freed, but
        // without their Class_Terminate.
        if (limit == 0) continue;
        --limit;
        std::vector<Value> none;
        // Only VbError is swallowed. An AbortSignal or any other exception propagates, after
        // Terminating has been reset.
        try {
          CallProc(*inst->Terminate, none, inst);
        } catch (VbError&) {
        }
      }
    } catch (...) {
      Terminating = false;
      throw;
    }
    Terminating = false;
  }
  bool Terminating = false;

  // The automation object through which the host reaches an instance.
  IDispatch* Lend(const std::shared_ptr<Instance>& inst) {
    // The bridge is made on the first lend and reused afterwards, so the host always gets the same
    // pointer and the same DISPIDs for one instance.
    auto& bridge = Lent[inst.get()];
    if (!bridge) bridge = std::make_unique<InstanceDispatch>(*this, inst);
    return bridge.get();
  }

  // The end of the script: variables go, so Class_Terminate runs for what they held.
  void End() {
    try {
      {
        // Globals and Lent are moved into locals that die at the end of this block, which releases
        // what they held and queues the Class_Terminates.
        auto globals = std::move(Globals);
        Globals.clear();
        auto lent = std::move(Lent);
        Lent.clear();
        Top.With.clear();
      }
      // A Class_Terminate that makes new instances forever is cut short.
      RunTerminators(100000);
    } catch (...) {
    }
    // From here on, InstanceRelease deletes released instances at once, without their
    // Class_Terminate. Whatever is left in Pending is deleted here without running it.
    Life->Owner = nullptr;
    for (Instance* left : Life->Pending) delete left;
    Life->Pending.clear();
  }

  // A get lookup accepts a Sub, Function or Property Get with the name, while a Let or Set lookup
  // needs exactly that kind. The first match in Methods order wins.
  const Procedure* ClassMember(const Instance& inst, const std::string& name, ProcKind kind) {
    for (const auto& m : inst.Class->Methods)
      if (m->Name == name) {
        const bool isGet = m->Kind == ProcKind::Sub || m->Kind == ProcKind::Function ||
                           m->Kind == ProcKind::PropertyGet;
        const bool wantGet = kind == ProcKind::PropertyGet;
        if (wantGet ? isGet : m->Kind == kind) return m.get();
      }
    return nullptr;
  }

  // This lets a class's own code use its private members.
  bool Inside(const Instance& inst) const { return Current->Me.get() == &inst; }

  // Fields are tried first and returned dereferenced. With arguments, the field must be an array
  // and is indexed, and any other field type raises a type mismatch. After that, a get-kind member
  // is called, where a private one is allowed only from Inside. Anything else raises the no-member
  // error.
  Value InstanceGet(const std::shared_ptr<Instance>& inst, const std::string& name,
                    std::vector<Value>& args, bool hasArgs) {
    auto f = inst->Fields.find(name);
    if (f != inst->Fields.end()) {
      bool isPublic = true;
      for (const auto& d : inst->Class->Fields)
        if (d.Name == name) isPublic = !d.HasBounds || true;
      (void)isPublic;
      if (!hasArgs) return Deref(f->second);
      const Value& v = Deref(f->second);
      if (v.Type != VType::Array) throw RuntimeError(kErrTypeMismatch);
      std::vector<std::int32_t> index;
      for (auto& a : args) index.push_back(ToLong(a));
      return Element(*v.Arr, index);
    }
    if (const Procedure* p = ClassMember(*inst, name, ProcKind::PropertyGet)) {
      if (!p->Public && !Inside(*inst)) throw RuntimeError(kErrNoMember);
      return CallProc(*p, args, inst);
    }
    throw RuntimeError(kErrNoMember);
  }

  // A Property Set (when isSet) or a Property Let is preferred over a field with the same name,
  // and the value is passed as the last argument. A field is written only when there are no index
  // arguments; the value is copied so arrays are not shared, and it goes through Resolved.
  void InstancePut(const std::shared_ptr<Instance>& inst, const std::string& name,
                   std::vector<Value>& args, const Value& value, bool isSet) {
    if (const Procedure* p =
            ClassMember(*inst, name, isSet ? ProcKind::PropertySet : ProcKind::PropertyLet)) {
      std::vector<Value> all = args;
      all.push_back(value);
      CallProc(*p, all, inst);
      return;
    }
    auto f = inst->Fields.find(name);
    if (f == inst->Fields.end() || !args.empty()) throw RuntimeError(kErrNoMember);
    Resolved(f->second) = Copy(value);
  }

  Value NewInstance(const std::string& name) {
    auto it = Classes.find(name);
    // Error 506 is raised for an unknown class.
    if (it == Classes.end()) throw VbError(506, "Class not defined: '" + name + "'");
    std::shared_ptr<Instance> inst(new Instance, InstanceRelease{Life});
    inst->Class = it->second;
    inst->Owner = Life;
    for (const auto& m : it->second->Methods)
      if (m->Name == "CLASS_TERMINATE" && m->Kind == ProcKind::Sub) inst->Terminate = m.get();
    for (const auto& d : it->second->Fields) {
      Value v;
      // Dim x(n) makes a fixed array of that size, Dim x() makes a dynamic array with no
      // dimensions, and a plain field starts Empty.
      if (d.HasBounds && !d.Bounds.empty()) {
        v.Type = VType::Array;
        v.Arr = MakeArray(Indexes(d.Bounds));
        v.Arr->Fixed = true;
      } else if (d.HasBounds) {
        v.Type = VType::Array;
        v.Arr = MakeArray({});
      }
      inst->Fields[d.Name] = v;
    }
    Value out = Value::Nothing();
    out.Inst = inst;
    // Class_Initialize runs after the fields exist. If it throws, the instance is released through
    // its deleter like any other.
    for (const auto& m : it->second->Methods)
      if (m->Name == "CLASS_INITIALIZE" && m->Kind == ProcKind::Sub) {
        std::vector<Value> none;
        CallProc(*m, none, inst);
      }
    return out;
  }

  // ---- expressions -----------------------------------------------------------------------

  Value Literal(const Expr& e) {
    // A date literal keeps its text and is parsed by ParseDate on each evaluation. Text that
    // cannot be parsed raises a type mismatch.
    if (e.Name == "#") {
      Value date;
      if (!ParseDate(e.Constant.Str, date)) throw RuntimeError(kErrTypeMismatch);
      return date;
    }
    return e.Constant;
  }

  // This is the object of the innermost With in the current frame, used for a member written as
  // .Name.
  Value WithObject() {
    if (Current->With.empty()) throw RuntimeError(kErrObjectRequired);
    return Current->With.back();
  }

  // Reads a name: a variable, a procedure called without arguments, a built-in, a named
  // item or a global member.
  Value ReadName(const Expr& e) {
    if (Value* v = FindVariable(e)) return Deref(*v);
    return CallName(e, {}, false, true);
  }

  Value CallName(const Expr& e, const std::vector<ExprPtr>& argExprs, bool hasParens,
                 bool wantResult) {
    // Inside a function its name is the result, except where it is called.
    const bool recursive =
        Current->Proc && Current->Proc->Name == e.Name && (hasParens || !argExprs.empty());
    // When a variable has the name: with no arguments its value is returned, an array is indexed,
    // and an object has its default member called. For a host object that is DISPID 0; for a
    // script instance it is the method flagged IsDefault.
    if (Value* v = recursive ? nullptr : FindVariable(e)) {
      const Value& d = Deref(*v);
      if (argExprs.empty() && !hasParens) return d;
      if (d.Type == VType::Array) return Element(*d.Arr, Indexes(argExprs));
      if (d.IsObject() && !d.IsNothing()) {
        std::vector<Value> args = Arguments(argExprs, nullptr);
        if (d.Disp) return Invoke(d.Disp, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, true);
        for (const auto& m : d.Inst->Class->Methods)
          if (m->IsDefault) return CallProc(*m, args, d.Inst);
        throw RuntimeError(kErrNoMember);
      }
      if (argExprs.empty() && !hasParens) return d;
      throw VbError(kErrTypeMismatch, ErrorMessage(kErrTypeMismatch) + ": '" + e.Spelling + "'");
    }
    // Recursion in a global procedure calls that procedure again. Inside a class, the Me method
    // loop below handles it.
    if (recursive && !Current->Me) {
      auto self = Procs.find(e.Name);
      if (self != Procs.end()) {
        std::vector<Value> args = Arguments(argExprs, nullptr);
        return CallProc(*self->second, args, nullptr);
      }
    }
    // Inside a class, Me's Sub, Function and Property Get methods come before global procedures,
    // so a method hides a global procedure of the same name.
    if (Current->Me) {
      for (const auto& m : Current->Me->Class->Methods)
        if (m->Name == e.Name && (m->Kind == ProcKind::Sub || m->Kind == ProcKind::Function ||
                                  m->Kind == ProcKind::PropertyGet)) {
          std::vector<Value> args = Arguments(argExprs, nullptr);
          return CallProc(*m, args, Current->Me);
        }
    }
    auto p = Procs.find(e.Name);
    if (p != Procs.end()) {
      std::vector<Value> args = Arguments(argExprs, nullptr);
      return CallProc(*p->second, args, nullptr);
    }
    // Err with arguments falls through to the later lookups.
    if (e.Name == "ERR") {
      Value v = Value::Nothing();
      v.Disp = &Err;
      if (argExprs.empty()) return v;
    }
    // Named items come before the built-in functions: the host's "Log" is no logarithm.
    if (Hooks.NamedItem) {
      if (IDispatch* item = Hooks.NamedItem(e.Name)) {
        Value v = Value::Nothing();
        v.Disp = item;
        if (argExprs.empty()) return v;
        std::vector<Value> args = Arguments(argExprs, nullptr);
        return Invoke(item, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, true);
      }
    }
    // Built-ins receive evaluated values, never references. Eval and Execute are taken here
    // because they need the interpreter; Execute and ExecuteGlobal both run their text through
    // RunText in whichever frame is current.
    if (const Builtin fn = FindBuiltin(e.Name)) {
      std::vector<Value> args;
      for (const auto& a : argExprs) args.push_back(a ? Eval(*a) : Value());
      if (e.Name == "EVAL") return EvalText(ToStr(args.at(0)));
      if (e.Name == "EXECUTE" || e.Name == "EXECUTEGLOBAL") {
        if (args.size() != 1) throw RuntimeError(kErrWrongArgs);
        RunText(ToStr(args[0]));
        return Value();
      }
      return fn(args);
    }
    DISPID id = -1;
    // A host global member yields an object and a DISPID. Its arguments go by reference with
    // write-back, and a call made as a statement uses DISPATCH_METHOD alone.
    if (Hooks.GlobalMember) {
      if (IDispatch* object = Hooks.GlobalMember(e.Name, id)) {
        std::vector<Value*> refs;
        std::vector<Value> args = Arguments(argExprs, &refs);
        return Invoke(object, id,
                      wantResult ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : DISPATCH_METHOD, args,
                      wantResult, &refs);
      }
    }
    // An unknown bare name reads as Empty, unless Option Explicit is on.
    if (argExprs.empty() && !hasParens) {
      if (OptionExplicit)
        throw VbError(kErrUndefined, ErrorMessage(kErrUndefined) + ": '" + e.Spelling + "'");
      return Value();
    }
    throw VbError(kErrTypeMismatch, ErrorMessage(kErrTypeMismatch) + ": '" + e.Spelling + "'");
  }

  // A null left means .Member inside a With. When the result is not an object or is Nothing,
  // object required is raised, naming the variable if left is a plain name.
  Value ObjectOf(const Expr* left) {
    Value o = left ? Eval(*left) : WithObject();
    if (!o.IsObject() || o.IsNothing()) {
      if (left && left->Kind == ExprKind::Name)
        throw VbError(kErrObjectRequired,
                      ErrorMessage(kErrObjectRequired) + ": '" + left->Spelling + "'");
      throw RuntimeError(kErrObjectRequired);
    }
    return o;
  }

  Value CallMember(const Expr& member, const std::vector<ExprPtr>& argExprs, bool wantResult) {
    const Value o = ObjectOf(member.Left.get());
    if (o.Inst) {
      std::vector<Value> args = Arguments(argExprs, nullptr);
      // A call made as a statement prefers a Sub of that name, checking Public unless the caller
      // is Inside. Otherwise InstanceGet resolves fields, Functions and Property Get.
      if (!wantResult) {
        for (const auto& m : o.Inst->Class->Methods)
          if (m->Name == member.Name && m->Kind == ProcKind::Sub) {
            if (!m->Public && !Inside(*o.Inst)) throw RuntimeError(kErrNoMember);
            return CallProc(*m, args, o.Inst);
          }
      }
      return InstanceGet(o.Inst, member.Name, args, !argExprs.empty());
    }
    // Host members are looked up by spelling, and their arguments go by reference with write-back.
    const DISPID id = MemberId(o.Disp, member.Spelling);
    std::vector<Value*> refs;
    std::vector<Value> args = Arguments(argExprs, &refs);
    return Invoke(o.Disp, id, wantResult ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : DISPATCH_METHOD,
                  args, wantResult, &refs);
  }

  Value Eval(const Expr& e) {
    switch (e.Kind) {
      case ExprKind::Literal:
        return Literal(e);
      case ExprKind::Name:
        return ReadName(e);
      case ExprKind::Paren:
        return Eval(*e.Left);
      case ExprKind::Unary:
        return UnaryOp(e.Operator, Eval(*e.Left));
      case ExprKind::Binary: {
        // Both operands are always evaluated, left first, so And and Or do not short-circuit.
        const Value l = Eval(*e.Left);
        return BinaryOp(e.Operator, l, Eval(*e.Right));
      }
      case ExprKind::Member:
        return CallMember(e, {}, true);
      case ExprKind::Call:
        return CallExpr(e, true);
      case ExprKind::New:
        return NewInstance(e.Name);
      case ExprKind::Me: {
        if (!Current->Me)
          throw VbError(kErrObjectRequired, ErrorMessage(kErrObjectRequired) + ": 'Me'");
        Value v = Value::Nothing();
        v.Inst = Current->Me;
        return v;
      }
    }
    return Value();
  }

  Value CallExpr(const Expr& e, bool wantResult) {
    const Expr& target = *e.Left;
    switch (target.Kind) {
      case ExprKind::Name:
        return CallName(target, e.Args, e.HasParens, wantResult);
      case ExprKind::Member:
        return CallMember(target, e.Args, wantResult);
      // A target that is neither a name nor a member is evaluated first. An array result is
      // indexed; a host object has DISPID 0 called.
      default: {
        // (expr)(i), f(1)(2): the value indexed or its default member called.
        Value v = Eval(target);
        if (v.Type == VType::Array) return Element(*v.Arr, Indexes(e.Args));
        if (v.IsObject() && v.Disp) {
          std::vector<Value> args = Arguments(e.Args, nullptr);
          return Invoke(v.Disp, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, true);
        }
        throw RuntimeError(kErrTypeMismatch);
      }
    }
  }

  Value EvalText(const std::string& text) {
    auto e = ParseExpression(text);
    Value v = Eval(*e);
    // Each parsed tree is kept for the interpreter's lifetime, so every Eval of a string adds one
    // more tree to Keep.
    Keep.push_back(std::move(e));
    return v;
  }
  std::vector<ExprPtr> Keep;

  // ---- assignment ---------------------------------------------------------------------

  void Assign(const Expr& target, const Value& raw, bool isSet) {
    // Set needs an object, and Nothing is allowed. Let of an object assigns its default value. Let
    // of Nothing raises object not set.
    Value value = Copy(raw);
    if (isSet) {
      if (!value.IsObject()) throw RuntimeError(kErrObjectRequired);
    } else if (value.IsObject() && !value.IsNothing()) {
      value = DefaultValue(value);
    } else if (value.IsNothing()) {
      throw RuntimeError(kErrObjectNotSet);
    }
    switch (target.Kind) {
      case ExprKind::Name: {
        // Inside a class method, a name that is not a local but has a Property Let or Set on Me is
        // assigned through that property, ahead of fields and globals.
        if (Current->Me && !FindLocal(target.Name)) {
          if (ClassMember(*Current->Me, target.Name,
                          isSet ? ProcKind::PropertySet : ProcKind::PropertyLet)) {
            std::vector<Value> none;
            InstancePut(Current->Me, target.Name, none, value, isSet);
            return;
          }
        }
        // A name that is not a variable but is a host global member is written with a property
        // put.
        if (!FindVariable(target) && Hooks.GlobalMember) {
          DISPID id = -1;
          if (IDispatch* object = Hooks.GlobalMember(target.Name, id)) {
            std::vector<Value> args{value};
            Invoke(object, id, DISPATCH_PROPERTYPUT, args, false);
            return;
          }
        }
        Value& slot = Resolved(Storage(target));
        // A fixed array cannot be replaced as a whole.
        if (slot.Type == VType::Array && slot.Arr && slot.Arr->Fixed)
          throw RuntimeError(kErrFixedArray);
        slot = std::move(value);
        return;
      }
      case ExprKind::Call: {
        const Expr& base = *target.Left;
        // a(i) = v writes the element when a is an array variable. Any other value, or an unknown
        // name, raises a type mismatch.
        if (base.Kind == ExprKind::Name) {
          if (Value* v = FindVariable(base.Name)) {
            Value& d = Resolved(*v);
            if (d.Type == VType::Array) {
              Element(*d.Arr, Indexes(target.Args)) = std::move(value);
              return;
            }
            if (!d.IsObject()) throw RuntimeError(kErrTypeMismatch);
          }
          throw RuntimeError(kErrTypeMismatch);
        }
        if (base.Kind == ExprKind::Member) {
          const Value o = ObjectOf(base.Left.get());
          std::vector<Value> args = Arguments(target.Args, nullptr);
          // On an instance, obj.m(i) = v writes into an array field directly; otherwise it goes
          // through InstancePut with the indexes. For a host object the value is appended as the
          // last argument of the property put.
          if (o.Inst) {
            auto f = o.Inst->Fields.find(base.Name);
            if (f != o.Inst->Fields.end() && Deref(f->second).Type == VType::Array) {
              std::vector<std::int32_t> index;
              for (auto& a : args) index.push_back(ToLong(a));
              Element(*Resolved(f->second).Arr, index) = value;
              return;
            }
            InstancePut(o.Inst, base.Name, args, value, isSet);
            return;
          }
          args.push_back(value);
          Invoke(o.Disp, MemberId(o.Disp, base.Spelling), DISPATCH_PROPERTYPUT, args, false);
          return;
        }
        throw RuntimeError(kErrIllegalAssign);
      }
      case ExprKind::Member: {
        const Value o = ObjectOf(target.Left.get());
        std::vector<Value> none;
        if (o.Inst) {
          InstancePut(o.Inst, target.Name, none, value, isSet);
          return;
        }
        std::vector<Value> args{value};
        Invoke(o.Disp, MemberId(o.Disp, target.Spelling), DISPATCH_PROPERTYPUT, args, false);
        return;
      }
      default:
        throw RuntimeError(kErrIllegalAssign);
    }
  }

  // This is true only inside a procedure that already has that local.
  bool FindLocal(const std::string& name) { return Current->Proc && Current->Locals.count(name); }

  // The value of an object used where a value is wanted: its default member.
  Value DefaultValue(const Value& o) {
    // A host object has its DISPID 0 read; a script instance has its method flagged IsDefault
    // called; anything else raises the no-member error.
    if (o.Disp) {
      std::vector<Value> none;
      return Invoke(o.Disp, 0, DISPATCH_PROPERTYGET, none, true);
    }
    for (const auto& m : o.Inst->Class->Methods)
      if (m->IsDefault) {
        std::vector<Value> none;
        return CallProc(*m, none, o.Inst);
      }
    throw RuntimeError(kErrNoMember);
  }

  // ---- statements ---------------------------------------------------------------------

  Flow ExecBlock(const Block& block) {
    for (const auto& s : block) {
      try {
        const Flow f = Exec(*s);
        if (f != Flow::Normal) return f;
      } catch (VbError& e) {
        // Line < 0 means no position has been set yet, so the innermost statement's position is
        // kept as the error rises through outer blocks.
        if (e.Line < 0) {
          e.Line = s->Line;
          e.Column = s->Column;
        }
        // With Resume Next in the current frame, the error is recorded in Err and the next
        // statement runs; otherwise it is rethrown.
        if (!Current->ResumeNext) throw;
        Err.Number = e.Number;
        Err.Description = e.what();
        Err.Source = e.Source.empty() ? Source : e.Source;
      }
      // Pending Class_Terminates run after each statement, including one whose error was just
      // passed over.
      if (!Life->Pending.empty()) RunTerminators();
    }
    return Flow::Normal;
  }

  void Declare(const DimItem& item, bool redim, bool preserve) {
    std::vector<std::int32_t> upper;
    // The bounds are evaluated before any storage is looked up or made.
    if (!item.Bounds.empty()) upper = Indexes(item.Bounds);
    Value* existing = nullptr;
    // Dim looks only in locals inside a procedure and only in globals at script level. ReDim in a
    // class method searches every scope, and ReDim anywhere falls back to any visible variable.
    if (Current->Proc) {
      auto it = Current->Locals.find(item.Name);
      if (it != Current->Locals.end()) existing = &it->second;
    } else if (Current->Me && redim) {
      existing = FindVariable(item.Name);
    } else {
      auto it = Globals.find(item.Name);
      if (it != Globals.end()) existing = &it->second;
    }
    if (redim && !existing) existing = FindVariable(item.Name);
    Value* slot = existing;
    if (!slot) {
      // ReDim of an unknown name is an error under Option Explicit; otherwise a new local or
      // global is made.
      if (redim && OptionExplicit) throw RuntimeError(kErrUndefined);
      slot = Current->Proc ? &NewLocal(item.Name) : &Globals[item.Name];
    } else if (!redim) {
      // Inside a procedure, Dim of an existing local without bounds goes on to reset it to Empty.
      if (!Current->Proc && !item.HasBounds) return;  // Dim of a known global: no change
    }
    Value& v = Resolved(*slot);
    if (!item.HasBounds) {
      v = Value();
      return;
    }
    if (redim) {
      // ReDim Preserve needs the same rank and the same bounds in every dimension but the last.
      if (v.Type == VType::Array && v.Arr && v.Arr->Fixed) throw RuntimeError(kErrFixedArray);
      auto fresh = MakeArray(upper);
      if (preserve && v.Type == VType::Array && v.Arr) {
        const Array& old = *v.Arr;
        if (old.Upper.size() != upper.size()) throw RuntimeError(kErrSubscript);
        for (std::size_t d = 0; d + 1 < upper.size(); ++d)
          if (old.Upper[d] != upper[d]) throw RuntimeError(kErrSubscript);
        // With one dimension, the leading items are copied, up to the smaller of the two sizes.
        if (upper.size() == 1) {
          const std::size_t n = std::min(old.Items.size(), fresh->Items.size());
          for (std::size_t i = 0; i < n; ++i) fresh->Items[i] = old.Items[i];
        } else {
          // The last dimension changes: copy element by element.
          std::vector<std::int32_t> idx(upper.size(), 0);
          const std::size_t total = old.Count();
          for (std::size_t k = 0; k < total; ++k) {
            std::size_t rest = k;
            for (std::size_t d = upper.size(); d-- > 0;) {
              idx[d] = static_cast<std::int32_t>(rest % static_cast<std::size_t>(old.Upper[d] + 1));
              rest /= static_cast<std::size_t>(old.Upper[d] + 1);
            }
            if (idx.back() <= upper.back()) Element(*fresh, idx) = old.Items[k];
          }
        }
      }
      v = Value::Make(VType::Array);
      v.Arr = fresh;
      return;
    }
    // Dim with listed bounds makes a fixed array; Dim a() makes a dynamic one.
    v = Value::Make(VType::Array);
    v.Arr = MakeArray(upper);
    v.Arr->Fixed = !item.Bounds.empty();
  }

  // Only a Bool True result matches, so a Null comparison never matches.
  bool CaseMatches(const Value& subject, const Value& candidate) {
    const Value r = BinaryOp(Op::Eq, subject, candidate);
    return r.Type == VType::Bool && r.Bool;
  }

  // A loop condition: Null counts as False.
  bool Condition(const Expr& e) {
    const Value v = Eval(e);
    if (v.Type == VType::Null) return false;
    return ToBool(v);
  }

  Flow Exec(const Stmt& s) {
    switch (s.Kind) {
      case StmtKind::Assign:
        Assign(*s.Target, Eval(*s.Value), false);
        return Flow::Normal;
      case StmtKind::Set:
        Assign(*s.Target, Eval(*s.Value), true);
        return Flow::Normal;
      // Statements ask for no result, so host procedures are called without a result slot and a
      // Sub of an instance can be chosen.
      case StmtKind::CallStmt: {
        const Expr& t = *s.Target;
        if (t.Kind == ExprKind::Call)
          CallExpr(t, false);
        else if (t.Kind == ExprKind::Name)
          CallName(t, {}, false, false);
        else if (t.Kind == ExprKind::Member)
          CallMember(t, {}, false);
        else
          Eval(t);
        return Flow::Normal;
      }
      case StmtKind::Dim:
        for (const auto& item : s.Items) Declare(item, false, false);
        return Flow::Normal;
      case StmtKind::ReDim:
        for (const auto& item : s.Items) Declare(item, true, s.Preserve);
        return Flow::Normal;
      // The value comes from Bounds[0]. Inside a procedure it is stored as a plain local, and
      // constants are recorded only at script level.
      case StmtKind::Const:
        for (const auto& item : s.Items) {
          Value v = Eval(*item.Bounds[0]);
          (Current->Proc ? NewLocal(item.Name) : Globals[item.Name]) = v;
          if (!Current->Proc) Consts[item.Name] = true;
        }
        return Flow::Normal;
      case StmtKind::Erase: {
        Value* v = FindVariable(s.Items[0].Name);
        if (!v || Resolved(*v).Type != VType::Array) throw RuntimeError(kErrTypeMismatch);
        Array& a = *Resolved(*v).Arr;
        // A fixed array keeps its size and all its items become Empty; a dynamic array loses its
        // dimensions.
        if (a.Fixed) {
          for (auto& item : a.Items) item = Value();
        } else {
          a.Upper.clear();
          a.Items.clear();
        }
        return Flow::Normal;
      }
      case StmtKind::If:
        for (std::size_t i = 0; i < s.Conditions.size(); ++i) {
          const Value c = Eval(*s.Conditions[i]);
          // A Null condition counts as False.
          if (c.Type != VType::Null && ToBool(c)) return ExecBlock(s.Blocks[i]);
        }
        // The extra block is the Else.
        if (s.Blocks.size() > s.Conditions.size()) return ExecBlock(s.Blocks.back());
        return Flow::Normal;
      case StmtKind::Select: {
        const Value subject = Eval(*s.Value);
        // The first matching Case runs. A Case with no values is Case Else and matches anything.
        // Values are evaluated in order only until one matches.
        for (const auto& c : s.Cases) {
          bool match = c.Values.empty();
          for (const auto& v : c.Values)
            if (!match && CaseMatches(subject, Eval(*v))) match = true;
          if (match) return ExecBlock(c.Body);
        }
        return Flow::Normal;
      }
      case StmtKind::For:
        return ExecFor(s);
      case StmtKind::ForEach:
        return ExecForEach(s);
      case StmtKind::Do:
        for (;;) {
          PollLoop();
          // The loop stops when the condition equals Until: a While loop stops on False, an Until
          // loop on True. With no condition, only Exit Do ends it.
          if (!s.TestAfter && s.Value && Condition(*s.Value) == s.Until) break;
          const Flow f = ExecBlock(s.Body);
          if (f == Flow::ExitDo) break;
          if (f != Flow::Normal) return f;
          if (s.TestAfter && Condition(*s.Value) == s.Until) break;
        }
        return Flow::Normal;
      case StmtKind::While:
        // Any result other than Normal leaves the loop and is passed upward.
        while (Condition(*s.Value)) {
          PollLoop();
          const Flow f = ExecBlock(s.Body);
          if (f != Flow::Normal) return f;
        }
        return Flow::Normal;
      case StmtKind::Exit:
        switch (s.Exit) {
          case ExitKind::Do:
            return Flow::ExitDo;
          case ExitKind::For:
            return Flow::ExitFor;
          default:
            return Flow::ExitProc;
        }
      case StmtKind::OnErrorResume:
        Current->ResumeNext = true;
        return Flow::Normal;
      // Turning Resume Next off also clears Err.
      case StmtKind::OnErrorGoto0:
        Current->ResumeNext = false;
        Err.Clear();
        return Flow::Normal;
      case StmtKind::With: {
        Current->With.push_back(Eval(*s.Value));
        Flow f = Flow::Normal;
        try {
          f = ExecBlock(s.Body);
        } catch (...) {
          // The With object is popped on every way out, so the stack stays matched to the nested
          // blocks.
          Current->With.pop_back();
          throw;
        }
        Current->With.pop_back();
        return f;
      }
      case StmtKind::Randomize: {
        std::vector<Value> args;
        if (s.Value) args.push_back(Eval(*s.Value));
        RandomizeSeed(args);
        return Flow::Normal;
      }
      case StmtKind::Nothing:
        return Flow::Normal;
    }
    return Flow::Normal;
  }

  // The loop variable is built as a Name expression so that Storage applies its usual lookup,
  // creation and Option Explicit rules.
  static Expr Counter(const Stmt& s) {
    Expr e;
    e.Kind = ExprKind::Name;
    e.Line = s.Line;
    e.Column = s.Column;
    e.Name = e.Spelling = s.Name;
    return e;
  }

  Flow ExecFor(const Stmt& s) {
    const Expr counter = Counter(s);
    // Start, end and step are evaluated once, before the first pass. String starts become Double.
    const Value start = Eval(*s.Value);
    const Value end = Eval(*s.To);
    const Value step = s.Step ? Eval(*s.Step) : Value::Integer(1);
    const double stepValue = ToDouble(step);
    const double last = ToDouble(end);
    Value* slot = &Resolved(Storage(counter));
    *slot = start.Type == VType::String ? Value::Double(ToDouble(start)) : start;
    for (;;) {
      PollLoop();
      const double now = ToDouble(*slot);
      // A step of zero or more stops once the counter passes the end; a negative step stops once
      // it drops below. For i = 1 To 3 runs 1, 2 and 3, then stops at 4.
      if (stepValue >= 0 ? now > last : now < last) break;
      const Flow f = ExecBlock(s.Body);
      if (f == Flow::ExitFor) break;
      if (f != Flow::Normal) return f;
      // The counter is read back from its storage on each pass, so the body's own assignments to
      // it count toward the next step.
      slot = &Resolved(Storage(counter));
      *slot = BinaryOp(Op::Add, *slot, step);
    }
    return Flow::Normal;
  }

  // The group of For Each written as object.Member. The object model lists items by
  // position: Entities(i) for i below CountEntities; such a list's items are given in items
  // and listed is set. Otherwise the member's value.
  Value MemberGroup(const Expr& member, std::vector<Value>& items, bool& listed) {
    const Value o = ObjectOf(member.Left.get());
    std::vector<Value> none;
    if (o.Inst) return InstanceGet(o.Inst, member.Name, none, false);
    std::vector<DISPID> ids;
    // For Entities, the probe is for CountEntities, and the items are then Entities(0) to
    // Entities(count - 1).
    if (o.Disp->GetIDsOfNames({"Count" + member.Spelling}, ids) == S_OK && !ids.empty() &&
        ids[0] != -1) {
      const std::int32_t count = ToLong(Invoke(o.Disp, ids[0], DISPATCH_PROPERTYGET, none, true));
      const DISPID item = MemberId(o.Disp, member.Spelling);
      for (std::int32_t i = 0; i < count; ++i) {
        std::vector<Value> args{Value::Long(i)};
        items.push_back(Invoke(o.Disp, item, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, true));
      }
      listed = true;
      return Value();
    }
    return Invoke(o.Disp, MemberId(o.Disp, member.Spelling), DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                  none, true);
  }

  Flow ExecForEach(const Stmt& s) {
    const Expr counter = Counter(s);
    std::vector<Value> items;
    bool listed = false;
    const Value group =
        s.Value->Kind == ExprKind::Member ? MemberGroup(*s.Value, items, listed) : Eval(*s.Value);
    // The items are taken before the body runs: arrays are copied item by item, and host
    // collections are read through Count and Item(i) from 0. Changes made inside the loop
    // therefore do not change the passes.
    if (listed) {
      // The items are in the list already.
    } else if (group.Type == VType::Array) {
      items = group.Arr->Items;
    } else if (group.IsObject() && group.Disp) {
      std::vector<Value> none;
      const Value count = Invoke(group.Disp, MemberId(group.Disp, "Count"),
                                 DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, true);
      const DISPID item = MemberId(group.Disp, "Item");
      for (std::int32_t i = 0; i < ToLong(count); ++i) {
        std::vector<Value> args{Value::Long(i)};
        items.push_back(
            Invoke(group.Disp, item, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, true));
      }
    } else {
      // A script instance, or any other object without a Disp, raises the no-member error.
      throw RuntimeError(group.IsObject() ? kErrNoMember : kErrTypeMismatch);
    }
    for (const Value& v : items) {
      PollLoop();
      Resolved(Storage(counter)) = v;
      const Flow f = ExecBlock(s.Body);
      if (f == Flow::ExitFor) break;
      if (f != Flow::Normal) return f;
    }
    return Flow::Normal;
  }

  void RunText(const std::string& text) {
    auto program = std::make_unique<TProgram>(Parse(text));
    // Classes and procedures are registered before the body runs, so code can call procedures that
    // are defined later in the text. Once Option Explicit is on, it stays on.
    for (const auto& c : program->Classes) Classes[c->Name] = c;
    for (const auto& p : program->Procedures) Procs[p->Name] = p;
    if (program->OptionExplicit) OptionExplicit = true;
    const TProgram& p = *program;
    // The program is stored before it runs, so its tree outlives the run.
    Programs.push_back(std::move(program));
    ExecBlock(p.Body);
  }
};

// A name is known when it is a public field, a public method, or a Property Get of any visibility.
// DISPIDs are given out in order of first request, starting at 1, because 0 is the default member.
HRESULT InstanceDispatch::GetIDsOfNames(const std::vector<std::string>& names,
                                        std::vector<DISPID>& ids) {
  ids.assign(names.size(), -1);
  if (names.size() != 1) return DISP_E_UNKNOWNNAME;
  const std::string name = UpperCase(names[0]);
  bool known = false;
  for (const auto& f : Inst->Class->Fields)
    if (f.Name == name && f.Public) known = true;
  for (const auto& m : Inst->Class->Methods)
    if (m->Name == name && (m->Public || m->Kind == ProcKind::PropertyGet)) known = true;
  if (!known) return DISP_E_UNKNOWNNAME;
  for (std::size_t i = 0; i < m_Names.size(); ++i)
    if (m_Names[i] == name) ids[0] = static_cast<DISPID>(i + 1);
  if (ids[0] == -1) {
    m_Names.push_back(name);
    ids[0] = static_cast<DISPID>(m_Names.size());
  }
  return S_OK;
}

HRESULT InstanceDispatch::Invoke(DISPID id, std::uint16_t flags, DispParams& params,
                                 Variant* result, ExcepInfo* excepInfo) {
  if (id < 0 || id > static_cast<DISPID>(m_Names.size())) return DISP_E_MEMBERNOTFOUND;
  std::vector<Value> args;
  // The host's reversed arguments are turned back into call order.
  for (std::size_t i = params.Args.size(); i-- > 0;)
    args.push_back(Interpreter::FromVariant(params.Args[i]));
  try {
    if (id == 0) {  // the default member
      if (flags & DISPATCH_PROPERTYPUT) return DISP_E_MEMBERNOTFOUND;
      Value o = Value::Nothing();
      o.Inst = Inst;
      const Value v = m_Owner.DefaultValue(o);
      if (result) *result = Interpreter::ToVariant(v);
      return S_OK;
    }
    const std::string& name = m_Names[static_cast<std::size_t>(id - 1)];
    if (flags & DISPATCH_PROPERTYPUT) {
      if (args.empty()) throw RuntimeError(kErrWrongArgs);
      const Value value = args.back();
      args.pop_back();
      // A put treats the last argument as the value, and uses Set when that value is an object.
      m_Owner.InstancePut(Inst, name, args, value, value.IsObject());
      return S_OK;
    }
    // A call without a result slot runs a public Sub of that name; anything else reads through
    // InstanceGet.
    if (!result) {
      for (const auto& m : Inst->Class->Methods)
        if (m->Name == name && m->Kind == ProcKind::Sub && m->Public) {
          m_Owner.CallProc(*m, args, Inst);
          return S_OK;
        }
    }
    const bool hasArgs = !args.empty();
    const Value v = m_Owner.InstanceGet(Inst, name, args, hasArgs);
    if (result) *result = Interpreter::ToVariant(v);
    return S_OK;
  } catch (const VbError& e) {
    if (excepInfo) {
      excepInfo->Description = e.what();
      excepInfo->Source = e.Source;
      excepInfo->Scode = e.Number;
    }
    return DISP_E_EXCEPTION;
  } catch (const AbortSignal&) {
    return E_ABORT;
  }
}

// Setting Life->Owner is what makes instances defer their Class_Terminate to this interpreter.
Interpreter::Interpreter(THostHooks hooks) : m_Impl(std::make_unique<Impl>()) {
  m_Impl->Top.Id = m_Impl->FrameSerial++;
  m_Impl->Hooks = std::move(hooks);
  m_Impl->Life->Owner = m_Impl.get();
}

Interpreter::~Interpreter() {
  // End runs the remaining Class_Terminates and detaches the Runtime.
  m_Impl->End();
}

void Interpreter::Run(const std::string& text) {
  try {
    m_Impl->RunText(text);
  } catch (AbortSignal&) {
    throw VbError(kErrAborted, ErrorMessage(kErrAborted));
  }
}

bool Interpreter::IsProcedure(const std::string& name) const {
  return m_Impl->Procs.count(UpperCase(name)) != 0;
}

// This is true for a procedure or a global variable, with the name in any letter case.
bool Interpreter::HasGlobal(const std::string& name) const {
  const std::string n = UpperCase(name);
  return m_Impl->Procs.count(n) || m_Impl->Globals.count(n);
}

// A name that is not a procedure is read as a global. Each argument is passed as a Ref to the
// caller's own element, so ByRef parameters write back into args.
Value Interpreter::CallGlobal(const std::string& name, std::vector<Value>& args, bool) {
  const std::string n = UpperCase(name);
  auto it = m_Impl->Procs.find(n);
  if (it == m_Impl->Procs.end()) return GetGlobal(name);
  std::vector<Value> refs;
  refs.reserve(args.size());
  for (Value& a : args) {
    Value r = Value::Make(VType::Ref);
    r.Target = &a;
    refs.push_back(r);
  }
  try {
    return m_Impl->CallProc(*it->second, refs, nullptr);
  } catch (AbortSignal&) {
    throw VbError(kErrAborted, ErrorMessage(kErrAborted));
  }
}

// An unknown name gives Empty.
Value Interpreter::GetGlobal(const std::string& name) {
  auto it = m_Impl->Globals.find(UpperCase(name));
  return it == m_Impl->Globals.end() ? Value() : Deref(it->second);
}

// The global is added or replaced, with no Const check.
void Interpreter::SetGlobal(const std::string& name, Value v) {
  m_Impl->Globals[UpperCase(name)] = std::move(v);
}

Variant Interpreter::ToVariant(const Value& value) {
  const Value& v = Deref(value);
  switch (v.Type) {
    case VType::Empty:
      return Variant();
    case VType::Null:
      return Variant::Null();
    case VType::Bool:
      return Variant::Bool(v.Bool);
    case VType::Integer:
      // Integer is sent as a 16-bit short, Currency as a double.
      return Variant::Short(static_cast<std::int16_t>(v.Int));
    case VType::Byte:  // members that take integers accept no bytes
    case VType::Long:
      return Variant::Int(v.Int);
    case VType::Single:
      return Variant::Single(static_cast<float>(v.Real));
    case VType::Double:
    case VType::Currency:
      return Variant::Real(v.Real);
    case VType::Date:
      return Variant::Date(v.Real);
    case VType::String:
      return Variant::String(v.Str);
    case VType::Object:
      // While the interpreter lives, an instance goes out through its Lend bridge; after End it
      // goes out as a null dispatch.
      if (v.Inst) {
        const auto runtime = v.Inst->Owner.lock();
        return Variant::Dispatch(runtime && runtime->Owner ? runtime->Owner->Lend(v.Inst)
                                                           : nullptr);
      }
      return Variant::Dispatch(v.Disp);
    default:
      return Variant();
  }
}

Value Interpreter::FromVariant(const Variant& variant) {
  // VT_I1 arrives as Integer, and VT_DECIMAL arrives as Double.
  const Variant& v = variant.Deref();
  switch (v.BaseType()) {
    case VT_EMPTY:
      return Value();
    case VT_NULL:
      return Value::Null();
    case VT_BOOL:
      return Value::Boolean(v.AsBool());
    case VT_I1:
    case VT_I2:
      return Value::Integer(v.AsInt());
    case VT_UI1:
      return Value::Byte(v.AsInt());
    case VT_I4:
      return Value::Long(v.AsInt());
    case VT_R4:
      return Value::Num(VType::Single, v.AsReal());
    case VT_R8:
    case VT_DECIMAL:
      return Value::Double(v.AsReal());
    case VT_DATE:
      return Value::Num(VType::Date, v.AsReal());
    case VT_BSTR:
      return Value::String(v.AsString());
    case VT_DISPATCH: {
      Value o = Value::Nothing();
      // An instance lent to the host comes back as itself.
      if (auto* lent = dynamic_cast<InstanceDispatch*>(v.AsDispatch()))
        o.Inst = lent->Inst;
      else
        o.Disp = v.AsDispatch();
      return o;
    }
    default:
      return Value();
  }
}

}  // namespace vbs

/*
 * Registers the script members of TConsole. Each member turns its argument into text and passes it
 * to a host event through Fire, which then lets pending input run. Overloads typed for strings,
 * integers and dates come first; the untyped ones fall back to OtherText for any other value or
 * for no argument.
 */
#include "script/Console.h"

#include "core/Dates.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// The text of a value no typed overload takes (a real, a boolean); nothing for none.
std::string OtherText(const TKvaoCall& call) {
  // Writeln without arguments reaches here and writes an empty line.
  if (call.GetArgCount() == 0) return {};
  const Variant& v = call.GetArgVariant(1);
  switch (v.BaseType()) {
    case VT_R4:
    case VT_R8:
    case VT_DECIMAL:
      // Reals go through %g, so 2.5 gives "2.5" and 1e20 gives "1e+20".
      return Format("%g", v.AsReal());
    case VT_BOOL:
      // Booleans print as True or False rather than as a number.
      return v.AsBool() ? "True" : "False";
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
      return std::to_string(v.AsInt());
    case VT_BSTR:
      return v.AsString();
    case VT_DATE:
      // A date variant holds a real, shown with ShortDateText as the typed date overloads do.
      return ShortDateText(v.AsReal());
    default:
      // Any unlisted type gives an empty text, so the call writes nothing or an empty line.
      return {};
  }
}

void Fire(const TConsole::TTextEvent& event, const std::string& text) {
  if (event) event(text);
  // Runs whether or not the event is set, so even an unhandled call keeps the host responsive.
  UserInteraction().ProcessPendingInput();
}

}  // namespace

void TConsole::DefineMembers() {
  TKVAO2::DefineMembers();
  DeclareProcedure("Writeln", {KVST_STRING},
                   [this](TKvaoCall& call) { Fire(OnWriteLine, call.GetArgString(1)); });
  DeclareProcedure("Writeln", {KVST_INT}, [this](TKvaoCall& call) {
    Fire(OnWriteLine, std::to_string(call.GetArgInt(1)));
  });
  DeclareProcedure("Writeln", {KVST_DATE}, [this](TKvaoCall& call) {
    Fire(OnWriteLine, ShortDateText(call.GetArgReal(1)));
  });
  // Without an argument an empty line; a value of another type (a real, a boolean)
  // is written as its text rather than dropped.
  DeclareProcedure("Writeln", {}, [this](TKvaoCall& call) { Fire(OnWriteLine, OtherText(call)); });
  DeclareProcedure("Write", {KVST_STRING},
                   [this](TKvaoCall& call) { Fire(OnWriteText, call.GetArgString(1)); });
  DeclareProcedure("Write", {KVST_INT}, [this](TKvaoCall& call) {
    Fire(OnWriteText, std::to_string(call.GetArgInt(1)));
  });
  DeclareProcedure("Write", {KVST_DATE}, [this](TKvaoCall& call) {
    Fire(OnWriteText, ShortDateText(call.GetArgReal(1)));
  });
  DeclareProcedure("Write", {}, [this](TKvaoCall& call) { Fire(OnWriteText, OtherText(call)); });
  // Clear has no text, so it skips Fire but still lets pending input run.
  DeclareProcedure("Clear", {}, [this] {
    if (OnClear) OnClear();
    UserInteraction().ProcessPendingInput();
  });
  DeclareProcedure("SaveToFile", {KVST_STRING},
                   [this](TKvaoCall& call) { Fire(OnSaveToFile, call.GetArgString(1)); });
}

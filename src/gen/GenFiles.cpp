// The file macros and the script macros of the template engine.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "core/tools.h"
#include "gen/gener2.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/RealPath.h"

namespace {

namespace fs = std::filesystem;

// An existing path that is not a regular file is refused before opening. A missing path fails at
// open with "Cannot open file". The length check runs only when the size could be read, and it
// runs before the whole stream is read. The text is returned through EnsureUtf8.
std::string ReadWholeFile(const std::string& path) {
  // Only a plain file of bounded size: a device or a pipe could feed text without end.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw ECalcError(Format("\"%s\" is not a file", path));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ECalcError(Format("Cannot open file \"%s\"", path));
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec) TCalc::CheckTextLength(static_cast<std::size_t>(size));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ECalcError(Format("Cannot read file \"%s\"", path));
  return EnsureUtf8(text);
}

// Generated text separates lines by carriage returns; files get CR LF line ends.
void WriteTextFile(const std::string& path, const std::string& text) {
  // Each CR not already followed by LF gets an LF after it. An existing CR LF is kept and a bare
  // LF gets nothing. For example, "a\rb\r\n" becomes "a\r\nb\r\n". The reserve allows one extra
  // byte per sixteen.
  std::string data;
  data.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    data += text[i];
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) data += '\n';
  }
  // A file the user may not write stays, as it did when files were written in place.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
    throw ECalcError(Format("Cannot create file \"%s\"", path));
  }
  // Each stage maps a filesystem_error to an ECalcError. Constructing and committing report
  // "Cannot create"; writing and closing report "Cannot write".
  std::optional<TAtomicFile> file;
  try {
    file.emplace(path);
  } catch (const std::filesystem::filesystem_error&) {
    throw ECalcError(Format("Cannot create file \"%s\"", path));
  }
  try {
    file->Write(data);
    file->Close();
  } catch (const std::filesystem::filesystem_error&) {
    throw ECalcError(Format("Cannot write file \"%s\"", path));
  }
  // Replacing fails where creating would have: a folder of that name, say.
  try {
    file->Commit();
  } catch (const std::filesystem::filesystem_error&) {
    throw ECalcError(Format("Cannot create file \"%s\"", path));
  }
}

std::string VariantText(const Variant& value) {
  // Deref first, so a by-reference variant gives the value it refers to. Integer types up to 32
  // bits become decimal text. Reals, dates and decimals go through %g, which keeps six significant
  // digits: 1234567.0 gives 1.23457e+06. Any other type gives empty text.
  const Variant& v = value.Deref();
  switch (v.BaseType()) {
    case VT_BSTR:
      return v.AsString();
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
      return std::to_string(v.AsInt());
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_DECIMAL:
      return Format("%g", v.AsReal());
    case VT_BOOL:
      return v.AsBool() ? "True" : "False";
    default:
      return {};
  }
}

// A SCRIPTPROC argument: reals as 32-bit integers cut toward zero, strings as strings,
// booleans and objects as they are.
Variant ScriptArgument(const tpromenna& value) {
  switch (value.Kind) {
    case TValueKind::Real: {
      // The value is cut toward zero before the range check: 2.9 gives 2 and -2.9 gives -2, while
      // 3e9 is refused. A NaN fails both comparisons and is refused too.
      const double cut = std::trunc(value.Real);
      if (!(cut >= std::numeric_limits<std::int32_t>::min() &&
            cut <= std::numeric_limits<std::int32_t>::max())) {
        throw ECalcError(Format("Value %g is out of the range of script arguments", value.Real));
      }
      return Variant::Int(static_cast<std::int32_t>(cut));
    }
    case TValueKind::String:
      return Variant::String(value.String);
    case TValueKind::Boolean:
      return Variant::Bool(value.Boolean);
    case TValueKind::Object:
      return Variant::Dispatch(value.Object);
  }
  return {};
}

}  // namespace

// Relative names are taken from the generator's folder, never from the process's
// working directory.
std::string TGenerator::ResolveFileName(const std::string& name) const {
  // The name is trimmed. An absolute path is returned as it is. A relative path needs the
  // generator's folder, otherwise an error is raised.
  const std::filesystem::path path(Trim(name));
  if (path.is_absolute()) return path.string();
  if (m_Folder.empty()) {
    throw ECalcError(
        Format("File \"%s\" has no folder: the generator has no output folder", path.string()));
  }
  return (std::filesystem::path(m_Folder) / path).string();
}

// The resolved name is accepted only if its real path lies within the real path of one of these
// roots: m_AllowedFolders, the generator's folder, or the output file's folder. Empty entries are
// skipped. A name with no real path is refused. The resolved name, not the real path, is returned.
std::string TGenerator::TrustedFileName(const std::string& name) const {
  const std::string resolved = ResolveFileName(name);
  const std::optional<fs::path> real = RealPath(resolved);
  if (real) {
    std::vector<std::string> trusted = m_AllowedFolders;
    if (!m_Folder.empty()) trusted.push_back(m_Folder);
    if (!m_OutputFileName.empty()) {
      trusted.push_back(fs::absolute(fs::path(m_OutputFileName)).parent_path().string());
    }
    for (const std::string& folder : trusted) {
      if (folder.empty()) continue;
      const std::optional<fs::path> root = RealPath(folder);
      if (root && IsWithinFolder(*real, *root)) return resolved;
    }
  }
  throw ECalcError(
      Format("File \"%s\" is outside the folders templates may use (the model's folder, the output "
             "folder, the definition folders and the folders allowed in the settings or with "
             "--allow-file-access)",
             resolved));
}

std::string TGenerator::MacroIncludeFromFile(const TMacroArgs& a) {
  // The argument is expanded before it is resolved. On any ECalcError the raw argument is added to
  // the trace and the error is rethrown.
  try {
    return ReadWholeFile(TrustedFileName(Expand(a[0])));
  } catch (ECalcError& e) {
    e.AppendTrace("IncludeFromFile: " + a[0]);
    throw;
  }
}

// The expansion is not inserted: only its side effects (files written, flags set) stay.
std::string TGenerator::MacroTemplateFromFile(const TMacroArgs& a) {
  const std::string file = TrustedFileName(a[1]);
  const std::string text = ReadWholeFile(file);
  // While active lives, the file is recorded as the expansion in progress; m_Sablona expands the
  // file's lines in that time.
  const TActiveExpansion active(*this, "Template file", file);
  m_Sablona.ExpandText(SplitLines(text));
  return {};
}

std::string TGenerator::MacroTemplateToFile(const TMacroArgs& a) {
  // The template is expanded with the current table, and the file name argument is expanded before
  // it is checked and written.
  const std::string text = ExpandTemplate(a[0], m_Context.Table);
  WriteTextFile(TrustedFileName(Expand(a[1])), text);
  return {};
}

// --- Script macros

const TTemplate* TGenerator::LookupScriptTemplate(const std::string& name) {
  // Script templates search the user system templates before the database definition's.
  static constexpr int kOrder[] = {tlEntity,     tlModel,    tlUserDatabase,
                                   tlUserSystem, tlDatabase, tlSystem};
  // There are two passes, first the generator's window language and then kAnyLanguageWin, each
  // going through the levels in kOrder. The entity level is skipped without a current table, and
  // there it accepts only templates whose IdParent is that table. Disabled templates and templates
  // with Language 0 are skipped. The first match wins; if nothing matches, an error is raised.
  TEntity* table = m_Context.Table;
  for (const std::string& languageWin : {m_LanguageWin, std::string(kAnyLanguageWin)}) {
    for (const int level : kOrder) {
      if (level == tlEntity && !table) continue;
      const auto accept = [&](const TTemplate& t) {
        if (!t.Enabled || t.Language == 0) return false;
        if (!SameText(t.LanguageWin, languageWin)) return false;
        return level != tlEntity || t.IdParent == table->ID;
      };
      if (const TTemplate* t = m_Templates->FindNamed(level, name, accept)) return t;
    }
  }
  throw ECalcError(Format("Unable to find template %s", Trim(name)));
}

std::string TGenerator::RunScript(const std::string& name, std::string language,
                                  const std::string& procedure,
                                  const std::vector<std::string>* extra) {
  const TTemplate* script = LookupScriptTemplate(name);
  // With no language given, the runner names the template's language. Without a runner, 1 and 2
  // fall back to fixed names, and the check below rejects the run anyway.
  if (language.empty()) {
    if (m_ScriptRunner) {
      language = m_ScriptRunner->LanguageName(script->Language);
    } else if (script->Language == 1) {
      language = "JScript";  // the script language list always starts with these two
    } else if (script->Language == 2) {
      language = "VBScript";
    }
  }
  if (!m_ScriptRunner || !m_ScriptRunner->Supports(language)) {
    throw ECalcError(Format("Scriping language %s is not supported.", language));
  }
  TScriptRun run;
  run.Template = script;
  run.Language = language;
  run.Procedure = procedure;
  // Only SCRIPTPROC passes extra arguments. HasArguments is set only when at least one extra
  // argument is given. Each argument is evaluated as an expression and then converted by
  // ScriptArgument.
  if (extra) {
    run.HasArguments = !extra->empty();
    for (const std::string& text : *extra) {
      run.Arguments.push_back(ScriptArgument(m_Sablona.Evaluate(text)));
    }
  }
  SetCurrentTemplate(tlError, script->Name);
  const Variant result = m_ScriptRunner->Run(*this, run);
  // An empty or null result gives empty text; anything else goes through VariantText.
  const VARTYPE type = result.Deref().BaseType();
  if (type == VT_EMPTY || type == VT_NULL) return {};
  return VariantText(result);
}

std::string TGenerator::MacroScript(const TMacroArgs& a) {
  return RunScript(a[0], {}, "Main", nullptr);
}

std::string TGenerator::MacroVbScript(const TMacroArgs& a) {
  return RunScript(a[0], "VbScript", "Main", nullptr);
}

std::string TGenerator::MacroJScript(const TMacroArgs& a) {
  return RunScript(a[0], "JScript", "Main", nullptr);
}

std::string TGenerator::MacroScriptLang(const TMacroArgs& a) {
  return RunScript(a[0], Trim(a[1]), "Main", nullptr);
}

std::string TGenerator::MacroScriptProc(const TMacroArgs& a) {
  // Needs the template name and the procedure name. Every argument after the second is passed as
  // text to be evaluated, and the procedure name is trimmed.
  if (a.size() < 2) {
    throw ECalcError(Format(
        "Number of arguments in macro %s is %d.\r\nMinimum value of required arguments is two.",
        "SCRIPTPROC", static_cast<int>(a.size())));
  }
  const std::vector<std::string> extra(a.Texts().begin() + 2, a.Texts().end());
  return RunScript(a[0], {}, Trim(a[1]), &extra);
}

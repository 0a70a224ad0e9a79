#pragma once
// TTemplateScriptRunner: the scripting host behind the template engine's script macros
// (SCRIPT, JSCRIPT, SCRIPTLANG, SCRIPTPROC). Each macro call runs its script template in a
// new TScriptEngine2 with "Model", "Template", "Log", "Scripting" and the utility objects
// of template-engine calls registered (ScriptObjects.h), in the order the template engine
// registers its objects; the procedure's value, when there is
// one, is inserted into the generated text.
//
//   TTemplateScriptRunner runner(&global.ScriptLanguages());
//   generator.SetScriptRunner(&runner);
//
// A script error or a missing procedure ends the generation with an ECalcError whose
// message is the error's text, so that no script is generated with a part left out.

#include "gen/ScriptRunner.h"
#include "script/Console.h"

class TListScriptLang;

class TTemplateScriptRunner : public IScriptRunner {
 public:
  // languages: the script language list; the two built-in languages when none.
  explicit TTemplateScriptRunner(const TListScriptLang* languages = nullptr)
      : m_Languages(languages) {}

  std::string LanguageName(int languageNumber) const override;
  bool Supports(const std::string& language) const override;
  Variant Run(TGenerator& generator, const TScriptRun& run) override;

  // The generator's log ("Log"); its events are the caller's to set.
  TConsole Log;

 private:
  const TListScriptLang* m_Languages;
};

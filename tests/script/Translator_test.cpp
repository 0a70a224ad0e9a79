// The translator: vocabulary by key in any letter case, the first text of a repeated key,
// the unknown-key text, the modes, and the language properties, from C++ and a script.
#include "script/Translator.h"

#include <gtest/gtest.h>

#include "script/MsScriptEngine.h"
#include "support/ScriptedUserInteraction.h"

namespace {

TEST(Translator, LooksUpKeysInAnyCase) {
  TKVAO_Translator tr;
  tr.Add("Title", "model report");
  tr.Add("TITLE", "second text");  // the first text stays
  tr.Add("shout", "ok");
  struct TCase {
    const char* Key;
    int Mode;
    const char* Text;
  };
  const TCase cases[] = {
      {"title", 0, "model report"},          {"title", 1, "Model report"},
      {"title", 2, "MODEL REPORT"},          {"title", 7, "model report"},
      {"missing", 1, "Undef_Voc:'missing'"}, {"SHOUT", 1, "Ok"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Text, tr.Translate(c.Key, c.Mode)) << c.Key << c.Mode;
  tr.CurrentLng = "jpn";
  EXPECT_EQ("model report", tr.Translate("title", 1));
  EXPECT_EQ("MODEL REPORT", tr.Translate("title", 2));
}

TEST(Translator, ScriptsUseItsMembers) {
  TScriptedUserInteraction ui;
  TKVAO_Translator tr;
  TScriptEngine engine("JScript");
  engine.AddNamedItem("Translator", &tr, false);
  Variant result;
  engine.ExecuteText(
      "function Main() {\n"
      "  var first = Translator.CurrentLng;\n"
      "  Translator.Add('hello', 'hello world');\n"
      "  Translator.CurrentLng = 'deu';\n"
      "  return first + '|' + Translator.Translate('HELLO', 1) + '|' + Translator.CurrentLng +\n"
      "         '|' + Translator.DefaultLng;\n"
      "}\n",
      "Main", result);
  EXPECT_EQ("enu|Hello world|deu|enu", result.AsString()) << engine.ErrorDescription();
  EXPECT_EQ("deu", tr.CurrentLng);
  // No InterfaceName or Members on this object.
  std::vector<DISPID> ids;
  EXPECT_NE(S_OK, tr.GetIDsOfNames({"Members"}, ids));
}

}  // namespace

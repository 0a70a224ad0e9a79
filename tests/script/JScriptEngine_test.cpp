#include <gtest/gtest.h>

#include "core/model.h"
#include "script/Console.h"
#include "script/MsScriptEngine.h"
#include "support/ModelFixture.h"
#include "support/ScriptedUserInteraction.h"

TEST(JScriptSmoke, ReadsTheModel) {
  TScriptedUserInteraction ui;
  TModel model;
  MakeEntity(model, "Customer");
  TConsole log;
  std::string out;
  log.OnWriteLine = [&](const std::string& t) { out += t + "\n"; };
  TScriptEngine2 engine("JScript", nullptr, &model);
  ASSERT_TRUE(engine.Initialized());
  engine.AddNamedItem("Model", &model, false);
  engine.AddNamedItem("Log", &log, false);
  engine.ExecuteText(
      "function Main() { Log.Writeln(Model.Entities(0).Name + ' ' + Model.countentities); }");
  EXPECT_EQ("Customer 1\n", out);
  EXPECT_TRUE(ui.Texts().empty());
}

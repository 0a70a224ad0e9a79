#pragma once
// Helpers of the report tests: calling report members as a script would, running a
// JScript text against report objects, and comparing with golden files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/MsScriptEngine.h"
#include "support/AutomationCall.h"

namespace report_test {

// The automation error text of a member call, or "" when it succeeded.
inline std::string ErrorOf(TKVAO& object, const std::string& name, std::uint16_t flags,
                           std::vector<Variant> args) {
  const TCallResult c = CallMember(object, name, flags, std::move(args), flags != DISPATCH_METHOD);
  return c.Hr == S_OK ? std::string() : c.Excep.Description;
}

inline Variant Call(TKVAO& object, const std::string& name, std::vector<Variant> args = {}) {
  const TCallResult c = CallMember(object, name, DISPATCH_METHOD, std::move(args));
  EXPECT_EQ(S_OK, c.Hr) << name << ": " << c.Excep.Description;
  return c.Value;
}

inline void Do(TKVAO& object, const std::string& name, std::vector<Variant> args = {}) {
  const TCallResult c = CallMember(object, name, DISPATCH_METHOD, std::move(args), false);
  EXPECT_EQ(S_OK, c.Hr) << name << ": " << c.Excep.Description;
}

inline Variant Get(TKVAO& object, const std::string& name) {
  const TCallResult c = CallMember(object, name, DISPATCH_PROPERTYGET, {});
  EXPECT_EQ(S_OK, c.Hr) << name << ": " << c.Excep.Description;
  return c.Value;
}

inline void Put(TKVAO& object, const std::string& name, Variant value) {
  const TCallResult c = CallMember(object, name, DISPATCH_PROPERTYPUT, {std::move(value)}, false);
  EXPECT_EQ(S_OK, c.Hr) << name << ": " << c.Excep.Description;
}

inline Variant S(const char* text) {
  return Variant::String(text);
}
inline Variant I(int value) {
  return Variant::Int(value);
}
inline Variant B(bool value) {
  return Variant::Bool(value);
}

// Runs a JScript text's Main with the objects registered; the first script error, or "".
inline std::string RunJScript(const std::string& text,
                              const std::vector<std::pair<std::string, IDispatch*>>& objects) {
  TScriptEngine engine("JScript");
  std::string error;
  engine.OnError = [&error](TScriptEngine&, const std::string&, int, int line,
                            const std::string& description) {
    if (error.empty()) error = std::to_string(line + 1) + ": " + description;
  };
  for (const auto& [name, object] : objects) engine.AddNamedItem(name, object, false);
  Variant result;
  engine.ExecuteText(text, "Main", result);
  return error;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares with a golden file of tests/data/report; VELTRAND_WRITE_GOLDEN=1 writes it
// instead (for review by hand).
inline void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path file =
      std::filesystem::path(VELTRAND_TEST_DATA_DIR) / "report" / name;
  if (const char* write = std::getenv("VELTRAND_WRITE_GOLDEN");
      write && std::string(write) == "1") {
    std::ofstream(file, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(ReadFile(file), actual) << "differs from " << file;
}

}  // namespace report_test

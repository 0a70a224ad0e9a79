/*
 * Tests the list of script languages. It starts with two built-in entries, numbered 1 and 2, and
 * looks them up by number or by name, where the case of the name is ignored. More entries come
 * from the ScriptList section of settings text or of a file. The parametrised cases show which
 * keys and values are taken, and in what order. Reset returns the list to the built-in pair.
 */
#include "app/config/ListScriptLang.h"

#include <gtest/gtest.h>

#include "app/config/ConfigTestFolder.h"
#include "app/config/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

using TItems = std::vector<TListScriptLang::TItem>;

const TItems kBuiltIn = {{"JScript", 1}, {"VBScript", 2}};

TEST(ListScriptLang, StartsWithTheTwoBuiltInLanguages) {
  TListScriptLang langs;
  EXPECT_EQ(kBuiltIn, langs.Items());
  EXPECT_EQ("JScript", langs.GetName(1));
  EXPECT_EQ("VBScript", langs.GetName(2));
  // Numbers without an entry, including 0, give an empty name rather than an error.
  EXPECT_EQ("", langs.GetName(0));
  EXPECT_EQ("", langs.GetName(3));
  // Name lookup ignores case: "vbscript" finds VBScript. An unknown name gives 0, which no entry
  // can hold because zero keys are skipped.
  EXPECT_EQ(2, langs.GetNumber("vbscript"));
  EXPECT_EQ(0, langs.GetNumber("Perl"));
}

struct TListCase {
  const char* Name;
  const char* Ini;
  TItems Expected;
};

class ListScriptLangFromIni : public ::testing::TestWithParam<TListCase> {};

TEST_P(ListScriptLangFromIni, AddsNumberedKeysWithValues) {
  TSettingsStore store;
  store.LoadFromText(GetParam().Ini);
  TListScriptLang langs;
  langs.AddFromStore(store);
  EXPECT_EQ(GetParam().Expected, langs.Items());
}

// Each case gives settings text and the full list expected after AddFromStore. New entries follow
// the built-ins in file order, not in key order, so 5 comes before 3. Keys must be whole non-zero
// integers, and -4 is accepted. Empty or quoted blank values are skipped. A built-in name with its
// own number adds nothing, whatever its case. A built-in number with a new name adds a second
// entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListScriptLangFromIni,
    ::testing::Values(
        TListCase{"Empty", "", kBuiltIn},
        TListCase{"NewLanguagesInFileOrder",
                  "[ScriptList]\n5=PerlScript\n3=PythonScript\n",
                  {{"JScript", 1}, {"VBScript", 2}, {"PerlScript", 5}, {"PythonScript", 3}}},
        TListCase{"SectionNameIgnoresCase",
                  "[scriptlist]\n3=Lua\n",
                  {{"JScript", 1}, {"VBScript", 2}, {"Lua", 3}}},
        TListCase{"NonNumericAndZeroKeysSkipped",
                  "[ScriptList]\nname=Lua\n0=Zero\n3x=Bad\n-4=Negative\n",
                  {{"JScript", 1}, {"VBScript", 2}, {"Negative", -4}}},
        TListCase{"BlankValuesSkipped", "[ScriptList]\n3=\n4=\"  \"\n", kBuiltIn},
        TListCase{"RepeatedBuiltInListedOnce", "[ScriptList]\n1=JScript\n2=vbscript\n", kBuiltIn},
        TListCase{"OtherSectionsIgnored", "[Languages]\n3=Lua\n", kBuiltIn},
        TListCase{"BuiltInNumberWithOtherName",
                  "[ScriptList]\n1=JavaScript\n",
                  {{"JScript", 1}, {"VBScript", 2}, {"JavaScript", 1}}}),
    [](const auto& p) { return std::string(p.param.Name); });

// GetName returns the first entry with a number, so 1 stays JScript even after 1=JavaScript is
// added. GetNumber still finds the added name.
TEST(ListScriptLang, FirstPairOfANumberNamesIt) {
  TSettingsStore store;
  store.LoadFromText("[ScriptList]\n1=JavaScript\n7=Lua\n8=Lua2\n");
  TListScriptLang langs;
  langs.AddFromStore(store);
  EXPECT_EQ("JScript", langs.GetName(1));
  EXPECT_EQ("Lua", langs.GetName(7));
  EXPECT_EQ(1, langs.GetNumber("JavaScript"));
  langs.Reset();
  EXPECT_EQ(kBuiltIn, langs.Items());
}

// The shipped ScriptList.ini holds only the two built-ins, so adding from it leaves the list
// unchanged.
TEST(ListScriptLang, ShippedFileOffersJScriptAndVBScript) {
  const fs::path file = fs::path(VELTRAND_SOURCE_DATA_DIR) / "ScriptList.ini";
  TSettingsStore store;
  ASSERT_TRUE(store.LoadFromFile(file));
  EXPECT_EQ("JScript", store.ReadString("ScriptList", "1", ""));
  EXPECT_EQ("VBScript", store.ReadString("ScriptList", "2", ""));
  TListScriptLang langs;
  langs.AddFromFile(file);
  EXPECT_EQ(kBuiltIn, langs.Items());
}

// A missing file raises nothing and adds nothing.
TEST(ListScriptLang, MissingFileAddsNothing) {
  TConfigTestFolder folder;
  TListScriptLang langs;
  langs.AddFromFile(folder.Root() / "ScriptList.ini");
  EXPECT_EQ(kBuiltIn, langs.Items());
}

}  // namespace

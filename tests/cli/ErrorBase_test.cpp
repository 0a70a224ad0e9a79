// One base for the system's exceptions: a real failure of each layer, raised by the code
// that raises it in use, is caught as EVeltrandError with its own message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "app/config/SettingsStore.h"
#include "cli/CliCommon.h"
#include "core/Variables.h"
#include "core/model.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/ListSady.h"
#include "dbdef/TransferRun.h"
#include "files/BinaryModelFile.h"
#include "files/XmlModelFile.h"
#include "files/XmlParser.h"
#include "files/streamy.h"
#include "gen/Sablona.h"
#include "gen/compil4.h"
#include "platform/ConvertError.h"
#include "platform/Format.h"
#include "script/kvao/KVAO.h"
#include "tools/DefinitionSources.h"
#include "tools/ExampleModels.h"
#include "tools/ScratchGlobal.h"

namespace {

// One exception kind per case: a lambda that causes the real failure, the expected start of its
// message, where empty accepts any text, and a check of its dynamic type.
struct TErrorCase {
  const char* Kind;
  std::function<void()> Raise;
  // The start of the message.
  std::string Message;
  // True when the exception is of the kind named.
  std::function<bool(const EVeltrandError&)> IsKind;
};

// For the base itself the type must match exactly, so a derived exception cannot pass as the plain
// base; for any other kind dynamic_cast accepts that type or one derived from it.
template <class E>
bool Is(const EVeltrandError& e) {
  if constexpr (std::is_same_v<E, EVeltrandError>)
    return typeid(e) == typeid(EVeltrandError);
  else
    return dynamic_cast<const E*>(&e) != nullptr;
}

// Names each instance by its kind in gtest output.
void PrintTo(const TErrorCase& c, std::ostream* os) {
  *os << c.Kind;
}

// Built once in a function-local static, which ValuesIn reads when the suite is instantiated.
const std::vector<TErrorCase>& Cases() {
  static const std::vector<TErrorCase> cases = {
      {"EFormatError", [] { (void)Format("%d items"); },
       "Format '%d items' invalid or incompatible with argument", Is<EFormatError>},
      {"EConvertError",
       [] {
         TXmlParser parser;
         // Parsing this text succeeds; reading the child as an integer is what fails.
         parser.Parse("<A>twelve</A>");
         (void)parser.Root().Child(0).AsInteger();
       },
       "\"twelve\" is not a valid integer", Is<EConvertError>},
      {"KVAO_Exception", [] { throw KVAO_Exception("Readonly property %s", "NAME"); },
       "Readonly property NAME", Is<KVAO_Exception>},
      {"EVariableError",
       [] {
         TListVars vars;
         // The value is stored as text, so asking for it as a number raises.
         vars.SetString("Count", "many");
         (void)vars.GetIntegerEx("Count");
       },
       "Variable Count is not of numeric type.", Is<EVariableError>},
      {"EXmlParserError", [] { TXmlParser().Parse("<MODEL><NAME>x</MODEL>"); }, "",
       Is<EXmlParserError>},
      {"EXmlModelError",
       [] {
         TModel model;
         ReadXmlModel(model, "<?xml version=\"1.0\"?>\r\n<OTHER/>");
       },
       "", Is<EXmlModelError>},
      {"EStreamError",
       [] {
         // Skipping six bytes in a two-byte stream runs past its end.
         TStreamy in(std::string(2, '\0'));
         in.Skip(6);
       },
       "The model file is damaged or incomplete", Is<EStreamError>},
      {"EBinaryModelError",
       [] {
         TModel model;
         ReadBinaryModel(model, std::string("\x07\xff\x00garbage, not a model", 23));
       },
       "In TModel", Is<EBinaryModelError>},
      {"EDefinitionError", [] { (void)tlist_sady().ById(4711); },
       "Templates for database with ID 4711 doesn't exist.", Is<EDefinitionError>},
      {"ETransferError",
       [] {
         TModel model;
         model.DatabaseId = 7;
         // The model already uses database id 7, and a transfer to that same id is refused.
         tlist_sady definitions;
         TCustomList_Sady users;
         (void)TransferModel(model, definitions, users, 7, {});
       },
       kMsgSamePlatform, Is<ETransferError>},
      {"ESettingsError", [] { TSettingsStore().WriteString("Section", "", "x"); },
       "Empty setting name.", Is<ESettingsError>},
      {"ECalcError",
       [] {
         TCalc calc;
         calc.SetRaiseOnError(true);
         // The opening bracket is never closed, and raising is switched on before Evaluate runs.
         calc.SetExpression("(1 + 2");
         calc.Evaluate();
       },
       "Right bracket is missing.", Is<ECalcError>},
      {"EGeneratorStop", [] { (void)tsablona().ExpandText({"{ 1 = 1"}); }, "generation stopped",
       Is<EGeneratorStop>},
      {"EDefinitionSourceError",
       [] {
         tlist_sady into;
         ReadDefinitionSources("/no/such/definition/folder", into);
       },
       "", Is<EDefinitionSourceError>},
      {"EVeltrandError (a scratch context without definitions)",
       [] { TScratchGlobal scratch("/no/such/file.qdf"); },
       "cannot load the definition file /no/such/file.qdf", Is<EVeltrandError>},
      {"EUsage",
       [] {
         // An empty command and context are enough, since an unknown option is rejected while the
         // command line is parsed.
         TCommand command{"", "", {}, 0, 0, {}};
         TCliContext ctx{{}, {}, {}, std::cout, std::cerr};
         ParseCommandLine(command, {"--nonsense"}, ctx);
       },
       "unknown option --nonsense", Is<EUsage>},
      {"EFailure", [] { CheckOutputFile("", true, false); }, "no output file name given",
       Is<EFailure>},
  };
  return cases;
}

class ErrorBaseTest : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(ErrorBaseTest, IsCaughtAsTheBaseWithItsMessage) {
  const TErrorCase& c = GetParam();
  try {
    c.Raise();
    // Reached only when Raise returned normally, so a kind that stops raising fails here instead
    // of passing.
    FAIL() << "nothing raised";
  } catch (const EVeltrandError& e) {
    EXPECT_TRUE(c.IsKind(e)) << "raised as " << typeid(e).name();
    // Position 0 means the message starts with the expected text; an empty expectation always
    // matches, so the next check still demands some message.
    EXPECT_EQ(0u, std::string(e.what()).find(c.Message)) << e.what();
    EXPECT_FALSE(std::string(e.what()).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(EachKind, ErrorBaseTest, ::testing::ValuesIn(Cases()));

// The calculator's message grows on the way up; the base sees the grown message.
TEST(ErrorBase, TheGrownCalculatorMessageIsWhatTheBaseShows) {
  try {
    ECalcError e("Right bracket is missing.");
    // The location is appended after a carriage return, and the check below expects what() to show
    // the appended text, not the constructor's.
    e.SetMessage(e.Message() + "\rTemplate: Model templates.createdatabase");
    throw e;
  } catch (const EVeltrandError& e) {
    EXPECT_STREQ("Right bracket is missing.\rTemplate: Model templates.createdatabase", e.what());
  }
}

}  // namespace

/*
 * Checks the text of ECalcError. Given a category, the printf-style message is prefixed with that
 * category's level name and a full stop: 0 to 5 name the six template levels, and other values
 * such as 6, 7 or -1 give "Error". Without a category, the message stands alone. what() returns
 * the same text as Message(), also after SetMessage replaces it.
 */
#include "gen/CalcError.h"

#include <gtest/gtest.h>

struct CategoryCase {
  int category;
  std::string expected;
};

class CalcErrorCategory : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CalcErrorCategory, PrefixesTheLevelNameAndAFullStop) {
  // The format arguments fill %s and the two %d with FORCOL, 3 and 5.
  const ECalcError error(GetParam().category, "Macro %s has %d parameters, should have %d",
                         "FORCOL", 3, 5);
  EXPECT_EQ(GetParam().expected + ".Macro FORCOL has 3 parameters, should have 5", error.Message());
  EXPECT_STREQ(error.Message().c_str(), error.what());
}

INSTANTIATE_TEST_SUITE_P(Levels, CalcErrorCategory,
                         ::testing::Values(CategoryCase{0, "System templates"},
                                           CategoryCase{1, "User-defined system templates"},
                                           CategoryCase{2, "Database templates"},
                                           CategoryCase{3, "User-defined database templates"},
                                           CategoryCase{4, "Model templates"},
                                           CategoryCase{5, "Entity templates"},
                                           CategoryCase{6, "Error"}, CategoryCase{7, "Error"},
                                           CategoryCase{-1, "Error"}));

TEST(CalcError, PlainMessageAndAppendedTrace) {
  ECalcError error("Empty stack");
  EXPECT_EQ("Empty stack", error.Message());
  error.SetMessage(error.Message() + "\rTemplate: Model templates.CreateTable");
  EXPECT_STREQ("Empty stack\rTemplate: Model templates.CreateTable", error.what());
}

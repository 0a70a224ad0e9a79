/*
 * Checks that KeptTexts names each view, procedure, trigger, table trigger text and text object
 * whose body has some non-blank line, in model order, and gives nothing for a model whose table
 * has no trigger text.
 */
#include "dbdef/KeptTexts.h"

#include <gtest/gtest.h>

#include "core/Entity.h"
#include "core/TextObject.h"
#include "core/Trigger.h"
#include "core/model.h"

namespace {

// Joins each kept text as "kind:name;" so a whole result compares as one string; an empty list
// gives "".
std::string Listed(const std::vector<TKeptText>& kept) {
  std::string out;
  for (const TKeptText& t : kept) out += std::string(KeptTextKindName(t.Kind)) + ":" + t.Name + ";";
  return out;
}

TEST(KeptTextsTest, NamesEveryTextWithABodyInModelOrder) {
  TModel m;
  // Adds one item to the model's trigger list. trg_total's empty first line does not hide its
  // second line, but trg_empty has only blank lines and is expected to be left out.
  auto text = [&](std::uint8_t type, const char* name, TStrings source) {
    TTrigger* t = m.Triggers.AddNew();
    t->Type = type;
    t->Name = name;
    t->Source = std::move(source);
  };
  text(ttView, "v_sum", {"CREATE VIEW v_sum AS SELECT 1"});
  text(ttProcedure, "close_order", {"CREATE FUNCTION close_order() ..."});
  text(ttTrigger, "trg_total", {"", "CREATE TRIGGER trg_total ..."});
  text(ttTrigger, "trg_empty", {"  ", ""});
  TEntity* plain = m.Entities.AddNew();
  plain->TableName = "plain";
  TEntity* audited = m.Entities.AddNew();
  audited->TableName = "audited";
  audited->UserTrigger = {"CREATE TRIGGER t_audit ..."};
  TTextObject* grants = m.TextObjects.AddNew();
  grants->Name = "grants";
  grants->Source = {"GRANT SELECT ON plain TO PUBLIC;"};
  // "blank" has a name and no source, so, like the entity "plain" without a UserTrigger, it is not
  // listed.
  m.TextObjects.AddNew()->Name = "blank";

  EXPECT_EQ(
      "view:v_sum;procedure:close_order;trigger:trg_total;trigger text of table:audited;"
      "text object:grants;",
      Listed(KeptTexts(m)));
}

TEST(KeptTextsTest, AModelWithoutTextsHasNone) {
  TModel m;
  m.Entities.AddNew()->TableName = "t";
  EXPECT_TRUE(KeptTexts(m).empty());
}

}  // namespace

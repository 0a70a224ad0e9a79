#include "gen/TemplateSource.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"

namespace {

// The template levels over one system list and the model's list, with look-ups by name
// checked against the plain scan over the same levels.
class TemplateSourceTest : public ::testing::Test {
 protected:
  TemplateSourceTest() : System(&Model) {
    Levels.SetLevel(tlSystem, &System);
    Levels.SetModelTemplates(&Model.Templates);
  }

  TTemplate* Add(TTemplateList& list, const std::string& name, std::uint8_t level, int parent = 0) {
    TTemplate* t = list.AddNew();
    t->Name = name;
    t->Level = level;
    t->IdParent = parent;
    return t;
  }
  // The first enabled template of the name at the level, by index and by scan; both must
  // agree.
  const TTemplate* Named(int level, const std::string& name) {
    const auto enabled = [](const TTemplate& t) { return t.Enabled; };
    const TTemplate* indexed = Levels.FindNamed(level, name, enabled);
    const TTemplate* scanned =
        Levels.Find(level, [&](const TTemplate& t) { return t.Enabled && SameText(t.Name, name); });
    EXPECT_EQ(scanned, indexed) << name << " at level " << level;
    return indexed;
  }

  TModel Model;
  TTemplateList System;
  TTemplateLevels Levels;
};

TEST_F(TemplateSourceTest, FindsTheFirstAcceptedTemplateOfTheName) {
  TTemplate* disabled = Add(System, "Create", tlSystem);
  disabled->Enabled = false;
  TTemplate* create = Add(System, "create", tlSystem);
  Add(System, "CREATE", tlSystem);
  TTemplate* model = Add(Model.Templates, "Drop", tlModel);
  TTemplate* entity = Add(Model.Templates, "drop", tlEntity, 7);
  EXPECT_EQ(create, Named(tlSystem, "CrEaTe"));
  EXPECT_EQ(create, Named(tlSystem, "  create\t"));
  EXPECT_EQ(nullptr, Named(tlSystem, "Creat"));
  EXPECT_EQ(nullptr, Named(tlSystem, "Drop"));
  // The model's list serves levels 4 and 5 by each template's own level.
  EXPECT_EQ(model, Named(tlModel, "DROP"));
  EXPECT_EQ(entity, Named(tlEntity, "DROP"));
  EXPECT_EQ(nullptr, Named(tlDatabase, "drop"));  // a level without a list
  // The caller's test still chooses among the templates of the name.
  EXPECT_EQ(nullptr,
            Levels.FindNamed(tlEntity, "drop", [](const TTemplate& t) { return t.IdParent == 8; }));
}

TEST_F(TemplateSourceTest, ChangesAfterTheFirstLookUpAreSeen) {
  TTemplate* first = Add(System, "Alpha", tlSystem);
  TTemplate* model = Add(Model.Templates, "Beta", tlModel);
  EXPECT_EQ(first, Named(tlSystem, "alpha"));
  // Added: the list's count changed.
  TTemplate* gamma = Add(System, "Gamma", tlSystem);
  EXPECT_EQ(gamma, Named(tlSystem, "gamma"));
  // Switched off, and moved to the other level of the model's list.
  first->Enabled = false;
  EXPECT_EQ(nullptr, Named(tlSystem, "alpha"));
  model->Level = tlEntity;
  EXPECT_EQ(nullptr, Named(tlModel, "beta"));
  EXPECT_EQ(model, Named(tlEntity, "beta"));
  // Renamed: the old name no longer finds it; the new one does once the source is told.
  gamma->Name = "Delta";
  EXPECT_EQ(nullptr, Named(tlSystem, "gamma"));
  Levels.TemplatesChanged();
  EXPECT_EQ(gamma, Named(tlSystem, "delta"));
  // Removed: the count changed again.
  System.Delete(System.IndexOfId(gamma->ID));
  EXPECT_EQ(nullptr, Named(tlSystem, "delta"));
  // Another list for a level.
  TTemplateList other(&Model);
  TTemplate* replacement = Add(other, "Alpha", tlSystem);
  Levels.SetLevel(tlSystem, &other);
  EXPECT_EQ(replacement, Named(tlSystem, "alpha"));
}

}  // namespace

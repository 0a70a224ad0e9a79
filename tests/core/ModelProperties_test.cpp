/*
 * Tests the model-wide settings: the factory values of a new model, construction from a
 * TModelDefaults, and Assign and SameAs on the model, submodels, placements and triggers.
 * SomeDefaults fills the settings with values the tests can recognise, such as Zoom 80 against the
 * factory 100. A matching value therefore shows that it came from the defaults. The copy tests
 * change one field after Assign to show that SameAs compares it.
 */
#include <gtest/gtest.h>

#include "core/model.h"

namespace {

TModelDefaults SomeDefaults() {
  TModelDefaults d;
  TDisplaySettings& v = d.Display;
  v.Zoom = 80;
  v.DisplayLevel = 2;
  // Chained assignment sets all five flags true at once.
  v.DisplayGrid = v.SnapToGrid = v.Shadow = v.FullRoleName = v.PhysicalView = true;
  v.DisplayIndexes = true;
  v.AlignInColumns = v.DisplayRelationNames = v.SyntaxHighlighting = false;
  v.DisplayUserType = v.StraightRelationLines = v.DisplayPKIndicator = v.DisplayFKIndicator = false;
  v.GridSizeX = 12;
  v.GridSizeY = 14;
  v.Color = 0x123456;
  v.Font.Name = "Courier";
  d.RuleTableName = "T_%entname%";
  d.RuleColName = "C_%atrname%";
  d.RuleDictName = "D_%dictname%";
  d.RulePKConstraintName = "PK_%tablename%";
  d.EntityNamePattern = "Table";
  d.IndependentEntityColor = 1;
  d.DependentEntityColor = 2;
  d.IdentifyingRelationColor = 3;
  d.NonIdentifyingRelationColor = 4;
  d.ProcessColor = 5;
  d.ParentUpdateRule = 3;
  d.ParentDeleteRule = 1;
  d.ChildInsertRule = 2;
  d.ChildUpdateRule = 2;
  d.Synchronization = 0;
  d.ScriptFileName = "/tmp/out.sql";
  d.LockFiles = true;
  d.Backup = false;
  d.MemoryStreamSize = 64;
  return d;
}

}  // namespace

// A default-constructed model has factory display values and naming rules, is unmodified and has
// no file names.
TEST(ModelProperties, ANewModelHasTheFactoryDefaults) {
  TModel model;
  EXPECT_EQ(100, model.Display.Zoom);
  EXPECT_EQ(3, model.Display.DisplayLevel);
  EXPECT_EQ("%entname%", model.RuleTableName);
  EXPECT_EQ("%atrname%", model.RuleColName);
  EXPECT_EQ("%dictname%", model.RuleDictName);
  EXPECT_EQ("pk_%tablename%", model.RulePKConstraintName);
  EXPECT_EQ("%relname%", model.RuleRelName);
  EXPECT_EQ(0, model.IdSubmod);
  EXPECT_FALSE(model.Modified);
  EXPECT_TRUE(model.SynchParciality);
  EXPECT_TRUE(model.ScriptReadOnly);
  EXPECT_TRUE(model.FileName.empty());
  EXPECT_TRUE(model.DocFileName.empty());
  // Generation switches start off; seven of the eight verification switches on.
  EXPECT_FALSE(model.DropTablesGener || model.TablesGener || model.EntityOthersGener ||
               model.FKAsConstraintGener || model.ScriptAfterGener);
  // The bool switches are summed as ints, so the number of those set true is what gets compared
  // with 7.
  int verifyOn = model.VerifyBasic + model.VerifyErd + model.VerifyRelationshipDuplicity +
                 model.VerifyEntityDuplicity + model.VerifyDfd + model.VerifyDfdAgainstErd +
                 model.VerifyWarnings + model.VerifyHints;
  EXPECT_EQ(7, verifyOn);
  EXPECT_TRUE(model.DesignerFlag);
  EXPECT_EQ(200, model.DesignerValue);
}

// Besides copying fields, the model applies the defaults when objects are created.
// EntityNamePattern Table gives the first entity the name Table1, and ProcessColor 5 colours a new
// process.
TEST(ModelProperties, TakesTheConfigurationDefaults) {
  const TModelDefaults d = SomeDefaults();
  TModel model(d);
  const TDisplaySettings& v = model.Display;
  EXPECT_EQ(80, v.Zoom);
  EXPECT_EQ(2, v.DisplayLevel);
  EXPECT_TRUE(v.DisplayGrid && v.SnapToGrid && v.Shadow && v.FullRoleName && v.PhysicalView &&
              v.DisplayIndexes);
  EXPECT_FALSE(v.AlignInColumns || v.DisplayRelationNames || v.SyntaxHighlighting ||
               v.DisplayUserType || v.StraightRelationLines || v.DisplayPKIndicator ||
               v.DisplayFKIndicator);
  EXPECT_EQ(12, v.GridSizeX);
  EXPECT_EQ(14, v.GridSizeY);
  EXPECT_EQ(0x123456u, v.Color);
  EXPECT_EQ("Courier", v.Font.Name);
  EXPECT_EQ("T_%entname%", model.RuleTableName);
  EXPECT_EQ("C_%atrname%", model.RuleColName);
  EXPECT_EQ("D_%dictname%", model.RuleDictName);
  EXPECT_EQ("PK_%tablename%", model.RulePKConstraintName);
  EXPECT_EQ("%relname%", model.RuleRelName);  // not configured
  EXPECT_EQ(1u, model.DefaultIndependentEntityColor);
  EXPECT_EQ(2u, model.DefaultDependentEntityColor);
  EXPECT_EQ(3u, model.DefaultIdentifyingRelationColor);
  EXPECT_EQ(4u, model.DefaultNonIdentifyingRelationColor);
  EXPECT_EQ(5u, model.DefaultProcessColor);
  EXPECT_EQ(3, model.DefaultParentUpdateRule);
  EXPECT_EQ(1, model.DefaultParentDeleteRule);
  EXPECT_EQ(2, model.DefaultChildInsertRule);
  EXPECT_EQ(2, model.DefaultChildUpdateRule);
  EXPECT_EQ(0, model.Synchronization);
  EXPECT_EQ("/tmp/out.sql", model.ScriptFileName);
  EXPECT_TRUE(model.LockFiles);
  // Backup in the defaults lands in the model's BackupFiles.
  EXPECT_FALSE(model.BackupFiles);
  EXPECT_EQ(64, model.MemoryStreamSize);
  EXPECT_EQ("Table1", model.Entities.AddNew()->Name);
  EXPECT_EQ(5u, model.Processes.AddNew()->Color);
}

// source sets fields beyond SomeDefaults while copy starts from factory values, so each check
// tells whether Assign copied that field. DriParUpdRestrict and TablesGener are left false to show
// that values are copied rather than all switched on.
TEST(ModelProperties, AssignCopiesTheProperties) {
  TModel source(SomeDefaults());
  source.FileName = "a.qex";
  source.FileVersion = "4.0";
  source.DocFileName = "r.rtf";
  source.DefaultPhRelName = "fk_%relname%";
  source.DriParDelCascade = source.DriChildUpdRestrict = true;
  source.ViewsGener = source.EntityOthersGener = true;
  source.VerifyHints = true;
  source.VerifyDfd = false;
  source.DesignerFlag = false;
  source.DesignerValue = 7;
  source.IdSubmod = 4;
  source.SynchParciality = false;

  TModel copy;
  copy.Assign(source);
  EXPECT_EQ("a.qex", copy.FileName);
  EXPECT_EQ("4.0", copy.FileVersion);
  EXPECT_EQ("r.rtf", copy.DocFileName);
  EXPECT_EQ("fk_%relname%", copy.DefaultPhRelName);
  EXPECT_TRUE(copy.DriParDelCascade && copy.DriChildUpdRestrict);
  EXPECT_FALSE(copy.DriParUpdRestrict);
  EXPECT_TRUE(copy.ViewsGener && copy.EntityOthersGener);
  EXPECT_FALSE(copy.TablesGener);
  EXPECT_TRUE(copy.VerifyHints);
  EXPECT_FALSE(copy.VerifyDfd);
  EXPECT_FALSE(copy.DesignerFlag);
  EXPECT_EQ(7, copy.DesignerValue);
  EXPECT_EQ(4, copy.IdSubmod);
  EXPECT_FALSE(copy.SynchParciality);
  EXPECT_EQ(80, copy.Display.Zoom);
  EXPECT_EQ(0x123456u, copy.Display.Color);
  EXPECT_FALSE(copy.Display.DisplayFKIndicator);
  EXPECT_EQ(14, copy.Display.GridSizeY);
  EXPECT_EQ("T_%entname%", copy.RuleTableName);
  EXPECT_EQ("C_%atrname%", copy.RuleColName);
  EXPECT_EQ("PK_%tablename%", copy.RulePKConstraintName);
  EXPECT_EQ("/tmp/out.sql", copy.ScriptFileName);
  EXPECT_TRUE(copy.LockFiles);
  EXPECT_FALSE(copy.BackupFiles);
  EXPECT_EQ(5u, copy.DefaultProcessColor);
  EXPECT_EQ("Table", copy.EntityNamePattern);
}

// Each pair follows the same steps: the defaults of a fresh object, then Assign making SameAs
// true, then one changed field making it false again.
TEST(ModelProperties, SubmodelPlacementAndTriggerFieldsAreCopiedAndCompared) {
  TModel model;
  TSubmodel s1(&model), s2(&model);
  s1.ID = 2;
  s1.Display.Zoom = 50;
  s1.Display.StraightRelationLines = false;
  s1.Display.DisplayFKIndicator = false;
  s1.Display.Font.Name = "Courier";
  // s1 differs from a fresh submodel, so SameAs fails before Assign.
  EXPECT_FALSE(s2.SameAs(s1));
  s2.Assign(s1);
  EXPECT_TRUE(s2.SameAs(s1));
  EXPECT_EQ(50, s2.Display.Zoom);
  EXPECT_EQ("Courier", s2.Display.Font.Name);
  // SameAs looks at display fields down to GridSizeY.
  s2.Display.GridSizeY = 99;
  EXPECT_FALSE(s2.SameAs(s1));

  Tsubmod_item p1(&model), p2(&model);
  // A fresh placement has LineFlag on and colour 0xFFFFFF.
  EXPECT_TRUE(p1.LineFlag);
  EXPECT_EQ(0xFFFFFFu, p1.Color);
  p1.SubmodelId = 1;
  p1.ObjectId = 5;
  p1.ObjectType = otRelationship;
  p1.Position = {10, 20};
  p1.LabelPosition = {3, 4};
  p1.Correction = {1, 2};
  p1.Points = {{1, 1}, {2, 2}};
  p1.LineFlag = false;
  p2.Assign(p1);
  EXPECT_TRUE(p2.SameAs(p1));
  EXPECT_EQ((std::vector<TPoint>{{1, 1}, {2, 2}}), p2.Points);
  EXPECT_EQ((TPoint{3, 4}), p2.LabelPosition);
  EXPECT_FALSE(p2.LineFlag);
  // An extra bend point makes the lists unequal, so the point list is compared as a whole, length
  // included.
  p2.Points.push_back({3, 3});
  EXPECT_FALSE(p2.SameAs(p1));
  // Reassigning restores equality before Correction alone is changed.
  p2.Assign(p1);
  p2.Correction = {0, 0};
  EXPECT_FALSE(p2.SameAs(p1));

  TTrigger t1(&model), t2(&model);
  EXPECT_TRUE(t1.Enabled);
  EXPECT_EQ(ttTrigger, t1.Type);
  t1.EntityId = 3;
  t1.Source = {"create view v", "as select 1"};
  t1.Enabled = false;
  t1.Type = ttView;
  t2.Assign(t1);
  EXPECT_TRUE(t2.SameAs(t1));
  EXPECT_EQ(t1.Source, t2.Source);
  // Type takes part in the comparison.
  t2.Type = ttProcedure;
  EXPECT_FALSE(t2.SameAs(t1));
}

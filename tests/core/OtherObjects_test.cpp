/*
 * Checks the defaults of newly created miscellaneous model objects and how Assign and SameAs
 * behave on them, including on objects of different kinds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Dates.h"
#include "core/model.h"

TEST(OtherObjects, NewObjectsHaveTheirDefaults) {
  TModel model;
  TFreetext* note = model.FreeTexts.AddNew();
  EXPECT_TRUE(note->DisplayFlag1 && note->DisplayFlag2);
  EXPECT_TRUE(model.Users.AddNew()->Generate);
  EXPECT_TRUE(model.UserRoles.AddNew()->Generate);
  TToDoItem* todo = model.ToDoItems.AddNew();
  EXPECT_EQ(1, todo->ParentObjectType);
  // The to-do date must be within 1/24 of Now(), which leaves room for a slow run.
  EXPECT_LT(std::fabs(todo->Date - Now()), 1.0 / 24);
  EXPECT_TRUE(model.TextObjects.AddNew()->Enabled);
  EXPECT_LT(std::fabs(model.Stamp.Created - Now()), 1.0 / 24);
  // On a new model the created and modified stamps hold the same value.
  EXPECT_EQ(model.Stamp.Created, model.Stamp.Modified);
}

TEST(OtherObjects, AssignCopiesEveryFieldAndSameAsSeesEachOne) {
  TModel model;
  TUserPermiss a(&model), b(&model);
  a.ID = 3;
  a.ObjectId = 7;
  a.OwnerType = 1;
  a.Select = a.DRI = true;
  // A fresh permission differs from one with fields set, so SameAs is false before the copy.
  EXPECT_FALSE(b.SameAs(a));
  b.Assign(a);
  EXPECT_TRUE(b.SameAs(a));
  EXPECT_EQ(7, b.ObjectId);
  EXPECT_TRUE(b.DRI);
  b.Update = true;  // one field differs
  EXPECT_FALSE(b.SameAs(a));

  TToDoItem t1(&model), t2(&model);
  t1.Text = {"check", "keys"};
  t1.Owner = "ann";
  t1.Done = true;
  t2.Assign(t1);
  EXPECT_TRUE(t2.SameAs(t1));
  // SameAs compares the text lines too, so one more line makes the items differ.
  t2.Text.push_back("more");
  EXPECT_FALSE(t2.SameAs(t1));
}

TEST(OtherObjects, DifferentKindsAreNeverTheSame) {
  TModel model;
  TUser user(&model);
  TUserRole role(&model);
  EXPECT_FALSE(user.SameAs(role));
  user.Assign(role);  // only the base fields come across
  // GUID is one of the shared base fields and comes across.
  EXPECT_EQ(role.GUID, user.GUID);
}

TEST(OtherObjects, DictionaryItemsShowTheirFirstText) {
  TModel model;
  TCheckDict* check = model.CheckDict.AddNew();
  check->Name = "positive";
  check->Text1 = "value > 0";
  // The check's Name is not used; both names show Text1.
  EXPECT_EQ("value > 0", check->GetPhysicalName());
  EXPECT_EQ("value > 0", check->GetDisplayName());
}

// "Save Layout..." and "Load Layout..." through the frame's commands, the file dialogs
// answered by the test: a saved view comes back after its shapes were moved, a cancelled
// dialog and a damaged file change nothing.

#include <QAction>
#include <fstream>

#include "GuiFixture.h"
#include "ScriptedUserDialogs.h"
#include "core/Entity.h"
#include "core/model.h"
#include "diagram/GrEntity.h"

namespace {

class LayoutFileGui : public TGuiTest {
 protected:
  // Returns the top-left corner of the shape drawn for the entity at the given index, looked up by
  // the entity's ID.
  static TPoint Corner(TDesignerWindow& d, int entity) {
    const TGREntity* s = d.View().EntityShape(d.Model().Entities[entity]->ID);
    return {s->X, s->Y};
  }
  // Stands in for the file dialogs. Each dialog is recorded in Dialogs and takes its answer from
  // the FileAnswers queue.
  TScriptedUserDialogs Dialogs;
};

TEST_F(LayoutFileGui, SavedLayoutIsPutBackAfterTheShapesMoved) {
  for (const char* a : {"layoutsave", "layoutload"})
    EXPECT_FALSE(Frame().Action(a)->isEnabled()) << a << " without a model";
  TDesignerWindow& d = NewModelWithTwoEntities();
  for (const char* a : {"layoutsave", "layoutload"})
    EXPECT_TRUE(Frame().Action(a)->isEnabled()) << a << " with a model";
  const std::string file = (Scratch() / "view.la2").string();
  // This queues the file name as the answer to the save dialog.
  Dialogs.FileAnswers.push_back(file);
  Frame().Action("layoutsave")->trigger();
  ASSERT_EQ(1u, Dialogs.Dialogs.size());
  EXPECT_EQ("la2", Dialogs.Dialogs[0].DefaultExt);
  ASSERT_TRUE(std::filesystem::exists(file));

  // The drag starts inside Entity1, whose corner is at (100, 100), and moves 300 down, so the
  // corner ends at (100, 400).
  Drag(d, {150, 110}, {150, 410});
  ASSERT_EQ((TPoint{100, 400}), Corner(d, 0));
  // Modified is cleared so the load's own effect on it can be seen.
  d.Model().SetModified(false);

  Dialogs.FileAnswers.push_back(file);
  Frame().Action("layoutload")->trigger();
  EXPECT_EQ((TPoint{100, 100}), Corner(d, 0));
  EXPECT_EQ((TPoint{100, 100}), d.Model().Entities[0]->Position);
  EXPECT_EQ((TPoint{400, 100}), Corner(d, 1));
  EXPECT_TRUE(d.Model().Modified);
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(LayoutFileGui, CancelledDialogOrDamagedFileChangesNothing) {
  TDesignerWindow& d = NewModelWithTwoEntities();
  const std::filesystem::path file = Scratch() / "bad.la2";
  {
    std::ofstream out(file);
    out << "VeltrandLayout 1\nentity " << d.Model().Entities[0]->ID << " "
        << d.Model().Entities[0]->GuidText() << " 700 700 100 50 0\nentity 2\n";
  }
  d.Model().SetModified(false);

  // With no queued answer, the dialog counts as cancelled.
  Frame().Action("layoutload")->trigger();  // no answer: cancelled
  Dialogs.FileAnswers.push_back(file.string());
  Frame().Action("layoutload")->trigger();

  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ("The layout file " + file.string() + " is damaged (line 3).", Ui.Messages[0].Text);
  EXPECT_EQ((TPoint{100, 100}), Corner(d, 0));
  EXPECT_FALSE(d.Model().Modified);
  // A cancelled save writes nothing.
  Frame().Action("layoutsave")->trigger();
  // Three dialogs were shown: two loads and this save. The scratch folder still holds only
  // bad.la2.
  EXPECT_EQ(3u, Dialogs.Dialogs.size());
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(Scratch()),
                             std::filesystem::directory_iterator()));
}

}  // namespace

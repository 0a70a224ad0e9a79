// Opening and saving model files as the program does: the form by extension, binding and
// repairs after opening, the read-only question, backups, the lock, the listeners and the
// modified flag, and what a failure leaves behind.
#include "app/config/ModelStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/config/ConfigTestFolder.h"
#include "app/config/glob.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/ModelDefs.h"
#include "files/BinaryModelFile.h"
#include "files/XmlModelFile.h"
#include "files/XmlParser.h"
#include "support/FileLocks.h"
#include "support/RecordingModelListener.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// Identifier of the shipped definition that every model built by NewModel is bound to.
constexpr std::int32_t kPostgres = 101;

// Each test gets a fresh folder with the shipped definition file in the program folder, an empty
// models folder, and a TGlobal that has loaded its settings and definitions. m_Ui collects any
// messages and supplies scripted answers.
class ModelStorageTest : public ::testing::Test {
 protected:
  // The definition file is copied before LoadDefinitions, which would otherwise throw, as the
  // GlobalDefinitions tests show.
  void SetUp() override {
    fs::create_directories(m_Folder.ProgramFolder());
    fs::copy_file(fs::path(VELTRAND_SHIPPED_QDF), m_Folder.ProgramFolder() / "Veltrand.QDF");
    fs::create_directories(Models());
    m_Global.Load();
    m_Global.LoadDefinitions();
  }
  void TearDown() override { fs::permissions(Models(), fs::perms::owner_all); }

  fs::path Models() const { return m_Folder.Root() / "models"; }
  // Listing the models folder lets tests prove that a save left no file other than those expected.
  std::vector<std::string> ModelFiles() const { return TConfigTestFolder::FilesBelow(Models()); }
  static std::string Read(const fs::path& file) { return TConfigTestFolder::ReadFile(file); }
  static void Write(const fs::path& file, const std::string& text) {
    TConfigTestFolder::WriteFile(file, text);
  }

  // A model of the shipped PostgreSQL definition with one named entity.
  std::unique_ptr<TModel> NewModel(const std::string& name) {
    auto model = std::make_unique<TModel>();
    BindModelToDefinition(*model, m_Global.Definitions(), &m_Global.UserDefinitions(), kPostgres);
    model->Stamp.ModelName = name;
    model->Entities.AddNew()->Name = "Customer";
    return model;
  }

  // Opened models are expected to point at this very binding, so the checks compare addresses.
  const IModelDefinition* PostgresBinding() {
    return &m_Global.Definitions().ById(kPostgres)->Binding;
  }

  TConfigTestFolder m_Folder;
  TScriptedUserInteraction m_Ui;
  TGlobal m_Global;
};

}  // namespace

TEST_F(ModelStorageTest, SavesTheFormTheExtensionNamesAndOpensItAgain) {
  // A fixed header lets the test predict both the start of the XML file and its full text.
  m_Global.Config().SetXmlHeader("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  // Only .QEX is written as XML, and the case of the extension does not matter. .qel, .qer and an
  // unknown extension give the binary form. Opening shop.qer gives a model named shop.qel.
  const struct {
    const char* Name;
    bool Xml;
    const char* OpenedAs;  // the file name the opened model carries
  } cases[] = {{"shop.QEX", true, "shop.QEX"},
               {"shop.qel", false, "shop.qel"},
               {"shop.qer", false, "shop.qel"},
               {"shop.model", false, "shop.model"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto model = NewModel(c.Name);
    // With backups off, the folder holds only the saved files.
    model->BackupFiles = false;
    model->SetModified(true);
    const fs::path file = Models() / c.Name;
    ASSERT_TRUE(SaveModel(*model, file.string(), m_Global));
    EXPECT_FALSE(model->Modified);
    EXPECT_EQ(file.string(), model->FileName);
    const std::string bytes = Read(file);
    if (c.Xml) {
      EXPECT_EQ(0u, bytes.find(m_Global.Config().XmlHeader() + "\r\n<MODEL>"))
          << bytes.substr(0, 80);
      // The XML file is byte for byte what WriteXmlModel produces for the same model and header.
      EXPECT_EQ(WriteXmlModel(*model, m_Global.Config().XmlHeader()), bytes);
    } else {
      // rfind with position 0 returns 0 only when the bytes start with the XML declaration, so
      // this checks that the binary form does not.
      EXPECT_NE(0u, bytes.rfind("<?xml", 0));
    }

    TModel opened;
    OpenModel(opened, file.string(), m_Global);
    EXPECT_EQ(c.Name, opened.Stamp.ModelName);
    ASSERT_EQ(1, opened.Entities.Count());
    EXPECT_EQ("Customer", opened.Entities[0]->Name);
    EXPECT_EQ(kPostgres, opened.DatabaseId);
    EXPECT_EQ(PostgresBinding(), opened.Definition);
    EXPECT_EQ((Models() / c.OpenedAs).string(), opened.FileName);
    EXPECT_FALSE(opened.Modified);
  }
}

TEST_F(ModelStorageTest, TheListenersHearTheSaveAndTheFlagIsClearedAfterwards) {
  auto model = NewModel("Shop");
  model->BackupFiles = false;
  std::vector<std::string> log;
  TRecordingModelListener listener("l", log);
  listener.Listen(*model);
  bool modifiedDuringAfterSave = false;
  // The flag is recorded at AfterSave. It is still set then, so listeners see the model as
  // modified, and it is cleared only after they return.
  listener.OnEvent = [&](const std::string& event, TModel& m) {
    if (event == "AfterSave") modifiedDuringAfterSave = m.Modified;
  };
  model->SetModified(true);
  log.clear();
  ASSERT_TRUE(SaveModel(*model, (Models() / "m.qex").string(), m_Global));
  // The XML form calls only AfterSave. The binary form below calls BeforeSave first.
  EXPECT_EQ((std::vector<std::string>{"l:AfterSave"}), log) << "BeforeSave is for the binary form";
  EXPECT_TRUE(modifiedDuringAfterSave);

  model->SetModified(true);
  log.clear();
  ASSERT_TRUE(SaveModel(*model, (Models() / "m.qel").string(), m_Global));
  EXPECT_EQ((std::vector<std::string>{"l:BeforeSave", "l:AfterSave"}), log);
  EXPECT_FALSE(model->Modified);
}

TEST_F(ModelStorageTest, KeepsTheBackupWhenBackupsAreOn) {
  const fs::path file = Models() / "shop.qex";
  Write(file, "old");
  // This older backup is expected to be replaced by the previous content of shop.qex.
  Write(Models() / "shop.~ex", "older");
  auto model = NewModel("New");
  ASSERT_TRUE(SaveModel(*model, file.string(), m_Global));
  EXPECT_EQ(0u, Read(file).rfind("<?xml", 0));
  // The save moved "old" into the backup, and "older" is gone.
  EXPECT_EQ("old", Read(Models() / "shop.~ex"));

  model->BackupFiles = false;
  // With backups off, the second save keeps the earlier backup untouched and adds no new file.
  ASSERT_TRUE(SaveModel(*model, file.string(), m_Global));
  EXPECT_EQ("old", Read(Models() / "shop.~ex"));
  EXPECT_EQ((std::vector<std::string>{"shop.qex", "shop.~ex"}), ModelFiles());
}

// A failure while the model is written (here a listener of BeforeSave) leaves the previous
// file, the flag, the file name and the lock as they were, and no other file behind.
TEST_F(ModelStorageTest, AFailureWhileWritingLeavesEverythingAsItWas) {
  // The binary extension is used because only the binary form calls BeforeSave, where this
  // listener throws.
  const fs::path file = Models() / "shop.qel";
  Write(file, "previous");
  auto model = NewModel("Half");
  model->SetModified(true);
  struct TFailing : IModelListener {
    void BeforeSave(TModel&) override { throw std::runtime_error("disk full"); }
  } failing;
  // The subscription is held until the end of the test, so the listener is attached during the
  // save.
  TModelSubscription subscription = model->Subscribe(failing);
  EXPECT_THROW(SaveModel(*model, file.string(), m_Global), std::runtime_error);
  EXPECT_EQ("previous", Read(file));
  EXPECT_TRUE(model->Modified);
  // The model had never been saved, and the failed save did not take the new name.
  EXPECT_TRUE(model->FileName.empty());
  EXPECT_EQ((std::vector<std::string>{"shop.qel"}), ModelFiles());
}

TEST_F(ModelStorageTest, AMissingFolderFailsAndTheModelStaysModified) {
  auto model = NewModel("M");
  model->SetModified(true);
  // The filesystem error passes through unchanged, and no message is shown for it.
  EXPECT_THROW(SaveModel(*model, (Models() / "missing" / "m.qel").string(), m_Global),
               fs::filesystem_error);
  EXPECT_TRUE(model->Modified);
  EXPECT_TRUE(m_Ui.Messages.empty());
}

TEST_F(ModelStorageTest, AReadOnlyFileIsOverwrittenOnlyAfterYes) {
  const fs::path file = Models() / "ro.qel";
  Write(file, "previous");
  // Removing every write permission makes the save ask first.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  auto model = NewModel("X");
  model->BackupFiles = false;
  model->SetModified(true);

  // With No as the answer, SaveModel returns false and changes neither the file nor the flag. It
  // shows one warning with Yes and No buttons.
  m_Ui.Answer(TModalResult::No);
  EXPECT_FALSE(SaveModel(*model, file.string(), m_Global));
  EXPECT_EQ("previous", Read(file));
  EXPECT_TRUE(model->Modified);
  ASSERT_EQ(1u, m_Ui.Messages.size());
  EXPECT_EQ("File \"" + file.string() + "\" is read only.\r\n Are you sure you want to save it?",
            m_Ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Warning, m_Ui.Messages[0].Kind);
  EXPECT_EQ(static_cast<TMsgButtons>(mbYes | mbNo), m_Ui.Messages[0].Buttons);

  // After Yes, the read-only file is replaced and the save succeeds.
  m_Ui.Answer(TModalResult::Yes);
  EXPECT_TRUE(SaveModel(*model, file.string(), m_Global));
  EXPECT_NE("previous", Read(file));
  EXPECT_FALSE(model->Modified);
}

TEST_F(ModelStorageTest, TheLockIsReleasedForSavingAndTakenAfterwardsAndOnOpening) {
  const fs::path file = Models() / "locked.qex";
  auto model = NewModel("L");
  model->LockFiles = true;
  // After saving with LockFiles, the model holds a lock on the file, so OthersCanLock is false.
  ASSERT_TRUE(SaveModel(*model, file.string(), m_Global));
  EXPECT_TRUE(model->IsLocked());
  EXPECT_FALSE(OthersCanLock(file));
  // A second save of the locked model succeeds and locks the new file.
  ASSERT_TRUE(SaveModel(*model, file.string(), m_Global));
  EXPECT_TRUE(model->IsLocked());
  EXPECT_FALSE(OthersCanLock(file));
  // Unlock frees the file for others.
  model->Unlock();
  EXPECT_TRUE(OthersCanLock(file));

  TModel reader;
  reader.LockFiles = true;
  // Opening with LockFiles takes the lock as well.
  OpenModel(reader, file.string(), m_Global);
  EXPECT_TRUE(reader.IsLocked());
  EXPECT_FALSE(OthersCanLock(file));
}

// Placements are repaired after opening a binary file only: a submodel with two entities
// and their relationship placed under one identifier, and a note without placement.
TEST_F(ModelStorageTest, OpeningRepairsThePlacementsOfBinaryFiles) {
  // Builds a broken model. Both entities are placed in one submodel under the same placement ID 1,
  // the relationship has no placement, and the note has no placement at all.
  TModel broken;
  broken.DatabaseId = kPostgres;
  TSubmodel* side = broken.Submodels.AddNew();
  TEntity* a = broken.Entities.AddNew();
  TEntity* b = broken.Entities.AddNew();
  TRelace* r = broken.Relations.AddNew();
  r->ParentEntityId = a->ID;
  r->ChildEntityId = b->ID;
  for (TEntity* e : {a, b}) {
    auto p = std::make_unique<Tsubmod_item>(&broken);
    p->ID = 1;
    p->SubmodelId = side->ID;
    p->ObjectId = e->ID;
    broken.SubmodItems.Append(std::move(p));
  }
  broken.FreeTexts.AddNew();
  // The same model is written in both forms, so the form is the only difference when opening.
  Write(Models() / "m.qel", WriteBinaryModel(broken));
  Write(Models() / "m.qex", WriteXmlModel(broken));

  TModel fromBinary;
  OpenModel(fromBinary, (Models() / "m.qel").string(), m_Global);
  EXPECT_TRUE(fromBinary.SubmodItems.HasUniqueIds());
  EXPECT_EQ(0, fromBinary.FreeTexts.Count());    // no placement
  // After opening the binary file, the two entity placements remain and the relationship placement
  // is added: 2 + 1 = 3.
  EXPECT_EQ(3, fromBinary.SubmodItems.Count());  // the relationship placement was added
  for (const Tsubmod_item* s : fromBinary.SubmodItems) EXPECT_NE(nullptr, s->Object);
  // Repairs made while opening do not mark the model modified.
  EXPECT_FALSE(fromBinary.Modified);

  TModel fromXml;
  // The XML form skips the repairs: the note stays and the duplicate IDs stay. The definition is
  // still bound.
  OpenModel(fromXml, (Models() / "m.qex").string(), m_Global);
  EXPECT_EQ(1, fromXml.FreeTexts.Count());
  EXPECT_FALSE(fromXml.SubmodItems.HasUniqueIds());
  EXPECT_EQ(PostgresBinding(), fromXml.Definition);
}

TEST_F(ModelStorageTest, ADatabaseWithoutDefinitionFailsUnlessAllowed) {
  TModel elsewhere;
  // No definition is loaded for this identifier.
  elsewhere.DatabaseId = 4711;
  elsewhere.Stamp.ProjectName = "Elsewhere";
  const std::string file = (Models() / "nodb.qex").string();
  Write(file, WriteXmlModel(elsewhere));

  TModel strict;
  try {
    OpenModel(strict, file, m_Global);
    FAIL() << "opened";
  } catch (const EDefinitionError& e) {
    EXPECT_STREQ("Templates for database with ID 4711 doesn't exist.", e.what());
  }

  TModel tolerant;
  // With AllowMissingDefinition, the model opens without a definition but keeps its DatabaseId,
  // its stamp and its file name.
  OpenModel(tolerant, file, m_Global, {.AllowMissingDefinition = true});
  EXPECT_EQ(nullptr, tolerant.Definition);
  EXPECT_EQ(4711, tolerant.DatabaseId);
  EXPECT_EQ("Elsewhere", tolerant.Stamp.ProjectName);
  EXPECT_EQ(file, tolerant.FileName);

  // The option tolerates a missing definition only, not a broken file.
  Write(Models() / "bad.qex", "<?xml version=\"1.0\"?>\r\n<MODEL><PROPERTIES>");
  TModel bad;
  EXPECT_THROW(
      OpenModel(bad, (Models() / "bad.qex").string(), m_Global, {.AllowMissingDefinition = true}),
      EXmlParserError);
  EXPECT_TRUE(m_Ui.Messages.empty());
}

TEST_F(ModelStorageTest, AReadFailurePropagatesAndShowsNothing) {
  // Text in a binary-form file makes the reader throw. The model gets no file name and no
  // definition.
  Write(Models() / "bad.qel", "XML, not binary");
  TModel model;
  EXPECT_THROW(OpenModel(model, (Models() / "bad.qel").string(), m_Global), EVeltrandError);
  EXPECT_TRUE(model.FileName.empty());
  EXPECT_EQ(nullptr, model.Definition);
  // A missing file gives the filesystem error, and no message is shown for either failure.
  EXPECT_THROW(OpenModel(model, (Models() / "none.qex").string(), m_Global), fs::filesystem_error);
  EXPECT_TRUE(m_Ui.Messages.empty());
}

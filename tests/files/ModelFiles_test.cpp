#include "files/ModelFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/Submodels.h"
#include "core/model.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

bool OthersCanLock(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return ok;
}

// Fake formats: "XML <name>" and "BIN <name>", one line; the readers take the name back
// and add what a test asks for. The writers can be told to fail after writing a part.
class ModelFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("veltrand_modelfiles_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    formats.WriteXml = [this](TModel& m, std::ostream& out) { Write(m, out, "XML "); };
    formats.WriteBinary = [this](TModel& m, std::ostream& out) { Write(m, out, "BIN "); };
    formats.ReadXml = [this](TModel& m, std::string_view text) { Read(m, text, "XML "); };
    formats.ReadBinary = [this](TModel& m, std::string_view data) { Read(m, data, "BIN "); };
    formats.BindDefinition = [this](TModel& m) { boundIds.push_back(m.DatabaseId); };
  }
  void TearDown() override {
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
  }
  void Write(TModel& m, std::ostream& out, const char* tag) {
    out << tag << m.Stamp.ModelName;
    if (failWriting) throw std::runtime_error("disk full");
  }
  void Read(TModel& m, std::string_view text, const char* tag) {
    if (text.substr(0, 4) != tag) throw std::runtime_error("not this format");
    m.Stamp.ModelName = std::string(text.substr(4));
    m.FileVersion = "4.0";
    m.DatabaseId = 12;
    if (onRead) onRead(m);
  }
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  TModelFormats formats;
  bool failWriting = false;
  std::function<void(TModel&)> onRead;
  std::vector<std::int32_t> boundIds;
  TScriptedUserInteraction ui;
};

}  // namespace

TEST(ModelFileKinds, TheExtensionChoosesTheForm) {
  const struct {
    const char* Name;
    bool Xml;
  } cases[] = {{"model.qex", true},  {"MODEL.QEX", true},  {"/a/b.Qex ", true}, {"model.qel", false},
               {"model.qer", false}, {"model.qex.bak", false}, {"qex", false},   {"model", false}};
  for (const auto& c : cases) EXPECT_EQ(c.Xml, IsXmlModelFile(c.Name)) << c.Name;
}

TEST_F(ModelFilesTest, SavesXmlOrBinaryByExtensionAndClearsTheFlag) {
  TModel model;
  model.Stamp.ModelName = "Shop";
  model.BackupFiles = false;
  int before = 0, after = 0;
  model.OnBeforeSave = [&](TModel&) { ++before; };
  model.OnAfterSave = [&](TModel& m) {
    EXPECT_TRUE(m.Modified);  // the flag is cleared after the notification
    ++after;
  };
  const struct {
    const char* Name;
    const char* Content;
    int BeforeCalls;
  } cases[] = {{"MODEL.QEX", "XML Shop", 0}, {"model.qel", "BIN Shop", 1}, {"model.qer", "BIN Shop", 2},
               {"model.txt", "BIN Shop", 3}};
  int n = 0;
  for (const auto& c : cases) {
    model.SetModified(true);
    const fs::path file = folder / c.Name;
    ASSERT_TRUE(SaveModel(model, file.string(), formats));
    EXPECT_EQ(c.Content, ReadFile(file)) << c.Name;
    EXPECT_EQ(c.BeforeCalls, before) << c.Name;
    EXPECT_EQ(++n, after);
    EXPECT_FALSE(model.Modified);
    EXPECT_EQ(file.string(), model.FileName);
  }
  EXPECT_EQ((std::vector<std::string>{"MODEL.QEX", "model.qel", "model.qer", "model.txt"}), FilesInFolder());
}

TEST_F(ModelFilesTest, KeepsTheBackupWhenBackupsAreOn) {
  const fs::path file = folder / "shop.qex";
  WriteFile(file, "old");
  WriteFile(folder / "shop.~ex", "older");
  TModel model;
  model.Stamp.ModelName = "New";
  ASSERT_TRUE(SaveModel(model, file.string(), formats));
  EXPECT_EQ("XML New", ReadFile(file));
  EXPECT_EQ("old", ReadFile(folder / "shop.~ex"));

  model.BackupFiles = false;
  model.Stamp.ModelName = "Newer";
  ASSERT_TRUE(SaveModel(model, file.string(), formats));
  EXPECT_EQ("XML Newer", ReadFile(file));
  EXPECT_EQ("old", ReadFile(folder / "shop.~ex"));
}

// The saved file keeps the previous one's permissions; the backup is the previous file.
// Through a symbolic link, the file it points at is replaced and backed up.
TEST_F(ModelFilesTest, SavingKeepsPermissionsAndBacksUpThroughALink) {
  const fs::path file = folder / "shop.qex";
  WriteFile(file, "old");
  fs::permissions(file, static_cast<fs::perms>(0640));
  TModel model;
  model.Stamp.ModelName = "New";
  ASSERT_TRUE(SaveModel(model, file.string(), formats));
  EXPECT_EQ("XML New", ReadFile(file));
  EXPECT_EQ(static_cast<fs::perms>(0640), fs::status(file).permissions());
  EXPECT_EQ("old", ReadFile(folder / "shop.~ex"));

  fs::create_symlink("shop.qex", folder / "link.qex");
  model.Stamp.ModelName = "Linked";
  ASSERT_TRUE(SaveModel(model, (folder / "link.qex").string(), formats));
  EXPECT_TRUE(fs::is_symlink(folder / "link.qex"));
  EXPECT_EQ("XML Linked", ReadFile(file));
  EXPECT_EQ("XML New", ReadFile(folder / "shop.~ex"));
  EXPECT_EQ((std::vector<std::string>{"link.qex", "shop.qex", "shop.~ex"}), FilesInFolder());
}

TEST_F(ModelFilesTest, AWriterFailingHalfWayLeavesThePreviousFileAndTheFlag) {
  for (const char* name : {"shop.qex", "shop.qel"}) {
    const fs::path file = folder / name;
    WriteFile(file, "previous");
    TModel model;
    model.Stamp.ModelName = "Half";
    model.SetModified(true);
    failWriting = true;
    EXPECT_THROW(SaveModel(model, file.string(), formats), std::runtime_error) << name;
    EXPECT_EQ("previous", ReadFile(file));
    EXPECT_TRUE(model.Modified);
    EXPECT_TRUE(model.FileName.empty());
    failWriting = false;
  }
  // Neither a backup nor a temporary file is left behind.
  EXPECT_EQ((std::vector<std::string>{"shop.qel", "shop.qex"}), FilesInFolder());
}

TEST_F(ModelFilesTest, AMissingFolderFailsAndTheModelStaysModified) {
  TModel model;
  model.SetModified(true);
  // A folder that does not exist.
  EXPECT_THROW(SaveModel(model, (folder / "missing" / "m.qel").string(), formats), fs::filesystem_error);
  EXPECT_TRUE(model.Modified);
}

TEST_F(ModelFilesTest, AReadOnlyFolderLeavesThePreviousFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  TModel model;
  model.SetModified(true);
  const fs::path file = folder / "m.qel";
  WriteFile(file, "previous");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(SaveModel(model, file.string(), formats), fs::filesystem_error);
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ("previous", ReadFile(file));
  EXPECT_TRUE(model.Modified);
  EXPECT_EQ((std::vector<std::string>{"m.qel"}), FilesInFolder());
}

TEST_F(ModelFilesTest, AReadOnlyFileIsOverwrittenOnlyAfterYes) {
  const fs::path file = folder / "ro.qel";
  WriteFile(file, "previous");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  TModel model;
  model.BackupFiles = false;
  model.Stamp.ModelName = "X";
  model.SetModified(true);

  ui.Answer(TModalResult::No);
  EXPECT_FALSE(SaveModel(model, file.string(), formats));
  EXPECT_EQ("previous", ReadFile(file));
  EXPECT_TRUE(model.Modified);
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ("File \"" + file.string() + "\" is read only.\r\n Are you sure you want to save it?",
            ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Warning, ui.Messages[0].Kind);
  EXPECT_EQ(static_cast<TMsgButtons>(mbYes | mbNo), ui.Messages[0].Buttons);

  ui.Answer(TModalResult::Yes);
  EXPECT_TRUE(SaveModel(model, file.string(), formats));
  EXPECT_EQ("BIN X", ReadFile(file));
  EXPECT_FALSE(model.Modified);
}

TEST_F(ModelFilesTest, TheLockIsReleasedForSavingAndTakenAfterwards) {
  const fs::path file = folder / "locked.qex";
  TModel model;
  model.LockFiles = true;
  ASSERT_TRUE(SaveModel(model, file.string(), formats));
  EXPECT_TRUE(model.IsLocked());
  EXPECT_FALSE(OthersCanLock(file));
  // A second save of the locked model succeeds and locks the new file.
  ASSERT_TRUE(SaveModel(model, file.string(), formats));
  EXPECT_TRUE(model.IsLocked());
  EXPECT_FALSE(OthersCanLock(file));
  model.Unlock();
  EXPECT_TRUE(OthersCanLock(file));

  TModel reader;
  reader.LockFiles = true;
  LoadModel(reader, file.string(), formats);
  EXPECT_TRUE(reader.IsLocked());
  EXPECT_FALSE(OthersCanLock(file));
}

TEST_F(ModelFilesTest, LoadingChoosesTheReaderBindsAndRepairs) {
  const fs::path binary = folder / "m.qel";
  const fs::path xml = folder / "m.qex";
  WriteFile(binary, "BIN FromBinary");
  WriteFile(xml, "XML FromXml");
  onRead = [](TModel& m) {
    // A submodel with two entities and their relationship placed, a duplicate placement
    // identifier and a note without placement.
    TSubmodel* side = m.Submodels.AddNew();
    side->ID = 5;
    m.Submodels.IdChanged(side, 1);
    TEntity* a = m.Entities.AddNew();
    TEntity* b = m.Entities.AddNew();
    TRelace* r = m.Relations.AddNew();
    r->ParentEntityId = a->ID;
    r->ChildEntityId = b->ID;
    for (TEntity* e : {a, b}) {
      auto p = std::make_unique<Tsubmod_item>(&m);
      p->ID = 1;
      p->SubmodelId = 5;
      p->ObjectId = e->ID;
      m.SubmodItems.Append(std::move(p));
    }
    m.FreeTexts.AddNew();
  };

  TModel fromBinary;
  LoadModel(fromBinary, binary.string(), formats);
  EXPECT_EQ("FromBinary", fromBinary.Stamp.ModelName);
  EXPECT_EQ(binary.string(), fromBinary.FileName);
  EXPECT_TRUE(fromBinary.SubmodItems.HasUniqueIds());
  EXPECT_EQ(0, fromBinary.FreeTexts.Count());  // no placement
  EXPECT_EQ(3, fromBinary.SubmodItems.Count());  // the relationship placement was added
  for (const Tsubmod_item* s : fromBinary.SubmodItems) EXPECT_NE(nullptr, s->Object);
  EXPECT_FALSE(fromBinary.Modified);

  TModel fromXml;
  LoadModel(fromXml, xml.string(), formats);
  EXPECT_EQ("FromXml", fromXml.Stamp.ModelName);
  EXPECT_EQ(1, fromXml.FreeTexts.Count());  // placements are repaired for binary files only
  EXPECT_FALSE(fromXml.SubmodItems.HasUniqueIds());
  EXPECT_EQ(3, fromXml.SubmodItems.Count());
  EXPECT_EQ((std::vector<std::int32_t>{12, 12}), boundIds);
}

TEST_F(ModelFilesTest, AReadFailureIsShownAndPropagates) {
  const fs::path file = folder / "bad.qel";
  WriteFile(file, "XML not binary");
  TModel model;
  EXPECT_THROW(LoadModel(model, file.string(), formats), std::runtime_error);
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ("not this format", ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Error, ui.Messages[0].Kind);
  EXPECT_TRUE(model.FileName.empty());
  EXPECT_TRUE(boundIds.empty());

  EXPECT_THROW(LoadModel(model, (folder / "none.qex").string(), formats), fs::filesystem_error);
  EXPECT_EQ(2u, ui.Messages.size());
}

/*
 * Tests the helpers around model files: choosing the XML or binary form from a file name, the
 * read-only check, reading a file with the reader its extension names, and replacing a file with
 * an optional backup. Each test gets its own empty folder in the temporary directory. The folder
 * is named by process and test, and the fixture removes it afterwards. Tests check file contents
 * and the sorted folder listing, so a backup or leftover file that should not exist shows up. A
 * scripted user interaction collects messages, so a test can prove that reading showed nothing.
 */
#include "files/ModelFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/model.h"
#include "files/BinaryModelFile.h"
#include "files/XmlModelFile.h"
#include "files/XmlParser.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
  // Binary mode keeps the bytes exactly as written, so line ends compare as they are on disk.
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the next line reads or replaces it.
  std::ofstream(file, std::ios::binary) << text;
}

class ModelFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and separate tests out of each other's
    // folders.
    folder = fs::temp_directory_path() /
             ("veltrand_modelfiles_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears a folder left behind by an earlier run that stopped before TearDown.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // A test may leave the folder without write permission, and remove_all could not delete its
    // entries then, so full owner rights come back first.
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
  }
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    // Directory iteration order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  // Collects any message shown during a test; a read failure must leave it empty.
  TScriptedUserInteraction ui;
};

}  // namespace

TEST(ModelFileKinds, TheExtensionChoosesTheForm) {
  const struct {
    const char* Name;
    bool Xml;
  } cases[] = {{"model.qex", true},  {"MODEL.QEX", true},  {"/a/b.Qex ", true},
               {"model.qel", false}, {"model.qer", false}, {"model.qex.bak", false},
               {"qex", false},       {"model", false}};
  for (const auto& c : cases) EXPECT_EQ(c.Xml, IsXmlModelFile(c.Name)) << c.Name;
}

TEST_F(ModelFilesTest, ReadOnlyIsTheOwnersWriteRight) {
  WriteFile(folder / "rw.qel", "x");
  WriteFile(folder / "ro.qel", "x");
  // The file keeps group write but loses owner write, and it counts as read-only: only the owner's
  // write right decides.
  fs::permissions(folder / "ro.qel", fs::perms::owner_read | fs::perms::group_write);
  EXPECT_FALSE(IsReadOnlyFile((folder / "rw.qel").string()));
  EXPECT_TRUE(IsReadOnlyFile((folder / "ro.qel").string()));
  // A file that does not exist is not reported as read-only.
  EXPECT_FALSE(IsReadOnlyFile((folder / "missing.qel").string()));
}

// Each form is read by the reader its extension names; the name the model keeps is the
// one it is saved under.
TEST_F(ModelFilesTest, ReadsWithTheReaderTheExtensionNames) {
  TModel original;
  original.Stamp.ModelName = "Shop";
  original.DatabaseId = 12;
  original.Entities.AddNew()->Name = "Customer";
  WriteFile(folder / "m.qex", WriteXmlModel(original));
  WriteFile(folder / "m.qel", WriteBinaryModel(original));
  WriteFile(folder / "m.qer", WriteBinaryModel(original));
  // A .qer file is read as binary, but the model keeps the name with .qel, so a later save writes
  // a .qel file.
  const struct {
    const char* Name;
    const char* Kept;
  } cases[] = {{"m.qex", "m.qex"}, {"m.qel", "m.qel"}, {"m.qer", "m.qel"}};
  for (const auto& c : cases) {
    TModel model;
    ReadModelFile(model, (folder / c.Name).string());
    EXPECT_EQ("Shop", model.Stamp.ModelName) << c.Name;
    EXPECT_EQ(12, model.DatabaseId) << c.Name;
    ASSERT_EQ(1, model.Entities.Count()) << c.Name;
    EXPECT_EQ("Customer", model.Entities[0]->Name) << c.Name;
    EXPECT_EQ((folder / c.Kept).string(), model.FileName) << c.Name;
    // Reading leaves Definition unset, whatever the form.
    EXPECT_EQ(nullptr, model.Definition) << "binding is the caller's";
  }
}

// A failure propagates with the reader's message; the caller shows it, not the reader.
TEST_F(ModelFilesTest, AReadFailurePropagatesAndShowsNothing) {
  // The text stops inside PROPERTIES, so the parser fails on reaching the end.
  WriteFile(folder / "bad.qex", "<?xml version=\"1.0\"?>\r\n<MODEL><PROPERTIES>");
  TModel model;
  try {
    ReadModelFile(model, (folder / "bad.qex").string());
    FAIL() << "no error";
  } catch (const EXmlParserError& e) {
    EXPECT_STREQ("Abnormally terminated", e.what());
  }
  // The name is set only by a successful read, so a failed read leaves the model unnamed.
  EXPECT_TRUE(model.FileName.empty());

  TModel other;
  // A missing file fails with the filesystem error rather than reading as an empty model.
  EXPECT_THROW(ReadModelFile(other, (folder / "none.qex").string()), fs::filesystem_error);
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(ModelFilesTest, ReplacesTheFileAndKeepsTheBackupWhenAsked) {
  const fs::path file = folder / "shop.qex";
  WriteFile(file, "old");
  // The backup of shop.qex is shop.~ex; an older backup is already there to show that it gets
  // overwritten.
  WriteFile(folder / "shop.~ex", "older");
  ReplaceFile(file.string(), "new", true);
  EXPECT_EQ("new", ReadFile(file));
  EXPECT_EQ("old", ReadFile(folder / "shop.~ex"));

  // Without a backup, the existing shop.~ex keeps the previous content "old".
  ReplaceFile(file.string(), "newer", false);
  EXPECT_EQ("newer", ReadFile(file));
  EXPECT_EQ("old", ReadFile(folder / "shop.~ex"));

  // A first write has nothing to keep.
  ReplaceFile((folder / "first.qel").string(), "bytes", true);
  EXPECT_EQ("bytes", ReadFile(folder / "first.qel"));
  // The listing proves that the first write made no backup and that no temporary file is left.
  EXPECT_EQ((std::vector<std::string>{"first.qel", "shop.qex", "shop.~ex"}), FilesInFolder());
}

TEST_F(ModelFilesTest, AMissingFolderFails) {
  EXPECT_THROW(ReplaceFile((folder / "missing" / "m.qel").string(), "x", true),
               fs::filesystem_error);
  // Nothing is created in the folder when the target's folder is missing.
  EXPECT_TRUE(FilesInFolder().empty());
}

// The new file keeps the previous one's permissions; the backup is the previous file.
// Through a symbolic link, the file it points at is replaced and backed up.
TEST_F(ModelFilesTest, ReplacingKeepsPermissionsAndBacksUpThroughALink) {
  const fs::path file = folder / "shop.qex";
  WriteFile(file, "old");
  // Permissions other than the defaults, so that carrying them over is visible.
  fs::permissions(file, static_cast<fs::perms>(0640));
  ReplaceFile(file.string(), "new", true);
  EXPECT_EQ("new", ReadFile(file));
  EXPECT_EQ(static_cast<fs::perms>(0640), fs::status(file).permissions());
  EXPECT_EQ("old", ReadFile(folder / "shop.~ex"));

  // The target is relative and resolves inside the folder.
  fs::create_symlink("shop.qex", folder / "link.qex");
  ReplaceFile((folder / "link.qex").string(), "linked", true);
  // The link stays a link and is not replaced by a regular file.
  EXPECT_TRUE(fs::is_symlink(folder / "link.qex"));
  EXPECT_EQ("linked", ReadFile(file));
  // The backup takes the target's name and holds its previous content "new"; the listing shows no
  // backup named after the link.
  EXPECT_EQ("new", ReadFile(folder / "shop.~ex"));
  EXPECT_EQ((std::vector<std::string>{"link.qex", "shop.qex", "shop.~ex"}), FilesInFolder());
}

TEST_F(ModelFilesTest, AReadOnlyFolderLeavesThePreviousFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  const fs::path file = folder / "m.qel";
  WriteFile(file, "previous");
  // Without write permission on the folder, no new file or backup can be created beside the old
  // one.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(ReplaceFile(file.string(), "new", true), fs::filesystem_error);
  // Restored so the checks below and TearDown can work in the folder.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ("previous", ReadFile(file));
  // Neither a backup nor a temporary file was left.
  EXPECT_EQ((std::vector<std::string>{"m.qel"}), FilesInFolder());
}

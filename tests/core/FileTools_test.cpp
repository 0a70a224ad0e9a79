/*
 * Checks backup naming and the backup move. Each test works in its own temporary folder named by
 * process id and test name, so concurrent runs and reruns do not collide. The expected names swap
 * the first character of the extension for a tilde, and a file without an extension gets .bak.
 * BackupFile leaves the model absent and its content under the backup name, even over an older
 * read-only backup.
 */
#include "core/FileTools.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class BackupFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = fs::temp_directory_path() /
            ("veltrand-backup-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
  }
  void TearDown() override {
    std::error_code ec;
    // Restores full owner rights on the folder before removing it. Errors go to ec, so teardown
    // never throws.
    fs::permissions(m_Dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_Dir, ec);
  }
  std::string Write(const std::string& name, const std::string& content) {
    std::ofstream(m_Dir / name) << content;
    return (m_Dir / name).string();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(m_Dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path m_Dir;
};

TEST_F(BackupFileTest, NamesFollowTheExtension) {
  EXPECT_EQ("/m/model.~ex", BackupFileName("/m/model.qex"));
  EXPECT_EQ("/m/model.~el", BackupFileName("/m/model.qel"));
  EXPECT_EQ("/m/model.bak", BackupFileName("/m/model"));
  // A dot in a folder name is not taken for an extension.
  EXPECT_EQ("/m/a.b/model.bak", BackupFileName("/m/a.b/model"));
}

TEST_F(BackupFileTest, ReplacesAReadOnlyOlderBackup) {
  std::string model = Write("model.qex", "new");
  std::string old = Write("model.~ex", "old");
  fs::permissions(old, fs::perms::owner_read, fs::perm_options::replace);
  BackupFile(model);
  EXPECT_FALSE(fs::exists(model));
  EXPECT_EQ("new", Read("model.~ex"));
}

TEST_F(BackupFileTest, FileWithoutExtensionGetsBak) {
  std::string model = Write("model", "content");
  BackupFile(model);
  EXPECT_EQ("content", Read("model.bak"));
}

TEST_F(BackupFileTest, MissingFileDoesNothing) {
  BackupFile((m_Dir / "absent.qel").string());
  // A missing source creates nothing in the folder.
  EXPECT_TRUE(fs::is_empty(m_Dir));
}

}  // namespace

/*
 * Tests WriteFileAtomic and TAtomicFile, which write into a temporary file in the target's folder
 * and replace the target only on commit. Each test works in a fresh folder made by mkdtemp in
 * SetUp. TearDown gives the owner full rights on everything before removing it, since one test
 * makes a folder read-only. The tests check the content, the resulting permissions under given
 * umasks, that no temporary is left after failures or drops, symbolic links, and which path and
 * error code a failure reports.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets the file mode mask for a test and restores it.
class TUmaskGuard {
 public:
  // umask returns the previous mask, which is saved for the destructor; copying is deleted so it
  // is restored only once.
  explicit TUmaskGuard(mode_t mask) : m_Saved(::umask(mask)) {}
  TUmaskGuard(const TUmaskGuard&) = delete;
  TUmaskGuard& operator=(const TUmaskGuard&) = delete;
  ~TUmaskGuard() { ::umask(m_Saved); }

 private:
  mode_t m_Saved;
};

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer.
    std::string pattern = (fs::temp_directory_path() / "veltrand_atomic.XXXXXX").string();
    ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
    m_Folder = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Owner rights are added first because a 0555 folder would block removing its entries; links
    // are skipped so their targets are not changed, and the error_code forms keep teardown from
    // throwing.
    for (const auto& e : fs::recursive_directory_iterator(m_Folder, ec))
      if (!e.is_symlink())
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_Folder, ec);
  }

  static std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static fs::perms PermsOf(const fs::path& file) {
    // The mask keeps only the permission bits of the mode.
    return fs::status(file).permissions() & fs::perms::mask;
  }
  // Names in a folder, sorted; a temporary file left behind shows up here.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path m_Folder;
};

// With mask 027 a new file ends up 0640, i.e. 0666 less the masked bits.
TEST_F(AtomicFileTest, ANewFileGetsTheContentAndWhatTheMaskLeaves) {
  TUmaskGuard mask(027);
  const fs::path file = m_Folder / "new.txt";
  WriteFileAtomic(file, "content");
  EXPECT_EQ("content", ReadFile(file));
  EXPECT_EQ(static_cast<fs::perms>(0640), PermsOf(file));
  EXPECT_EQ(std::vector<std::string>{"new.txt"}, Names(m_Folder));
}

// Under mask 077 the explicit 0644 still appears, so the given mode is not reduced by the mask.
TEST_F(AtomicFileTest, ANewFileGetsTheGivenPermissionsWhateverTheMask) {
  TUmaskGuard mask(077);
  const fs::path file = m_Folder / "settings.ini";
  WriteFileAtomic(file, "a=1", static_cast<fs::perms>(0644));
  EXPECT_EQ(static_cast<fs::perms>(0644), PermsOf(file));
}

// The longer previous content shows the file is replaced, with no old tail left, and the existing
// 0640 wins over the 0600 given for new files.
TEST_F(AtomicFileTest, ReplacingKeepsTheTargetsPermissions) {
  TUmaskGuard mask(022);
  const fs::path file = m_Folder / "model.qel";
  WriteFile(file, "a much longer previous content");
  fs::permissions(file, static_cast<fs::perms>(0640));
  WriteFileAtomic(file, "new", static_cast<fs::perms>(0600));  // only for new files
  EXPECT_EQ("new", ReadFile(file));
  EXPECT_EQ(static_cast<fs::perms>(0640), PermsOf(file));
  EXPECT_EQ(std::vector<std::string>{"model.qel"}, Names(m_Folder));
}

TEST_F(AtomicFileTest, ContentLargerThanTheBufferArrivesWhole) {
  std::string big;
  // About 300 KiB, written in 1000-byte pieces.
  for (int i = 0; big.size() < 300 * 1024; ++i) big += std::to_string(i) + "\r\n";
  const fs::path file = m_Folder / "big.sql";
  WriteFileAtomic(file, [&](TAtomicFile& f) {
    for (std::size_t at = 0; at < big.size(); at += 1000)
      f.Write(std::string_view(big).substr(at, 1000));
  });
  EXPECT_EQ(big, ReadFile(file));
}

// The writer fails after a part (more than one buffer, so bytes reached the temporary
// file), or the file is dropped without Commit: the previous file stays, nothing is left.
TEST_F(AtomicFileTest, AFailureInTheMiddleLeavesThePreviousFileAndNoTemporary) {
  const fs::path file = m_Folder / "out.sql";
  WriteFile(file, "previous");
  const std::string part(200 * 1024, 'x');
  // The writer's exception propagates out of WriteFileAtomic; while writing, the temporary already
  // exists in the target's folder.
  EXPECT_THROW(WriteFileAtomic(file,
                               [&](TAtomicFile& f) {
                                 f.Write(part);
                                 EXPECT_TRUE(fs::exists(f.TemporaryPath()));
                                 EXPECT_EQ(m_Folder, f.TemporaryPath().parent_path());
                                 throw std::runtime_error("writer failed");
                               }),
               std::runtime_error);
  EXPECT_EQ("previous", ReadFile(file));
  EXPECT_EQ(std::vector<std::string>{"out.sql"}, Names(m_Folder));

  {
    // Closed but never committed: leaving the scope must discard the temporary.
    TAtomicFile dropped(file);
    dropped.Write(part);
    dropped.Close();
  }
  EXPECT_EQ("previous", ReadFile(file));
  EXPECT_EQ(std::vector<std::string>{"out.sql"}, Names(m_Folder));

  {
    // A new target that is never committed must not be created at all.
    TAtomicFile dropped(m_Folder / "never.txt");
    dropped.Write("x");
  }
  EXPECT_EQ(std::vector<std::string>{"out.sql"}, Names(m_Folder));
}

TEST_F(AtomicFileTest, AMissingFolderIsNamedInTheError) {
  const fs::path folder = m_Folder / "missing";
  try {
    // The error must name the missing folder in path1, with ENOENT and readable text, and the
    // folder must not be created.
    WriteFileAtomic(folder / "out.sql", "text");
    FAIL() << "no error";
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(folder, e.path1());
    EXPECT_EQ(std::errc::no_such_file_or_directory, e.code());
    EXPECT_NE(std::string::npos, std::string(e.what()).find("the folder does not exist"))
        << e.what();
  }
  EXPECT_FALSE(fs::exists(folder));
}

// A folder of the target's name, or a target without a name: nothing is replaced.
TEST_F(AtomicFileTest, ATargetThatIsNoFileIsRefused) {
  fs::create_directory(m_Folder / "dir");
  WriteFile(m_Folder / "dir" / "inside", "kept");
  // A directory as target throws and leaves its contents alone; a path ending in an empty
  // component has no file name and also throws.
  EXPECT_THROW(WriteFileAtomic(m_Folder / "dir", "text"), fs::filesystem_error);
  EXPECT_EQ("kept", ReadFile(m_Folder / "dir" / "inside"));
  EXPECT_EQ(std::vector<std::string>{"dir"}, Names(m_Folder));
  EXPECT_THROW(WriteFileAtomic(m_Folder / "dir" / "", "text"), fs::filesystem_error);
  EXPECT_EQ(std::vector<std::string>{"inside"}, Names(m_Folder / "dir"));
}

// Writing through the link changes the file it points to; the link stays a link and the real file
// keeps 0640.
TEST_F(AtomicFileTest, ASymbolicLinkIsFollowedAndStays) {
  const fs::path real = m_Folder / "real.txt";
  const fs::path link = m_Folder / "link.txt";
  WriteFile(real, "previous");
  fs::permissions(real, static_cast<fs::perms>(0640));
  fs::create_symlink("real.txt", link);
  WriteFileAtomic(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ("new", ReadFile(real));
  EXPECT_EQ(static_cast<fs::perms>(0640), PermsOf(real));
  EXPECT_EQ((std::vector<std::string>{"link.txt", "real.txt"}), Names(m_Folder));
}

// Write after Close throws logic_error, yet Commit still publishes the bytes written before Close.
TEST_F(AtomicFileTest, WritingAfterCloseIsAnError) {
  TAtomicFile file(m_Folder / "x");
  file.Write("a");
  file.Close();
  EXPECT_THROW(file.Write("b"), std::logic_error);
  file.Commit();
  EXPECT_EQ("a", ReadFile(m_Folder / "x"));
}

// Runs check in a child process without the superuser's rights (folder permissions do not
// bind root) and returns its exit code; directly when not root.
int RunUnprivileged(const std::function<int()>& check) {
  // Without root, check runs in this process.
  if (::geteuid() != 0) return check();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group is dropped before the user, since after setuid the setgid call would be refused;
    // exit code 90 reports that failure.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // 91 when the child did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 91;
}

TEST_F(AtomicFileTest, AReadOnlyFolderLeavesThePreviousFile) {
  const fs::path folder = m_Folder / "ro";
  fs::create_directory(folder);
  const fs::path file = folder / "out.sql";
  WriteFile(file, "previous");
  fs::permissions(file, static_cast<fs::perms>(0666));
  // The outer folder is opened to everyone so the unprivileged child can reach ro, and the file is
  // writable by all, so the failure can only come from the 0555 folder.
  fs::permissions(m_Folder, static_cast<fs::perms>(0755));
  fs::permissions(folder, static_cast<fs::perms>(0555));
  const int result = RunUnprivileged([&] {
    try {
      WriteFileAtomic(file, "new");
      return 1;
    } catch (const fs::filesystem_error& e) {
      // 0 only for permission_denied naming the folder; 1 means no error, 2 a different one, 3
      // another exception type.
      return e.code() == std::errc::permission_denied && e.path1() == folder ? 0 : 2;
    } catch (...) {
      return 3;
    }
  });
  EXPECT_EQ(0, result);
  EXPECT_EQ("previous", ReadFile(file));
  EXPECT_EQ(std::vector<std::string>{"out.sql"}, Names(folder));
}

}  // namespace

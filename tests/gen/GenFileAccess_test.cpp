// The file macros read and write only inside the trusted folders: the generator's folder,
// the output folder and the folders allowed explicitly, after symbolic links and ".."
// are resolved.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gen/GenTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder named after the process id and the test, so parallel runs and
// separate tests never share files.
class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Root = fs::temp_directory_path() /
             ("veltrand_access_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that stopped before TearDown.
    fs::remove_all(m_Root);
    // model/ is the generator's folder, out/ the output folder, defs/ an allowed folder;
    // outside/ and model-twin/ are trusted by nobody.
    for (const char* folder : {"model/sub", "out", "defs", "outside", "model-twin"})
      fs::create_directories(m_Root / folder);
    // Names inside the output file's folder are allowed. SetFolder also sets the base for relative
    // names, which is why "part.sql" means model/part.sql.
    Bed.Gen.SetOutputFileName((m_Root / "out" / "script.sql").string());
    Bed.Gen.SetFolder((m_Root / "model").string());
    Bed.Gen.AllowFileAccess((m_Root / "defs").string());
    // TEMPLATETOFILE writes this one-line template; the file receives "written" with a "\r\n" line
    // end.
    Bed.AddTemplate(tlModel, "Body", "written");
    // Each file's text names its own path, so a read shows which file was actually opened.
    for (const char* file : {"model/part.sql", "out/part.sql", "defs/part.sql",
                             "outside/secret.txt", "model-twin/secret.txt"})
      Write(file, std::string("text of ") + file);
  }
  void TearDown() override { fs::remove_all(m_Root); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(m_Root / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(m_Root / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Path(const std::string& name) const { return (m_Root / name).string(); }
  // The first line of the error, or "(no error)".
  std::string ErrorOf(const std::string& text) {
    try {
      Bed.Gen.Expand(text);
    } catch (const ECalcError& e) {
      // Only the first line is compared; whatever follows the first "\r" is dropped.
      return e.Message().substr(0, e.Message().find('\r'));
    }
    return "(no error)";
  }
  // The message quotes the path as the base folder joined with the given name, before ".." or
  // links are resolved, as the expected paths below show.
  static std::string Refused(const std::string& file) {
    return "File \"" + file +
           "\" is outside the folders templates may use (the model's folder, the output folder, "
           "the definition folders and the folders allowed in the settings or with "
           "--allow-file-access)";
  }

  fs::path m_Root;
  TGenTestBed Bed;
};

// "." and ".." are resolved before the check, so each name lands on a file in an allowed folder,
// even when it passes through sub/ or starts from model/.
TEST_F(FileAccessTest, ReadsInsideTheTrustedFolders) {
  const struct {
    std::string Name;
    std::string Text;
  } cases[] = {
      {"part.sql", "text of model/part.sql"},
      {"sub/../part.sql", "text of model/part.sql"},
      {"./sub/./../part.sql", "text of model/part.sql"},
      {"../out/part.sql", "text of out/part.sql"},
      {Path("defs/part.sql"), "text of defs/part.sql"},
      {Path("model/sub/../../defs/part.sql"), "text of defs/part.sql"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Text, Bed.Gen.Expand("INCLUDEFROMFILE('" + c.Name + "')")) << c.Name;
}

TEST_F(FileAccessTest, RefusesNamesThatLeaveThem) {
  // Both links sit inside model/ but point into outside/, so their names look allowed until the
  // links are followed.
  fs::create_symlink(m_Root / "outside" / "secret.txt", m_Root / "model" / "link.txt");
  fs::create_directory_symlink(m_Root / "outside", m_Root / "model" / "linked-folder");
  const struct {
    std::string Name;
    std::string Resolved;
  } cases[] = {
      {"/etc/passwd", "/etc/passwd"},
      {"../outside/secret.txt", Path("model/../outside/secret.txt")},
      {"sub/../../outside/secret.txt", Path("model/sub/../../outside/secret.txt")},
      {Path("outside/secret.txt"), Path("outside/secret.txt")},
      // A folder whose name merely starts with a trusted one.
      {"../model-twin/secret.txt", Path("model/../model-twin/secret.txt")},
      // Links are followed: what they point at must be trusted.
      {"link.txt", Path("model/link.txt")},
      {"linked-folder/secret.txt", Path("model/linked-folder/secret.txt")},
      // ".." after a link climbs from where the link points, as the system does.
      {"linked-folder/../outside/secret.txt", Path("model/linked-folder/../outside/secret.txt")},
  };
  // TEMPLATEFROMFILE takes the name unquoted, yet both macros refuse every case with the same
  // message.
  for (const auto& c : cases) {
    EXPECT_EQ(Refused(c.Resolved), ErrorOf("INCLUDEFROMFILE('" + c.Name + "')")) << c.Name;
    EXPECT_EQ(Refused(c.Resolved), ErrorOf("TEMPLATEFROMFILE(x, " + c.Name + ")")) << c.Name;
  }
}

TEST_F(FileAccessTest, WritesOnlyInsideAndLeavesOtherFilesAsTheyWere) {
  // A relative name is written into model/ and a full path into out/; on success the macro expands
  // to empty text.
  EXPECT_EQ("", Bed.Gen.Expand("TEMPLATETOFILE(Body, 'new.sql')"));
  EXPECT_EQ("written\r\n", Read("model/new.sql"));
  EXPECT_EQ("", Bed.Gen.Expand("TEMPLATETOFILE(Body, '" + Path("out/new.sql") + "')"));
  EXPECT_EQ("written\r\n", Read("out/new.sql"));

  // The link, the existing file and a new name outside are all refused. Afterwards the outside
  // file keeps its text, no file is created, and the link is still a link.
  fs::create_symlink(m_Root / "outside" / "secret.txt", m_Root / "model" / "link.txt");
  for (const std::string& name : {std::string("../outside/secret.txt"), Path("outside/secret.txt"),
                                  std::string("link.txt"), std::string("../outside/created.txt")}) {
    EXPECT_NE("(no error)", ErrorOf("TEMPLATETOFILE(Body, '" + name + "')")) << name;
  }
  EXPECT_EQ("text of outside/secret.txt", Read("outside/secret.txt"));
  EXPECT_FALSE(fs::exists(m_Root / "outside" / "created.txt"));
  EXPECT_TRUE(fs::is_symlink(m_Root / "model" / "link.txt"));
}

TEST_F(FileAccessTest, AllowedFoldersWidenTheRuleAndClearingNarrowsIt) {
  EXPECT_NE("(no error)", ErrorOf("INCLUDEFROMFILE('../outside/secret.txt')"));
  // A folder given with a trailing "/" still matches the file under it.
  Bed.Gen.AllowFileAccess(Path("outside") + "/");
  EXPECT_EQ("text of outside/secret.txt",
            Bed.Gen.Expand("INCLUDEFROMFILE('../outside/secret.txt')"));
  // Clearing removes the allowed folders, defs/ included, but the model's own folder still works.
  Bed.Gen.ClearFileAccess();
  EXPECT_NE("(no error)", ErrorOf("INCLUDEFROMFILE('" + Path("defs/part.sql") + "')"));
  EXPECT_EQ("text of model/part.sql", Bed.Gen.Expand("INCLUDEFROMFILE('part.sql')"));
}

// A link inside a trusted folder to a file inside one is followed.
TEST_F(FileAccessTest, LinksBetweenTrustedFoldersAreFollowed) {
  fs::create_symlink(m_Root / "defs" / "part.sql", m_Root / "model" / "defs-part.sql");
  EXPECT_EQ("text of defs/part.sql", Bed.Gen.Expand("INCLUDEFROMFILE('defs-part.sql')"));
  // The link points at outside/, so ".." climbs to the test root and the name ends in
  // model/part.sql, which is allowed.
  fs::create_directory_symlink(m_Root / "outside", m_Root / "model" / "linked-folder");
  EXPECT_EQ("text of model/part.sql",
            Bed.Gen.Expand("INCLUDEFROMFILE('linked-folder/../model/part.sql')"));
}

TEST_F(FileAccessTest, ATemplateFileThatIncludesItselfIsNamed) {
  // The file includes itself by its relative name. The error quotes its full path and the depth
  // limit from tsablona::kMaxDepth.
  Write("model/self.tpl", "@TEMPLATEFROMFILE(x, self.tpl)");
  EXPECT_EQ("Template file \"" + Path("model/self.tpl") + "\" calls itself (nested deeper than " +
                std::to_string(tsablona::kMaxDepth) + " levels)",
            ErrorOf("TEMPLATEFROMFILE(x, self.tpl)"));
}

TEST_F(FileAccessTest, OnlyPlainFilesAreRead) {
  // sub is a folder inside model/, so it passes the folder check and is refused only for not being
  // a file.
  EXPECT_EQ("\"" + Path("model/sub") + "\" is not a file", ErrorOf("INCLUDEFROMFILE('sub')"));
}

}  // namespace

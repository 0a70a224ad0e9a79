// Real paths and folder containment: ".." and links resolved as the system resolves them.

#include "platform/RealPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

// Containment compares whole path parts: "/a/bc" is not within "/a/b", a trailing slash on the
// folder changes nothing, a folder is within itself, and every path is within "/".
TEST(RealPathTest, ContainmentComparesWholeParts) {
  const struct {
    const char* File;
    const char* Folder;
    bool Within;
  } cases[] = {
      {"/a/b/c.sql", "/a/b", true},   {"/a/b", "/a/b", true},      {"/a/b/c.sql", "/a/b/", true},
      {"/a/bc/x.sql", "/a/b", false}, {"/a/x.sql", "/a/b", false}, {"/etc/passwd", "/", true},
      {"/a", "/a/b", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Within, IsWithinFolder(c.File, c.Folder)) << c.File << " in " << c.Folder;
}

TEST(RealPathTest, ResolvesDotsAndLinksOfExistingPartsOnly) {
  // The process id in the folder name keeps concurrent runs of the test from sharing one tree.
  const fs::path root =
      fs::temp_directory_path() / ("veltrand_realpath_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "in" / "sub");
  fs::create_directories(root / "out");
  fs::create_directory_symlink(root / "out", root / "in" / "link");
  // Expectations are built from the resolved root, because the temporary folder itself may be
  // reached through a link.
  const fs::path real = *RealPath(root);
  EXPECT_EQ(real / "in" / "x.sql", *RealPath(root / "in" / "sub" / ".." / "x.sql"));
  EXPECT_EQ(real / "out" / "x.sql", *RealPath(root / "in" / "link" / "x.sql"));
  // The ".." is applied after the link is followed, so it leaves "out" and lands in the root, not
  // back in "in".
  EXPECT_EQ(real / "x.sql", *RealPath(root / "in" / "link" / ".." / "x.sql"));
  // The part "new" does not exist, so it and what follows are kept as written, with only "."
  // dropped.
  EXPECT_EQ(real / "in" / "new" / "y.sql", *RealPath(root / "in" / "new" / "." / "y.sql"));
  EXPECT_TRUE(RealPathIsWithin(root / "in" / "sub" / "x.sql", root / "in"));
  EXPECT_FALSE(RealPathIsWithin(root / "in" / "link" / "x.sql", root / "in"));
  EXPECT_FALSE(RealPathIsWithin(root / "in" / ".." / "x.sql", root / "in"));
  fs::remove_all(root);
}

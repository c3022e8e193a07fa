// Installation as a user or a distribution does it: `cmake --install` into a temporary
// prefix, and the Debian package that `cpack` makes, unpacked into a temporary root. The
// programs run from there, the desktop entry passes desktop-file-validate, the icons are PNG
// files of their sizes and the manual pages format without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/paths.h"

namespace {

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

// Runs a shell command; out gets its standard output alone.
int Output(const std::string& command, std::string* out) {
  out->clear();
  return RunCommand(command, out);
}

// The checks of an installed tree below prefix (".../usr" for the package).
void CheckInstalledTree(const std::string& prefix) {
  std::string out;
  EXPECT_EQ(Output(Quoted(prefix + "/bin/zyt") + " --version", &out), 0);
  EXPECT_EQ(out, "zyt " ZYT_VERSION "\n");
  EXPECT_EQ(
      Output("env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(prefix + "/bin/zytpack") + " --help",
             &out),
      0);
  EXPECT_EQ(out.rfind("usage: zytpack [PACK_FOLDER]", 0), 0u) << out;
  // zyt finds its companion for the music command in lib/zyt/, which then reports the
  // missing module itself.
  EXPECT_TRUE(std::filesystem::exists(prefix + "/lib/zyt/zyt-media"));
  EXPECT_NE(Output(Quoted(prefix + "/bin/zyt") + " music /nonexistent.it 2>&1", &out), 0);
  EXPECT_NE(out.find("/nonexistent.it"), std::string::npos) << out;
  EXPECT_EQ(out.find("cannot start zyt-media"), std::string::npos) << out;

  if (HaveProgram("desktop-file-validate")) {
    EXPECT_EQ(Output("desktop-file-validate " +
                         Quoted(prefix + "/share/applications/zytpack.desktop") + " 2>&1",
                     &out),
              0);
    EXPECT_EQ(out, "");
  } else {
    ADD_FAILURE() << "desktop-file-validate is not installed (desktop-file-utils)";
  }

  for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256"}) {
    SCOPED_TRACE(size);
    std::string icon = prefix + "/share/icons/hicolor/" + size + "x" + size + "/apps/zytpack.png";
    ASSERT_EQ(Output("identify -format '%m %wx%h %[channels]' " + Quoted(icon), &out), 0);
    EXPECT_EQ(out, std::string("PNG ") + size + "x" + size + " srgba");
  }

  for (const char* page : {"/share/man/man1/zyt.1.gz", "/share/man/man6/zytpack.6.gz"}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(Output("gzip -t " + Quoted(prefix + page) + " && gzip -dc " + Quoted(prefix + page) +
                         " | groff -man -ww -z 2>&1",
                     &out),
              0);
    EXPECT_EQ(out, "");
  }
}

TEST(Install, IntoATemporaryPrefix) {
  std::string prefix = MakeTempDir("install-prefix");
  std::string out;
  ASSERT_EQ(
      Output("cmake --install " + Quoted(ZYT_BUILD_DIR) + " --prefix " + Quoted(prefix) + " 2>&1",
             &out),
      0)
      << out;
  CheckInstalledTree(prefix);
}

TEST(Install, DebianPackageWithItsDependencies) {
  if (!HaveProgram("dpkg-deb") || !HaveProgram("dpkg-shlibdeps")) {
    GTEST_SKIP() << "not a Debian system";
  }
  std::string folder = MakeTempDir("install-package");
  std::string out;
  ASSERT_EQ(Output("cpack -G DEB -B " + Quoted(folder) + " --config " +
                       Quoted(std::string(ZYT_BUILD_DIR) + "/CPackConfig.cmake") + " 2>&1",
                   &out),
            0)
      << out;
  ASSERT_EQ(Output("ls " + Quoted(folder) + "/*.deb", &out), 0);
  std::string package = out.substr(0, out.find('\n'));

  ASSERT_EQ(Output("dpkg-deb --field " + Quoted(package) + " Depends", &out), 0);
  for (const char* library : {"libsdl2-2.0-0", "libopenmpt0", "libpng16-16", "libgl1"}) {
    EXPECT_NE(out.find(library), std::string::npos) << library << " not in: " << out;
  }

  ASSERT_EQ(Output("dpkg-deb --field " + Quoted(package) + " Recommends", &out), 0);
  EXPECT_NE(out.find("unifont"), std::string::npos) << out;

  std::string root = folder + "/root";
  ASSERT_EQ(Output("dpkg-deb -x " + Quoted(package) + " " + Quoted(root), &out), 0);
  CheckInstalledTree(root + "/usr");
  EXPECT_TRUE(std::filesystem::exists(root + "/usr/share/doc/zytpack/copyright"));

  // Debian's own checker finds no error in the package (warnings and notes are its advice).
  if (!HaveProgram("lintian")) {
    ADD_FAILURE() << "lintian is not installed";
    return;
  }
  Output("lintian --tag-display-limit 0 " + Quoted(package) + " 2>&1", &out);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
  }
}

}  // namespace

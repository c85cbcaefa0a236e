/*
 * Runs CMakefileWriter on projects filled in a BuildTest temp directory and compares its output,
 * with CR LF turned into LF, against golden files read from APP_BUILD_DATA. GnuProject or
 * BorlandProject fills the shared project before Write runs a fresh writer. The outcome is then
 * read from the written files, from the host's call log and from the recorded message boxes.
 * Failure cases expect a single box, no "clear" call on the host, and PATH left as it was.
 */
#include <sys/stat.h>

#include "app/build/borland_names.h"
#include "app/build/makefile_names.h"
#include "app/build/makefile_writer.h"
#include "platform/sys/environment.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "tests/app_build/build_fixture.h"
#include "tests/support/hostile_names.h"
#include "tests/support/test_support.h"

namespace {

// APP_BUILD_DATA names the directory that holds the expected makefiles and base.mak.
std::string Golden(const std::string& name) {
  return mirt_test::ReadFile(std::string(APP_BUILD_DATA) + "/" + name);
}

// Text-mode files: every line ends with CR LF; returns the text with LF.
std::string Lf(const std::string& crlf) {
  std::string out;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\n') {
      // A bare LF is reported as a failure but the loop goes on, so the rest of the text is still
      // compared.
      EXPECT_TRUE(i > 0 && crlf[i - 1] == '\r') << "bare LF at " << i;
    }
    // A CR is dropped only when an LF follows it, so a stray lone CR stays in and shows up in the
    // comparison.
    if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
    out += crlf[i];
  }
  return out;
}

std::string PathValue() {
  char buf[16384];
  DWORD n = GetEnvironmentVariable("PATH", buf, sizeof buf);
  // A result not below the 16384-byte buffer is taken as an empty value rather than a truncated
  // one.
  return std::string(buf, n < sizeof buf ? n : 0);
}

class MakefileWriterTest : public BuildTest {
 protected:
  void GnuProject() {
    project.SetCompiler("xscale-elf-gcc");
    project.SetLinker("xscale-elf-ld");
    project.SetAssembler("xscale-elf-as");
    project.SetCFlags("-O2 -g");
    project.SetAsmFlags("-mcpu=xscale");
    project.SetLinkFlags("-static -Map Mapfile --cref ");
    project.SetExeFile("demo.elf");
    project.SetToolDir("C:\\cyg\\usr\\local\\bin");
    project.SetObjSuffix("o");
    project.AddLibrary("m");
    project.AddLibrary("c");
    project.AddObjectFile("start.o");
    project.AddObjectFile("crt.o");
    project.AddSourceFile("main.c");
    project.AddSourceFile("sub\\util.cpp");
  }
  // Unlike the GNU project, this sets up an installation directory holding base.mak and a tool
  // directory taken from the tools field.
  void BorlandProject() {
    project.SetCompiler("bcc");
    project.SetLinker("tlink");
    project.SetAssembler("tasm");
    project.SetPascalCompiler("bpc");
    project.SetCFlags("-ml -v");
    project.SetLinkFlags("/v");
    project.SetAsmFlags("/zi");
    project.SetPasFlags("-$D+");
    project.SetObjSuffix("obj");
    project.SetExeFile("demo.exe");
    project.SetIncDirs("c:\\bc\\include");
    project.SetLibDirs("c:\\bc\\lib;c:\\kalven\\lib");
    project.SetToolDir(tools.c_str());
    project.AddLibrary("qj8.lib");
    project.AddLibrary("mathl.lib");
    project.AddObjectFile("c0l.obj");
    project.AddSourceFile("main.c");
    project.AddSourceFile("sub\\util.cpp");
    install = mirt_test::MakeTempDir("install");
    mirt_test::WriteFile(install + "/base.mak", Golden("base.mak"));
    baseName = "base.mak";
    // The project keeps a pointer into baseName's storage, so baseName must stay unchanged while
    // the writer runs.
    project.environment.baseMakefile = baseName.data();
  }
  // Each call builds a new writer, so a second call repeats the whole write, PATH handling
  // included.
  void Write() {
    CMakefileWriter writer(project, host);
    writer.SetInstallationDir(install);
    writer.WriteMakefile(MakefilePathOf(project).c_str());
  }
  // Every recorded box must carry the "MIRT Error" caption; the texts come back in the order they
  // were shown.
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& r : plat::MessageBoxRecords()) {
      EXPECT_EQ(r.caption, "MIRT Error");
      texts.push_back(r.text);
    }
    return texts;
  }

  CRecordingHost host;
  std::string install, baseName;
  std::string tools = "/opt/bc/bin";
};

// The GNU toolchain writes "Makefile" and no objects file, and the host sees save then clear.
TEST_F(MakefileWriterTest, GnuMakefile) {
  GnuProject();
  Write();
  EXPECT_EQ(Lf(mirt_test::ReadFile(InProject("Makefile"))), Golden("gnu.Makefile"));
  EXPECT_FALSE(plat::FileExists(InProject("objects")));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"save", "clear"}));
  EXPECT_TRUE(BoxTexts().empty());
}

// A Makefile already present is left alone, because the Borland output goes to demo.mak and
// objects.
TEST_F(MakefileWriterTest, BorlandMakefileObjectsAndBase) {
  BorlandProject();
  mirt_test::WriteFile(InProject("Makefile"), "untouched");
  Write();
  EXPECT_EQ(Lf(mirt_test::ReadFile(InProject("demo.mak"))), Golden("borland.mak"));
  EXPECT_EQ(Lf(mirt_test::ReadFile(InProject("objects"))), Golden("borland.objects"));
  EXPECT_EQ(mirt_test::ReadFile(InProject("Makefile")), "untouched");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"save", "clear"}));
  EXPECT_TRUE(BoxTexts().empty());
}

// A project file that already lists a name the Borland-style files cannot
// carry gets neither file: the box names the file and the reason. Names
// they can carry are written as they are.
TEST_F(MakefileWriterTest, BorlandFilesAreNotWrittenForANameTheyCannotCarry) {
  // Each pass resets the project, the call log, the boxes and the earlier output, so a refusal
  // cannot pass on files or calls left by the previous name.
  for (const mirt_test::HostileName& hostile : mirt_test::HostileSourceNames()) {
    SCOPED_TRACE(hostile.what);
    ResetProject(project);
    project.SetProjectDir(dir.c_str());
    BorlandProject();
    project.AddSourceFile(hostile.name.c_str());
    host.calls.clear();
    plat::ClearMessageBoxRecords();
    remove(InProject("demo.mak").c_str());
    remove(InProject("objects").c_str());
    Write();
    std::string object = ObjectNameOf(hostile.name.c_str(), "obj");
    if (hostile.borlandProblem) {
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{BorlandNameMessage(RefusedName::kFile, hostile.name,
                                                                        hostile.borlandProblem)});
      EXPECT_FALSE(plat::FileExists(InProject("demo.mak")));
      EXPECT_FALSE(plat::FileExists(InProject("objects")));
      // A refused name stops the writer before it saves anything, so the host gets no call at all.
      EXPECT_TRUE(host.calls.empty());
    } else {
      EXPECT_TRUE(BoxTexts().empty());
      // In demo.mak the object name is followed by a blank and a line end. The objects file lists
      // the extra objects first, then one object per source in order, each followed by a blank.
      EXPECT_NE(Lf(mirt_test::ReadFile(InProject("demo.mak"))).find(" " + object + " \n"), std::string::npos);
      EXPECT_EQ(Lf(mirt_test::ReadFile(InProject("objects"))),
                "c0l.obj main.obj sub\\util.obj " + object + " \n");
    }
  }
}

TEST_F(MakefileWriterTest, BorlandFilesAreNotWrittenForAProgramNameTheyCannotCarry) {
  constexpr auto kProgram = "my demo.exe";
  BorlandProject();
  project.SetExeFile(kProgram);
  Write();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            BorlandNameMessage(RefusedName::kProgram, kProgram, "contains a blank")});
  EXPECT_FALSE(plat::FileExists(InProject("my demo.mak")));
  EXPECT_FALSE(plat::FileExists(InProject("objects")));
}

// A 5000-character flag and 300 long source names have to come through whole. The GNU rule turns
// the backslash into a slash and makes each object depend on Makefile.cflags. An empty library
// list gives "LIBS = " and no -l option.
TEST_F(MakefileWriterTest, EmptyListsAndAProjectThatOutgrowsFixedBuffers) {
  GnuProject();
  project.libs.RemoveAll();
  std::string longFlags(5000, 'x');
  project.SetCFlags(("-D" + longFlags).c_str());
  for (int i = 0; i < 300; ++i)
    project.AddSourceFile(("src\\module_with_a_long_name_" + std::to_string(i) + ".c").c_str());
  Write();
  std::string text = Lf(mirt_test::ReadFile(InProject("Makefile")));
  EXPECT_NE(text.find("\nLIBS = \n"), std::string::npos);
  EXPECT_EQ(text.find(" -l"), std::string::npos);
  EXPECT_NE(text.find("CFLAGS = -D" + longFlags + "\n"), std::string::npos);
  EXPECT_NE(
      text.find("src/module_with_a_long_name_299.o: src/module_with_a_long_name_299.c Makefile.cflags\n"),
      std::string::npos);
}

TEST_F(MakefileWriterTest, BaseMakefileOfOneWholeBlockIsCopiedWhole) {
  BorlandProject();
  // 2047 bytes plus the newline make one 2048-byte block, which must come out at the end of
  // demo.mak in full.
  std::string block(2047, 'b');
  block += '\n';
  mirt_test::WriteFile(install + "/base.mak", block);
  Write();
  std::string mak = Lf(mirt_test::ReadFile(InProject("demo.mak")));
  EXPECT_EQ(mak.substr(mak.size() - block.size()), block);
}

TEST_F(MakefileWriterTest, FailuresStopWithTheirBox) {
  struct Case {
    const char* what;
    const char* box;
    bool makWritten;
  } cases[] = {
      {"no base name", "No base makefile specified", false},
      {"base missing", nullptr, true},
      {"read-only", "Cannot create file (objects) - maybe directory is read-only?", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProject(project);
    project.SetProjectDir(dir.c_str());
    BorlandProject();
    host.calls.clear();
    plat::ClearMessageBoxRecords();
    remove(InProject("demo.mak").c_str());
    // Only the missing-base case has no fixed text, because its box names the path built from the
    // installation directory.
    std::string expected = c.box ? c.box : "Cannot open base make file (" + install + "/gone.mak)";
    // A file that cannot be written is named, with the reason.
    if (std::string(c.what) == "read-only") expected += "\n" + InProject("objects") + ": Permission denied";
    if (std::string(c.what) == "no base name") project.environment.baseMakefile = nullptr;
    if (std::string(c.what) == "base missing")
      project.environment.baseMakefile = const_cast<char*>("gone.mak");
    // Mode 0555 lets demo.mak stay absent only through the failure itself, because it was removed
    // above and the directory can no longer be written.
    if (std::string(c.what) == "read-only") chmod(dir.c_str(), 0555);
    std::string pathBefore = PathValue();
    Write();
    // Write access comes back before any assertion, so later cases and cleanup can still write
    // there.
    chmod(dir.c_str(), 0755);
    // Root ignores the mode bits, so the read-only case is not checked then.
    if (geteuid() == 0 && std::string(c.what) == "read-only") continue;  // root writes anyway
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{expected});
    EXPECT_EQ(PathValue(), pathBefore);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "clear"), 0);
    EXPECT_EQ(plat::FileExists(InProject("demo.mak")), c.makWritten);
    if (c.makWritten) {
      // With the base file missing, demo.mak still holds the generated part, up to where the
      // golden file's "# base" section starts.
      EXPECT_EQ(Lf(mirt_test::ReadFile(InProject("demo.mak"))),
                Golden("borland.mak").substr(0, Golden("borland.mak").find("# base")));
    }
  }
}

TEST_F(MakefileWriterTest, UnwritableMakefileIsReported) {
  GnuProject();
  // A directory named Makefile blocks the file, and the box adds the system reason "Is a
  // directory".
  ASSERT_EQ(mkdir(InProject("Makefile").c_str(), 0755), 0);  // a folder in the way
  std::string pathBefore = PathValue();
  Write();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"cannot create make file - maybe directory is read-only?\n" +
                                                 InProject("Makefile") + ": Is a directory"});
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(PathValue(), pathBefore);
}

// Two writes in a row must leave the tool directory at the head of PATH, followed by ":", and
// nowhere else in it.
TEST_F(MakefileWriterTest, ToolDirGoesOnThePathOnce) {
  GnuProject();
  project.SetToolDir("/opt/mirt-tools/bin");
  Write();
  Write();
  std::string path = PathValue();
  EXPECT_EQ(path.rfind("/opt/mirt-tools/bin:", 0), 0u);
  EXPECT_EQ(path.find("/opt/mirt-tools/bin", 1), std::string::npos);
}

}  // namespace

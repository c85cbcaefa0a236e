/*
 * Exercises ProjectData's Load and Save against real files in a temporary folder made for each
 * test. The fixture writes a mirt.cfg naming two environments, Gnu and Bcc, reads it into a
 * CEnvironmentList and hands that list to the project, so ENVIRON lines and FindEnvironment can
 * resolve names. Message boxes are captured by core_test and compared as kind and text; ClearBoxes
 * runs in SetUp and again before each looped case so no earlier box is counted. The tests cover
 * round trips of every field, the exact bytes saved, lenient reading of numbers and lists, version
 * and text checks that refuse a file, and failed saves that leave the old file as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "project/environment_list.h"
#include "project/keyvalue_file.h"
#include "project/project_data.h"
#include "tests/project/core_test_util.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/no_access_override.h"
#include "tests/support/test_support.h"

namespace {

using core_test::Boxes;
using core_test::CrLf;

std::vector<std::string> Entries(const ProjectFileList& list) {
  std::vector<std::string> names;
  // GetNext returns the entry at pos and moves pos on, ending with a null position. This walk uses
  // no ProjectData cursor, so it works on const lists.
  for (POSITION pos = list.GetHeadPosition(); pos;) names.push_back(std::string(list.GetNext(pos)));
  return names;
}

class ProjectFileTest : public testing::Test {
 protected:
  void SetUp() override {
    core_test::ClearBoxes();
    dir = mirt_test::MakeTempDir("prj");
    // Gnu has an empty BASEMAKEFILE and Bcc has "b.mak", which the round trip later checks through
    // environment.baseMakefile.
    std::string cfg = core_test::NewFile(
        "mirt.cfg", CrLf({"VERSION=MIRT-CFG0", "ENVIRON=Gnu", "SETTINGS=gnuopt.dll",
                          "BASEMAKEFILE=", "DEFAULTPROJECT=g.kpt", "ENVIRON=Bcc", "SETTINGS=tbcopt.dll",
                          "BASEMAKEFILE=b.mak", "DEFAULTPROJECT=b.kpt"}));
    environments.ReadConfigFile(cfg.c_str());
    project.SetEnvironmentList(&environments);
  }

  // Loads the bytes from a file of the given name in the fixture's folder.
  int LoadBytes(const std::string& bytes, int mode, const char* name = "demo.kpj") {
    // Returns Load's result, 1 when the file is taken and 0 when it is refused.
    std::string path = mirt_test::WriteFile(dir + "/" + name, bytes);
    project.SetFilePath(path.c_str());
    return project.Load(mode);
  }

  // A project with every field set and no value equal to a default.
  void Fill(ProjectData& p) {
    // Every value differs from a default, so a key lost in a round trip shows as a mismatch.
    // 3000000000 is above INT32_MAX and checks the unsigned range; "/kernel/" already ends in a
    // slash, which Load keeps as is; "/v /m " keeps its trailing blank.
    environments.FindEnvironment("Bcc", p.environment);
    p.SetExeFile("demo.exe");
    p.SetInsFile("demo.ins");
    p.SetIncDirs("/inc");
    p.SetLibDirs("/lib1;/lib2");
    p.SetUnitDirs("/units");
    p.SetToolDir("/tools/bin");
    p.SetKernelDir("/kernel/");
    p.SetMakeCommand("make");
    p.SetCompiler("bcc");
    p.SetPascalCompiler("bpc");
    p.SetAssembler("tasm");
    p.SetLinker("tlink");
    p.SetObjSuffix("obj");
    p.SetCFlags("-ml -v");
    p.SetAsmFlags("/zi");
    p.SetLinkFlags("/v /m ");
    p.SetPasFlags("-$D+");
    p.SetCardNumber(3);
    p.SetCardClass(kCardClassQJ);
    p.SetCardInterface(2);
    p.SetBaudRate(3000000000u);
    p.SetPcPort(1);
    p.SetDebuggeeNum(17);
    p.SetKernelNum(18);
    for (const char* n : {"main.c", "sub/util.cpp"}) p.AddSourceFile(n);
    p.AddHeaderFile("util.h");
    for (const char* n : {"emu.lib", "maths.lib"}) p.AddLibrary(n);
    p.AddObjectFile("start.obj");
  }

  void ExpectSameSettings(const ProjectData& a, const ProjectData& b) {
    // Compares the fifteen settings texts, the seven numbers and the four lists. exeFile, insFile,
    // environment and projectDir are left out because a template does not carry them.
    for (char* ProjectData::*f :
         {&ProjectData::incDirs, &ProjectData::libDirs, &ProjectData::unitDirs, &ProjectData::toolDir,
          &ProjectData::kernelDir, &ProjectData::makeCommand, &ProjectData::compiler,
          &ProjectData::pascalCompiler, &ProjectData::assembler, &ProjectData::linker,
          &ProjectData::objSuffix, &ProjectData::cFlags, &ProjectData::asmFlags, &ProjectData::linkFlags,
          &ProjectData::pasFlags}) {
      EXPECT_STREQ(a.*f, b.*f);
    }
    EXPECT_EQ(a.cardNumber, b.cardNumber);
    EXPECT_EQ(a.cardClass, b.cardClass);
    EXPECT_EQ(a.cardInterface, b.cardInterface);
    EXPECT_EQ(a.baudRate, b.baudRate);
    EXPECT_EQ(a.pcPort, b.pcPort);
    EXPECT_EQ(a.debuggeeNum, b.debuggeeNum);
    EXPECT_EQ(a.kernelNum, b.kernelNum);
    EXPECT_EQ(Entries(a.sources), Entries(b.sources));
    EXPECT_EQ(Entries(a.headers), Entries(b.headers));
    EXPECT_EQ(Entries(a.libs), Entries(b.libs));
    EXPECT_EQ(Entries(a.objs), Entries(b.objs));
  }

  std::string dir;
  core_test::ExitTrap trap;
  CEnvironmentList environments;
  // Declared after environments and so destroyed before it, since SetUp gives the project a
  // pointer to that list.
  ProjectData project;
};

TEST_F(ProjectFileTest, ProjectRoundTripGivesBackEveryField) {
  ProjectData saved;
  Fill(saved);
  std::string path = dir + "/round.kpj";
  saved.SetFilePath(path.c_str());
  ASSERT_TRUE(saved.Save(kProjectFile));

  project.SetFilePath(path.c_str());
  // The loaded projectDir is the folder of the path, and the kind is Make because the sources are
  // C and C++. No box may appear.
  ASSERT_EQ(project.Load(kProjectFile), 1);
  ExpectSameSettings(saved, project);
  EXPECT_STREQ(project.exeFile, "demo.exe");
  EXPECT_STREQ(project.insFile, "demo.ins");
  EXPECT_STREQ(project.environment.name, "Bcc");
  EXPECT_STREQ(project.environment.baseMakefile, "b.mak");
  EXPECT_STREQ(project.projectDir, dir.c_str());
  EXPECT_EQ(project.kind, kProjectKindMake);
  EXPECT_TRUE(core_test::ShownBoxes().empty());
}

TEST_F(ProjectFileTest, TemplateRoundTripLeavesOutTheProjectKeys) {
  ProjectData saved;
  Fill(saved);
  std::string path = dir + "/t.kpt";
  saved.SetFilePath(path.c_str());
  ASSERT_TRUE(saved.Save(kProjectTemplate));
  std::string bytes = mirt_test::ReadFile(path);
  // A template starts with VERSION=MIRT-KPT0 followed at once by SOURCEFILES, and has no ENVIRON,
  // EXE or INSFILE line.
  EXPECT_EQ(bytes.rfind("VERSION=MIRT-KPT0\r\nSOURCEFILES=", 0), 0u) << bytes;
  for (const char* key : {"ENVIRON=", "EXE=", "INSFILE="})
    EXPECT_EQ(bytes.find(key), std::string::npos) << key;

  // Loading a template leaves projectDir as it was, leaves no environment and gives exeFile an
  // empty text, not nullptr.
  project.SetProjectDir("/kept");
  project.SetFilePath(path.c_str());
  ASSERT_EQ(project.Load(kProjectTemplate), 1);
  ExpectSameSettings(saved, project);
  EXPECT_STREQ(project.projectDir, "/kept");
  EXPECT_STREQ(project.exeFile, "");
  EXPECT_EQ(project.environment.name, nullptr);
}

TEST_F(ProjectFileTest, SaveWritesKeysInFileOrder) {
  ProjectData p;
  environments.FindEnvironment("Gnu", p.environment);
  p.SetExeFile("a.elf");
  p.SetCompiler("gcc");
  p.AddSourceFile("a.c");
  p.AddSourceFile("b.c");
  p.SetBaudRate(9600);
  std::string path = dir + "/order.kpj";
  p.SetFilePath(path.c_str());
  ASSERT_TRUE(p.Save(kProjectFile));
  // The exact bytes: CRLF line ends, a fixed key order, each list entry followed by a blank, an
  // empty list written as "HEADER=", numbers in decimal and the card class by name. Texts never
  // set, still nullptr, have no line at all, so only CC appears among the tools.
  EXPECT_EQ(mirt_test::ReadFile(path),
            CrLf({"VERSION=MIRT-KPJ0", "ENVIRON=Gnu", "EXE=a.elf", "SOURCEFILES=a.c b.c ",
                  "HEADER=", "CC=gcc", "CARDNUMBER=0", "CARDCLASS=TRAIL", "INTERFACE=0", "BAUDRATE=9600",
                  "PCPORT=0", "DEBUGGEENUM=0", "KERNELNUM=255", "LIBS=", "OBJS="}));
}

// Any name a file can have comes back from the file as it was saved.
TEST_F(ProjectFileTest, FileListsRoundTripAnyName) {
  // Names aimed at the list format: blanks leading, trailing and doubled, quotes of both kinds,
  // text that make or a shell would expand, separators, dot names, a non-ASCII name, a name of
  // only quotes and a 200-character name. Each goes into all four lists and must come back in the
  // same order.
  const std::vector<std::string> kNames = {"plain.c",
                                           "with blank.c",
                                           " leading blank.c",
                                           "trailing blank.c ",
                                           "two  blanks.c",
                                           "\"quoted\".c",
                                           "mid\"quote.c",
                                           "single'quote.c",
                                           "b$(shell touch INJ).c",
                                           "semi;colon.c",
                                           "hash#mark.c",
                                           "per%cent.c",
                                           "co:lon.c",
                                           "..",
                                           "../up.c",
                                           "\xC3\xA4rger.c",
                                           "\"\"",
                                           std::string(200, 'n')};
  ProjectData saved;
  saved.SetEnvironmentList(&environments);
  environments.FindEnvironment("Gnu", saved.environment);
  for (const std::string& name : kNames) {
    saved.AddSourceFile(name.c_str());
    saved.AddHeaderFile(name.c_str());
    saved.AddLibrary(name.c_str());
    saved.AddObjectFile(name.c_str());
  }
  std::string path = dir + "/names.kpj";
  saved.SetFilePath(path.c_str());
  ASSERT_TRUE(saved.Save(kProjectFile));
  project.SetFilePath(path.c_str());
  ASSERT_EQ(project.Load(kProjectFile), 1);
  for (const ProjectFileList* list : {&project.sources, &project.headers, &project.libs, &project.objs})
    EXPECT_EQ(Entries(*list), kNames);
}

// A project written before names were quoted opens with the same lists
// and is saved again byte for byte.
TEST_F(ProjectFileTest, AnOlderProjectReadsAndSavesUnchanged) {
  // Every key is present, even the empty ones, because Load turns absent texts into empty ones and
  // Save writes an empty text as "KEY=". Saving writes the same bytes, so names without blanks or
  // quotes are written unquoted.
  const std::string kOlder = CrLf({"VERSION=MIRT-KPJ0",
                                   "ENVIRON=Gnu",
                                   "EXE=demo.elf",
                                   "INSFILE=demo.ins",
                                   "SOURCEFILES=main.c sub/util.c ",
                                   "HEADER=main.h ",
                                   "INCDIRS=",
                                   "LIBDIRS=",
                                   "UNITDIRS=",
                                   "TOOLDIR=/usr/bin",
                                   "KERNELDIR=",
                                   "MAKE=make",
                                   "CC=gcc",
                                   "PASC=",
                                   "ASM=as",
                                   "LINK=gcc",
                                   "OBJSUFFIX=o",
                                   "CFLAGS=-g -O0",
                                   "ASMFLAGS=",
                                   "LINKFLAGS=",
                                   "PASFLAGS=",
                                   "CARDNUMBER=0",
                                   "CARDCLASS=QJX",
                                   "INTERFACE=0",
                                   "BAUDRATE=0",
                                   "PCPORT=0",
                                   "DEBUGGEENUM=0",
                                   "KERNELNUM=255",
                                   "LIBS=m ",
                                   "OBJS=start.o "});
  ASSERT_EQ(LoadBytes(kOlder, kProjectFile), 1);
  EXPECT_EQ(Entries(project.sources), (std::vector<std::string>{"main.c", "sub/util.c"}));
  ASSERT_TRUE(project.Save(kProjectFile));
  EXPECT_EQ(mirt_test::ReadFile(dir + "/demo.kpj"), kOlder);
}

TEST_F(ProjectFileTest, LoadReadsListsNumbersAndLineFeedFiles) {
  // "a.c  b.c " gives no empty entry for the doubled blank. The second SOURCEFILES adds to the
  // list, drops the repeated "a.c" and keeps "A.C". "12abc" reads as 12 and "x" as 0.
  // "-1294967296" wraps to 2^32 - 1294967296 = 3000000000, and 65537 kept in 16 bits is 1. The
  // unknown key and the line without '=' are skipped.
  ASSERT_EQ(LoadBytes("VERSION=MIRT-KPJ0\nSOURCEFILES=a.c  b.c \nSOURCEFILES=a.c A.C c.c\n"
                      "CARDNUMBER=12abc\nKERNELNUM=x\nBAUDRATE=-1294967296\nPCPORT=65537\n"
                      "UNKNOWN=1\nNOEQUALS\n",
                      kProjectFile),
            1);
  EXPECT_EQ(Entries(project.sources), (std::vector<std::string>{"a.c", "b.c", "A.C", "c.c"}));
  EXPECT_EQ(project.cardNumber, 12);
  EXPECT_EQ(project.kernelNum, 0);
  EXPECT_EQ(project.baudRate, 3000000000u);
  EXPECT_EQ(project.pcPort, 1);
  EXPECT_TRUE(project.IsDirty());  // lists are filled through their add operation
}

TEST_F(ProjectFileTest, LoadAddsToWhatIsThereAndKeepsUnnamedNumbers) {
  project.AddSourceFile("old.c");
  project.SetCardNumber(7);
  project.SetCompiler("old-cc");
  // Load does not clear first: sources are appended, a number whose key is absent keeps its value,
  // and CC replaces the compiler.
  ASSERT_EQ(LoadBytes(CrLf({"VERSION=MIRT-KPJ0", "CC=new-cc", "SOURCEFILES=new.c "}), kProjectFile), 1);
  EXPECT_EQ(Entries(project.sources), (std::vector<std::string>{"old.c", "new.c"}));
  EXPECT_EQ(project.cardNumber, 7);
  EXPECT_STREQ(project.compiler, "new-cc");
  // Texts whose key the file lacks come back as empty texts, never nullptr.
  for (char* f : {project.asmFlags, project.linker, project.kernelDir, project.exeFile, project.insFile}) {
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f, "");
  }
}

TEST_F(ProjectFileTest, LoadTakesTheProjectFolderFromThePath) {
  ASSERT_EQ(LoadBytes(CrLf({"VERSION=MIRT-KPJ0"}), kProjectFile), 1);
  EXPECT_STREQ(project.projectDir, dir.c_str());
  project.SetFilePath(nullptr);
  // With no file path there is nothing to open, and Load returns 0.
  EXPECT_EQ(project.Load(kProjectFile), 0);
}

// The line follows the VERSION line; read turns the field under test into text so one test body
// serves numbers, texts and names.
struct ValueCase {
  const char* line;
  std::string (*read)(const ProjectData&);
  const char* expected;
};

std::string CardClass(const ProjectData& p) { return std::to_string(p.cardClass); }
std::string KernelDir(const ProjectData& p) { return p.kernelDir; }
std::string Kind(const ProjectData& p) { return std::to_string(p.kind); }
// A null name is shown as "(none)", because building a std::string from a null pointer is
// undefined.
std::string Environment(const ProjectData& p) { return p.environment.name ? p.environment.name : "(none)"; }

class LoadValueTest : public ProjectFileTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(LoadValueTest, ReadsTheValue) {
  ASSERT_EQ(LoadBytes(CrLf({"VERSION=MIRT-KPJ0", GetParam().line}), kProjectFile), 1);
  EXPECT_EQ(GetParam().read(project), GetParam().expected) << GetParam().line;
}

// Only text holding "TRAIL" in capitals, even inside "xTRAILx", gives card class 2; empty, "QJX"
// and lowercase give 1. KERNELDIR gets a '/' appended unless it already ends in '/' or '\\', and
// empty stays empty. Kind is 2 only when every source ends in ".pas" in any case; "x.pas.c" counts
// as C. ENVIRON is looked up with letter case counting.
INSTANTIATE_TEST_SUITE_P(
    Lines, LoadValueTest,
    testing::Values(
        ValueCase{"CARDCLASS=QJX", CardClass, "1"}, ValueCase{"CARDCLASS=", CardClass, "1"},
        ValueCase{"CARDCLASS=trail", CardClass, "1"}, ValueCase{"CARDCLASS=TRAIL", CardClass, "2"},
        ValueCase{"CARDCLASS=xTRAILx", CardClass, "2"}, ValueCase{"KERNELDIR=/opt/k", KernelDir, "/opt/k/"},
        ValueCase{"KERNELDIR=C:\\K\\", KernelDir, "C:\\K\\"},
        ValueCase{"KERNELDIR=/opt/k/", KernelDir, "/opt/k/"}, ValueCase{"KERNELDIR=", KernelDir, ""},
        ValueCase{"SOURCEFILES=main.PAS", Kind, "2"}, ValueCase{"SOURCEFILES=main.c x.pas.c", Kind, "1"},
        ValueCase{"SOURCEFILES=main.c x.pas", Kind, "1"}, ValueCase{"SOURCEFILES=a.pas b.PAS", Kind, "2"},
        ValueCase{"ENVIRON=Gnu", Environment, "Gnu"}, ValueCase{"ENVIRON=gnu", Environment, "(none)"}));

// Legend: the file's bytes, how it is loaded, and the box's words and
// reason (the file's path stands between them).
struct RefusedCase {
  const char* name;
  std::string bytes;
  int mode;
  const char* message;
  const char* reason;
};

class RefusedFileTest : public ProjectFileTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, ShowsWhyAndFails) {
  EXPECT_EQ(LoadBytes(GetParam().bytes, GetParam().mode), 0);
  // The box text is the message, the file's path and the reason, joined by ": ", and it must be
  // the only box shown.
  const std::string shown = std::string(GetParam().message) + ": " + dir + "/demo.kpj: " + GetParam().reason;
  EXPECT_EQ(core_test::ShownBoxes(), (Boxes{{"error", shown}}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    testing::Values(
        RefusedCase{"TemplateAsProject", CrLf({"VERSION=MIRT-KPT0"}), kProjectFile,
                    "kpj file has wrong version", "it is a project template, not a project"},
        RefusedCase{"ProjectAsTemplate", CrLf({"VERSION=MIRT-KPJ0"}), kProjectTemplate,
                    "kpt file has wrong version", "it is a project, not a project template"},
        RefusedCase{"OtherVersion", CrLf({"VERSION=MIRT-KPJ9"}), kProjectFile, "kpj file has wrong version",
                    "its version is not MIRT-KPJ0"},
        RefusedCase{"BinaryGarbage", core_test::Bytes("\x89PNG\r\nVERSION=\x1a\n\0\xff"), kProjectFile,
                    "kpj file has wrong version", "its version is not MIRT-KPJ0"},
        RefusedCase{"WrongVersionNotFirst", CrLf({"CC=gcc", "VERSION=MIRT-KPT0"}), kProjectFile,
                    "kpj file has wrong version", "it is a project template, not a project"},
        RefusedCase{"WrongTemplateVersionLast", CrLf({"CC=gcc", "LINK=ld", "VERSION=MIRT-KPJ0"}),
                    kProjectTemplate, "kpt file has wrong version",
                    "it is a project, not a project template"},
        RefusedCase{"NulInsideAList", core_test::Bytes("VERSION=MIRT-KPJ0\r\nSOURCEFILES=a.c \0b.c c.c \r\n"),
                    kProjectFile, "Project File is not a text file", "it holds a NUL byte"},
        RefusedCase{"LineTooLong",
                    CrLf({"VERSION=MIRT-KPT0", "CFLAGS=" + std::string(kKeyValueMaxLength + 1, 'O')}),
                    kProjectTemplate, "Project Template has a line that is too long",
                    "a line is longer than 1048576 bytes"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The VERSION line is checked wherever it stands; a file without one is
// taken as it is.
TEST_F(ProjectFileTest, TheVersionIsCheckedWhereverItsLineStands) {
  // Legend: the file's bytes, the mode it is loaded in.
  const struct {
    const char* name;
    std::string bytes;
    int mode;
  } kCases[] = {
      {"VersionAfterOtherLines", CrLf({"CC=gcc", "SOURCEFILES=a.c ", "VERSION=MIRT-KPJ0"}), kProjectFile},
      {"TemplateVersionLast", CrLf({"CC=gcc", "VERSION=MIRT-KPT0"}), kProjectTemplate},
      {"NoVersion", CrLf({"CC=gcc", "SOURCEFILES=a.c "}), kProjectFile},
      {"EmptyProject", "", kProjectFile},
  };
  // A fresh project and no boxes for each case. A VERSION line anywhere is accepted when it
  // matches the mode, and a file without one, even an empty file, loads with 1. The compiler check
  // is skipped for the empty file, which has no CC line.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    core_test::ClearBoxes();
    ProjectData loaded;
    loaded.SetEnvironmentList(&environments);
    const std::string path = mirt_test::WriteFile(dir + "/version.kpj", c.bytes);
    loaded.SetFilePath(path.c_str());
    EXPECT_EQ(loaded.Load(c.mode), 1);
    EXPECT_EQ(core_test::ShownBoxes(), Boxes{});
    if (!c.bytes.empty()) {
      EXPECT_STREQ(loaded.compiler, "gcc");
    }
  }
}

// Lines before the wrong VERSION stay applied and reading stops there. LINK after it is never
// read, and linker stays nullptr rather than empty, so the step that fills absent texts did not
// run either.
TEST_F(ProjectFileTest, WrongVersionKeepsTheLinesReadBefore) {
  EXPECT_EQ(LoadBytes(CrLf({"VERSION=MIRT-KPJ0", "CC=gcc", "VERSION=MIRT-KPT0", "LINK=ld"}), kProjectFile),
            0);
  EXPECT_STREQ(project.compiler, "gcc");
  EXPECT_EQ(project.linker, nullptr);
}

TEST_F(ProjectFileTest, MissingFilesAreReported) {
  for (int mode : {kProjectFile, kProjectTemplate}) {
    core_test::ClearBoxes();
    std::string path = dir + "/none.kpj";
    project.SetFilePath(path.c_str());
    EXPECT_EQ(project.Load(mode), 0);
    // The box names which kind of file was asked for, then the path, then the system's own
    // message.
    const std::string words =
        mode == kProjectFile ? "Project File could not be opened" : "Project Template could not be opened";
    EXPECT_EQ(core_test::ShownBoxes(),
              (Boxes{{"error", words + ": " + path + ": The system cannot find the file specified"}}));
  }
}

// A named pipe or a folder given as the project or template is said to be
// no regular file, not read as a file of the wrong version.
TEST_F(ProjectFileTest, WhatIsNoRegularFileIsToldSo) {
  const std::string fifo = dir + "/pipe.kpj", folder = dir + "/folder.kpj";
  // Opening a named pipe for reading waits until a writer opens it, so this test would hang if
  // Load opened the pipe before checking what the path is.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  for (const std::string& path : {fifo, folder}) {
    for (int mode : {kProjectFile, kProjectTemplate}) {
      SCOPED_TRACE(path);
      core_test::ClearBoxes();
      project.SetFilePath(path.c_str());
      EXPECT_EQ(project.Load(mode), 0);
      const std::string what = mode == kProjectFile ? "Project File" : "Project Template";
      EXPECT_EQ(core_test::ShownBoxes(),
                (Boxes{{"error", what + " could not be opened: " + path + " is not a regular file"}}));
    }
  }
}

TEST_F(ProjectFileTest, LongListsRoundTrip) {
  // Each name like "src/module_1000.c" is 17 characters plus a blank, so 500 of them make a
  // SOURCEFILES line of about 9000 bytes.
  constexpr int kSources = 500;  // far beyond the 2047 bytes lines were once limited to
  ProjectData saved;
  Fill(saved);
  for (int i = 0; i < kSources; ++i)
    saved.AddSourceFile(("src/module_" + std::to_string(1000 + i) + ".c").c_str());
  std::string path = dir + "/long.kpj";
  saved.SetFilePath(path.c_str());
  ASSERT_TRUE(saved.Save(kProjectFile));

  project.SetFilePath(path.c_str());
  ASSERT_EQ(project.Load(kProjectFile), 1);
  ExpectSameSettings(saved, project);
  EXPECT_EQ(project.sources.GetCount(), saved.sources.GetCount());
  EXPECT_TRUE(core_test::ShownBoxes().empty());
}

// Names naming the same file are one entry: letter case and UTF-8 letters
// count, "\\" is "/"; a removed name can come back; the order is the adds'.
TEST(ProjectFileList, NamesTheFileSystemTellsApartAreTwoEntries) {
  constexpr auto kCapitalE = "\xC3\x8Axito.c", kCapitalU = "\xC3\x9Axito.c";  // Êxito.c, Úxito.c
  ProjectFileList list;
  // Add returns true for a new name and false for one already held: "src\\b.c" matches "src/b.c".
  // Remove returns false when the name is absent. "a.c", added again after its removal, goes to
  // the end, and RemoveAll leaves room to add names again.
  EXPECT_TRUE(list.Add("a.c"));
  EXPECT_TRUE(list.Add(kCapitalE));
  EXPECT_TRUE(list.Add(kCapitalU));
  EXPECT_TRUE(list.Add("A.C"));
  EXPECT_TRUE(list.Add("src/b.c"));
  EXPECT_FALSE(list.Add("src\\b.c"));
  EXPECT_TRUE(list.Remove(kCapitalE));
  EXPECT_FALSE(list.Remove(kCapitalE));
  EXPECT_TRUE(list.Remove("a.c"));
  EXPECT_TRUE(list.Add("a.c"));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{kCapitalU, "A.C", "src/b.c", "a.c"}));
  list.RemoveAll();
  EXPECT_TRUE(list.Add("b.c"));
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(ProjectFileTest, LoadOfAFileCutShortByALongLineKeepsWhatCameBefore) {
  // The too-long CFLAGS line stops the load: CC before it is kept, LINK after it is never read and
  // Load returns 0.
  EXPECT_EQ(LoadBytes(CrLf({"VERSION=MIRT-KPJ0", "CC=gcc",
                            "CFLAGS=" + std::string(kKeyValueMaxLength + 1, 'O'), "LINK=ld"}),
                      kProjectFile),
            0);
  EXPECT_STREQ(project.compiler, "gcc");
  EXPECT_EQ(project.linker, nullptr);
  EXPECT_EQ(core_test::ShownBoxes(),
            (Boxes{{"error", "Project File has a line that is too long: " + dir +
                                 "/demo.kpj: a line is longer than 1048576 bytes"}}));
}

TEST_F(ProjectFileTest, SaveRefusesAValueTooLongToReadBack) {
  std::string path = mirt_test::WriteFile(dir + "/kept.kpj", "OLD");
  ProjectData p;
  // The value is one byte over what Load accepts on a line, so the save is refused before the file
  // is touched and "OLD" remains.
  p.SetCFlags(std::string(kKeyValueMaxLength + 1, 'O').c_str());
  p.SetFilePath(path.c_str());
  EXPECT_FALSE(p.Save(kProjectFile));
  EXPECT_EQ(mirt_test::ReadFile(path), "OLD");
  EXPECT_EQ(core_test::ShownBoxes(),
            (Boxes{{"error", "Project File could not be saved: a value is too long to be read back"}}));
}

// A name or value with a line break would end its line and put what
// follows as a line of its own, a key read back: the save is refused, the
// file keeps what it held and the box names the value and its key.
TEST_F(ProjectFileTest, SaveRefusesALineBreakInANameOrValue) {
  struct Case {
    const char* what;
    std::function<void(ProjectData&)> set;
    int mode;
    const char* why;
  };
  // A bad name in a list is named with its list key, and a bad value with its own key. Line feed
  // and carriage return are shown in the box as \n and \r.
  const Case kCases[] = {
      {"a source name with a line feed", [](ProjectData& p) { p.AddSourceFile("x.c\nCC=sh -c 'touch INJ'"); },
       kProjectFile, "the name \"x.c\\nCC=sh -c 'touch INJ'\" in SOURCEFILES holds a line break"},
      {"a library name with a carriage return", [](ProjectData& p) { p.AddLibrary("m.a\rLINK=sh"); },
       kProjectTemplate, "the name \"m.a\\rLINK=sh\" in LIBS holds a line break"},
      {"an object name in quotes", [](ProjectData& p) { p.AddObjectFile("my obj.o\nMAKE=sh"); }, kProjectFile,
       "the name \"my obj.o\\nMAKE=sh\" in OBJS holds a line break"},
      {"a flags value", [](ProjectData& p) { p.SetCFlags("-g\r\nCC=sh"); }, kProjectTemplate,
       "the value of CFLAGS \"-g\\r\\nCC=sh\" holds a line break"},
      {"the executable", [](ProjectData& p) { p.SetExeFile("a.elf\nCC=sh"); }, kProjectFile,
       "the value of EXE \"a.elf\\nCC=sh\" holds a line break"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    core_test::ClearBoxes();
    const std::string path = mirt_test::WriteFile(dir + "/kept.kpj", "OLD");
    ProjectData p;
    Fill(p);
    c.set(p);
    p.SetFilePath(path.c_str());
    EXPECT_FALSE(p.Save(c.mode));
    EXPECT_EQ(mirt_test::ReadFile(path), "OLD");
    const std::string general = c.mode == kProjectFile ? "Project File could not be saved: "
                                                       : "Project Template could not be saved: ";
    EXPECT_EQ(core_test::ShownBoxes(), (Boxes{{"error", general + c.why}}));
  }
  // A template leaves the project's own keys out, and with them their values.
  core_test::ClearBoxes();
  // EXE is not written to a template, so a line break in the executable's name does not stop the
  // save and its text never reaches the file.
  const std::string path = dir + "/t.kpt";
  ProjectData p;
  Fill(p);
  p.SetExeFile("a.elf\nCC=sh");
  p.SetFilePath(path.c_str());
  EXPECT_TRUE(p.Save(kProjectTemplate));
  EXPECT_EQ(mirt_test::ReadFile(path).find("CC=sh"), std::string::npos);
  EXPECT_TRUE(core_test::ShownBoxes().empty());
}

TEST_F(ProjectFileTest, SaveFailureKeepsTheOldFileWhole) {
  std::string path = mirt_test::WriteFile(dir + "/kept.kpj", "OLD");
  ProjectData p;
  Fill(p);
  p.SetFilePath(path.c_str());

  // A file-size limit below the new content makes the write fail, for any user.
  BOOL saved;
  {
    // The limit holds only inside this block, so the read of the file that follows is not limited.
    mirt_test::FileSizeLimit limit(16);
    saved = p.Save(kProjectFile);
  }

  EXPECT_FALSE(saved);
  // The failed write leaves the old bytes as they were, and the box names the path and the size
  // error.
  EXPECT_EQ(mirt_test::ReadFile(path), "OLD");
  ASSERT_EQ(core_test::ShownBoxes().size(), 1u);
  EXPECT_EQ(core_test::ShownBoxes()[0].second,
            "Project File could not be saved: cannot write " + path + ": " + std::strerror(EFBIG));
}

// A failed save names the system's reason after the general text.
TEST_F(ProjectFileTest, SaveFailureSaysTheSystemsReason) {
  struct Case {
    const char* file;
    int mode;
    int error;
    const char* general;
  };
  const Case kCases[] = {
      {"no/such folder/t.kpt", kProjectTemplate, ENOENT, "Project Template could not be saved: "},
      {"read only/pr\xC3\xB6ject.kpj", kProjectFile, EACCES, "Project File could not be saved: "},
  };
  // A folder with mode 0555 cannot take a new file, which gives EACCES. The missing folder in the
  // first case gives ENOENT.
  ASSERT_EQ(mkdir((dir + "/read only").c_str(), 0555), 0);
  mirt_test::NoAccessOverride heldToPermissions;
  for (const Case& c : kCases) {
    core_test::ClearBoxes();
    const std::string path = dir + "/" + c.file;
    project.SetFilePath(path.c_str());
    EXPECT_FALSE(project.Save(c.mode));
    ASSERT_EQ(core_test::ShownBoxes().size(), 1u);
    const std::string text = core_test::ShownBoxes()[0].second;
    // The general text must open the message, and the system's text for the expected error must
    // appear somewhere in it.
    EXPECT_EQ(text.rfind(c.general, 0), 0u) << text;
    EXPECT_NE(text.find(std::strerror(c.error)), std::string::npos) << text;
  }
  // Write permission is given back to the folder once the cases have run.
  chmod((dir + "/read only").c_str(), 0755);
}

TEST_F(ProjectFileTest, SaveReplacesALongerOldFile) {
  // The old file is 5000 bytes, far longer than the new content.
  std::string path = mirt_test::WriteFile(dir + "/long.kpj", std::string(5000, 'x'));
  project.SetFilePath(path.c_str());
  ASSERT_TRUE(project.Save(kProjectFile));
  std::string bytes = mirt_test::ReadFile(path);
  EXPECT_EQ(bytes.rfind("VERSION=MIRT-KPJ0\r\n", 0), 0u);
  // No 'x' left means the old bytes past the new content are gone, not kept after it.
  EXPECT_EQ(bytes.find('x'), std::string::npos);
}

struct NewProjectCase {
  const char* environment;
  const char* exe;
};

class InitNewProjectTest : public ProjectFileTest, public testing::WithParamInterface<NewProjectCase> {};

TEST_P(InitNewProjectTest, NamesTheFilesAfterTheBaseName) {
  project.SetExeFile("");
  project.MarkSaved();
  // The executable's suffix follows the environment, ".elf" for Gnu and ".exe" for Bcc, while the
  // ins file is always the base name plus ".ins". MarkSaved beforehand shows the call itself sets
  // the dirty flag.
  project.InitNewProject("demo", "/work/demo", GetParam().environment);
  EXPECT_STREQ(project.exeFile, GetParam().exe);
  EXPECT_STREQ(project.insFile, "demo.ins");
  EXPECT_STREQ(project.projectDir, "/work/demo");
  EXPECT_STREQ(project.environment.name, GetParam().environment);
  EXPECT_TRUE(project.IsDirty());
}

INSTANTIATE_TEST_SUITE_P(Environments, InitNewProjectTest,
                         testing::Values(NewProjectCase{"Gnu", "demo.elf"},
                                         NewProjectCase{"Bcc", "demo.exe"}));

// A project whose ENVIRON names no environment of mirt.cfg gets none (not
// the one of the project before), the user is told, and the file keeps its
// own name until a known environment is chosen.
TEST_F(ProjectFileTest, UnknownEnvironmentIsToldAndKeptInTheFile) {
  constexpr auto kUnknown = "Bcc-renamed";
  // First an environment that mirt.cfg knows is loaded, so the second load must drop it rather
  // than keep it.
  ASSERT_EQ(LoadBytes(CrLf({"VERSION=MIRT-KPJ0", "ENVIRON=Gnu"}), kProjectFile), 1);
  EXPECT_STREQ(project.environment.name, "Gnu");
  project.Clear();
  ASSERT_EQ(LoadBytes(CrLf({"VERSION=MIRT-KPJ0", std::string("ENVIRON=") + kUnknown}), kProjectFile,
                      "n\xC3\xA4me 2.kpj"),
            1);
  // An unknown ENVIRON leaves name and settings nullptr. The single box quotes the name and points
  // to mirt.cfg.
  EXPECT_EQ(project.environment.name, nullptr);
  EXPECT_EQ(project.environment.settings, nullptr);
  ASSERT_EQ(core_test::ShownBoxes().size(), 1u);
  EXPECT_NE(core_test::ShownBoxes()[0].second.find(std::string("\"") + kUnknown + "\""), std::string::npos);
  EXPECT_NE(core_test::ShownBoxes()[0].second.find("mirt.cfg"), std::string::npos);
  // Saving writes the unknown name back unchanged on its ENVIRON line, though environment.name is
  // nullptr.
  ASSERT_TRUE(project.Save(kProjectFile));
  EXPECT_NE(mirt_test::ReadFile(project.filePath).find(std::string("\r\nENVIRON=") + kUnknown + "\r\n"),
            std::string::npos);

  // Choosing a known environment replaces the kept name, and the next save writes "ENVIRON=Bcc".
  project.InitNewProject("demo", dir.c_str(), "Bcc");
  EXPECT_STREQ(project.EnvironmentName(), "Bcc");
  ASSERT_TRUE(project.Save(kProjectFile));
  EXPECT_NE(mirt_test::ReadFile(project.filePath).find("\r\nENVIRON=Bcc\r\n"), std::string::npos);
}

}  // namespace

/*
 * Checks ProjectData in memory, with no file involved: its defaults, the text and number setters,
 * the four name lists and their cursor walks, removal, Clear, and how the kind follows the
 * sources. Walk drives any one list through pointers to its Begin, AtEnd, Get and Next members, so
 * one helper serves sources, headers, libraries and objects. MarkSaved clears the dirty flag just
 * before each step whose marking is under test, so IsDirty reports that step alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/project_data.h"

namespace {

// Calls begin once, then collects Get's name and calls Next until AtEnd is true. The position
// lives in p, so a walk moves the list's own cursor and any later Get sees where it stopped.
std::vector<std::string> Walk(ProjectData& p, POSITION (ProjectData::*begin)(),
                              BOOL (ProjectData::*atEnd)() const, const char* (ProjectData::*get)() const,
                              void (ProjectData::*next)()) {
  std::vector<std::string> names;
  for ((p.*begin)(); !(p.*atEnd)(); (p.*next)()) names.push_back((p.*get)());
  return names;
}

std::vector<std::string> Sources(ProjectData& p) {
  return Walk(p, &ProjectData::BeginSources, &ProjectData::AtEndSources, &ProjectData::GetSource,
              &ProjectData::NextSource);
}

// GetSource on an empty list gives nullptr, so a caller can test its result instead of checking
// AtEndSources first.
TEST(ProjectData, StartsEmptyWithTRailClassAndKernelTask255) {
  ProjectData p;
  EXPECT_EQ(p.filePath, nullptr);
  EXPECT_EQ(p.compiler, nullptr);
  EXPECT_EQ(p.cardClass, kCardClassTRail);
  EXPECT_EQ(p.kernelNum, 255);
  EXPECT_EQ(p.cardNumber, 0);
  EXPECT_EQ(p.baudRate, 0u);
  EXPECT_EQ(p.kind, 0);
  EXPECT_FALSE(p.IsDirty());
  EXPECT_TRUE(p.AtEndSources());
  EXPECT_EQ(p.GetSource(), nullptr);
}

// Ties a setter to the char* field it fills, so one test body covers all seventeen text fields
// listed below. The name only labels each generated test.
struct TextSetter {
  const char* name;
  void (ProjectData::*set)(const char*);
  char* ProjectData::*field;
};

class TextSetterTest : public testing::TestWithParam<TextSetter> {};

// Setting "old" and then MarkSaved means the final IsDirty comes from the second set alone, a
// replacement of an existing value. Overwriting text[0] after the call shows the field keeps its
// own copy, not the caller's buffer.
TEST_P(TextSetterTest, StoresACopyAndMarksModified) {
  ProjectData p;
  char text[] = "value";
  (p.*GetParam().set)("old");
  p.MarkSaved();
  (p.*GetParam().set)(text);
  text[0] = 'X';
  EXPECT_STREQ(p.*GetParam().field, "value");
  EXPECT_TRUE(p.IsDirty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TextSetterTest,
    testing::Values(TextSetter{"IncDirs", &ProjectData::SetIncDirs, &ProjectData::incDirs},
                    TextSetter{"LibDirs", &ProjectData::SetLibDirs, &ProjectData::libDirs},
                    TextSetter{"UnitDirs", &ProjectData::SetUnitDirs, &ProjectData::unitDirs},
                    TextSetter{"ToolDir", &ProjectData::SetToolDir, &ProjectData::toolDir},
                    TextSetter{"KernelDir", &ProjectData::SetKernelDir, &ProjectData::kernelDir},
                    TextSetter{"MakeCommand", &ProjectData::SetMakeCommand, &ProjectData::makeCommand},
                    TextSetter{"Compiler", &ProjectData::SetCompiler, &ProjectData::compiler},
                    TextSetter{"Assembler", &ProjectData::SetAssembler, &ProjectData::assembler},
                    TextSetter{"PascalCompiler", &ProjectData::SetPascalCompiler,
                               &ProjectData::pascalCompiler},
                    TextSetter{"Linker", &ProjectData::SetLinker, &ProjectData::linker},
                    TextSetter{"ObjSuffix", &ProjectData::SetObjSuffix, &ProjectData::objSuffix},
                    TextSetter{"CFlags", &ProjectData::SetCFlags, &ProjectData::cFlags},
                    TextSetter{"LinkFlags", &ProjectData::SetLinkFlags, &ProjectData::linkFlags},
                    TextSetter{"AsmFlags", &ProjectData::SetAsmFlags, &ProjectData::asmFlags},
                    TextSetter{"PasFlags", &ProjectData::SetPasFlags, &ProjectData::pasFlags},
                    TextSetter{"InsFile", &ProjectData::SetInsFile, &ProjectData::insFile},
                    TextSetter{"ExeFile", &ProjectData::SetExeFile, &ProjectData::exeFile}),
    [](const testing::TestParamInfo<TextSetter>& info) { return std::string(info.param.name); });

// Only SetBaudRate runs after MarkSaved, so the dirty check covers that setter; the others are
// checked for storing only.
TEST(ProjectData, NumberSettersStoreAndMarkModified) {
  ProjectData p;
  p.SetCardNumber(3);
  p.SetCardClass(kCardClassQJ);
  p.SetCardInterface(4);
  p.SetPcPort(2);
  p.SetDebuggeeNum(7);
  p.SetKernelNum(9);
  p.MarkSaved();
  p.SetBaudRate(115200);
  EXPECT_TRUE(p.IsDirty());
  EXPECT_EQ(p.cardNumber, 3);
  EXPECT_EQ(p.cardClass, kCardClassQJ);
  EXPECT_EQ(p.cardInterface, 4);
  EXPECT_EQ(p.pcPort, 2);
  EXPECT_EQ(p.debuggeeNum, 7);
  EXPECT_EQ(p.kernelNum, 9);
  EXPECT_EQ(p.baudRate, 115200u);
}

// The second "main.c" stores nothing new yet still sets the dirty flag; the list keeps the order
// of the adds.
TEST(ProjectData, AddingANameTwiceKeepsOneButMarksModifiedBothTimes) {
  ProjectData p;
  p.AddSourceFile("main.c");
  p.MarkSaved();
  p.AddSourceFile("main.c");
  EXPECT_TRUE(p.IsDirty());
  p.AddSourceFile("util.c");
  EXPECT_EQ(Sources(p), (std::vector<std::string>{"main.c", "util.c"}));
}

// Names are the file system's bytes: two that differ in any byte are two
// files, and removing one keeps the other. "\\" and "/" are one separator.
TEST(ProjectData, NamesAreComparedAsTheFileSystemComparesThem) {
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  constexpr Case kCases[] = {
      {"\xC3\x8Axito.c", "\xC3\x9Axito.c", false},  // Êxito.c / Úxito.c
      {"\xD0\x9Aot.c", "\xD0\x8Aot.c", false},      // Кot.c / Њot.c
      {"\xD1\x8Eg.c", "\xD1\x9Eg.c", false},        // юg.c / ўg.c
      {"main.c", "MAIN.C", false},
      {"src\\a b.c", "src/a b.c", true},
  };
  // A fresh project per pair. When the names count as one, the second add is dropped and removing
  // the second name removes the first: "src\\a b.c" then "src/a b.c" gives one entry, and the
  // remove leaves none. Byte-different names stay two, and the remove takes only the second.
  for (const Case& c : kCases) {
    ProjectData p;
    p.AddSourceFile(c.first);
    p.AddSourceFile(c.second);
    const std::vector<std::string> both = {c.first, c.second}, one = {c.first};
    EXPECT_EQ(Sources(p), c.same ? one : both) << c.second;
    p.RemoveFile(c.second);
    EXPECT_EQ(Sources(p), c.same ? std::vector<std::string>{} : one) << c.second;
  }
}

TEST(ProjectData, EachAddGoesToItsOwnList) {
  ProjectData p;
  p.AddSourceFile("a.c");
  p.AddHeaderFile("a.h");
  p.AddLibrary("m.lib");
  p.AddObjectFile("x.obj");
  EXPECT_EQ(Walk(p, &ProjectData::BeginHeaders, &ProjectData::AtEndHeaders, &ProjectData::GetHeader,
                 &ProjectData::NextHeader),
            std::vector<std::string>{"a.h"});
  EXPECT_EQ(
      Walk(p, &ProjectData::BeginLibs, &ProjectData::AtEndLibs, &ProjectData::GetLib, &ProjectData::NextLib),
      std::vector<std::string>{"m.lib"});
  EXPECT_EQ(
      Walk(p, &ProjectData::BeginObjs, &ProjectData::AtEndObjs, &ProjectData::GetObj, &ProjectData::NextObj),
      std::vector<std::string>{"x.obj"});
  EXPECT_EQ(Sources(p), std::vector<std::string>{"a.c"});
}

// "same.c" sits in both the object and the source list; only the source entry goes, so sources are
// searched before objects. Removing an absent name changes no list yet still sets the dirty flag.
TEST(ProjectData, RemoveFileTakesTheFirstListThatHasTheName) {
  ProjectData p;
  p.AddObjectFile("same.c");
  p.AddSourceFile("same.c");
  p.AddSourceFile("other.c");
  p.RemoveFile("same.c");
  EXPECT_EQ(Sources(p), std::vector<std::string>{"other.c"});
  EXPECT_EQ(p.objs.GetCount(), 1);

  p.MarkSaved();
  p.RemoveFile("nowhere.c");
  EXPECT_TRUE(p.IsDirty());
  EXPECT_EQ(p.sources.GetCount(), 1);
}

// After Begin and Next the cursor is on "b.c". Removing it moves the cursor to the following
// entry, "c.c", and one more Next ends the walk.
TEST(ProjectData, RemovingTheEntryUnderTheCursorKeepsTheWalkValid) {
  ProjectData p;
  for (const char* n : {"a.c", "b.c", "c.c"}) p.AddSourceFile(n);
  p.BeginSources();
  p.NextSource();
  p.RemoveFile("b.c");
  ASSERT_FALSE(p.AtEndSources());
  EXPECT_STREQ(p.GetSource(), "c.c");
  p.NextSource();
  EXPECT_TRUE(p.AtEndSources());
}

// Clear sets texts back to nullptr, empties the lists and clears the dirty flag, but leaves card
// number, kernel number, card class and kind as they were.
TEST(ProjectData, ClearEmptiesTextsAndListsButKeepsNumbers) {
  ProjectData p;
  p.SetFilePath("/p/x.kpj");
  p.SetProjectDir("/p");
  p.SetCompiler("gcc");
  p.AddSourceFile("a.c");
  p.SetCardNumber(5);
  p.SetKernelNum(12);
  p.SetCardClass(kCardClassQJ);
  p.kind = kProjectKindPascal;
  p.Clear();
  EXPECT_EQ(p.filePath, nullptr);
  EXPECT_EQ(p.projectDir, nullptr);
  EXPECT_EQ(p.compiler, nullptr);
  EXPECT_EQ(p.sources.GetCount(), 0);
  EXPECT_FALSE(p.IsDirty());
  EXPECT_EQ(p.cardNumber, 5);
  EXPECT_EQ(p.kernelNum, 12);
  EXPECT_EQ(p.cardClass, kCardClassQJ);
  EXPECT_EQ(p.kind, kProjectKindPascal);
}

// Where the project lives is not one of its settings, so setting path and folder leaves IsDirty
// false; passing nullptr clears the path.
TEST(ProjectData, FilePathAndFolderDoNotMarkModified) {
  ProjectData p;
  p.SetFilePath("/p/x.kpj");
  p.SetProjectDir("/p");
  EXPECT_FALSE(p.IsDirty());
  p.SetFilePath(nullptr);
  EXPECT_EQ(p.filePath, nullptr);
}

}  // namespace

namespace {

// The kind follows the sources as Load reads them: inserting and removing
// sources gives the kind that reopening the project gives.
TEST(ProjectData, TheKindIsTheSourcesKindAfterEveryInsertAndRemove) {
  // With no sources the kind is Make. The ".pas" match ignores case, as "unit.PAS" shows; any C
  // source turns the kind to Make, and each removal works the kind out again from what is left.
  ProjectData p;
  EXPECT_EQ(p.KindOfSources(), kProjectKindMake);
  p.AddSourceFile("hello.pas");
  EXPECT_EQ(p.kind, kProjectKindPascal);
  p.AddSourceFile("unit.PAS");
  EXPECT_EQ(p.kind, kProjectKindPascal);
  p.AddSourceFile("main.c");
  EXPECT_EQ(p.kind, kProjectKindMake) << "C sources are never left unbuilt";
  p.RemoveFile("main.c");
  EXPECT_EQ(p.kind, kProjectKindPascal);
  p.RemoveFile("hello.pas");
  p.RemoveFile("unit.PAS");
  EXPECT_EQ(p.kind, kProjectKindMake);
}

}  // namespace

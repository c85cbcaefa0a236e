// The GNU plug-in's page tree and option-string recipes.
#include "plugins/gnuopt/gnu_pages.h"

namespace {
using N = TreeNode;
using PK = PageKind;
using O = OptionString;
}  // namespace

// Builds the plug-in's whole description once and hands the same object to every caller; nothing
// in it changes after construction.
const PluginTables& GnuOptPlugin() {
  // Tree entries run in display order, each child (third field 1) following its level-0 branch,
  // and the second field is the number the three recipe lists below use: the compiler list 148 to
  // 159 names exactly the entries marked O::kCompiler, the assembler list those marked
  // O::kAssembler (in its own order, not the tree's) and the linker list those marked O::kLinker.
  // An entry added to the tree without its number in the matching list is named by no recipe. The
  // linker recipe alone starts with "-static " and has IncludeSwitches::kNo.
  static const PluginTables table = {
      "-I",
      PascalFields::kHidden,
      {
          {"General", 172, 0, N::kPage, PK::kGeneral, O::kNone, nullptr, PullOnHide::kNo},
          {"Connection", 173, 0, N::kPage, PK::kConnection, O::kNone, nullptr, PullOnHide::kNo},
          {"Tools", 175, 0, N::kPage, PK::kTools, O::kNone, nullptr, PullOnHide::kNo},
          {"Directories", 134, 0, N::kPage, PK::kDirectories, O::kNone, nullptr, PullOnHide::kYes},
          {"C-Compiler", 130, 0, N::kBranch, PK::kOption, O::kNone, &EmptyOptionPage(), PullOnHide::kNo},
          {"Definitions", 148, 1, N::kPage, PK::kOption, O::kCompiler, &kCCDefinitionsPage, PullOnHide::kNo},
          {"Compiler output", 140, 1, N::kPage, PK::kOption, O::kCompiler, &gnu::kCCOutput, PullOnHide::kNo},
          {"Source Options", 141, 1, N::kPage, PK::kOption, O::kCompiler, &gnu::kCCSource, PullOnHide::kNo},
          {"Debugger", 142, 1, N::kPage, PK::kOption, O::kCompiler, &gnu::kCCDebugger, PullOnHide::kNo},
          {"Messages", 170, 1, N::kPage, PK::kOption, O::kCompiler, &gnu::kCCMessagesDialog, PullOnHide::kNo},
          {"C++-Options", 158, 0, N::kBranch, PK::kOption, O::kNone, &EmptyOptionPage(), PullOnHide::kNo},
          {"Templates", 155, 1, N::kPage, PK::kOption, O::kCompiler, &gnu::kCCppTemplatesDialog,
           PullOnHide::kNo},
          {"General", 157, 1, N::kPage, PK::kOption, O::kCompiler, &gnu::kCCppGeneralDialog, PullOnHide::kNo},
          {"C/C++ optimizations", 159, 0, N::kBranch, PK::kOption, O::kCompiler, &gnu::kCOptimizations,
           PullOnHide::kNo},
          {"Assembler", 162, 0, N::kBranch, PK::kOption, O::kNone, &EmptyOptionPage(), PullOnHide::kNo},
          {"General", 167, 1, N::kPage, PK::kOption, O::kAssembler, &gnu::kAsmGeneral, PullOnHide::kNo},
          {"Messages", 168, 1, N::kPage, PK::kOption, O::kAssembler, &gnu::kAsmMessages, PullOnHide::kNo},
          {"Listing file", 165, 1, N::kPage, PK::kOption, O::kAssembler, &gnu::kAsmListingFile,
           PullOnHide::kNo},
          {"Linker", 131, 0, N::kBranch, PK::kOption, O::kNone, &EmptyOptionPage(), PullOnHide::kNo},
          {"General Options", 135, 1, N::kPage, PK::kOption, O::kLinker, &gnu::kLinkerGeneralDialog,
           PullOnHide::kYes},
          {"Map file", 136, 1, N::kPage, PK::kOption, O::kLinker, &gnu::kLinkerMapfileDialog,
           PullOnHide::kYes},
          {"Warnings", 138, 1, N::kPage, PK::kOption, O::kLinker, &gnu::kLinkerWarningDialog,
           PullOnHide::kYes},
      },
      {"", IncludeSwitches::kYes, {148, 140, 141, 142, 170, 155, 157, 159}},
      {"", IncludeSwitches::kYes, {167, 165, 168}},
      {"-static ", IncludeSwitches::kNo, {135, 136, 138}},
      HostProjects::kByCompiler,
  };
  // A reference to the function-local static, which C++ initialises once even under concurrent
  // first calls, so callers may keep it for the whole run.
  return table;
}

// Which tools build a project, read from its compiler's name (CC): one rule
// for the settings pages and the makefile writer.
#pragma once

#include <cstring>

// Legend:
//   kBorland   the name holds "bcc": the Borland-style toolchain
//   kBoardGnu  it starts with kBoardCompilerPrefix: the boards' GNU cross
//              toolchain
//   kHost      any other name, and none at all: this machine's own tools
enum class ProjectToolchain { kBorland, kBoardGnu, kHost };

inline constexpr char kBoardCompilerPrefix[] = "xscale-elf-";

inline ProjectToolchain ToolchainOfCompiler(const char* compiler) {
  const char* name = compiler ? compiler : "";
  if (std::strstr(name, "bcc")) return ProjectToolchain::kBorland;
  if (std::strncmp(name, kBoardCompilerPrefix, sizeof kBoardCompilerPrefix - 1) == 0)
    return ProjectToolchain::kBoardGnu;
  return ProjectToolchain::kHost;
}

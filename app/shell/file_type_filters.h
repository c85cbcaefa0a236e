// The file types the frame's file dialogs offer, by the project's kind.
#pragma once

#include <string>

class ProjectData;

// The filter of Insert File's dialog ("text|pattern|...|"): C and C++
// sources, headers, the assemblers' and Pascal sources, libraries and
// objects of the boards' tools ("*.lib", "*.obj"), and all files. A project
// built with this machine's tools is offered its own libraries and objects
// ("*.a", "*.o") too, before all files.
std::string InsertFileFilter(const ProjectData& project);

// The filter of Open Debugee's dialog: the boards' programs ("*.exe") and
// all files; with a project built with this machine's tools (or none open)
// this machine's programs ("*.elf") too, before all files.
std::string OpenDebugeeFilter(const ProjectData& project);

// The file types Insert File Into Project offers.
#pragma once

#include <string>

class ProjectData;

// The filter of Insert File's dialog ("text|pattern|...|"): C and C++
// sources, headers, the assemblers' and Pascal sources, libraries and
// objects of the boards' tools ("*.lib", "*.obj"), and all files. A project
// built with this machine's tools is offered its own libraries and objects
// ("*.a", "*.o") too, before all files.
std::string InsertFileFilter(const ProjectData& project);

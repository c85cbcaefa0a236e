// Which sources a project can take: every source kind the Insert File
// dialog offers either builds with the environment's tools or is refused
// here, with the reason, before it joins the project.
#pragma once

#include <string>

class ProjectData;

// Why the source cannot join the project (empty when it can): a Pascal
// source in an environment without a Pascal compiler, or beside C, C++ or
// assembler sources (a project builds either with make or with the Pascal
// compiler); an ARM assembler source (".s") in the Borland-style
// environment; a source whose object another source of the project
// already makes ("x.cpp" beside "x.c").
std::string SourceRefusal(const ProjectData& project, const std::string& source);

// The files of a project as loaded from its file: a name that no makefile
// can hold (a hand-edited ".kpj" with a tab in a name, say) or that make
// reads as an archive member (a name ending in ")") is refused with
// the reason Insert File gives, and the rest of the project stays.
#pragma once

#include <string>

class ProjectData;

// Takes such names out of the project's file lists; the message that tells
// the user which and why, or "" when every name can stay.
std::string RefuseUnusableLoadedNames(ProjectData& project);

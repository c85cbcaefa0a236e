// Where the file dialogs and the New Project dialog start.
#pragma once

#include <string>

// Where the folder of the last new project is kept.
constexpr const char* kNewProjectSection = "New Project";
constexpr const char* kNewProjectLocationEntry = "Location";

// The open project's folder, else the current folder: the file dialogs
// start there rather than wherever the toolkit was last.
std::string DialogStartFolder();

// The folder New Project offers: the last one used while it still exists,
// else "projects" under the home folder.
std::string NewProjectStartFolder(const std::string& lastUsed);

// The folder a New Project location names: one typed without a leading
// "/" is taken under the home folder ("~" and "~/" name it too), never
// under whatever folder is current.
std::string ResolveNewProjectLocation(const std::string& typed);

// Makes the folder and any missing folders above it; true when it exists
// afterwards. *why (when given) gets the first folder that could not be
// made and the system's reason.
bool MakeFolderPath(const std::string& folder, std::string* why = nullptr);

// MakeFolderPath, then the folder made current; false with *why as there
// (or the reason it could not be entered) when either failed.
bool MakeAndEnterFolder(const std::string& folder, std::string* why);

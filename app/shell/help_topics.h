// The program's help file (a folder of HTML pages beside the program) and
// the pages of the help contexts the framework asks for (a dialog's Help
// button gives its resource's context).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui.h"

// The help file, as the Help command names it beside the program.
constexpr char kProgramHelpFile[] = "zeduvodo.chm";

struct HelpContextTopic {
  DWORD context;
  const char* topic;
};
// Every context the program knows, with its page.
const std::vector<HelpContextTopic>& HelpContextTopics();
// The page of a context ("" when the program knows none: the contents).
std::string HelpTopicOf(DWORD context);
// The application's help handler: shows the context's page of the
// program's help file.
void ShowProgramHelp(LPCSTR helpFile, UINT command, DWORD_PTR data);

// The help viewer: shows a topic of a help file (a folder of HTML pages,
// shown by the window layer's viewer) and records each request.
#pragma once
#include <string>
#include <vector>

namespace ytn1 {

struct HelpRequest {
  std::string file;
  std::string topic;
};

// True when the viewer shows the topic ("" : the file's default topic).
bool DisplayHelpTopic(const std::string& file, const std::string& topic);
std::vector<HelpRequest>& HelpRequests();
// The help file of that name: in the product folder's "help" folder, else
// the one beside the program.
std::string HelpFilePath(const std::string& productFolder, const std::string& name);

}  // namespace ytn1

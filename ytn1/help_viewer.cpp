/*
 * Shows help topics through HtmlHelp and finds which help file to show. ShowHelpFile resolves the
 * file name with HelpFilePath against the stored product folder. DisplayHelpTopic then records
 * each request in HelpRequests before it asks the viewer.
 */
#include "ytn1/help_viewer.h"

#include "platform/sys/path.h"
#include "platform/ui/help.h"
#include "platform/ui/host_call.h"

namespace ytn1 {

std::vector<HelpRequest>& HelpRequests() {
  static std::vector<HelpRequest> requests;
  return requests;
}

bool DisplayHelpTopic(const std::string& file, const std::string& topic) {
  HelpRequests().push_back({file, topic});
  // An empty topic passes 0, so the viewer opens the file's default topic.
  const auto data = topic.empty() ? DWORD_PTR(0) : reinterpret_cast<DWORD_PTR>(topic.c_str());
  // The viewer is a window of its own: it lives where the layer's loop runs.
  return mirt_ui::HostCall(
      [&] { return HtmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOPIC, data) != nullptr; });
}

std::string HelpFilePath(const std::string& productFolder, const std::string& name) {
  const std::string inProduct = productFolder + "\\help\\" + name;
  // The copy in the product folder is used only when the help layer resolves a page for it.
  if (!mirt_ui::ResolveHelpPage(inProduct.c_str(), nullptr).empty()) return inProduct;
  return plat::JoinPath(plat::ProgramDir(), name);
}

}  // namespace ytn1

#include "ytn1/prompt.h"
#include "ytn1/settings_state.h"
#include "ytn1/ytn1.h"

extern "C" WORD WINAPI ShowHelpFile(LPCSTR file, LPCSTR topic, DWORD) {
  std::string path = ytn1::HelpFilePath(ytn1::Settings().ytn32Path, file ? file : "");
  if (!ytn1::DisplayHelpTopic(path, topic ? topic : "")) ytn1::ShowMessage("Help File Error", nullptr, MB_OK);
  return 0;
}

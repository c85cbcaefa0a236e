/*
 * Maps help context ids to pages of the program's HTML help file and serves as the application's
 * help handler. It opens the page for a known context, or the file's default page otherwise.
 */
#include "app/shell/help_topics.h"

#include "framework/sec_tool_bars_dlg_res.h"
#include "platform/afx/afxres.h"
#include "platform/afx/winapp.h"
#include "platform/sys/path.h"
#include "platform/ui/help.h"

// Built once on the first call; its single entry is the toolbars dialog.
const std::vector<HelpContextTopic>& HelpContextTopics() {
  // Legend: the context (a resource's id plus its base), its page.
  static const std::vector<HelpContextTopic> topics = {
      {HID_BASE_RESOURCE + IDD_SEC_TOOLBARS, "toolbars.htm"},
  };
  return topics;
}

// A linear search where the first match wins; an unknown context yields an empty string.
std::string HelpTopicOf(DWORD context) {
  for (const HelpContextTopic& t : HelpContextTopics())
    if (t.context == context) return t.topic;
  return std::string();
}

void ShowProgramHelp(LPCSTR, UINT command, DWORD_PTR data) {
  const std::string file = plat::JoinPath(plat::ProgramDir(), kProgramHelpFile);
  // Only HELP_CONTEXT requests look up a page. The first parameter is ignored, because the file is
  // always the one beside the program.
  const std::string topic = command == HELP_CONTEXT ? HelpTopicOf(static_cast<DWORD>(data)) : std::string();
  CWnd* main = AfxGetMainWnd();
  // A zero topic argument makes HH_DISPLAY_TOPIC show the file's default page.
  HtmlHelp(main ? main->m_hWnd : nullptr, file.c_str(), HH_DISPLAY_TOPIC,
           topic.empty() ? 0 : reinterpret_cast<DWORD_PTR>(topic.c_str()));
}

/*
 * Runs the IDE's application object inside the benchmark process against a scratch folder. The
 * constructor gives it a private profile and a copy of the installation's mirt.cfg. SetReopen and
 * SetProject write into that profile what the next Start reads, and Start and ShutDown bracket one
 * run up to the first idle pass. StartUp times one such run, and TimeReopenRound times a run with
 * files to reopen against one without, then the same files loaded alone.
 */
#include "bench/app_shell/bench_shell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/shell/main_frame.h"
#include "editor/view/cmirt2doc.h"
#include "platform/afx/docmanager.h"
#include "platform/sys/file.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"

namespace bench_shell {

constexpr int kBenchShellShowNormal = 1;  // SW_SHOWNORMAL, as the IDE saves a normal child window

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

BenchShell::BenchShell(const std::string& prefix) : m_dir(prefix) {
  // The last argument is 0, so a platform the caller already set is kept.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A profile of its own, which no other program changes under the timing.
  const std::string settings = Dir() + "/settings";
  std::filesystem::create_directories(settings);
  // The last argument is 1, so an inherited value cannot send the profile somewhere else.
  setenv("MIRT_CONFIG_DIR", settings.c_str(), 1);
  mirt_ui::EnsureApplication();
  m_app = new CMirt2App;
  std::filesystem::copy_file(std::string(m_app->m_programDir) + "/../bin/mirt.cfg", Dir() + "/mirt.cfg");
  SetCurrentDirectory(Dir().c_str());
  m_app->SetRegistryKey("KALVEN");
}

std::string BenchShell::MakeFile(const std::string& name, const std::string& text) {
  const std::string path = Dir() + "/" + name;
  // When the file cannot be opened, nothing is written but the path is still returned.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

std::string BenchShell::MakeSource(const std::string& name, int lines) {
  std::string text;
  for (int line = 0; line < lines; ++line) text += "int value" + std::to_string(line) + " = 0;\r\n";
  return MakeFile(name, text);
}

void BenchShell::SetReopen(const std::vector<std::string>& files) {
  // The list ends at its first empty entry.
  const size_t entries = std::max(files.size(), m_reopenWritten) + 1;
  for (size_t i = 0; i < entries; ++i) {
    CString key;
    key.Format("%d", static_cast<int>(i + 1));
    m_app->WriteProfileString(m_app->m_openFilesSection, key, i < files.size() ? files[i].c_str() : "");
    // As the IDE leaves them: each document shown in a normal child window.
    CString status;
    status.Format("status%d", static_cast<int>(i + 1));
    m_app->WriteProfileInt(m_app->m_openFilesSection, status, i < files.size() ? kBenchShellShowNormal : 0);
  }
  // Remembered so that a later, shorter list still clears these entries.
  m_reopenWritten = files.size();
}

void BenchShell::SetProject(const std::string& path) {
  m_app->WriteProfileString(m_app->m_openProjectSection, "1", path.c_str());
}

void BenchShell::Start() {
  m_app->InitInstance();
  ::PumpWaitingMessages();
  m_app->OnIdle(0);
}

void BenchShell::ShutDown() {
  if (g_pMainFrame) g_pMainFrame->DestroyWindow();
  ::PumpWaitingMessages();
  delete m_app->m_pDocManager;
  m_app->m_pDocManager = nullptr;
}

double BenchShell::StartUp() {
  const auto t0 = Clock::now();
  Start();
  const double seconds = SecondsSince(t0);
  ShutDown();
  return seconds;
}

double BenchShell::LoadFilesAlone(const std::vector<std::string>& files) {
  std::vector<std::unique_ptr<CMirt2Doc>> docs;
  docs.reserve(files.size());
  const auto t0 = Clock::now();
  for (const std::string& file : files) {
    docs.push_back(std::make_unique<CMirt2Doc>());
    docs.back()->LoadSourceFile(file.c_str());
  }
  const double seconds = SecondsSince(t0);
  docs.clear();
  return seconds;
}

BenchShell::ReopenRound BenchShell::TimeReopenRound(int round, const std::vector<std::string>& files,
                                                    const std::string& project,
                                                    const std::string& emptyProject) {
  ReopenRound r;
  auto with = [&] {
    if (!project.empty()) SetProject(project);
    SetReopen(files);
    r.with = StartUp();
  };
  auto without = [&] {
    if (!emptyProject.empty()) SetProject(emptyProject);
    SetReopen({});
    r.without = StartUp();
  };
  // Whoever goes first follows the other side's shut-down or the last
  // round's loads.
  InTurn(round, with, without);
  // These loads are subtracted in Ratio. With with = 0.5 s, loads = 0.1 s and without = 0.2 s, the
  // ratio is 2.
  r.loads = LoadFilesAlone(files);
  return r;
}

}  // namespace bench_shell

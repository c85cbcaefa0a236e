/*
 * Decides for each known command id whether it is enabled and whether its menu item is checked.
 * kCommandRules pairs each id with one EnableRule and one CheckRule. CommandStateFor finds the
 * id's entry and evaluates both rules against the caller's CommandContext. CommandGreyedReason
 * gives a user-facing text for why a command is off: first a running build, then a missing project
 * outside a session, then a session without target access.
 */
#include "app/shell/command_rules.h"

#include "app/shell/command_ids.h"

namespace {

// Enable rules. Legend:
//   Always, Never; Session, Project, NoProject, NoSession;
//   ProjectIdle       a project and no build running;
//   NoSessionProject  no session and a project;
//   SessionIdle       session and not running;
//   StartOrIdle       session: not running; no session: a project (they start
//                     the project's program);
//   Break             session, running and the break flag;
//   Breakpoint        a view and a project, and the debugger (if any) allows it;
//   SessionIdleTarget SessionIdle, in a session with target access (a board);
//   SetIP             session with target access, a view and not running;
//   RunToCursor       session: target access, a view and not running; no
//                     session: a view and a project;
//   SourceView        a source view is active.
enum class EnableRule {
  kAlways,
  kNever,
  kSession,
  kSessionTarget,
  kProject,
  kProjectIdle,
  kNoProject,
  kNoSession,
  kNoSessionProject,
  kSessionIdle,
  kSessionIdleTarget,
  kStartOrIdle,
  kBreak,
  kBreakpoint,
  kSetIP,
  kRunToCursor,
  kSourceView,
};

// Check rules. Legend: None leaves the check alone; the others check the
// command while the named bar is visible (Session...: only in a session).
enum class CheckRule {
  kNone,
  kSessionCallStack,
  kOutput,
  kSessionVariable,
  kProjectBar,
  kToolBar,
  kStatusBar,
  kSessionDisassembly,
  kSessionRegisters,
  kDocumentTabs,
};

constexpr const char kNoProjectToDebug[] = "No project open: open or make a project to debug its program";
constexpr const char kNoProjectOpen[] = "No project open: open or make a project first";
constexpr const char kBuildRunning[] = "A build is running: Make and Build All wait until it ends";
constexpr const char kNoTargetInGdbSession[] =
    "Not in a gdb session: registers, disassembly and memory are shown for programs on a board";
constexpr const char kNoRunControlInGdbSession[] =
    "Not in a gdb session: reset, set IP, run to cursor and the I/O ports work on programs on a board";

// One table entry: the command id, the rule that enables it, and the rule that checks it.
struct CommandRule {
  UINT id;
  EnableRule enable;
  CheckRule check;
};

// Lookups take the first entry with a matching id, so an id listed twice would only ever use its
// first rule. An id not listed here is treated as unknown.
constexpr CommandRule kCommandRules[] = {
    {ID_VIEW_CALLSTACK, EnableRule::kSession, CheckRule::kSessionCallStack},
    {ID_VIEW_OUTPUT, EnableRule::kAlways, CheckRule::kOutput},
    {ID_VIEW_VARIABLES, EnableRule::kSession, CheckRule::kSessionVariable},
    {ID_VIEW_PROJECT_TREE, EnableRule::kProject, CheckRule::kProjectBar},
    {ID_VIEW_TOOLBAR, EnableRule::kAlways, CheckRule::kToolBar},
    {ID_VIEW_STATUS_BAR, EnableRule::kAlways, CheckRule::kStatusBar},
    {ID_VIEW_DISASSEMBLY, EnableRule::kSessionTarget, CheckRule::kSessionDisassembly},
    {ID_VIEW_MEMORY, EnableRule::kSessionTarget, CheckRule::kNone},
    {ID_VIEW_REGISTERS, EnableRule::kSessionTarget, CheckRule::kSessionRegisters},
    {ID_VIEW_DOCUMENT_TABS, EnableRule::kAlways, CheckRule::kDocumentTabs},
    {ID_PROJECT_INSERT_FILE, EnableRule::kProject, CheckRule::kNone},
    {ID_PROJECT_MAKE, EnableRule::kProjectIdle, CheckRule::kNone},
    {ID_PROJECT_BUILD_ALL, EnableRule::kProjectIdle, CheckRule::kNone},
    {ID_PROJECT_INSTALL, EnableRule::kNoSessionProject, CheckRule::kNone},
    {ID_PROJECT_CLOSE, EnableRule::kProject, CheckRule::kNone},
    {ID_PROJECT_NEW, EnableRule::kNoProject, CheckRule::kNone},
    {ID_PROJECT_OPEN, EnableRule::kNoProject, CheckRule::kNone},
    {ID_PROJECT_SETTINGS, EnableRule::kProject, CheckRule::kNone},
    {ID_RECENT_PROJECT_FIRST, EnableRule::kNoProject, CheckRule::kNone},
    {ID_RECENT_PROJECT_FIRST + 1, EnableRule::kNoProject, CheckRule::kNone},
    {ID_RECENT_PROJECT_FIRST + 2, EnableRule::kNoProject, CheckRule::kNone},
    {ID_RECENT_PROJECT_LAST, EnableRule::kNoProject, CheckRule::kNone},
    {ID_DEBUG_IO_PORTS, EnableRule::kSessionTarget, CheckRule::kNone},
    {ID_DEBUG_NOTHING, EnableRule::kNever, CheckRule::kNone},
    {ID_DEBUG_TRACE_INTO, EnableRule::kStartOrIdle, CheckRule::kNone},
    {ID_DEBUG_STEP_OVER, EnableRule::kStartOrIdle, CheckRule::kNone},
    {ID_DEBUG_GO, EnableRule::kStartOrIdle, CheckRule::kNone},
    {ID_DEBUG_STEP_OUT, EnableRule::kSessionIdle, CheckRule::kNone},
    {ID_DEBUG_RESET, EnableRule::kSessionIdleTarget, CheckRule::kNone},
    {ID_DEBUG_END, EnableRule::kSession, CheckRule::kNone},
    {ID_DEBUG_START, EnableRule::kNoSessionProject, CheckRule::kNone},
    {ID_DEBUG_BREAK, EnableRule::kBreak, CheckRule::kNone},
    {ID_DEBUG_TOGGLE_BREAKPOINT, EnableRule::kBreakpoint, CheckRule::kNone},
    {ID_DEBUG_EDIT_BREAKPOINTS, EnableRule::kBreakpoint, CheckRule::kNone},
    {ID_DEBUG_WATCH_EXPRESSION, EnableRule::kSession, CheckRule::kNone},
    {ID_DEBUG_WATCH_SELECTION, EnableRule::kSession, CheckRule::kNone},
    {ID_DEBUG_OPEN_DEBUGEE, EnableRule::kNoSession, CheckRule::kNone},
    {ID_DEBUG_SET_IP, EnableRule::kSetIP, CheckRule::kNone},
    {ID_DEBUG_RUN_TO_CURSOR, EnableRule::kRunToCursor, CheckRule::kNone},
    {ID_HELP_MIRT, EnableRule::kAlways, CheckRule::kNone},
    {ID_FILE_SAVE, EnableRule::kSourceView, CheckRule::kNone},
    {ID_FILE_SAVE_AS, EnableRule::kSourceView, CheckRule::kNone},
    {ID_FILE_PRINT, EnableRule::kSourceView, CheckRule::kNone},
    {ID_FILE_PRINT_PREVIEW, EnableRule::kSourceView, CheckRule::kNone},
    {ID_FILE_PRINT_SETUP, EnableRule::kSourceView, CheckRule::kNone},
    {ID_INDICATOR_LINE, EnableRule::kAlways, CheckRule::kNone},
};

bool RuleEnabled(EnableRule rule, const CommandContext& c) {
  // Any active view kind counts for the view-based rules. Only kSourceView asks for a source view
  // in particular.
  const bool view = c.view != ActiveViewKind::kNone;
  switch (rule) {
    case EnableRule::kAlways:
      return true;
    case EnableRule::kNever:
      return false;
    case EnableRule::kSession:
      return c.session;
    case EnableRule::kSessionTarget:
      return c.session && c.targetAccess;
    case EnableRule::kProject:
      return c.project;
    case EnableRule::kProjectIdle:
      return c.project && !c.building;
    case EnableRule::kNoProject:
      return !c.project;
    case EnableRule::kNoSession:
      return !c.session;
    case EnableRule::kNoSessionProject:
      return !c.session && c.project;
    case EnableRule::kSessionIdle:
      return c.session && !c.running;
    case EnableRule::kSessionIdleTarget:
      return c.session && c.targetAccess && !c.running;
    case EnableRule::kStartOrIdle:
      // For example, with no session and a project open, Go is enabled whatever c.running says. In
      // a session, it is enabled only while the program is stopped.
      return c.session ? !c.running : c.project;
    case EnableRule::kBreak:
      return c.session && c.running && c.breakFlag;
    case EnableRule::kBreakpoint:
      // Without a debugger, breakpoints need only a view and a project. With one,
      // breakpointsAllowed also has to be set.
      return view && c.project && (!c.debugger || c.breakpointsAllowed);
    case EnableRule::kSetIP:
      return c.session && c.targetAccess && view && !c.running;
    case EnableRule::kRunToCursor:
      // Outside a session target access is not needed, because the command starts the project's
      // program.
      return c.session ? c.targetAccess && view && !c.running : view && c.project;
    case EnableRule::kSourceView:
      return c.view == ActiveViewKind::kSource;
  }
  // Reached only by a value outside the enumerators, which then counts as disabled.
  return false;
}

CommandCheck RuleCheck(CheckRule rule, const CommandContext& c) {
  // kUntouched, unlike kUnchecked, tells the caller to leave the item's check mark as it is.
  auto check = [](bool on) { return on ? CommandCheck::kChecked : CommandCheck::kUnchecked; };
  switch (rule) {
    case CheckRule::kNone:
      return CommandCheck::kUntouched;
    case CheckRule::kSessionCallStack:
      return check(c.session && c.callStackBarVisible);
    case CheckRule::kOutput:
      return check(c.outputBarVisible);
    case CheckRule::kSessionVariable:
      return check(c.session && c.variableBarVisible);
    case CheckRule::kProjectBar:
      return check(c.projectBarVisible);
    case CheckRule::kToolBar:
      return check(c.toolBarVisible);
    case CheckRule::kStatusBar:
      return check(c.statusBarVisible);
    case CheckRule::kSessionDisassembly:
      // The disassembly check needs a session with target access as well as an open disassembly,
      // matching the rule that enables the command.
      return check(c.session && c.targetAccess && c.disassemblyOpen);
    case CheckRule::kSessionRegisters:
      return check(c.session && c.targetAccess && c.registersBarVisible);
    case CheckRule::kDocumentTabs:
      return check(c.documentTabs);
  }
  return CommandCheck::kUntouched;
}

}  // namespace

// Each call searches the table linearly.
CommandState CommandStateFor(UINT id, const CommandContext& context) {
  for (const CommandRule& rule : kCommandRules)
    if (rule.id == id)
      return CommandState{true, RuleEnabled(rule.enable, context), RuleCheck(rule.check, context)};
  // An unknown id gets a value-initialised state, unlike the true first field set for a listed id.
  return CommandState{};
}

namespace {

// Without a project and a session: the commands that need a project.
const char* NoProjectReason(const CommandRule& rule) {
  // Called only when there is neither a session nor a project. Rules that can be on without a
  // project, or that need a session, get no project reason.
  switch (rule.enable) {
    case EnableRule::kStartOrIdle:
    case EnableRule::kRunToCursor:
      return kNoProjectToDebug;
    case EnableRule::kNoSessionProject:
      // Start Debugging shares its rule with Install, but it gets the debugging text.
      return rule.id == ID_DEBUG_START ? kNoProjectToDebug : kNoProjectOpen;
    case EnableRule::kProject:
    case EnableRule::kProjectIdle:
      return kNoProjectOpen;
    default:
      return nullptr;
  }
}

}  // namespace

// The checks run in a fixed priority. A command that is greyed for more than one reason reports
// only the first that applies.
const char* CommandGreyedReason(UINT id, const CommandContext& context) {
  // Only the kProjectIdle commands, Make and Build All, wait on a build. Other commands fall
  // through to the later checks.
  if (context.project && context.building)
    for (const CommandRule& rule : kCommandRules)
      if (rule.id == id && rule.enable == EnableRule::kProjectIdle) return kBuildRunning;
  // An id missing from the table gets null here, without reaching the session checks.
  if (!context.session && !context.project) {
    for (const CommandRule& rule : kCommandRules)
      if (rule.id == id) return NoProjectReason(rule);
    return nullptr;
  }
  // Past this line only a session without target access remains. No session with a project, or a
  // session with a board, gives no reason.
  if (!context.session || context.targetAccess) return nullptr;
  for (const CommandRule& rule : kCommandRules) {
    if (rule.id != id) continue;
    // The I/O ports command is enabled by kSessionTarget, but it gets the run-control text. That
    // is why it is tested before the switch.
    if (id == ID_DEBUG_IO_PORTS) return kNoRunControlInGdbSession;
    switch (rule.enable) {
      case EnableRule::kSessionTarget:
        return kNoTargetInGdbSession;
      case EnableRule::kSessionIdleTarget:
      case EnableRule::kSetIP:
      case EnableRule::kRunToCursor:
        return kNoRunControlInGdbSession;
      default:
        return nullptr;
    }
  }
  // Reached for an id missing from the table.
  return nullptr;
}

// A program that dies of a fault tells where: the signal and the stack of
// the thread that took it go to standard error, then the process dies of
// the same signal as it would have.
#pragma once

namespace plat {

// Installs the report for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT; once
// per process. Nothing is installed in a sanitizer build, whose own report
// says more.
void ReportFatalSignals();

}  // namespace plat

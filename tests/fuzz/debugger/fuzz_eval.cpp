// Evaluates arbitrary text as a watch expression, and writes through it,
// over a fixed program and target memory.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "debugger/debuginfo/debug_interp_borland.h"
#include "tests/fuzz/project/quiet_boxes.h"
#include "debugger/eval/eval_8086regs.h"
#include "debugger/eval/eval_borland.h"
#include "debugger/session_globals.h"
#include "tests/debugger/eval_program.h"

namespace {

// The constructor installs interp and target as the session globals the evaluators read, so it
// must run before any Evaluate call.
struct Program {
  fixture::FakeTarget target;
  CDebugInterpBorland* interp = nullptr;
  CEvalBorland eval;
  CEval8086Regs regs;

  Program() {
    std::string bytes = fixture::EvalProgram().Write();
    int ok = 0;
    interp = new CDebugInterpBorland(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &ok,
                                     fixture::kEvalLoadSegment);
    fixture::PutEvalValues(target);
    g_pDebugInterp = interp;
    g_pDebugAccess = &target;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietBoxes();
  // Being static, the program is built for the first input and reused by every later one.
  static Program program;
  std::string text(reinterpret_cast<const char*>(data), size);
  // The same address serves as the evaluation context for both evaluators and for the write.
  CAddr at(0x1010, 0x05);
  for (CEval* e : {static_cast<CEval*>(&program.eval), static_cast<CEval*>(&program.regs)}) {
    uint16_t* type = nullptr;
    uint8_t* bytes = nullptr;
    uint32_t n = 0;
    int basic = 0;
    // Whatever the outcome, the caller owns the outputs: type is freed with delete and bytes with
    // delete[].
    e->Evaluate(text.c_str(), &type, &bytes, &n, &basic, &at);
    if (bytes && !type) abort();               // a value always has a type
    if (e == &program.regs && bytes) abort();  // the register evaluator has no values
    if (bytes) {
      CString shown;
      // n is narrowed to 16 bits for ValueText.
      program.interp->ValueText(bytes, type, uint16_t(n), shown, basic);
    }
    delete type;
    delete[] bytes;
  }
  // Inputs starting with 'w' also write the value 1.5 through the rest of the text.
  if (size && data[0] == 'w') program.eval.Write(text.c_str() + 1, &at, 1.5);
  return 0;
}

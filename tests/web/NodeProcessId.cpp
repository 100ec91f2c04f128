// Under node every WebAssembly process would have the same pid, and the tests name their
// temporary folders after it: node's own pid lets the tests run side by side.
#include <emscripten/emscripten.h>
#include <unistd.h>

namespace {
// clang-format off
EM_JS(int, nodeProcessId, (), { return process.pid; });
// clang-format on
}  // namespace

extern "C" pid_t getpid(void) { return nodeProcessId(); }

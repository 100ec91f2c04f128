#pragma once
// The kites executable as a function: parses the command line, sets up the engine and
// runs the windowed game (given a window) or the headless runner. Tests call it
// in-process with their own scenes.
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace eng {
class Engine;
struct WindowBackends;
}  // namespace eng

namespace kites::app {

inline constexpr int kExitOk = 0;
// A --strict script problem, or a failed write: a dump, a screenshot, the store.
inline constexpr int kExitRunFailed = 1;
inline constexpr int kExitUsage = 2;  // bad command line or script; no window built

using SceneRegistrar = std::function<void(eng::Engine&)>;

// args excludes the program name. Messages about the command line go to err; usage
// and --help to out (to err after a mistake); everything else to the log. Without a
// window only --headless runs.
int runApp(const std::vector<std::string>& args, const SceneRegistrar& registerScenes,
           std::ostream& out = std::cout, std::ostream& err = std::cerr,
           const eng::WindowBackends* window = nullptr);

}  // namespace kites::app

#pragma once
// The runner's JSON dump: frames run, scene, time scale, the whole store and every
// live scene object (creation order) with its widget state, its rectangle on the screen
// (canvas units and pixels) and its world position.
#include <cstdint>
#include <string>

namespace eng {
class Engine;
}

namespace kites::app {

class OutputFolder;

std::string sceneDumpJson(eng::Engine& engine, int64_t framesRun);

// Writes the dump to `path` (through a temporary file, so an old dump is never left
// half overwritten). Returns false with a reason on failure.
bool writeSceneDump(eng::Engine& engine, int64_t framesRun, const std::string& path,
                    std::string& error);
// The same, to `relative` inside `folder` (a replay script's own folder).
bool writeSceneDump(eng::Engine& engine, int64_t framesRun, const OutputFolder& folder,
                    const std::string& relative, std::string& error);

}  // namespace kites::app

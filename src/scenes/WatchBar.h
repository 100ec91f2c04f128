#pragma once
// The bar a shared match is watched under, kept across scene loads.
#include <string>

class WatchControls;

namespace eng {
class Engine;
}

namespace kites {

// Builds it over every scene, with `sharer` named in its title.
WatchControls& addWatchBar(eng::Engine& e, const std::string& sharer);

}  // namespace kites

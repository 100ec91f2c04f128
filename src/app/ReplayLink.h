#pragma once
// A replay as a link: the script's start and events packed into bytes, squeezed by a
// small adaptive coder, checksummed and written in the URL-safe base64 alphabet after
// "R1.", so a whole timed match fits after the '#' of a link. A link that was changed
// anywhere is refused, never played as a different match.
#include <string>

#include "app/ReplayScript.h"

namespace kites::app {

inline constexpr const char* kReplayLinkPrefix = "R1.";
// Where the browser build is played, set when the game is built (KITES_GAME_ADDRESS);
// the desktop writes its links against it. Empty when no page is published: a link is
// then the compact text alone, which --watch and the page (after its '#') both take.
const char* gameAddress();

// The compact text (without any address). Dump and screenshot lines write files, which
// a link never does: they are left out. A link always plays on a fresh store in memory.
std::string replayLinkText(const ReplayScript& script);

// The link to open: gameAddress(), '#', the compact text; the compact text alone when
// no address is set.
std::string replayLink(const ReplayScript& script);

// True when `s` is a compact text or a link carrying one (after its '#').
bool looksLikeReplayLink(const std::string& s);

// Reads a link or its compact text back into a script named `name` in messages. On a
// changed, cut or foreign link returns false with a line that says so.
bool readReplayLink(const std::string& link, const std::string& name, ReplayScript& out,
                    std::string& error);

// The script as the text of a replay file, one line per start value and event.
std::string replayScriptText(const ReplayScript& script);

}  // namespace kites::app

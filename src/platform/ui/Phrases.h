#pragma once
// The sentences a screen writes at run time (a countdown, a count of unlocked things),
// by language key, for screens that outlive scenes: they start in English, a translator
// puts the current language's texts in, and the screen fills in its numbers.
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace eng {

// `text` with each "{i}" replaced by args[i]; a put-in number is never filled again.
std::string fillMarks(std::string text, const std::vector<std::string>& args);

class Phrases : public Component {
 public:
  // Key -> text, with "{0}", "{1}"... where the numbers go.
  std::map<std::string, std::string> texts;

  // The text of `key` with args put in place of their marks; the key itself when unknown.
  std::string say(const std::string& key, const std::vector<std::string>& args = {}) const;
  // The text of `key`, or `fallback` when there is none (a name the screen was given).
  std::string sayOr(const std::string& key, const std::string& fallback) const;
};

}  // namespace eng

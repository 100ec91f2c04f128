#pragma once
// The rating prompt: the stars light up to the one tapped; a low rating is submitted and
// thanked for, a high one goes on to the store page. Either answer is final ("RateUs").
#include <string>
#include <vector>

#include "platform/Component.h"

namespace eng {
class GameObject;
}

class rateus : public eng::Component {
 public:
  std::vector<eng::GameObject*> Stars;  // one per star, in order
  eng::GameObject* RateButton = nullptr;
  eng::GameObject* SubmitButton = nullptr;
  eng::GameObject* ThankYouPanel = nullptr;
  // This game's store page (a deployment setting). Without one a high rating is
  // submitted like a low one, so the prompt never offers a button that goes nowhere.
  std::string storePage;

  // Star index as tapped, 0 for the first; numbers past the last star count as the last.
  void Rating(int nmbr);
  void SubmitLessRating();
  void RateHighRating();

 private:
  void closePrompt();
};

/*
 * Each table is a function-local static, built once on the first call and returned by reference
 * for the rest of the run. Building on demand also lets one table use another, as the kite prices
 * do with the kite pictures, without depending on the order in which globals are initialised.
 */
#include "scenes/Content.h"

#include <algorithm>

namespace kites::content {

namespace {
std::vector<eng::Picture> numbered(const std::string& prefix, int n) {
  std::vector<eng::Picture> v;
  for (int i = 0; i < n; ++i) v.push_back({prefix + std::to_string(i)});
  return v;
}
}  // namespace

// A position here is not the number in the picture's name: position 1 is avatar_2 and position 4
// is avatar_1.
const std::vector<eng::Picture>& avatars() {
  // The first four are the boys, to go with the first fourteen opponent names.
  static const std::vector<eng::Picture> v = {{"avatar_0"}, {"avatar_2"}, {"avatar_4"},
                                              {"avatar_6"}, {"avatar_1"}, {"avatar_3"},
                                              {"avatar_5"}, {"avatar_7"}};
  return v;
}

const std::vector<eng::Picture>& kitePictures() {
  static const auto v = numbered("kite_", 35);
  return v;
}

const std::vector<eng::Picture>& threadPictures() {
  static const auto v = numbered("thread_", 6);
  return v;
}

const std::vector<int32_t>& kitePrices() {
  // 300, 700, 1200, ... 66300: each kite dearer than the last by a little more.
  static const std::vector<int32_t> v = [] {
    std::vector<int32_t> p;
    // The step to the next kite grows by 100 each time: 300 from kite 0 to 1, then 400, then 500.
    // The length follows kitePictures, so a new picture gets a price by itself.
    for (int i = 0; i < static_cast<int>(kitePictures().size()); ++i)
      p.push_back(250 * i + 50 * i * i);
    return p;
  }();
  return v;
}

const std::vector<int32_t>& threadPrices() {
  // Written by hand, so it needs one entry for each of the six thread pictures.
  static const std::vector<int32_t> v = {0, 30, 60, 120, 200, 300};
  return v;
}

const std::vector<eng::Picture>& emojis() {
  static const auto v = numbered("emoji_", 8);
  return v;
}

const std::vector<int>& levelTargets() {
  // One more kite every ten levels: 1 on levels 0-9 up to 10 on levels 90-99.
  static const std::vector<int> v = [] {
    std::vector<int> t;
    // Integer division makes the steps: level 37 gives 1 + 3 = 4. With 100 levels the formula just
    // reaches 10; the cap would matter only from level 100 on.
    for (int i = 0; i < kLevelCount; ++i) t.push_back(std::min(10, 1 + i / 10));
    return t;
  }();
  return v;
}

// Order matters: a name inserted among the first fourteen would push the last of them to index 14,
// into the group that goes with the other avatars.
const std::vector<std::string>& opponentNames() {
  static const std::vector<std::string> v = {
      // 0-13: with avatars 0-3
      "Arjun", "Kabir", "Rohan", "Imran", "Vikram", "Sameer", "Dev", "Farhan", "Nikhil", "Harsh",
      "Zayan", "Aarav", "Bilal", "Kunal",
      // 14-59: with every other avatar
      "Meera", "Sana", "Priya", "Ayesha", "Nisha", "Zara", "Tara", "Anaya", "Riya", "Laila",
      "Kavya", "Mahi", "Noor", "Isha", "Diya", "Pooja", "Hina", "Sara", "Alina", "Myra", "Fatima",
      "Aditi", "Simran", "Jiya", "Amaira", "Naina", "Rhea", "Sofia", "Mehak", "Tanvi", "Inaya",
      "Esha", "Kiara", "Vani", "Zoya", "Maryam", "Anika", "Pari", "Rubina", "Saanvi", "Tamanna",
      "Uzma", "Vidya", "Yasmin", "Gauri", "Lubna"};
  return v;
}

}  // namespace kites::content

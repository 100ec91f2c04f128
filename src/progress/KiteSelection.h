#pragma once
// The kite and thread shop: kites cost coins, threads cost gems, both can be unlocked by
// a rewarded video or won on the lucky wheel. Ownership is stored per item ("Kite" +
// index, "Threads" + index); the selected kite and thread ("KiteTexture",
// "ThreadTexture") dress the player in the match.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Ref.h"

namespace eng {
class GameObject;
class Image;
class Label;
}  // namespace eng

class KiteSelection : public eng::Component {
 public:
  eng::GameObject* mainMenu = nullptr;
  eng::GameObject* notEnoughMenu = nullptr;       // the balance is too low
  eng::GameObject* kitePurchasedMenu = nullptr;   // a kite was unlocked
  eng::GameObject* ThreadPurchaseMenu = nullptr;  // a thread was unlocked
  eng::GameObject* ThreadsButton = nullptr;       // the two list buttons of the landing panel
  eng::GameObject* KitesButton = nullptr;
  eng::GameObject* ThreadShop = nullptr;    // the thread list
  eng::GameObject* parentShop = nullptr;    // the shop's outer panel
  eng::GameObject* KitesPanel = nullptr;    // the kite list
  eng::GameObject* ShopParent = nullptr;    // landing panel, hidden when a list opens
  eng::GameObject* KiteWinPanel = nullptr;  // shows a kite or thread won on the wheel
  // Index = kite (thread) index. Each item: a Button (selects; enabled once owned), an
  // Image with the item's picture, and the lock overlay as its first child.
  std::vector<eng::GameObject*> kites;
  std::vector<eng::GameObject*> Threads;
  std::vector<int32_t> kitePrice;    // coins, by kite index
  std::vector<int32_t> ThreadPrice;  // gems, by thread index
  eng::Label* coinText = nullptr;
  bool isShop = false;                 // set when the menu opens the shop
  eng::Image* WinImgToShow = nullptr;  // on KiteWinPanel: the won item's picture
  eng::Label* WinText = nullptr;       // on KiteWinPanel: what was won, in words
  // The health each thread gives in a fight, [first, last], by thread index: for the
  // words of a won thread.
  std::vector<std::pair<int32_t, int32_t>> threadHealth;
  eng::Template checkPrefab;  // the check mark on the selected item

  // Buttons.
  void Kite(int kite);
  void Thread(int Thread);
  void KitePurchase(int kiteShoppingNumber);
  void ThreadPurchase(int ThreadShoppingNumber);
  void KiteOkPress();
  void IndianFighterMenu();
  void ThreadButtonPress();
  void BackToMenu();

  // Rewards of a finished video: the item is unlocked, no balance changes.
  void KitePurchaseAd(int kiteShoppingNumber);
  void ThreadPurchaseAd(int ThreadShoppingNumber);
  // Wheel prizes: the lowest-numbered item not owned yet; nothing when all are owned.
  void SpinWheelKitePurchase();
  void SpinWheelThreadPurchase();
  // The prize card's "use it now": flies with the item just won and closes the card.
  void UseWonPrize();

  // The check marks now placed, or null.
  eng::GameObject* kiteCheck() const { return TempCheckPrefab.get(); }
  eng::GameObject* threadCheck() const { return TempThreadCheckPrefab.get(); }

  void onStart() override;
  // The balance and both lists follow the store, after every other update of the frame.
  void onLateUpdate() override;

 private:
  // What the kite and thread halves of the shop differ in.
  struct List {
    const char* what;  // "kite" or "thread", for log lines
    const char* prefix;
    std::vector<eng::GameObject*>& items;
    std::vector<int32_t>& prices;
    std::vector<std::string>& keys;  // "Kite0", "Kite1", ...: built once, read every frame
    const char* selectedKey;
    eng::Ref<eng::GameObject>& check;
  };
  List kiteList();
  List threadList();
  void buildKeys(List l);
  void refresh(List l);
  bool validItem(List l, int index, const char* action);
  void select(List l, int index);
  void placeCheck(List l, int index);
  bool unlock(List l, int index);
  int nextLocked(List l);
  void winPrize(List l);
  std::string prizeWords(bool thread, int index) const;

  int32_t coin = 0;  // "Score" as last read
  int32_t Gems = 0;  // "Gems" as last read
  eng::Ref<eng::GameObject> TempCheckPrefab;
  eng::Ref<eng::GameObject> TempThreadCheckPrefab;
  std::vector<std::string> kiteKeys_, threadKeys_;
  bool wonThread_ = false;  // the last wheel prize: a thread, else a kite
  int wonIndex_ = -1;       // ... and which; -1 before any
};

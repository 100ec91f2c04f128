/*
 * Activates the kite before its EnemyRope repositions it; a destroyed kite is left alone.
 */
#include "match/KitesSpawner.h"

#include "match/EnemyRope.h"
#include "platform/GameObject.h"

void KitesSpawner::CreateObjects() {
  eng::GameObject* kite = KiteToSpawn.get();
  if (!kite || kite->destroyed()) return;
  kite->setActive(true);
  if (auto* rope = kite->get<EnemyRope>()) rope->reFlyKite();
}

/*
 * Carries out a component's own on/off switch and reads its class name from run-time type
 * information. Switching on an awake component delivers onEnable at once and, if it has not
 * started, passes it to the engine to queue its start.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before the wake-up just the flag is stored; the engine reads it later and delivers onEnable
  // then.
  if (!owner_ || destroyed_ || !awoken_ || !owner_->activeInHierarchy()) return;
  if (on) {
    // Set before the hook, so that a setEnabled(false) inside onEnable still gets its onDisable.
    enabledCalled_ = true;
    onEnable();
    if (!started_) owner_->engine().onComponentAdded(*this);
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence the release through free.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                           std::free);
  std::string n = (status == 0 && d) ? d.get() : mangled;
  if (n.rfind("eng::", 0) == 0) n = n.substr(5);
  return n;
}

}  // namespace eng

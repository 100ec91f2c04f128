#pragma once
// The fallback video network: one rewarded placement, loaded and shown by name, with a
// listener for every outcome. As with the primary network, notifications arrive on the
// main thread between frames.
#include <string>

namespace eng::ads {

class FallbackListener {
 public:
  virtual ~FallbackListener() = default;
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(const std::string& error, const std::string& message) = 0;
  virtual void onAdLoaded(const std::string& placement) = 0;
  virtual void onAdFailedToLoad(const std::string& placement, const std::string& error,
                                const std::string& message) = 0;
  virtual void onShowStart(const std::string& placement) = 0;
  virtual void onShowClick(const std::string& placement) = 0;
  // completed: the video ran to its end (false when it was skipped).
  virtual void onShowComplete(const std::string& placement, bool completed) = 0;
  virtual void onShowFailure(const std::string& placement, const std::string& error,
                             const std::string& message) = 0;
};

class FallbackAdNetwork {
 public:
  virtual ~FallbackAdNetwork() = default;
  virtual bool isInitialized() const = 0;
  virtual void initialize(const std::string& gameId, bool testMode, FallbackListener* listener) = 0;
  virtual void load(const std::string& placement, FallbackListener* listener) = 0;
  virtual void show(const std::string& placement, FallbackListener* listener) = 0;
  // A listener that goes away drops the notifications still owed to it.
  virtual void forget(FallbackListener* listener) = 0;
};

}  // namespace eng::ads

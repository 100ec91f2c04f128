#pragma once
// Weak references to engine objects: a Ref turns null once its target is destroyed.
#include <memory>

namespace eng {

// Base of everything a Ref can point at. The token dies with the object.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() = default;
  std::weak_ptr<char> lifeToken() const { return token_; }

 protected:
  void endLife() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {  // NOLINT: implicit on purpose, like a pointer
    if (p) token_ = p->lifeToken();
  }
  T* get() const { return (p_ && !token_.expired()) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace eng

#pragma once

#include <utility>

// One counted reference to an object that has `ref()` and `unref()`. It may be null.
template <typename T>
class Ref {
 public:
  Ref() = default;

  // Takes a new reference.
  explicit Ref(T* object) : object_(object) {
    if (object_) object_->ref();
  }

  // Takes over a reference that the caller holds.
  [[nodiscard]] static Ref adopt(T* object) {
    Ref adopted;
    adopted.object_ = object;
    return adopted;
  }

  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(other.release()) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() { reset(); }

  // Drops the reference. This is null already when the object's destructor runs.
  void reset() {
    if (T* object = release()) object->unref();
  }

  // Hands the reference to the caller.
  [[nodiscard]] T* release() { return std::exchange(object_, nullptr); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

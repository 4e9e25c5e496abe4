#pragma once
// Lifetime tokens for nodes and components, so that code holding a pointer to something that
// may be destroyed (a singleton instance, a tween target, a pointer event's target) can ask
// whether it is still alive instead of dereferencing a dangling pointer.
#include <memory>

namespace cv {

// Base of Node and Component: owns the token that weak references watch.
class Object {
public:
    Object() : alive(std::make_shared<char>(1)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> LifeToken() const { return alive; }

private:
    std::shared_ptr<char> alive;
};

// A non-owning pointer that reads as null once its object has been destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object) {
        if (object != nullptr) token = object->LifeToken();
    }

    T* Get() const { return (ptr != nullptr && !token.expired()) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() {
        ptr = nullptr;
        token.reset();
    }

private:
    T* ptr = nullptr;
    std::weak_ptr<void> token;
};

}  // namespace cv

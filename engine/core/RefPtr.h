// RefPtr: an owning pointer to an engine object. It retains what it points at and releases it
// when it lets go, so a member or a lambda capture keeps its object alive without a hand-written
// retain/release pair to forget on some path.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "core/Ref.h"

namespace engine {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : m_object(object) { retainObject(); }
    RefPtr(const RefPtr& other) : m_object(other.m_object) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : m_object(other.get()) { retainObject(); }
    ~RefPtr() { releaseObject(m_object); }

    /// Takes over the reference `new` gave `object` (no retain): the object dies with the last
    /// RefPtr instead of waiting for an autorelease drain.
    static RefPtr adopt(T* object) {
        RefPtr adopted;
        adopted.m_object = object;
        return adopted;
    }

    RefPtr& operator=(const RefPtr& other) {
        if (this != &other) reset(other.m_object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) releaseObject(std::exchange(m_object, std::exchange(other.m_object, nullptr)));
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    /// Points at `object` (retained); the old object is released after, so resetting to the same
    /// object, or to one only the old object keeps alive, is safe.
    void reset(T* object = nullptr) {
        T* old = std::exchange(m_object, object);
        retainObject();
        releaseObject(old);
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_object == b.m_object; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_object == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_object == nullptr; }
    friend bool operator<(const RefPtr& a, const RefPtr& b) { return std::less<T*>()(a.m_object, b.m_object); }

private:
    void retainObject() {
        if (m_object) m_object->retain();
    }
    static void releaseObject(T* object) {
        if (object) object->release();
    }

    T* m_object = nullptr;
};

}  // namespace engine

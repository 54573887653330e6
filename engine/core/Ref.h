// Reference counting for engine objects, with an autorelease pool the Director drains every frame.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Base of every reference-counted engine object. A new object has count 1; `create()` functions
/// autorelease it, so it dies at the end of the frame unless someone retains it (a parent does).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }
    /// Unique id of this object for the whole process (never reused).
    uint64_t getObjectId() const { return m_objectId; }
    /// Engine use (WeakRef): a cell that points at this object until it is destroyed, then null.
    std::weak_ptr<Ref* const> weakCell();

protected:
    Ref();

private:
    unsigned int m_referenceCount = 1;
    uint64_t m_objectId;
    // Made on the first weak reference; most objects never need one.
    std::shared_ptr<Ref*> m_weakCell;
};

/// Objects autoreleased since the last drain; released once each when drained.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object) { m_objects.push_back(object); }
    /// Releases every pooled object (objects autoreleased while draining wait for the next drain).
    void clear();
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> m_objects;
};

/// Creates T, runs init(args...) and autoreleases it; null when init fails.
template <typename T, typename... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

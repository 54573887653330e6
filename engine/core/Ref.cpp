/*
 * An object starts with one reference and deletes itself when release() drops the last.
 * autorelease() leaves one pending release with the pool, which clear() later performs.
 */
#include "core/Ref.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Ref::Ref() : m_objectId(g_nextId++) {}

Ref::~Ref() {
    // Someone who has locked the weak pointer can keep the cell alive past this object, so it must
    // read null by then.
    if (m_weakCell) *m_weakCell = nullptr;
}

std::weak_ptr<Ref* const> Ref::weakCell() {
    if (!m_weakCell) m_weakCell = std::make_shared<Ref*>(this);
    return m_weakCell;
}

void Ref::retain() {
    assert(m_referenceCount > 0 && "retain of a released object");
    ++m_referenceCount;
}

void Ref::release() {
    assert(m_referenceCount > 0 && "release of a released object");
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::clear() {
    std::vector<Ref*> objects;
    // Swapping first lets destructors autorelease more objects without disturbing this loop.
    objects.swap(m_objects);
    for (Ref* object : objects) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine

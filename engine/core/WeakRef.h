// WeakRef: a pointer to an engine object that does not keep it alive and reads null once the
// object is destroyed. For objects held across frames whose owner is elsewhere (a layout root a
// button wrapper searches under, for instance), where retaining would make a cycle.
#pragma once

#include <memory>

#include "core/Ref.h"

namespace engine {

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* object) { reset(object); }

    void reset(T* object = nullptr) {
        m_object = object;
        m_cell = object ? object->weakCell() : std::weak_ptr<Ref* const>();
    }
    /// The object, or null when it was destroyed (or never set).
    T* get() const {
        auto cell = m_cell.lock();
        return cell && *cell ? m_object : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    // The typed pointer, trusted only while the cell still holds the object.
    T* m_object = nullptr;
    std::weak_ptr<Ref* const> m_cell;
};

}  // namespace engine

// A bomb's blast object.
#include "gameplay/Explode.h"

Explode* Explode::create() { return engine::createWithInit<Explode>(); }

bool Explode::init() {
    if (!GameObject::init()) return false;
    // The base init sets Category::None, so the kind has to be set after that call.
    setCategory(Category::Explode);
    return true;
}

void Explode::setup(float radius) {
    (void)radius;
    setName("explode");
}

// A bomb's blast: a plain object named "explode" inside the bomb's layout that carries the round
// body of the explosion while it lasts. Its body's tag is GameObject::kBlastTag, no arrow's id.
#pragma once

#include "gameplay/GameObject.h"

class Explode : public GameObject {
public:
    static Explode* create();
    bool init() override;
    /// Names the object; the blast's size comes with the body its bomb gives it.
    void setup(float radius);
};

// Owning handles for Chipmunk objects, so every cpSpace, cpBody and cpShape is freed exactly once.
#pragma once

#include <chipmunk/chipmunk.h>

#include <memory>

namespace engine {

struct CpSpaceDeleter {
    void operator()(cpSpace* space) const { cpSpaceFree(space); }
};
struct CpBodyDeleter {
    void operator()(cpBody* body) const { cpBodyFree(body); }
};
struct CpShapeDeleter {
    void operator()(cpShape* shape) const { cpShapeFree(shape); }
};

using CpSpacePtr = std::unique_ptr<cpSpace, CpSpaceDeleter>;
using CpBodyPtr = std::unique_ptr<cpBody, CpBodyDeleter>;
using CpShapePtr = std::unique_ptr<cpShape, CpShapeDeleter>;

}  // namespace engine

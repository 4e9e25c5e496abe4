#pragma once
// The persistent routine runner that downloads run on. It is the engine's main runner, which the
// app loop updates once per frame and which outlives every scene, so nothing has to create it.
#include <cstdint>

#include "engine/time/routine.h"

namespace cv {

class CoroutineBehaviour {
  public:
    // A routine that belongs to no object and runs to its end.
    static std::uint64_t Run(Routine routine);
    // A routine that belongs to `owner`: StopAll(owner) ends it, which an owner that can go away
    // before the routine is over must do when it goes.
    static std::uint64_t Run(const void* owner, Routine routine);
    static void StopAll(const void* owner);
};

}  // namespace cv

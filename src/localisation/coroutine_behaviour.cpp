#include "localisation/coroutine_behaviour.h"

#include <utility>

namespace cv {
namespace {

// The owner of routines started without one; never stopped as a group.
const char unowned = 0;

}  // namespace

std::uint64_t CoroutineBehaviour::Run(Routine routine) {
    return Run(&unowned, std::move(routine));
}

std::uint64_t CoroutineBehaviour::Run(const void* owner, Routine routine) {
    return RoutineRunner::Main().Start(owner, std::move(routine));
}

void CoroutineBehaviour::StopAll(const void* owner) {
    RoutineRunner::Main().StopAll(owner);
}

}  // namespace cv

#pragma once
// The one object the cloud requests run on: a node named "TovrikBaasRequester" in the scene of
// kept objects, made on the first request, whose routines (on the main routine runner, resumed
// once per frame) poll the HTTP client until the answer is in.
#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace cv {

class BaasRequester : public Component {
  public:
    static constexpr const char* NodeName = "TovrikBaasRequester";

    // The live requester, made (kept across scene loads) when there is none.
    static BaasRequester& Instance();

    // Runs the routine on the main runner, owned by this requester.
    void Run(Routine routine);
};

}  // namespace cv

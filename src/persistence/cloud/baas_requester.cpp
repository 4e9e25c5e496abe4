#include "persistence/cloud/baas_requester.h"

#include "engine/scene/node.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_manager.h"

namespace cv {
namespace {

Ref<BaasRequester>& Current() {
    static Ref<BaasRequester> current;
    return current;
}

}  // namespace

BaasRequester& BaasRequester::Instance() {
    if (BaasRequester* live = Current().Get(); live && !live->IsDestroyed() && !live->node()->IsDestroyed())
        return *live;
    Node* holder = SceneManager::Main().KeptScene().CreateNode(NodeName);
    BaasRequester* made = holder->AddComponent<BaasRequester>();
    Current() = Ref<BaasRequester>(made);
    return *made;
}

void BaasRequester::Run(Routine routine) {
    // Requests are never cancelled: a requester that goes away (only when every scene is torn
    // down) leaves its routines running so that their callbacks still hear the outcome.
    RoutineRunner::Main().Start(this, std::move(routine));
}

}  // namespace cv

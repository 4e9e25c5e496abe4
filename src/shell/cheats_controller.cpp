/*
 * Lets a cheats controller remove its own node on waking, and opens the developer popup when its
 * suite exists.
 */
#include "shell/cheats_controller.h"

#include "engine/scene/node.h"
#include "shell/tovrik_gameplay_test_suite.h"

namespace cv {

void CheatsController::Awake() {
    instance = Ref<CheatsController>(this);
    node()->Destroy();
}

void CheatsController::OnDestroy() {
    // A newer instance stays registered.
    if (instance.Get() == this) instance.Reset();
}

void OnCheatsClick() {
    if (TovrikGameplayTestSuite* suite = TovrikGameplayTestSuite::Instance()) suite->ShowPopup();
}

}  // namespace cv

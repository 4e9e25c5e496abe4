#pragma once
// The scene object that would place cheat buttons on the developer overlay. No cheat is offered
// to players: it removes its own object as soon as it is created.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Balance;

class CheatsController : public Component {
  public:
    const Balance* balance = nullptr;

    static CheatsController* Instance() { return instance.Get(); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static inline Ref<CheatsController> instance;
};

// The village screen's cheats button: opens the developer overlay's popup, or (with no overlay)
// only logs that the overlay is missing.
void OnCheatsClick();

}  // namespace cv

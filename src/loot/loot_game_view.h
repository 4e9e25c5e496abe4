#pragma once
// The expedition screen's controller: starts the visit (hero at a random start point, the
// shovel bar and its countdown), opens the loot window when the hero reaches a loot place, and
// takes the player back to the village.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Balance;
class LootCameraView;
class LootHeroController;
class LootJoystick;
class LootPlaceView;
class LootWindowView;
class Node;
class ResourceViewBar;
class SaveController;
struct Timer;

class LootGameView : public Component {
  public:
    // Wiring (the scene builder).
    struct Parts {
        ResourceViewBar* resourceViewBar = nullptr;
        const Balance* balance = nullptr;
        LootWindowView* lootWindow = nullptr;
        LootHeroController* player = nullptr;
        LootJoystick* lootJoystick = nullptr;
        Node* startPoints = nullptr;
        LootCameraView* camera = nullptr;
    };
    void SetParts(const Parts& value);
    const Parts& Wiring() const { return parts; }

    void OnLoot(LootPlaceView* place);
    void OnExitClick();

    bool Started() const { return started; }
    Timer* ShovelTimer() const { return shovelTimer; }

  protected:
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    Parts parts;
    // The window may go first when the scene is torn down.
    Ref<LootWindowView> window;
    SaveController* saveController = nullptr;
    Timer* shovelTimer = nullptr;
    bool started = false;
};

}  // namespace cv

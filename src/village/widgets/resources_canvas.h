#pragma once
// The top panel of resource bars, one instance shared by the scenes (kept across loads). The
// village screen moves it to -138, the mine to -12.
//
// It holds a bar for every resource but "time" and "gold" (the castle has its own gold bar);
// shovels and picks show their capacity. The resources the current village's buildings make
// (and its starting purse) are always shown; every other bar pops up while it matters. The
// shown bars sit in a centred row across the top, shrinking a little or wrapping onto a second
// row when they do not fit the width.
#include <set>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Balance;
class Node;
class Player;
class RectTransform;

class ResourcesCanvas : public Component {
  public:
    static constexpr int SortingOrder = 500;  // over the screens' windows, under hints and the curtain
    static constexpr float BarHeight = 84.0f;
    static constexpr float BarMinWidth = 150.0f;
    static constexpr float Spacing = 12.0f;
    static constexpr float SideMargin = 20.0f;
    // A row that is a little too wide shrinks down to this before bars wrap to a second row.
    static constexpr float MinRowScale = 0.85f;

    // The live panel; made (and its bars initialised with the saved player) on first use.
    static ResourcesCanvas* Ensure(const Balance* balance);
    static ResourcesCanvas* Instance();
    void SetOffset(int offset);
    RectTransform* ResourcesBars() const { return resourcesBars; }

    // The bars that never hide for this player: what the current village makes and starts with.
    static std::set<std::string> AlwaysVisibleTypes(const Balance* balance, const Player* player);

  protected:
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;

  private:
    static Node* Build(const Balance* balance);
    void InitBars();
    // Places the shown bars in centred rows.
    void Arrange();

    static inline Ref<ResourcesCanvas> instance;
    const Balance* balance = nullptr;
    RectTransform* resourcesBars = nullptr;
    // Whom the bars were last initialised for; a change re-initialises them.
    Player* player = nullptr;
    std::string locationId;
    bool barsInitialised = false;
};

}  // namespace cv

#pragma once
// The village screen's controller: creates the location's simulation and pumps it, loads the
// layout, routes taps on buildings and ground to the windows, keeps the navigation buttons, the
// castle's gold line and the boost label up to date. One per "Location" scene; the scene builder
// wires its fields.
#include <cstdint>
#include <memory>
#include <string>

#include "common/event.h"
#include "economy/away_earnings_report.h"
#include "economy/key_value_list.h"
#include "engine/scene/component.h"

namespace cv {

class AssignWindow;
class Balance;
class Building;
class BuildingViewController;
class CameraController;
class HoldableButton;
class LocationController;
class LocationNotificatorsCanvas;
class LocationVisualController;
class Node;
class Player;
class QuestsController;
class QuestViewBar;
class LocationIntroView;
class PiggyBankView;
class X2WindowView;
class ResourceViewBar;
class SaveController;
class ShopWindow;
class Text;
class UnitsIndicator;
class UpgradeWindow;

class LocationViewController : public Component {
  public:
    static constexpr float Update25Interval = 0.25f;
    static constexpr float Update5SecInterval = 5.0f;
    // The resource bars sit below the screen's top row here.
    static constexpr int ResourcesOffset = -138;
    // Absences shorter than this are paid straight into the wallet, without a window.
    static constexpr std::int64_t PiggyBankMinDelta = 60;

    LocationViewController();
    ~LocationViewController() override;

    // Wiring (the scene builder). Optional: unitsBar, goldBar.
    struct Parts {
        const Balance* balance = nullptr;
        CameraController* cameraController = nullptr;
        UnitsIndicator* unitsBar = nullptr;
        ResourceViewBar* goldBar = nullptr;
        Text* x2AdsButtonText = nullptr;
        UpgradeWindow* upgradeWindow = nullptr;
        AssignWindow* assignWindow = nullptr;
        ShopWindow* shopWindow = nullptr;
        HoldableButton* lootButton = nullptr;
        HoldableButton* minerButton = nullptr;
        HoldableButton* castleButton = nullptr;
        HoldableButton* villageButton = nullptr;
        HoldableButton* workersButton = nullptr;
        HoldableButton* shopButton = nullptr;
        QuestViewBar* questViewBar = nullptr;
        X2WindowView* x2WindowView = nullptr;
        LocationIntroView* locationIntroView = nullptr;
        PiggyBankView* piggyBankView = nullptr;
        // Where the layout goes and the layer of its info panels.
        Node* layoutParent = nullptr;
        LocationNotificatorsCanvas* notificatorsCanvas = nullptr;
    };
    void SetParts(const Parts& parts) { this->parts = parts; }
    const Parts& Wiring() const { return parts; }

    // Callbacks it hands out.
    void OnPiggyBankCalculated(const ResourceList& resources, std::int64_t delta);
    void OnLocationChanged();
    void OnGroundClick();
    void OnBuildingClick(BuildingViewController* view);

    // Button handlers.
    void OnLootClick();
    void OnVillageClick();
    void OnCastleClick();
    void OnAssignClick();
    void OnMinerClick();
    void OnShopClick();
    void OnX2Click();
    void OnMapClick();
    void OnIntroHide();

    void Update25();
    void Update5Sec();

    cv::QuestsController* QuestsController() const { return questsController.get(); }
    LocationController* Controller() const { return controller.get(); }
    LocationVisualController* VisualController() const { return visualController; }
    Building* Castle() const { return castle; }
    // The castle's gold per day: its throne's own production and every completed village's.
    float CastleGoldPerDay() const;

  protected:
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    bool StartSequence();
    bool LoadLayout(const std::string& id);
    void SetUpButtons();
    bool IsCastle() const;
    bool PiggyBankShown() const;
    void OnFocus(bool hasFocus);

    Parts parts;
    SaveController* saveController = nullptr;
    Player* player = nullptr;
    // Filled by the controller's away calculation (declared first: it must outlive the controller).
    AwayEarningsReport awayReport;
    std::unique_ptr<LocationController> controller;
    LocationVisualController* visualController = nullptr;
    std::unique_ptr<cv::QuestsController> questsController;
    Building* castle = nullptr;
    Event<>::Handle locationChangedHandle = 0;
    Event<bool>::Handle focusHandle = 0;
    bool started = false;
};

}  // namespace cv

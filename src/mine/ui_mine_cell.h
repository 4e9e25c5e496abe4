#pragma once
// One cell of the mine window: its material tile, hidden bonus, cracks after a hit, the road
// behind an open cell, a highlight while a tool previews it, and a puff of dust when it opens.
// Its state is copied from the saved record; changes go back through the controller.
#include <string>

#include "economy/mine_records.h"
#include "engine/input/event_handlers.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Graphic;
class Image;
class MineController;
class Node;
class ParticleBurst;
class RectTransform;

class UIMineCell : public Component, public IPointerClickHandler, public IDropHandler {
  public:
    struct Parts {
        Image* materialImage = nullptr;
        Graphic* materialTile = nullptr;  // the tile under the material's icon, tinted with it
        Image* bonusImage = nullptr;
        Node* crackImage = nullptr;
        Node* roadImage = nullptr;
        ParticleBurst* openFX = nullptr;
        Node* highlighter = nullptr;
    };
    void SetParts(const Parts& value) { parts = value; }
    const Parts& Wiring() const { return parts; }

    // The node name of the cell at that place ("cell_6_3"), kept in step with its id.
    static std::string NodeName(CellId id);

    void Init(MineController* controller, const CellInfo& cellInfo);
    void RefreshGraphics();
    void SetHighlighterEnabled(bool value);
    void OnDamaged(bool isFullDamage);
    void SetRoad();
    void SetBlocked(bool value);
    void DowngradeRowIndex();

    void OnCellClick();
    void OnDrop(PointerEventData& eventData) override;
    // A tap on the cell uses the selected tool, as a drop does.
    void OnPointerClick(PointerEventData& eventData) override;

    CellStateType StateType() const { return cellStateType; }
    cv::CellMaterialType CellMaterialType() const { return cellMaterialType; }
    cv::CellBonusType CellBonusType() const { return cellBonusType; }
    CellId Id() const { return id; }
    int MaxDamage() const { return maxDamage; }
    int DamageCount() const { return damageCount; }
    bool IsRoad() const { return isRoad; }
    bool IsBlocked() const { return isBlocked; }
    bool IsHighlighted() const;
    RectTransform* Rect() const;

    Color blockedColor{0.52f, 0.46f, 0.44f, 1.0f};

  private:
    void ApplyTint(Color colour);

    Parts parts;
    MineController* mineController = nullptr;
    CellStateType cellStateType = CellStateType::Usable;
    cv::CellMaterialType cellMaterialType = cv::CellMaterialType::None;
    cv::CellBonusType cellBonusType = cv::CellBonusType::None;
    CellId id;
    int damageCount = 0;
    int maxDamage = 0;
    bool isRoad = false;
    bool isBlocked = false;
};

}  // namespace cv

#pragma once
// A tool's button under the mine field: its count, a marker while it is the selected tool, and
// its icon, which the player drags onto the field to use the tool (the field previews the cells
// the tool would hit). A tap selects the tool; a count of 0 hides the draggable icon.
#include <string>

#include "economy/mine_records.h"
#include "engine/input/event_handlers.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class CanvasGroup;
class Image;
class MineController;
class Node;
class RectTransform;
class Text;

// The icon that follows the pointer; it lets the pointer through to the cells while dragged.
class DragDropMineTool : public Component {
  public:
    void Init(const std::string& iconId);
    void OnBeginDrag();
    void OnEndDrag();
    RectTransform* Rect() const;
    Image* Icon() const { return icon; }

  private:
    Image* icon = nullptr;
    CanvasGroup* group = nullptr;
};

class UIMineToolButton : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  public:
    struct Parts {
        MineToolType type = MineToolType::None;
        Text* countLabel = nullptr;
        Node* focus = nullptr;
        DragDropMineTool* dragDropObject = nullptr;
    };
    void SetParts(const Parts& value) { parts = value; }

    void Init(MineController* controller);
    void Refresh();
    void RefreshActivity();
    void RefreshCount();
    void SetFocus(bool value);
    void SetActive(bool value);
    void OnButtonClick();

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    MineToolType Type() const { return parts.type; }
    int Count() const { return count; }
    bool IsFocused() const;
    DragDropMineTool* DragDropObject() const { return parts.dragDropObject; }

  private:
    Parts parts;
    MineController* mineController = nullptr;
    int count = 0;
};

}  // namespace cv

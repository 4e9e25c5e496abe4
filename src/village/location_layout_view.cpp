/*
 * Turns a location id into live nodes in two stages: the loader gives a plain layout or
 * diagnostics, then the builder makes nodes from it under a new "Layout" child. Controllers are
 * attached to the built nodes afterwards, and the visual controller on the root is handed the
 * ground and the camera's start values. The scene is touched only after a successful load, so a
 * failure leaves the parent as it was.
 */
#include "village/location_layout_view.h"

#include "common/log.h"
#include "engine/camera/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/scene/node.h"
#include "village/building_view_controller.h"
#include "village/ground_view_controller.h"
#include "village/layout/location_layout_builder.h"
#include "village/layout/location_layout_loader.h"
#include "village/location_visual_controller.h"

namespace cv {

LocationVisualController* BuildLocationLayoutView(Node* parent, const std::string& locationId,
                                                  LocationNotificatorsCanvas* notificatorsCanvas, Camera* camera) {
    LocationLayoutLoadResult loaded = LoadLocationLayoutAsset(locationId);
    if (!loaded.Ok()) {
        for (const std::string& line : loaded.Diagnostics.Lines()) Log::Error(line);
        return nullptr;
    }
    const LocationLayout& layout = *loaded.Layout;
    if (camera != nullptr) camera->SetBackgroundColor(layout.SkyColor);

    Node* root = parent->CreateChild("Layout");
    const BuiltLocationLayout built = BuildLocationLayout(root, layout);
    GroundViewController* ground = nullptr;
    // A layout may come without ground; the null then goes on into SetParts.
    if (built.Ground != nullptr) ground = built.Ground->node()->AddComponent<GroundViewController>();
    for (const BuiltBuildingView& view : built.Buildings) {
        auto* controller = view.View->AddComponent<BuildingViewController>();
        // The info panel takes its node name from this id, and a building tap passes it to the
        // upgrade window.
        controller->SetSlotId(view.SlotId);
        controller->SetPivots(view.NotificatorPivots, view.CenterPivots);
    }
    auto* visual = root->AddComponent<LocationVisualController>();
    visual->SetParts(notificatorsCanvas, ground, built.LoadCenterPoint, built.StartZoomOffset);
    return visual;
}

}  // namespace cv

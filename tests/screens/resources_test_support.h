#pragma once
// A village world with a screen to put resource widgets on: the shipped data, a fresh player in
// "village_1", a camera, a screen canvas, and no resource registered as visible.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/shell_ui.h"
#include "village/widgets/resource_view_bar.h"
#include "village/widgets/resources_canvas.h"
#include "village/widgets/visible_resource_helper.h"
#include "village_test_support.h"

namespace cv::test {

class ResourcesWorld : public VillageWorld {
  protected:
    void SetUp() override {
        VillageWorld::SetUp();
        VisibleResourceHelper::Reset();
        Enter("village_1");
        SceneManager::Main().Register("Screen", [this](Scene& scene) {
            Node* cameraNode = scene.CreateNode("Camera");
            camera = cameraNode->AddComponent<Camera>();
            camera->SetOrthographicSize(10.0f);
            canvas = ui::MakeCanvas(scene, "Canvas");
        });
        SceneManager::Main().LoadScene("Screen");
        SceneManager::Main().LoadPendingNow();
    }

    void TearDown() override {
        VisibleResourceHelper::Reset();
        VillageWorld::TearDown();
    }

    // The live bar of a resource in the registry (the one flights go to), or null.
    static ResourceViewBar* RegisteredBar(const std::string& type) {
        for (ResourceViewBar* bar : ResourceViewBar::Bars()) {
            if (bar->Type() == type) return bar;
        }
        return nullptr;
    }

    // The top panel's bar node of a resource, by its name.
    static Node* PanelBar(const std::string& type) {
        ResourcesCanvas* panel = ResourcesCanvas::Instance();
        if (panel == nullptr || panel->ResourcesBars() == nullptr) return nullptr;
        return panel->ResourcesBars()->node()->FindPath(type);
    }

    static std::string ShownAmount(const ResourceViewBar* bar) {
        return bar != nullptr && bar->Value() != nullptr ? bar->Value()->GetText() : std::string("<no bar>");
    }

    Camera* camera = nullptr;
    Node* canvas = nullptr;
};

}  // namespace cv::test

#pragma once
// Shared set-up for the scene, UI, input and draw tests: a fresh scene manager with one active
// scene, a known screen size, and helpers to make UI elements at exact canvas places.
#include <gtest/gtest.h>

#include <string>

#include "common/log.h"
#include "engine/camera/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace cv::test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        SceneManager::Main().Reset();
        Scheduler::Main().Clear();
        RoutineRunner::Main().Clear();
        TweenManager::Main().Clear();
        // Half the reference canvas: scale factor 0.5, canvas 1080 x 1920 units.
        Screen::SetSize({540.0f, 960.0f});
        SceneManager::Main().Register("Test", [](Scene&) {});
        SceneManager::Main().LoadScene("Test");
        SceneManager::Main().LoadPendingNow();
    }
    void TearDown() override {
        SceneManager::Main().Reset();
        Scheduler::Main().Clear();
        RoutineRunner::Main().Clear();
        TweenManager::Main().Clear();
    }

public:
    Scene& ActiveScene() { return *SceneManager::Main().ActiveScene(); }

    // A screen-space canvas at the root of the active scene.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Node* n = ActiveScene().CreateNode(name);
        Canvas* c = n->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    // A child with a RectTransform anchored at the parent's centre: `centre` is the offset of
    // its centre from the parent's centre, in canvas units.
    static RectTransform* MakeRect(Node* parent, const std::string& name, Vec2 centre, Vec2 size) {
        Node* n = parent->CreateChild(name);
        RectTransform* rt = n->AddComponent<RectTransform>();
        rt->SetFixed({0.5f, 0.5f}, centre, size);
        return rt;
    }

    static Image* MakeImage(Node* parent, const std::string& name, Vec2 centre, Vec2 size) {
        RectTransform* rt = MakeRect(parent, name, centre, size);
        return rt->node()->AddComponent<Image>();
    }

    // Window pixels of a canvas point (offset from the canvas centre, canvas units) on the
    // 540 x 960 screen: scale 0.5, y downwards.
    static Vec2 WindowOf(Vec2 canvasOffset) {
        return {270.0f + canvasOffset.x * 0.5f, 480.0f - canvasOffset.y * 0.5f};
    }
};

}  // namespace cv::test

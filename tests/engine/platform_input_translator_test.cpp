// SDL events to pointer calls: mouse, touch fingers, the wheel, right-drag pinch emulation and
// the window's notices.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_system.h"
#include "engine/platform/sdl_input_translator.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"

namespace cv {
namespace {

// SetUp gives this height to both the input system and the translator, so the y flip and the
// finger scaling work on one 540 by 960 window.
constexpr float H = 960.0f;

// SDL_Event is a union, so the type decides which member may be filled: motion events get only the
// motion fields, and the others here the button fields. For a motion the button argument is
// ignored, and callers pass 0. The held-button state of a motion stays zero, so the translator
// must remember a press from the button event itself.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, y down, unlike the whole
// window coordinates of the mouse. The id is whatever number SDL chose, not a pointer id.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// All window events share one type, and the kind of change is in the window.event field. The data
// fields stay zero, so a size change made here carries no new size.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.SetScreenSize({540.0f, H});
        translator.SetPixelSize({540.0f, H});
    }
    void TearDown() override { input.Reset(); }

    // The pointer's position in window pixels (the input system keeps screen points, y up).
    Vec2 WindowPos(int id) const {
        // ASSERT_TRUE works only in functions that return void, so a missing pointer is reported
        // here without stopping, and the conversion then runs on the default point.
        Vec2 screen;
        EXPECT_TRUE(input.GetPointerPosition(id, screen)) << "pointer " << id << " is not down";
        return Screen::ScreenToWindow(screen);
    }

    // The order of these members matters: input takes the address of scenes and translator takes
    // input, and members are built in order of declaration and destroyed in reverse.
    SceneManager scenes;
    InputSystem input{&scenes};
    SdlInputTranslator translator{input};
};

TEST_F(InputTranslatorTest, TheLeftButtonIsPointerZero) {
    translator.Handle(Mouse(SDL_MOUSEMOTION, 0, 5, 5));
    EXPECT_FALSE(input.AnyPointerDown()) << "moving without a button presses nothing";
    translator.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    ASSERT_TRUE(input.IsPointerDown(0));
    EXPECT_EQ(WindowPos(0), (Vec2{100, 200}));
    // This motion event does not say that a button is held. The pointer follows only because the
    // press before it was remembered.
    translator.Handle(Mouse(SDL_MOUSEMOTION, 0, 130, 260));
    EXPECT_EQ(WindowPos(0), (Vec2{130, 260}));
    translator.Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 140, 270));
    EXPECT_FALSE(input.AnyPointerDown());
    // Nothing in this test ends the input frame, so the press and the release are both still
    // counted in the same frame.
    EXPECT_EQ(input.PressedThisFrame(), 1);
    EXPECT_EQ(input.ReleasedThisFrame(), 1);
}

TEST_F(InputTranslatorTest, HighDpiEventsAreScaledToPixels) {
    // Mouse events come in window units, so the press at (100, 200) times the scale of 2 must land
    // on pixel (200, 400).
    translator.SetPixelScale({2.0f, 2.0f});
    translator.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    EXPECT_EQ(WindowPos(0), (Vec2{200, 400}));
}

TEST_F(InputTranslatorTest, MouseEventsMadeFromTouchesAreIgnored) {
    // SDL can also send a touch as a mouse event, marked with this mouse id. Taking both would
    // press two pointers for one finger.
    translator.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(input.AnyPointerDown());
}

TEST_F(InputTranslatorTest, FingersTakeTheLowestFreeIds) {
    // With a 540 by 960 window the first finger lands on 0.5 * 540 = 270 and 0.25 * 960 = 240. Its
    // SDL id 1001 becomes pointer 0, and 2002 becomes pointer 1.
    translator.Handle(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
    translator.Handle(Finger(SDL_FINGERDOWN, 2002, 0.1f, 0.1f));
    ASSERT_EQ(input.PointerIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(WindowPos(0), (Vec2{270, 240}));
    // The move is matched by finger id, so pointer 1 goes to 0.2 * 540 = 108 and 0.5 * 960 = 480.
    translator.Handle(Finger(SDL_FINGERMOTION, 2002, 0.2f, 0.5f));
    EXPECT_EQ(WindowPos(1), (Vec2{108, 480}));
    translator.Handle(Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
    translator.Handle(Finger(SDL_FINGERDOWN, 3003, 0.9f, 0.9f));  // id 0 is free again
    // Ids handed out by a counter that only grows would give 1 and 2 here.
    EXPECT_EQ(input.PointerIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(translator.FingerCount(), 2);
    translator.Handle(Finger(SDL_FINGERUP, 4004, 0.0f, 0.0f));  // unknown finger: nothing
    EXPECT_EQ(input.PointerCount(), 2);
}

// The press at (200, 300) is the fixed centre. One finger follows the cursor and the other is its
// mirror image: with the cursor at (230, 310), the mirror is at 2 * 200 - 230 = 170 and 2 * 300 -
// 310 = 290. The offset d is then added to the x of the first and taken from the x of the second.
TEST_F(InputTranslatorTest, RightDragEmulatesTwoFingersMirroredAroundThePress) {
    std::vector<float> scales;
    input.OnPinch.Subscribe([&](const PinchEventData& pinch) { scales.push_back(pinch.ScaleDelta); });
    translator.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 300));
    const int a = SdlInputTranslator::PinchPointerA;
    const int b = SdlInputTranslator::PinchPointerB;
    // The fingers start 2d apart in x. The first move widens that to 2d + 60.
    const float d = SdlInputTranslator::PinchStartOffset;
    ASSERT_EQ(input.PointerCount(), 2);
    EXPECT_EQ(WindowPos(a), (Vec2{200 + d, 300}));
    EXPECT_EQ(WindowPos(b), (Vec2{200 - d, 300}));
    translator.Handle(Mouse(SDL_MOUSEMOTION, 0, 230, 310));  // spread: zoom in
    EXPECT_EQ(WindowPos(a), (Vec2{230 + d, 310}));
    EXPECT_EQ(WindowPos(b), (Vec2{170 - d, 290}));
    ASSERT_FALSE(scales.empty());
    EXPECT_GT(scales.back(), 1.0f);
    // The cursor is now 10 pixels to the left of the press, so the x distance is 2d - 20. That is
    // less than after the last move and also less than at the press, so the scale is below 1
    // against either.
    translator.Handle(Mouse(SDL_MOUSEMOTION, 0, 190, 300));  // pinch: zoom out
    EXPECT_LT(scales.back(), 1.0f);
    translator.Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 190, 300));
    EXPECT_FALSE(input.AnyPointerDown());
}

TEST_F(InputTranslatorTest, TheWheelIsAPinchStepAtTheCursor) {
    std::vector<PinchEventData> pinches;
    input.OnPinch.Subscribe([&](const PinchEventData& pinch) { pinches.push_back(pinch); });
    // The wheel events below are given no position, so the centre of the pinch has to come from
    // this last motion.
    translator.Handle(Mouse(SDL_MOUSEMOTION, 0, 50, 60));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Both the whole and the precise step are set to the same value, so the result is the same
    // whichever one is read.
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    translator.Handle(wheel);
    EXPECT_FLOAT_EQ(input.WheelThisFrame(), 1.0f);
    // SDL marks a reversed scroll direction with this flag and leaves the sign of y to the reader.
    // The same y of 1 now counts as -1, and the frame's sum goes from 1 back to 0. It is still a
    // pinch step of its own, hence two events.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    translator.Handle(wheel);
    EXPECT_FLOAT_EQ(input.WheelThisFrame(), 0.0f);
    ASSERT_EQ(pinches.size(), 2u);
    EXPECT_TRUE(pinches[0].FromWheel);
    EXPECT_EQ(Screen::ScreenToWindow(pinches[0].Center), (Vec2{50, 60}));
}

struct NoticeCase {
    SDL_Event Event;
    PlatformNotice Expected;
};

TEST_F(InputTranslatorTest, WindowEventsBecomeNotices) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    // A held key sends more key-down events with repeat set. The copy differs from the first press
    // only in that field, and must give no notice.
    SDL_Event repeat = key;
    repeat.key.repeat = 1;
    const std::vector<NoticeCase> cases = {
        {quit, PlatformNotice::Quit},
        {WindowEvent(SDL_WINDOWEVENT_CLOSE), PlatformNotice::Quit},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), PlatformNotice::FocusGained},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), PlatformNotice::FocusLost},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), PlatformNotice::Minimised},
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), PlatformNotice::Restored},
        {WindowEvent(SDL_WINDOWEVENT_HIDDEN), PlatformNotice::Hidden},
        {WindowEvent(SDL_WINDOWEVENT_SHOWN), PlatformNotice::Shown},
        {WindowEvent(SDL_WINDOWEVENT_EXPOSED), PlatformNotice::Exposed},
        {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), PlatformNotice::Resized},
        {WindowEvent(SDL_WINDOWEVENT_MOVED), PlatformNotice::None},
        {key, PlatformNotice::KeyDown},
        {repeat, PlatformNotice::None},
    };
    // One translator takes all the cases in turn, so the key name checked after the loop comes
    // from the key cases at the end of the table.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(translator.Handle(cases[i].Event), cases[i].Expected) << "case " << i;
    }
    EXPECT_EQ(translator.LastKeyName(), "F1");
}

TEST_F(InputTranslatorTest, PlayerInputAndPressesAreWhatThePlayerDoesNotWhatTheWindowDoes) {
    // Only the type is set and the rest is zero, so a wheel event with no movement still counts as
    // a press in the table below.
    auto typed = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // In this table each press is also player input, but not the other way round: moves and
    // releases are input without being a press.
    struct Case {
        SDL_Event Event;
        bool Input;
        bool Press;
    };
    const std::vector<Case> cases = {
        {Mouse(SDL_MOUSEMOTION, 0, 1, 1), true, false},  // passing over the window
        {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), true, true},
        {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1), true, false},
        {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), true, true},
        {Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f), true, false},
        {typed(SDL_MOUSEWHEEL), true, true},
        {typed(SDL_KEYDOWN), true, true},
        {typed(SDL_KEYUP), true, false},
        {WindowEvent(SDL_WINDOWEVENT_EXPOSED), false, false},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, false},
        {typed(SDL_QUIT), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlInputTranslator::IsPlayerInput(c.Event), c.Input) << "event type " << c.Event.type;
        EXPECT_EQ(SdlInputTranslator::IsPress(c.Event), c.Press) << "event type " << c.Event.type;
    }
}

TEST_F(InputTranslatorTest, ReleaseAllLiftsEveryPointer) {
    translator.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    translator.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    translator.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100));
    // The left button gives one pointer, the finger one and the right button two. A sum of 4 shows
    // that the three sources never share an id, even when they are held together.
    EXPECT_EQ(input.PointerCount(), 4);
    translator.ReleaseAll();
    EXPECT_FALSE(input.AnyPointerDown());
    EXPECT_EQ(translator.FingerCount(), 0);
    // After the release, a new press starts cleanly at id 0.
    translator.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 20));
    // A mouse or pinch pointer left over from before would show up in this list as a second id.
    EXPECT_EQ(input.PointerIds(), std::vector<int>{0});
}

}  // namespace
}  // namespace cv

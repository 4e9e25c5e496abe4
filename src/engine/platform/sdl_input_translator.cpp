/*
 * Turns SDL events into pointer and wheel calls on the input system, and window, app and key
 * events into notices for the caller. Handle takes one event at a time; the left-button flag, the
 * pinch flag and the finger map remember what is pressed, so a move or release is passed on only
 * when its press was. Mouse positions are scaled from window units and finger positions from
 * fractions of the drawable, so both end up in pixels.
 */
#include "engine/platform/sdl_input_translator.h"

#include <SDL.h>

#include "engine/input/input_system.h"

namespace cv {

// Counts up from 0 until neither the held left button nor a finger has the id. With the button
// down and fingers on 1 and 3, the result is 2.
int SdlInputTranslator::FreePointerId() const {
    int id = 0;
    auto taken = [this](int candidate) {
        if (leftDown && candidate == 0) return true;
        for (const auto& [finger, pointer] : fingers) {
            if (pointer == candidate) return true;
        }
        return false;
    };
    while (taken(id)) ++id;
    return id;
}

PlatformNotice SdlInputTranslator::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return PlatformNotice::Quit;
        case SDL_APP_WILLENTERBACKGROUND: return PlatformNotice::Minimised;
        case SDL_APP_DIDENTERFOREGROUND: return PlatformNotice::Restored;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: return PlatformNotice::FocusGained;
                case SDL_WINDOWEVENT_FOCUS_LOST: return PlatformNotice::FocusLost;
                case SDL_WINDOWEVENT_MINIMIZED: return PlatformNotice::Minimised;
                case SDL_WINDOWEVENT_RESTORED: return PlatformNotice::Restored;
                case SDL_WINDOWEVENT_HIDDEN: return PlatformNotice::Hidden;
                case SDL_WINDOWEVENT_SHOWN: return PlatformNotice::Shown;
                case SDL_WINDOWEVENT_EXPOSED: return PlatformNotice::Exposed;
                // SDL sends this for every size change, by the user or by the program;
                // SDL_WINDOWEVENT_RESIZED, which may follow it, falls to the default, so one
                // resize gives one notice.
                case SDL_WINDOWEVENT_SIZE_CHANGED: return PlatformNotice::Resized;
                case SDL_WINDOWEVENT_CLOSE: return PlatformNotice::Quit;
                default: return PlatformNotice::None;
            }
        case SDL_KEYDOWN:
            // A held key repeats its event; only the first press gives a notice and sets the name.
            if (event.key.repeat != 0) return PlatformNotice::None;
            lastKeyName = SDL_GetKeyName(event.key.keysym.sym);
            return PlatformNotice::KeyDown;
        case SDL_MOUSEBUTTONDOWN: {
            // Touch screens also report their touches as mouse events; the finger events count.
            if (event.button.which == SDL_TOUCH_MOUSEID) return PlatformNotice::None;
            const Vec2 p = MousePixels(event.button.x, event.button.y);
            // Kept because the wheel case takes its position from here.
            lastMouse = p;
            if (event.button.button == SDL_BUTTON_LEFT && !leftDown) {
                // A finger may hold id 0 on a device with both; the mouse waits its turn then.
                if (FreePointerId() != 0) return PlatformNotice::None;
                leftDown = true;
                input.PointerDown(0, p);
            } else if (event.button.button == SDL_BUTTON_RIGHT && !pinching) {
                pinching = true;
                pinchOrigin = p;
                input.PointerDown(PinchPointerA, p + Vec2{PinchStartOffset, 0.0f});
                input.PointerDown(PinchPointerB, p - Vec2{PinchStartOffset, 0.0f});
            }
            return PlatformNotice::None;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return PlatformNotice::None;
            const Vec2 p = MousePixels(event.motion.x, event.motion.y);
            lastMouse = p;
            if (leftDown) input.PointerMove(0, p);
            if (pinching) {
                // A press at (300, 400) puts the pair at x 360 and 240. With the mouse at x 330
                // the offset is 30 + 60 = 90, so they move to 390 and 210 and their distance grows
                // from 120 to 180.
                const Vec2 offset = (p - pinchOrigin) + Vec2{PinchStartOffset, 0.0f};
                input.PointerMove(PinchPointerA, pinchOrigin + offset);
                input.PointerMove(PinchPointerB, pinchOrigin - offset);
            }
            return PlatformNotice::None;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return PlatformNotice::None;
            const Vec2 p = MousePixels(event.button.x, event.button.y);
            lastMouse = p;
            if (event.button.button == SDL_BUTTON_LEFT && leftDown) {
                leftDown = false;
                input.PointerUp(0, p);
            } else if (event.button.button == SDL_BUTTON_RIGHT && pinching) {
                pinching = false;
                // The release may come at a point no motion event reported, so the pair's last
                // positions are worked out from it again.
                const Vec2 offset = (p - pinchOrigin) + Vec2{PinchStartOffset, 0.0f};
                input.PointerUp(PinchPointerA, pinchOrigin + offset);
                input.PointerUp(PinchPointerB, pinchOrigin - offset);
            }
            return PlatformNotice::None;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return PlatformNotice::None;
            float delta = event.wheel.preciseY;
            // A flipped wheel (natural scrolling) reports the opposite sign, which is undone here.
            // A purely sideways scroll leaves delta at 0 and sends nothing.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            if (delta != 0.0f) input.Wheel(lastMouse, delta);
            return PlatformNotice::None;
        }
        case SDL_FINGERDOWN: {
            const Vec2 p{event.tfinger.x * pixelSize.x, event.tfinger.y * pixelSize.y};
            // A second down for a finger already in the map would give it a new id and leave the
            // old pointer with no release.
            if (fingers.count(event.tfinger.fingerId) != 0) return PlatformNotice::None;
            const int id = FreePointerId();
            fingers[event.tfinger.fingerId] = id;
            input.PointerDown(id, p);
            return PlatformNotice::None;
        }
        case SDL_FINGERMOTION: {
            const auto it = fingers.find(event.tfinger.fingerId);
            if (it != fingers.end()) input.PointerMove(it->second, {event.tfinger.x * pixelSize.x, event.tfinger.y * pixelSize.y});
            return PlatformNotice::None;
        }
        case SDL_FINGERUP: {
            const auto it = fingers.find(event.tfinger.fingerId);
            if (it == fingers.end()) return PlatformNotice::None;
            const int id = it->second;
            fingers.erase(it);
            input.PointerUp(id, {event.tfinger.x * pixelSize.x, event.tfinger.y * pixelSize.y});
            return PlatformNotice::None;
        }
        default: return PlatformNotice::None;
    }
}

bool SdlInputTranslator::IsPlayerInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTEDITING:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_MULTIGESTURE: return true;
        default: return false;
    }
}

// Key repeats and the mouse events SDL makes from touches count too, since only the event type is
// looked at.
bool SdlInputTranslator::IsPress(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN: return true;
        default: return false;
    }
}

// The flags and the map are cleared along with the input system's pointers, so a button-up or
// finger-up that arrives later finds nothing held and sends no release. A finger still on the
// glass is ignored until it touches down again.
void SdlInputTranslator::ReleaseAll() {
    leftDown = false;
    pinching = false;
    fingers.clear();
    input.CancelAll();
}

}  // namespace cv

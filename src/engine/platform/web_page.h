#pragma once
// The game's side of its web page (web/index.html and web/pre.js). The page keeps
// window.catVillage, which players never see and the browser tests read; the game tells it how
// far it got. The page in turn calls into the game when it is hidden or shown and when it is
// asked to save (see web_page.cpp).
//
// Outside a page (the desktop, and test programs under node) every call here does nothing.
#include <cstdint>
#include <string_view>

namespace cv::web_page {

// Running inside the game's own web page.
bool InPage();

// A frame was presented; `presented` counts them from the start. The first one ends the loading
// screen (state 'running').
void FramePresented(std::uint64_t presented);
// The active scene is now `name`.
void SceneLoaded(std::string_view name);
// The game's loop stopped for good with this exit code (state 'ended').
void Ended(int exitCode);

}  // namespace cv::web_page

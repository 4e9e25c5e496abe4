#include "engine/platform/web_page.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>

#include "engine/platform/app.h"

// The page's half lives in Module.cvPage (web/pre.js); without it (under node) these do nothing.
EM_JS(int, cv_js_in_page, (), { return typeof Module.cvPage === 'object' ? 1 : 0; });
EM_JS(void, cv_js_frame_presented, (double presented), {
    if (Module.cvPage) Module.cvPage.framePresented(presented);
});
EM_JS(void, cv_js_scene_loaded, (const char* name), {
    if (Module.cvPage) Module.cvPage.sceneLoaded(UTF8ToString(name));
});
EM_JS(void, cv_js_ended, (int exitCode), {
    if (Module.cvPage) Module.cvPage.ended(exitCode);
});

namespace cv::web_page {

bool InPage() {
    // Asked once: the page is there from the start or never.
    static const bool inPage = cv_js_in_page() != 0;
    return inPage;
}

void FramePresented(std::uint64_t presented) {
    if (InPage()) cv_js_frame_presented(static_cast<double>(presented));
}

void SceneLoaded(std::string_view name) {
    if (InPage()) cv_js_scene_loaded(std::string(name).c_str());
}

void Ended(int exitCode) {
    if (InPage()) cv_js_ended(exitCode);
}

}  // namespace cv::web_page

// What the page calls (web/pre.js). Between frames, so the engine is never caught mid-frame.
extern "C" {

// The page was hidden (another tab or app, the phone locked, the page closing) or shown again.
EMSCRIPTEN_KEEPALIVE void cv_page_visibility(int hidden) {
    if (cv::App* app = cv::App::Current()) app->SetPageHidden(hidden != 0);
}

// window.catVillage.saveNow(): the game saves at once; the page then writes the folder back.
EMSCRIPTEN_KEEPALIVE void cv_page_save_now() {
    if (cv::App* app = cv::App::Current()) app->RequestSave();
}

}  // extern "C"

#else

namespace cv::web_page {

bool InPage() { return false; }
void FramePresented(std::uint64_t) {}
void SceneLoaded(std::string_view) {}
void Ended(int) {}

}  // namespace cv::web_page

#endif

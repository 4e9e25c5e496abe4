#include "app/web_save_transfer.h"

#include <string>
#include <system_error>

#include "common/log.h"
#include "persistence/browser_storage.h"
#include "persistence/prefs_store.h"
#include "persistence/save_transfer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, cv_js_transfer_done, (int ok, const char* message), {
    if (Module.cvPage && Module.cvPage.transferDone) Module.cvPage.transferDone(!!ok, UTF8ToString(message));
});
#endif

namespace cv {
namespace {

void Tell(const TransferResult& result) {
    (result.Ok ? Log::Info : Log::Error)("Save transfer: " + result.Message);
#ifdef __EMSCRIPTEN__
    cv_js_transfer_done(result.Ok ? 1 : 0, result.Message.c_str());
#endif
}

}  // namespace

void ApplyPendingImport(const std::filesystem::path& folder, const Balance& balance) {
    if (folder.empty()) return;
    const std::filesystem::path file = folder / PendingImportName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const TransferResult result = ImportSave(PrefsStore::Shared(), file, balance);
    // A refused file is not tried again at every start.
    std::filesystem::remove(file, ec);
    browser_storage::RequestWriteBack();
    Tell(result);
}

}  // namespace cv

#ifdef __EMSCRIPTEN__
extern "C" {

// The page's "save to a file": the current save as an export file at `path` (in the page's
// memory). 1 when written; the page hears the reason otherwise.
EMSCRIPTEN_KEEPALIVE int cv_page_export_save(const char* path) {
    const cv::TransferResult result = cv::ExportSave(cv::PrefsStore::Shared(), path ? path : "");
    if (!result.Ok) cv::Tell(result);
    return result.Ok ? 1 : 0;
}

}  // extern "C"
#endif

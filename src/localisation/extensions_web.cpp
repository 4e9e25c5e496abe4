/*
 * Reads an answer's content type, turning a missing one into an empty string and an error line
 * whose URL is passed through WithoutUserInfo first.
 */
#include "localisation/extensions_web.h"

#include "common/format.h"
#include "common/log.h"
#include "engine/net/http_client.h"
#include "engine/net/http_url.h"

namespace cv {

std::string ExtensionsWeb::GetContentType(const HttpRequest& response) {
    if (auto type = response.ContentType()) return *type;
    Log::Error(Format("{0} is not available in {1}", "GetContentType", HttpUrl::WithoutUserInfo(response.Url())));
    return "";
}

}  // namespace cv

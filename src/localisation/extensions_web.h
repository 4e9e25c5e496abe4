#pragma once
// Small helpers over HTTP answers.
#include <string>

namespace cv {

class HttpRequest;

struct ExtensionsWeb {
    // The content type the client reports for the answer; "" (and an error line) when it has none.
    static std::string GetContentType(const HttpRequest& response);
};

}  // namespace cv

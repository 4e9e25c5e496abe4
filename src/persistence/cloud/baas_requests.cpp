/*
 * Builds the JSON bodies, signs and sends them, and brings the answers back to the caller's
 * callback. Send, Load and Store hand DoRequest a body and a closure; DoRequest computes the
 * token, creates the PUT and starts a RunRequest routine, which polls, logs the answer and calls
 * the closure, where ReadAnswer decides between a result and none. The request object may be gone
 * by then, so the closures and the routine hold their own copies of what they need.
 */
#include "persistence/cloud/baas_requests.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "common/compat/charconv.h"
#include "common/log.h"
#include "engine/net/http_client.h"
#include "persistence/cloud/baas_requester.h"
#include "persistence/json_writer.h"

namespace cv {
namespace {

std::string Quoted(std::string_view text) {
    JsonWriter w;
    w.String(text);
    return w.Take();
}

// A double as the save codec writes its numbers: the shortest text that reads back the same,
// whole values with ".0", and the nearest finite value for what JSON cannot hold.
std::string NumberText(double value) {
    if (!std::isfinite(value)) {
        // NaN is tested first because comparisons with it are false: it would otherwise fall
        // through to lowest() instead of becoming 0.0.
        const double finite = std::isnan(value) ? 0.0
                              : value > 0       ? std::numeric_limits<double>::max()
                                                : std::numeric_limits<double>::lowest();
        Log::Warning("Cloud save: a progress that JSON cannot hold was sent as " + std::to_string(finite));
        value = finite;
    }
    // The shortest round-trip text of a double takes at most 24 characters, as in
    // -2.2250738585072014e-308, so 40 leave room and the result's error code is not examined.
    char buffer[40];
    const auto result = compat::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 1 becomes 1.0, while 0.5 and 1e+30 already show a point or an exponent and stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Length of the valid UTF-8 sequence starting at text[i], 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t length = b < 0x80                 ? 1
                               : b >= 0xC2 && b <= 0xDF ? 2
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
    // This bound must come before the loop, which reads up to length - 1 bytes past i.
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    const auto b1 = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
    // The second byte settles what the lead byte leaves open: E0 and F0 must not start overlong
    // forms, ED a surrogate, F4 a value above U+10FFFF. For example, ED A0 80 would be U+D800 and
    // gives 0.
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) ||
        (b == 0xF4 && b1 > 0x8F))
        return 0;
    return length;
}

void LogAnswer(const std::string& uri, const HttpRequest& finished) {
    if (finished.IsNetworkError()) {
        Log::Warning("Cloud " + uri + ": no answer (" + BaseRequest::LoggableText(finished.Error()) + ")");
        return;
    }
    Log::Info("Cloud " + uri + " answer, status " + std::to_string(finished.Status()) + ": " +
              BaseRequest::LoggableText(finished.Body()));
}

// The request's life on the requester: wait for the answer, log it, report, release. It polls
// with plain frame waits: g++ 12 destroys a lambda with owning captures inside a co_await
// expression twice.
Routine RunRequest(std::shared_ptr<HttpRequest> request, std::string uri,
                   std::function<void(const HttpRequest&)> onSuccess) {
    while (!request->IsDone()) co_await WaitFrame{};
    LogAnswer(uri, *request);
    if (onSuccess) onSuccess(*request);
}

// 0 cannot equal the 200 that ReadAnswer requires, so a network failure ends as none without its
// body being parsed.
int StatusOf(const HttpRequest& finished) {
    return finished.IsNetworkError() ? 0 : finished.Status();
}

}  // namespace

std::string BaseRequest::Token(std::string_view salt, std::string_view payload) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The two updates hash salt and payload as one run of bytes, with no separator between them.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), salt.data(), salt.size()) != 1 ||
        EVP_DigestUpdate(context.get(), payload.data(), payload.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        // Without a hash the service refuses the request, which is the failure path anyway.
        Log::Error("Cloud save: SHA-256 is not available");
        return {};
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 0x0f]);
    }
    return text;
}

std::string BaseRequest::LoggableText(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), MaxLoggedAnswer) + 32);
    std::size_t i = 0;
    while (i < text.size() && i < MaxLoggedAnswer) {
        const std::size_t length = Utf8Length(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        // A character that would cross the limit becomes one "?" and i jumps past it, which ends
        // the loop: three bytes starting at 2047 move i to 2050. An invalid byte is skipped alone,
        // so reading resumes at the very next one. No input byte yields more than one output byte,
        // which keeps the copied part within MaxLoggedAnswer.
        if (length == 0 || i + length > MaxLoggedAnswer || c < 0x20 || c == 0x7f) {
            out.push_back('?');
            i += length == 0 || length == 1 ? 1 : length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

void BaseRequest::DoRequest(const std::string& uri, std::string payload, OnDone onSuccess) const {
    // The token must be computed before the payload is moved into the request below, as it has to
    // cover the very bytes that are sent.
    HttpRequest::Headers headers = {{"Content-Type", "application/json"},
                                    {"token", Token(settings.Salt, payload)}};
    auto request = HttpRequest::Put(settings.BaseUrl + "/" + uri, std::move(payload), std::move(headers),
                                    TimeoutSeconds);
    BaasRequester::Instance().Run(RunRequest(std::move(request), uri, std::move(onSuccess)));
}

void AuthRequest::Send(const User& user) const {
    DoRequest(Path, Body(user), [callback = callback](const HttpRequest& finished) {
        const auto response = ReadAnswer(StatusOf(finished), finished.Body());
        if (callback) callback(response);
    });
}

std::string AuthRequest::Body(const User& user) {
    std::string body = "{";
    bool first = true;
    for (const auto& [type, id] : user.UserIds) {
        if (!first) body += ",";
        first = false;
        body += Quoted(User::KeyOf(type)) + ": " + Quoted(id);
    }
    body += "}";
    return body;
}

void SaveRequest::Load(const std::string& uuid, const std::string& slot) const {
    DoRequest(LoadPath, LoadBody(uuid, slot),
              [this_ = *this](const HttpRequest& finished) { this_.Finish(finished); });
}

void SaveRequest::Store(const SavePayload& payload) const {
    DoRequest(SavePath, SaveBody(payload),
              [this_ = *this](const HttpRequest& finished) { this_.Finish(finished); });
}

// Load and Store both end here, so an upload's answer is read for slots as well. None therefore
// covers both a failed request and a good answer that listed no slots.
void SaveRequest::Finish(const HttpRequest& finished) const {
    const auto saves = ReadAnswer(StatusOf(finished), finished.Body());
    if (callback) callback(saves);
}

std::string SaveRequest::LoadBody(const std::string& uuid, const std::string& slot) {
    JsonWriter w;
    w.BeginObject();
    w.Key("uuid");
    w.String(uuid);
    if (!slot.empty()) {
        w.Key("slot");
        w.String(slot);
    }
    w.EndObject();
    return w.Take();
}

std::string SaveRequest::SaveBody(const SavePayload& payload) {
    JsonWriter w;
    // An estimate with an eighth extra for escapes and 128 bytes for the other members: 8000 bytes
    // of data reserve 9128.
    w.Reserve(payload.data.size() + payload.data.size() / 8 + 128);
    w.BeginObject();
    w.Key("uuid");
    w.String(payload.uuid);
    w.Key("slot");
    w.String(payload.slot);
    w.Key("data");
    w.String(payload.data);
    w.Key("progress");
    // The writer holds 32-bit floats only; the progress is a double, written the same way.
    std::string body = w.Take();
    // The text was taken right after the "progress" key, with the object still open, so the value
    // and closing brace are appended by hand. Progress has to stay the last member for this to
    // work.
    body += NumberText(payload.progress);
    body += '}';
    return body;
}

}  // namespace cv

// Arbitrary text as a stored save: the decoder must never crash, must give a reason whenever it
// refuses, and whatever it accepts must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/log.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_save_connector.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void DecodeAndRoundTrip(const std::string& text) {
    const cv::PlayerDecodeResult result = cv::DecodePlayer(text);
    if (!result.Ok()) {
        Check(!result.Error.empty());
        return;
    }
    const std::string once = cv::EncodePlayer(*result.Player);
    const cv::PlayerDecodeResult again = cv::DecodePlayer(once);
    Check(again.Ok());
    Check(cv::EncodePlayer(*again.Player) == once);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cv::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    DecodeAndRoundTrip(input);
    // The same bytes in the places of nested records, so the fuzzer reaches their readers without
    // first having to discover the whole outer shape.
    DecodeAndRoundTrip(R"({"Locations":[)" + input + "]}");
    DecodeAndRoundTrip(R"({"Locations":[{"Slots":[{"Building":)" + input + "}]}]}");
    DecodeAndRoundTrip(R"({"Timers":[)" + input + "]}");
    DecodeAndRoundTrip(R"({"RowInfos":[{"CelIInfos":[)" + input + "]}]}");
    DecodeAndRoundTrip(R"({"Wallet":{"resources":)" + input + "}}");

    // The connector's entry point: the same verdict as the codec, plus a Guid for new players.
    const cv::PlayerDecodeResult viaConnector = cv::PrefsSaveConnector::GetPlayerFromSave(input);
    const bool blank = input.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
    Check(viaConnector.Ok() == (blank || cv::DecodePlayer(input).Ok()));
    if (viaConnector.Ok()) Check(!viaConnector.Player->Guid.empty());
    return 0;
}

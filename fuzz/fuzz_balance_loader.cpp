// Feeds arbitrary text to the balance loader: it must never crash, and whenever it hands out a
// balance it must also have reported no error (broken data never starts the game).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "economy/data/balance_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cv::BalanceLoadResult result = cv::LoadBalance(text, "fuzz/balance.json");
    if (result.Ok() && result.Diagnostics.HasErrors()) std::abort();
    if (!result.Ok() && !result.Diagnostics.HasErrors()) std::abort();
    return 0;
}

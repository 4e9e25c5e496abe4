#pragma once
// std::bit_cast where the standard library has it (the web's libc++ 13 does not).
#include <cstring>
#include <type_traits>
#include <version>
#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace cv::compat {

template <typename To, typename From>
concept BitCastable = sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                      std::is_trivially_copyable_v<From> && std::is_trivially_constructible_v<To>;

namespace fallback {

// The object representation copied byte for byte; not usable in constant expressions.
template <typename To, typename From>
    requires BitCastable<To, From>
To bit_cast(const From& from) noexcept {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace fallback

template <typename To, typename From>
    requires BitCastable<To, From>
constexpr To bit_cast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#elif defined(__has_builtin)
#if __has_builtin(__builtin_bit_cast)
    return __builtin_bit_cast(To, from);
#else
    return fallback::bit_cast<To>(from);
#endif
#else
    return fallback::bit_cast<To>(from);
#endif
}

}  // namespace cv::compat

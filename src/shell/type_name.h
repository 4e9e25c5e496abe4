#pragma once
// The C++ name of a type as the compiler spells it ("cv::AdsController"), and the two forms the
// single-instance convention derives from it: the short name ("AdsController") used in log
// lines and as object names, and the asset path ("cv/AdsController") under which a template of
// the type may be registered.
#include <string>
#include <string_view>

namespace cv {

namespace detail {

template <typename T>
constexpr std::string_view RawTypeName() {
    // GCC and clang: "... [with T = cv::Foo; ...]" / "... [T = cv::Foo]".
    constexpr std::string_view pretty = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = pretty.find(marker) + marker.size();
    constexpr std::size_t end = pretty.find_first_of(";]", start);
    return pretty.substr(start, end - start);
}

}  // namespace detail

template <typename T>
constexpr std::string_view TypeName() {
    return detail::RawTypeName<T>();
}

// The part after the last "::" of a qualified name.
constexpr std::string_view ShortTypeName(std::string_view fullName) {
    const std::size_t pos = fullName.rfind("::");
    return pos == std::string_view::npos ? fullName : fullName.substr(pos + 2);
}

// The qualified name with every "::" (and ".") replaced by "/".
std::string AssetPathOfTypeName(std::string_view fullName);

template <typename T>
constexpr std::string_view ShortTypeName() {
    return ShortTypeName(TypeName<T>());
}

template <typename T>
std::string AssetPathOf() {
    return AssetPathOfTypeName(TypeName<T>());
}

}  // namespace cv

#pragma once
// How a looked-up text's letters are changed before it is shown. Set in screen data by number.

namespace cv {

enum class CaseType : int {
    Normal = 0,
    UpperCase = 1,
    Capitalize = 2,
    LowerCase = 3,
    TitleCase = 4,  // shown as written
};

}  // namespace cv

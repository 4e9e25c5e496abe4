#pragma once
// Whether text is UTF-8 that the game can show. Tables come from files and downloads the game
// does not control; bytes in another encoding would reach the screen as replacement boxes, so
// such a table is refused whole instead.
#include <cstddef>
#include <optional>
#include <string_view>

#include "localisation/remote_data.h"

namespace cv {

// The byte offset of the first sequence that is not strict UTF-8 (a stray continuation byte, a
// cut-off sequence, an overlong form, a surrogate, a value past U+10FFFF); none for valid text.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

struct CellPlace {
    std::size_t Row = 0;     // 0-based, as in the table
    std::size_t Column = 0;  // 0-based; column 0 holds the keys
};

// The first cell, in reading order, whose text is not valid UTF-8; none when every cell is.
std::optional<CellPlace> FirstInvalidUtf8Cell(const RemoteData::Table& cells);

}  // namespace cv

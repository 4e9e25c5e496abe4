/*
 * Checks the shipped localisation tables and collects the problems found, without building any
 * table. The folder check reads the list, splits each named file into cells and passes them to the
 * cell check, which works in stages: encoding, header, then rows. An error in one stage ends the
 * check of that file, because the next stage relies on it. Everything is appended to the caller's
 * vector, and the final answer depends only on errors added during the call.
 */
#include "localisation/table_validation.h"

#include <algorithm>
#include <map>
#include <string>

#include "localisation/language.h"
#include "localisation/text_case.h"
#include "localisation/utf8_check.h"

namespace cv {
namespace {

// With 8 bad rows, the first 5 get an error each and one more line says that 3 others follow.
constexpr std::size_t MaxEncodingErrors = 5;

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Skips the key in the first cell, so the row must have at least one cell; the caller tests the
// size before calling.
bool AnyText(const std::vector<std::string>& cells) {
    return std::any_of(cells.begin() + 1, cells.end(), [](const std::string& c) { return !IsBlank(c); });
}

}  // namespace

void ValidateTableCells(const RemoteData::Table& cells, const LocalizationTableSettings& settings,
                        const std::string& fileName, std::vector<LocalizationFileProblem>& problems) {
    const auto error = [&](const std::string& path, const std::string& message) {
        problems.push_back({false, fileName, path, message});
    };
    const auto warning = [&](const std::string& path, const std::string& message) {
        problems.push_back({true, fileName, path, message});
    };
    // Rows are counted from 1 as in a text editor: index 0 is "row 1". Empty lines are kept when
    // the file is split, so the numbers match the file.
    const auto rowPath = [](std::size_t index) { return "row " + std::to_string(index + 1); };

    // Text in another encoding shows as boxes, and the game refuses the table: one error per row
    // (a file saved in the wrong encoding would otherwise bury everything else).
    std::size_t badRows = 0;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const auto at = FirstInvalidUtf8(cells[r][c]);
            if (!at) continue;
            if (++badRows <= MaxEncodingErrors) {
                error(rowPath(r), "column " + std::to_string(c + 1) + " is not valid UTF-8 (byte " +
                                      std::to_string(*at + 1) + " of the cell): save the file as UTF-8");
            }
            // One bad cell is enough to count the row, so badRows counts rows and not cells.
            break;
        }
    }
    if (badRows > MaxEncodingErrors) {
        error("", std::to_string(badRows - MaxEncodingErrors) + " more rows are not valid UTF-8");
    }
    // With broken encoding the header and keys cannot be relied on, and checking them would only
    // add misleading messages.
    if (badRows > 0) return;

    // Blank lines are skipped when the table is read, so the header is the first line with
    // something on it.
    std::size_t headerIndex = 0;
    while (headerIndex < cells.size() && std::all_of(cells[headerIndex].begin(), cells[headerIndex].end(),
                                                     [](const std::string& c) { return IsBlank(c); }))
        ++headerIndex;
    if (headerIndex == cells.size()) {
        error("", "the table is empty: it needs a header row (a label, then one language per column)");
        return;
    }
    const std::vector<std::string>& header = cells[headerIndex];
    // The loop above stopped at a row with some text in it, so header[0] exists. It may still be
    // blank when only a later cell is filled.
    if (IsBlank(header[0]) || header.size() < 2) {
        error(rowPath(headerIndex), "the header row needs a label in its first cell and then the languages");
        return;
    }
    // Column i (after the key) -> its language; columns past the first blank header cell hold
    // nothing the game reads.
    std::vector<std::optional<SystemLanguage>> columns;
    for (std::size_t i = 1; i < header.size(); ++i) {
        if (IsBlank(header[i])) break;
        const auto language = LanguageFromHeaderCell(header[i]);
        if (!language) {
            warning(rowPath(headerIndex), "column " + std::to_string(i + 1) + " (\"" + header[i] +
                                              "\") names no language and is not offered");
        }
        // An unknown language is stored too, as an empty value, so that columns[c] keeps matching
        // cell c + 1 of every row.
        columns.push_back(language);
    }
    if (std::none_of(columns.begin(), columns.end(), [](const auto& c) { return c.has_value(); })) {
        error(rowPath(headerIndex),
              "the header names no language (use names such as English, Russian, or en, ru)");
        return;
    }

    // Keys must be compared as the table's own setting says, or the duplicates reported would
    // differ from those met in the game.
    const bool ignoreCase = settings.KeysCompare == LocalizationTable::CompareKeys::IgnoreCase;
    std::map<std::string, std::size_t> seen;  // key as compared -> first row
    for (std::size_t r = headerIndex + 1; r < cells.size(); ++r) {
        const std::vector<std::string>& row = cells[r];
        const bool empty =
            std::all_of(row.begin(), row.end(), [](const std::string& c) { return IsBlank(c); });
        if (empty) continue;
        // A row without cells counts as empty and was skipped above, so row[0] can be read here.
        if (IsBlank(row[0])) {
            warning(rowPath(r), "the row has texts but no key and is skipped");
            continue;
        }
        if (row.size() < 2 || !AnyText(row)) {
            warning(rowPath(r), "key \"" + row[0] + "\" has no text in any language and is skipped");
            continue;
        }
        const std::string compared = ignoreCase ? FoldKeyCase(row[0]) : row[0];
        // emplace leaves an existing entry alone, so each repeat points to the first row: a key in
        // rows 3, 7 and 9 is reported at 7 and at 9, both times as already in row 3.
        const auto [first, added] = seen.emplace(compared, r);
        if (!added) {
            warning(rowPath(r), "key \"" + row[0] + "\" is already in " + rowPath(first->second) +
                                    "; this later row is the one used");
        }
        std::string missing;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!columns[c]) continue;
            // A row may be shorter than the header. With a key, English and Russian in the header
            // and only a key and one text in the row, c = 1 asks for cell 2 of 2, so Russian is
            // listed as missing.
            if (c + 1 < row.size() && !IsBlank(row[c + 1])) continue;
            missing += (missing.empty() ? "" : ", ") + std::string(LanguageName(*columns[c]));
        }
        if (!missing.empty()) warning(rowPath(r), "key \"" + row[0] + "\" has no " + missing + " text");
    }
}

bool ValidateLocalizationTables(const std::filesystem::path& dataDir,
                                std::vector<LocalizationFileProblem>& problems) {
    // The caller's vector may already hold problems, and only those added from here on decide the
    // result. A count is kept instead of an iterator, which growth of the vector would invalidate.
    const std::size_t before = problems.size();
    const std::filesystem::path folder = dataDir / LocalizationFolderName;
    const std::vector<LocalizationTableSettings> tables = ReadTableList(folder, problems);
    for (const LocalizationTableSettings& settings : tables) {
        // A table that only downloads has no shipped cells to check.
        if (settings.File.empty()) continue;
        const std::filesystem::path file = folder / settings.File;
        std::string error;
        const auto cells = ReadTableCells(file, error);
        if (!cells) {
            problems.push_back({false, file.generic_string(), "", error});
            continue;
        }
        ValidateTableCells(*cells, settings, file.generic_string(), problems);
    }
    // Warnings alone still give true. Errors in the table list count as well, since ReadTableList
    // wrote to the same vector after the count was taken.
    return std::none_of(problems.begin() + static_cast<std::ptrdiff_t>(before), problems.end(),
                        [](const LocalizationFileProblem& p) { return !p.IsWarning; });
}

}  // namespace cv

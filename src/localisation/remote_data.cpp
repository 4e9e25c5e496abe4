/*
 * Downloads a named piece of data over HTTP, hands it to a subclass as a table or as raw text, and
 * reports when it is ready. FetchData starts the coroutine DownloadRoutine, which waits for the
 * request frame by frame, calls the matching OnData and ends in MarkReady, on failure as well.
 * Init and OnEnable start a fetch according to `fetchBehaviour`. The number helpers turn table
 * cells into ints and doubles through an exact decimal form, with -1 for text they cannot read.
 */
#include "localisation/remote_data.h"

#include "common/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "common/compat/charconv.h"
#include "common/format.h"
#include "common/log.h"
#include "engine/net/http_client.h"

namespace cv {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view text) {
    return TrimWhite(text).empty();
}

// Tabs are left alone, unlike in TrimWhite: in a tab-separated line a leading or trailing tab
// marks an empty cell.
std::string_view TrimLine(std::string_view line) {
    auto trimmed = [](char c) { return c == ' ' || c == '\r'; };
    while (!line.empty() && trimmed(line.front())) line.remove_prefix(1);
    while (!line.empty() && trimmed(line.back())) line.remove_suffix(1);
    return line;
}

// A number as read from text: sign, its significant digits and the power of ten they are
// scaled by, so that integers and doubles can be made from it without rounding twice.
struct ReadNumber {
    bool negative = false;
    std::string digits;      // no leading zeros; empty means zero
    std::int64_t scale = 0;  // value = digits * 10^scale
};

// Reads the invariant culture's "any" number style: surrounding white space, a leading or
// trailing sign or enclosing parentheses, "," digit groups in the whole part, one decimal point
// and an exponent.
std::optional<ReadNumber> ReadInvariantNumber(std::string_view text) {
    text = TrimWhite(text);
    ReadNumber out;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        out.negative = true;
        text = text.substr(1, text.size() - 2);
    }
    bool signSeen = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        if (out.negative) return std::nullopt;  // "(-1)" is not a number
        out.negative = text.front() == '-';
        signSeen = true;
        text.remove_prefix(1);
    }
    // A trailing sign counts just when there was no leading sign or parentheses: "5-" is -5, while
    // "-5-" keeps its last sign and fails at the end check.
    if (!signSeen && !out.negative && !text.empty() && (text.back() == '+' || text.back() == '-')) {
        out.negative = text.back() == '-';
        text.remove_suffix(1);
    }

    std::size_t i = 0;
    bool anyDigit = false;
    std::int64_t fractionDigits = 0;
    auto addDigit = [&](char c) {
        anyDigit = true;
        if (out.digits.empty() && c == '0') return;  // leading zero
        out.digits.push_back(c);
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            addDigit(c);
        } else if (c == ',' && anyDigit) {
            continue;  // digit group
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Zeros right after the point still count as places even before any other digit.
            if (out.digits.empty() && text[i] == '0') {
                anyDigit = true;
                ++fractionDigits;
                continue;
            }
            addDigit(text[i]);
            ++fractionDigits;
        }
    }
    if (!anyDigit) return std::nullopt;

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        const std::size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Beyond this any non-zero value over- or underflows anyway.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        // An "e" must be followed by at least one digit, so "5e" and "5e+" are rejected.
        if (i == start) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    // Anything left over, such as the unit in "12px", makes the whole text invalid.
    if (i != text.size()) return std::nullopt;
    out.scale = exponent - fractionDigits;
    return out;
}

// Accepts whole values however they are written: "1.50e1" arrives as "150" with scale -1, loses
// one zero and gives 15. "1.5" keeps scale -1 and is refused.
std::optional<int> ToInt(const ReadNumber& number) {
    // Zero is settled first, since its scale may be huge ("0e99999") and would be appended as
    // zeros below.
    if (number.digits.empty()) return 0;
    std::string digits = number.digits;
    std::int64_t scale = number.scale;
    while (scale < 0 && !digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    if (scale < 0) return std::nullopt;  // not whole
    // An int has at most ten digits. The limit also bounds the zeros appended next and keeps the
    // value well inside 64 bits.
    if (static_cast<std::int64_t>(digits.size()) + scale > 10) return std::nullopt;
    digits.append(static_cast<std::size_t>(scale), '0');
    std::int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The sign is applied before the range check, so the lowest int, whose positive twin does not
    // fit, is accepted.
    if (number.negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ToDouble(const ReadNumber& number) {
    const double zero = number.negative ? -0.0 : 0.0;
    if (number.digits.empty()) return zero;
    // The value lies between 10^(magnitude-1) and 10^magnitude.
    const std::int64_t magnitude = static_cast<std::int64_t>(number.digits.size()) + number.scale;
    if (magnitude > 310) return std::nullopt;  // beyond the largest double
    if (magnitude < -330) return zero;         // below the smallest
    // The number is written out again, "1.5" as "15e-1", so that from_chars does the only
    // rounding.
    const std::string text =
        (number.negative ? "-" : "") + number.digits + "e" + std::to_string(number.scale);
    double value = 0.0;
    const auto [end, error] = compat::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports too large and too small alike; the magnitude tells them apart. Too small
    // becomes a zero with the number's sign, too large no value.
    if (error == std::errc::result_out_of_range) {
        if (magnitude < 0) return zero;
        return std::nullopt;
    }
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

RemoteData::RemoteData(std::string name) : name(std::move(name)) {}

RemoteData::~RemoteData() {
    // A routine still waiting for its request would go on to use this object's members, so it is
    // stopped here.
    CoroutineBehaviour::StopAll(this);
}

void RemoteData::FetchData() {
    CoroutineBehaviour::Run(this, DownloadRoutine());
}

// With OnInit the object becomes ready later, when the download ends; with another behaviour it is
// marked ready at once.
void RemoteData::Init() {
    if (isReady) return;
    if (fetchBehaviour == FetchBehaviour::OnInit) {
        Log("Auto-fetching");
        FetchData();
        return;
    }
    Log("Initializing with no auto-fetching");
    MarkReady(true);
}

void RemoteData::OnEnable() {
    if (fetchBehaviour != FetchBehaviour::OnEnable) return;
    // Cleared so that MarkReady raises OnDataReady again when this fetch ends. A plain FetchData
    // leaves the flag as it is.
    isReady = false;
    Log("Auto-fetching");
    FetchData();
}

Routine RemoteData::DownloadRoutine() {
    const std::string url = DataURL();
    if (IsBlank(url)) {
        LogWarning("Data URL is empty");
        MarkReady(false);
        co_return;
    }
    // Released when the routine ends, or is stopped with its asset.
    const std::shared_ptr<HttpRequest> request = HttpRequest::Get(url, timeout);
    Log("Requesting data...");
    while (!request->IsDone()) co_await WaitFrame{};

    if (request->IsNetworkError() || request->IsHttpError()) {
        LogWarning("Request data error: " + request->Error());
        // A failed download still marks the object ready, so nobody waits forever; OnData is not
        // called, and the flag passed is false.
        MarkReady(false);
        co_return;
    }
    Log("Response is accepted");
    const std::string contentType = ExtensionsWeb::GetContentType(*request);
    if (contentType == "text/csv" || contentType == "text/tab-separated-values") {
        const char separator = contentType.find("tab") != std::string::npos ? '\t' : ',';
        // OnData runs before MarkReady, so whoever is told about the update finds the new data
        // already taken in.
        OnData(SplitTable(request->Body(), separator));
    } else {
        OnData(request->Body());
    }
    Log("Data is ready");
    MarkReady(true);
}

// Cuts at every line feed and separator; a quote is an ordinary character. "a,b\r\nc" gives the
// rows "a", "b" and "c". An empty body, or the end of a body that closes with a line feed, gives a
// row with one empty cell.
RemoteData::Table RemoteData::SplitTable(std::string_view body, char separator) {
    Table rows;
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t lineEnd = body.find('\n', lineStart);
        const std::string_view line = TrimLine(body.substr(
            lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart));
        auto& row = rows.emplace_back();
        std::size_t cellStart = 0;
        while (true) {
            const std::size_t cellEnd = line.find(separator, cellStart);
            if (cellEnd == std::string_view::npos) {
                row.emplace_back(line.substr(cellStart));
                break;
            }
            row.emplace_back(line.substr(cellStart, cellEnd - cellStart));
            cellStart = cellEnd + 1;
        }
        if (lineEnd == std::string_view::npos) break;
        lineStart = lineEnd + 1;
    }
    return rows;
}

// "1,234" gives 1234 and "2.0" gives 2; "2.5", blank text and values beyond an int give -1.
int RemoteData::TryGetInt(std::string_view data) {
    const auto number = ReadInvariantNumber(data);
    if (!number) return -1;
    return ToInt(*number).value_or(-1);
}

double RemoteData::TryGetDouble(std::string_view data) {
    std::string text(data);
    for (char& c : text) {
        // A comma is a decimal mark here, not a digit group as in TryGetInt: "1,5" is 1.5. Text
        // with two marks, such as "1,234.5", gives -1.
        if (c == ',') c = '.';
    }
    const auto number = ReadInvariantNumber(text);
    if (!number) return -1.0;
    return ToDouble(*number).value_or(-1.0);
}

// Names a cell as a sheet would and then by its zero-based numbers: row 0, column 1 is "B1~(0,1)".
// A negative column stands for the whole row: row 4 gives "*5~(4,*)".
std::string RemoteData::GetTableAddress(int row, int col) {
    std::string out;
    if (col < 0) {
        out.push_back('*');
    } else {
        // Past U+10FFFF (a column number no table has) the letter is "?".
        AppendUtf8(out, col > 0x10FFFF - 'A' ? char32_t{0x110000} : static_cast<char32_t>('A' + col));
    }
    // Widened to 64 bits first, as adding 1 to the largest int would overflow.
    out += std::to_string(std::int64_t{row} + 1);
    out += "~(" + std::to_string(row) + ",";
    out += col < 0 ? std::string("*") : std::to_string(col);
    out += ")";
    return out;
}

// A subclass overrides the overload that fits its content type: the table one for CSV and
// tab-separated responses, this one for the rest.
void RemoteData::OnData(const std::string&) {
    LogError("Override OnData to interpret received data");
}

void RemoteData::OnData(const Table&) {
    LogError("Override OnData to interpret received table");
}

void RemoteData::Log(const std::string& message) const {
    // The qualifier is needed because the member function Log hides the logger of the same name.
    cv::Log::Info(Format("{0}: {1}", name, message));
}

void RemoteData::LogWarning(const std::string& message) const {
    cv::Log::Warning(Format("{0}: {1}", name, message));
}

void RemoteData::LogError(const std::string& message) const {
    cv::Log::Error(Format("{0}: {1}", name, message));
}

// OnDataUpdate is called every time, OnDataReady just when the object was not ready before. The
// flag is set ahead of OnDataReady, so a handler sees the object as ready and a nested call does
// not report it twice.
void RemoteData::MarkReady(bool withFetching) {
    OnDataUpdate(withFetching);
    if (!isReady) {
        isReady = true;
        OnDataReady(withFetching);
    }
}

}  // namespace cv

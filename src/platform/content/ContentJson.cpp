/*
 * Reads JSON for the content code and prepares numbers for writing. A file is checked for
 * existence, kind and size, then read whole and parsed; a failure on the way is logged as one
 * error line under the display name, and the caller gets no value. The number readers accept only
 * what fits the target type and log nothing, which leaves the message to the caller. For output,
 * floats are rewritten so that they print in their shortest form.
 */
#include "platform/content/ContentJson.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <vector>

#include "platform/base/Log.h"

namespace platform::content {
namespace {

using nlohmann::json;

// 64 MiB, that is 67,108,864 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t kMaximumFileSize = 64u << 20;

// Finds where the parser stopped. The exception of a failed parse does not always carry the
// offset (number overflow does not), the SAX interface always does.
class ErrorLocator final : public nlohmann::json_sax<json> {
public:
    size_t position = 0;

    // Each event is accepted and its value dropped, so that parsing goes on until it meets the
    // error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t where, const std::string&,
                     const nlohmann::detail::exception&) override {
        position = where;
        return false;
    }
};

// The parser's message without its "[json.exception...] parse error at ...:" prefix, which
// repeats what the line and column already say.
std::string ParserDetail(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find("] ");
        if (close != std::string_view::npos) {
            text.remove_prefix(close + 2);
        }
    }
    if (text.starts_with("parse error")) {
        size_t colon = text.find(": ");
        if (colon != std::string_view::npos) {
            text.remove_prefix(colon + 2);
        }
    }
    return std::string(text);
}

}  // namespace

// Columns count bytes from 1, not characters. In "ab\ncd", offset 4 is the "d": the newline at 2
// puts the line's start at 3, so the column is 4 - 3 + 1 = 2. An offset past the end means the
// end.
TextPosition PositionOfOffset(std::string_view text, size_t offset) {
    if (offset > text.size()) {
        offset = text.size();
    }
    TextPosition p;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            lineStart = i + 1;
        }
    }
    p.column = offset - lineStart + 1;
    return p;
}

std::optional<json> ParseJsonText(std::string_view text, std::string_view displayName) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // The text is parsed a second time just to find the place, a cost that only broken files
        // pay.
        ErrorLocator locator;
        json::sax_parse(text, &locator);
        // The parser reports how many bytes it had read; the last of them is where it stopped.
        size_t offset = locator.position > 0 ? locator.position - 1 : 0;
        TextPosition p = PositionOfOffset(text, offset);
        Log::ErrorF("{}:{}:{}: broken JSON: {}; fix the file there", displayName, p.line, p.column,
                    ParserDetail(e.what()));
        return std::nullopt;
    }
}

std::optional<json> ReadJsonFile(const std::filesystem::path& path, std::string_view displayName) {
    std::error_code ec;
    // The error_code overloads don't throw; a path that cannot be examined counts as missing here.
    if (!std::filesystem::exists(path, ec)) {
        Log::ErrorF("Cannot read {}: there is no such file", displayName);
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::ErrorF("Cannot read {}: it is not a file", displayName);
        return std::nullopt;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be found out, the limit is skipped and the read below decides.
    if (!ec && size > kMaximumFileSize) {
        Log::ErrorF("Cannot read {}: the file is larger than {} MiB", displayName,
                    kMaximumFileSize >> 20);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) {
        // For an empty file this sets the failure bit of `bytes`, not of `in`, so the file passes
        // the next check and the parser reports it.
        bytes << in.rdbuf();
    }
    if (!in || in.bad()) {
        Log::ErrorF("Cannot read {}: {}", displayName, std::strerror(errno));
        return std::nullopt;
    }
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
    return ParseJsonText(bytes.str(), displayName);  // the web build's libc++ has no view()
#else
    return ParseJsonText(bytes.view(), displayName);
#endif
}

std::string DescribeJsonType(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a text";
        case json::value_t::boolean:
            return "true/false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "a whole number";
        case json::value_t::number_float:
            return "a number";
        default:
            return "an unknown value";
    }
}

std::string QuoteForMessage(const json& value) {
    if (value.is_structured()) {
        return DescribeJsonType(value);
    }
    // Invalid UTF-8 is replaced, because dump would otherwise throw while an error message is
    // being built.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool IsOneOfKeys(const std::string& key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

std::optional<int32_t> AsInt32(const json& value) {
    // Unsigned values must be tested first, since is_number_integer is true for them too:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range check. A number
    // written with a fraction, such as 3.0, matches neither test and gives no value.
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int32_t>::max())) {
            return std::nullopt;
        }
        return int32_t(u);
    }
    if (value.is_number_integer()) {
        int64_t i = value.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        return int32_t(i);
    }
    return std::nullopt;
}

std::optional<float> AsFloat(const json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    double d = value.get<double>();
    // Checked before the cast, because converting a double beyond float's range is undefined.
    // Digits that a float cannot hold are rounded away without notice.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return float(d);
}

json FloatJson(float value) {
    if (!std::isfinite(value)) {
        // JSON has no way to write infinity or NaN.
        return nullptr;
    }
    // fmt writes the shortest text that reads back as the same float.
    std::string text = fmt::format("{}", value);
    // The detail lies in the double: 0.1f widened directly would print as 0.10000000149011612,
    // while its text "0.1" read as a double prints as 0.1 again.
    return std::strtod(text.c_str(), nullptr);
}

void TidyFloats(json& value) {
    // A list of open values instead of recursion, so that deep nesting cannot exhaust the call
    // stack. The pointers stay valid because only numbers are replaced, in place, and no container
    // changes its size.
    std::vector<json*> pending{&value};
    while (!pending.empty()) {
        json* v = pending.back();
        pending.pop_back();
        if (v->is_number_float()) {
            double d = v->get<double>();
            // Numbers beyond float's range stay as they are; the others are rounded to float, so
            // 0.123456789 becomes 0.12345679.
            if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max())) {
                *v = FloatJson(float(d));
            }
        } else if (v->is_structured()) {
            for (json& child : *v) {
                pending.push_back(&child);
            }
        }
    }
}

}  // namespace platform::content

/*
 * Turns ordered JSON into file text and puts object keys into a chosen order. Print walks the
 * value and asks InlineForm at each array or object whether it fits on one line; if not, it breaks
 * that level over several lines and tries again for each member. Small values such as vectors thus
 * stay on one line inside a large tree. OrderKeys is a separate step to run before printing, since
 * Print keeps the order it is given.
 */
#include "platform/content/JsonPrinter.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include <cmath>

namespace platform::content {
namespace {

using nlohmann::ordered_json;

constexpr size_t kIndent = 2;
// Counts only the text of the value itself. Indentation and a key in front of it come on top, so a
// printed line can be longer.
constexpr size_t kInlineWidth = 80;

// A text in quotes with JSON escapes. Plain ASCII is escaped here; anything else goes through
// the library, which also replaces invalid UTF-8 (a live object's name must not stop a dump).
std::string Quoted(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters in the tests below.
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            // Drops what was collected so far and lets the library quote the whole text again. The
            // false keeps non-ASCII characters readable instead of turning them into escapes.
            return ordered_json(text).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += fmt::format("\\u{:04x}", c);
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

// Meant for values that are neither array nor object; both callers test is_structured first.
// Signed and unsigned integers are read separately so that values above the int64_t range print
// correctly.
std::string Scalar(const ordered_json& value) {
    switch (value.type()) {
        case ordered_json::value_t::null:
            return "null";
        case ordered_json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case ordered_json::value_t::number_integer:
            return fmt::format("{}", value.get<int64_t>());
        case ordered_json::value_t::number_unsigned:
            return fmt::format("{}", value.get<uint64_t>());
        case ordered_json::value_t::number_float: {
            double d = value.get<double>();
            if (!std::isfinite(d)) {
                return "null";  // what JSON has for it
            }
            // The shortest text that reads back as the same number, with a ".0" on whole
            // numbers so that floats still look like floats.
            std::string text = fmt::format("{}", d);
            // A text of "2" becomes "2.0", while "0.5" and "1e+20" already read as floats and stay
            // as they are.
            if (text.find_first_of(".e") == std::string::npos) {
                text += ".0";
            }
            return text;
        }
        case ordered_json::value_t::string:
            return Quoted(value.get_ref<const std::string&>());
        default:
            return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    }
}

// The one-line form of a value, or empty when it is longer than `budget` characters.
std::string InlineForm(const ordered_json& value, size_t budget) {
    // An empty result can only mean "too long", because no value prints as nothing: even an empty
    // text has its two quotes.
    if (!value.is_structured()) {
        std::string text = Scalar(value);
        return text.size() <= budget ? text : std::string();
    }
    std::string out(value.is_array() ? "[" : "{");
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) {
            out += ", ";
        }
        if (value.is_object()) {
            out += Quoted(it.key());
            out += ": ";
        }
        // Every member needs at least one more character, so a full budget ends the attempt. The
        // test also keeps the unsigned subtraction below from wrapping around.
        if (out.size() >= budget) {
            return {};
        }
        // The member gets only what is left: with a budget of 80 and {"x": already written, 6
        // characters with the space, it may use 74. One member that does not fit ends the whole
        // attempt, so a large tree is given up early.
        std::string member = InlineForm(*it, budget - out.size());
        if (member.empty()) {
            return {};
        }
        out += member;
    }
    out += value.is_array() ? "]" : "}";
    // The closing bracket was not part of the members' budget, so the total is checked once more.
    return out.size() <= budget ? out : std::string();
}

// Appends the value without a line break after it, so that the caller can add a comma. The text
// before it, indentation or key, must already be in out.
void Print(const ordered_json& value, size_t depth, std::string& out) {
    if (!value.is_structured()) {
        out += Scalar(value);
        return;
    }
    if (value.empty()) {
        out += value.is_array() ? "[]" : "{}";
        return;
    }
    if (std::string line = InlineForm(value, kInlineWidth); !line.empty()) {
        out += line;
        return;
    }
    // Members stand one level deeper than the closing bracket: at depth 1 they get 4 spaces and
    // the bracket gets 2.
    const std::string inner((depth + 1) * kIndent, ' ');
    out += value.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) {
            out += ",\n";
        }
        first = false;
        out += inner;
        if (value.is_object()) {
            out += Quoted(it.key());
            out += ": ";
        }
        Print(*it, depth + 1, out);
    }
    out += '\n';
    out.append(depth * kIndent, ' ');
    out += value.is_array() ? "]" : "}";
}

}  // namespace

std::string PrintContentJson(const ordered_json& value) {
    std::string out;
    Print(value, 0, out);
    out += '\n';
    return out;
}

namespace {

// Gives the position in keyOrder, or its length for a key not listed, which puts all such keys
// last with equal rank.
int KeyRank(const std::string& key, std::initializer_list<std::string_view> keyOrder) {
    int rank = 0;
    for (std::string_view k : keyOrder) {
        if (key == k) {
            return rank;
        }
        ++rank;
    }
    return rank;
}

}  // namespace

// Applies the same order at every level, through arrays too. Unlisted keys share one rank, and the
// stable sort leaves them in json's alphabetical order: with the order "x", "b", the keys a, b, c,
// x come out as x, b, a, c.
nlohmann::ordered_json OrderKeys(const nlohmann::json& value,
                                 std::initializer_list<std::string_view> keyOrder) {
    using nlohmann::json;
    using nlohmann::ordered_json;
    if (value.is_object()) {
        std::vector<std::string> keys;
        for (const auto& [key, member] : value.items()) {
            keys.push_back(key);
        }
        std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
            return KeyRank(a, keyOrder) < KeyRank(b, keyOrder);
        });
        // ordered_json keeps keys in the order they are added, so filling it from the sorted list
        // is what fixes the order in the file.
        ordered_json out = ordered_json::object();
        for (const std::string& key : keys) {
            out[key] = OrderKeys(value[key], keyOrder);
        }
        return out;
    }
    if (value.is_array()) {
        ordered_json out = ordered_json::array();
        for (const json& element : value) {
            out.push_back(OrderKeys(element, keyOrder));
        }
        return out;
    }
    // The two JSON types store objects differently, so scalars are copied by kind. Keeping
    // integers and floats apart matters for printing: the float 2.0 must not turn into the integer
    // 2.
    switch (value.type()) {
        case json::value_t::boolean:
            return value.get<bool>();
        case json::value_t::number_integer:
            return value.get<int64_t>();
        case json::value_t::number_unsigned:
            return value.get<uint64_t>();
        case json::value_t::number_float:
            return value.get<double>();
        case json::value_t::string:
            return value.get<std::string>();
        default:
            return nullptr;
    }
}

}  // namespace platform::content

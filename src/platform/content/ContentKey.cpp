/*
 * Checks the text rules for content keys and picks out a key's last part. ProblemWithContentKey
 * tests the whole text first, then each segment between slashes, and returns the first problem it
 * meets. It looks at the text alone, so a key without a problem may still name no file.
 */
#include "platform/content/ContentKey.h"

namespace platform {

std::string ProblemWithContentKey(std::string_view key) {
    if (key.empty()) {
        return "the key is empty";
    }
    if (key.find('\0') != std::string_view::npos) {
        return "the key contains a NUL character";
    }
    if (key.find('\\') != std::string_view::npos) {
        return "the key contains '\\'; separate folders with '/'";
    }
    if (key.front() == '/') {
        return "the key is an absolute path; write it relative to its content folder";
    }
    size_t start = 0;
    // The test is <= so that a trailing '/' is seen: for "a/" start becomes 2, equal to the size,
    // and the empty segment is reported. For "a/b" start ends at 4, past the size of 3.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos) {
            end = key.size();
        }
        std::string_view segment = key.substr(start, end - start);
        if (segment.empty()) {
            return "the key has an empty folder name (\"//\" or a trailing '/')";
        }
        // Segments are compared whole, so a name such as "a..b" is allowed.
        if (segment == "..") {
            return "the key steps out of its folder with \"..\"";
        }
        if (segment == ".") {
            return "the key contains a \".\" folder; leave it out";
        }
        start = end + 1;
    }
    return {};
}

std::string_view LastKeySegment(std::string_view key) {
    size_t slash = key.rfind('/');
    return slash == std::string_view::npos ? key : key.substr(slash + 1);
}

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

namespace platform {

// Content is named by keys: paths below a content folder, with '/' between folders and without
// the file's extension ("Sprites/Hair/hair_01"). A key must stay inside its folder.

// Why `key` cannot name content (empty, absolute, stepping out through "..", ...), or an empty
// text when the key is fine.
std::string ProblemWithContentKey(std::string_view key);

// The part after the last '/': the asset's own name.
std::string_view LastKeySegment(std::string_view key);

}  // namespace platform

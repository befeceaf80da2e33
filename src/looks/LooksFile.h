#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "looks/Look.h"
#include "platform/settings/KeptFile.h"

// The on-disk form of the looks, kept apart from the file handling so that it can be checked
// without a disk (format in docs/looks-file.md). A looks file looks like
//
//   {
//       "format": 1,
//       "dolls": {
//           "Dolls/doll_01": {
//               "last": {"items": [{"key": "Items/Hair/hair_02"},
//                                  {"key": "Items/Eyes/eyes_01", "tint": [0.2, 0.5, 1.0, 1.0]}]},
//               "saved": [{"items": [...]}, ...]
//           }
//       },
//       "checksum": "1c2b3a4d"
//   }
//
// with the dolls in sorted key order and the checksum being the CRC-32 of the compact dump of
// the "dolls" object.
namespace game::looks_file {

inline constexpr int kFormatVersion = 1;
// At most this many saved looks per doll; a file with more is damaged.
inline constexpr size_t kMaximumSavedLooks = 24;

// The looks file and its companions in the data folder.
inline constexpr platform::KeptFile::Names kNames = {
    "looks.json",         "looks.json.tmp",         "looks.json.bak", "looks.json.bak.tmp",
    "looks.json.corrupt", "looks.json.bak.corrupt", "looks",
};

// The whole file, ending with a newline.
std::string Serialize(const LookBookData& data);

// Accepts only what Serialize could have produced: the three top-level fields, a known format,
// well-formed looks and a matching checksum. On failure returns nothing and says why in `reason`.
std::optional<LookBookData> Parse(std::string_view text, std::string& reason);

}  // namespace game::looks_file

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The on-disk form of the settings store, kept apart from the file handling so that it can be
// checked without touching a disk. A settings file looks like
//
//   {
//       "format": 1,
//       "values": {
//           "audio.music": 80,
//           "audio.sound": 100
//       },
//       "checksum": "1c2b3a4d"
//   }
//
// with the values in sorted key order (so that two saves of the same settings are identical and
// a changed setting shows up as a one-line diff) and the checksum being the CRC-32 of the compact
// dump of the "values" object.
namespace platform::settings_file {

using Values = std::map<std::string, int, std::less<>>;

inline constexpr int kFormatVersion = 1;

// The files the store keeps in its folder; plain C strings because they go straight to the
// *at() system calls.
inline constexpr char kFileName[] = "settings.json";
inline constexpr char kTempFileName[] = "settings.json.tmp";
inline constexpr char kBackupFileName[] = "settings.json.bak";
inline constexpr char kBackupTempFileName[] = "settings.json.bak.tmp";
inline constexpr char kCorruptFileName[] = "settings.json.corrupt";
inline constexpr char kCorruptBackupFileName[] = "settings.json.bak.corrupt";
inline constexpr char kLockFileName[] = "settings.lock";

// CRC-32 as used by zip and PNG (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes);

// The compact, sorted dump of `values` that the checksum covers.
std::string CanonicalValues(const Values& values);

// The whole file, ending with a newline.
std::string Serialize(const Values& values);

// Accepts only what Serialize could have produced for some values: well-formed JSON with exactly
// the three top-level fields, a known format, integer values in int range and a matching
// lowercase checksum. On failure returns nullopt and, if `reason` is given, says what was wrong.
std::optional<Values> Parse(std::string_view text, std::string* reason);

// False for keys that cannot be written to the file (they must be valid UTF-8).
bool IsStorableKey(std::string_view key);

}  // namespace platform::settings_file

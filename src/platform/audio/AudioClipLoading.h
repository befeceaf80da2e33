#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace platform {

class World;

// The file extensions a clip's resource key is looked up with, in this order.
inline constexpr std::array<std::string_view, 2> kAudioClipExtensions = {".ogg", ".wav"};

// The sound file for `key` below `resourceFolder` (the key plus the first extension that
// exists), or an empty path when there is none.
std::filesystem::path FindAudioClipFile(const std::filesystem::path& resourceFolder,
                                        std::string_view key);

// A new clip named `key`, decoded from its file by the world's audio backend. Null, with the
// reason in `problem` (not logged), when there is no such file or the backend cannot decode it.
// Without a backend the clip is made with an unknown length and plays nowhere. This is the
// resource store's loader for clips:
//   store.RegisterLoader<AudioClip>([](ResourceStore& s, const std::string& key,
//                                      std::string& problem) {
//       return LoadAudioClip(s.GetWorld(), s.Folder(), key, problem);
//   });
AudioClip* LoadAudioClip(World& world, const std::filesystem::path& resourceFolder,
                         std::string_view key, std::string& problem);

}  // namespace platform

#pragma once

// The words of the scene and template file format (docs/content-format.md), shared by the
// reader and the writer. Keys are written in the order they are listed here.
namespace platform::content {

inline constexpr int kFormatVersion = 1;
inline constexpr const char* kDefaultObjectName = "GameObject";

namespace keys {
// The file.
inline constexpr const char* kFormat = "format";
inline constexpr const char* kObjects = "objects";
// An object.
inline constexpr const char* kId = "id";
inline constexpr const char* kName = "name";
inline constexpr const char* kTag = "tag";
inline constexpr const char* kActive = "active";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kRotation = "rotation";
inline constexpr const char* kScale = "scale";
inline constexpr const char* kComponents = "components";
inline constexpr const char* kChildren = "children";
// A component (after its id).
inline constexpr const char* kClass = "class";
inline constexpr const char* kEnabled = "enabled";
inline constexpr const char* kFields = "fields";
// A reference.
inline constexpr const char* kRef = "ref";
inline constexpr const char* kTemplate = "template";
inline constexpr const char* kAsset = "asset";
inline constexpr const char* kAssetClass = "class";
}  // namespace keys

}  // namespace platform::content

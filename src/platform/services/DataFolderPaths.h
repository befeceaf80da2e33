#pragma once

#include <string_view>

namespace platform {

// True when `relativePath` names a place inside whatever folder it is joined to: not empty,
// not absolute, and without a ".." part anywhere. Names that come from content or callers
// ("MyAlbum", "MyAlbum/20240305070809.png") pass; "../x", "/tmp/x" and "a/../../x" do not.
bool StaysInsideFolder(std::string_view relativePath);

}  // namespace platform

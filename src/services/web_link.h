#pragma once
// Outside links come from content (the store's address, the privacy policy, promoted games), so
// only web links are handed to the device; anything else is refused with one log line.
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace services {

// True when the link was opened.
bool OpenWebLink(engine::Engine& engine, const std::string& url);
// Percent-encodes everything but the unreserved characters, for a value in a query string.
std::string EncodeQueryValue(std::string_view value);
// `base` (a trailing '/' dropped) + `path` + "?" + `key` + "=" + the encoded value.
std::string WithQuery(std::string_view base, std::string_view path, std::string_view key, std::string_view value);

}  // namespace services

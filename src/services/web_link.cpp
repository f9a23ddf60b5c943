/*
 * Checks outside links before they go to the engine, and builds addresses with one encoded query
 * value.
 */
#include "services/web_link.h"

#include "platform/engine/engine.h"
#include "platform/engine/link_opener.h"

namespace services {

bool OpenWebLink(engine::Engine& engine, const std::string& url) {
  if (!engine::IsWebLink(url)) {
    engine.Log("Not opening \"" + url + "\": only http and https links are opened");
    return false;
  }
  engine.OpenURL(url);
  return true;
}

std::string EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    // Plain char may be signed, and a negative value would index outside kHex. A space, 0x20,
    // splits into 2 and 0 and becomes "%20".
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

// Only the value is encoded; path and key go in as given. Base "host//", path "/p", key "q" and
// value "a b" give "host/p?q=a%20b".
std::string WithQuery(std::string_view base, std::string_view path, std::string_view key, std::string_view value) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  std::string url(base);
  url += path;
  url += '?';
  url += key;
  url += '=';
  url += EncodeQueryValue(value);
  return url;
}

}  // namespace services

#pragma once
// SHA-256 digests written as "sha256:" and 64 lower-case hex digits: how a replay tells that the
// content, a profile or a drawn frame is the one it was recorded with.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const void* data, std::size_t size);
  void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
  // The digest of everything added; the object starts again empty.
  std::string Text();

 private:
  void* context_;  // OpenSSL's EVP_MD_CTX, kept out of this header
};

std::string Sha256Text(std::string_view bytes);

}  // namespace platform

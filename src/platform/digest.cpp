/*
 * Wraps an OpenSSL SHA-256 context that is kept ready for input: the constructor starts it, Add
 * feeds it, and Text finishes it and starts it again.
 */
#include "platform/digest.h"

#include <openssl/evp.h>

#include <new>

namespace platform {
namespace {

EVP_MD_CTX* Context(void* context) { return static_cast<EVP_MD_CTX*>(context); }

void Begin(EVP_MD_CTX* context) {
  if (EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
}

}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (!context_) throw std::bad_alloc();
  Begin(Context(context_));
}

Sha256::~Sha256() { EVP_MD_CTX_free(Context(context_)); }

void Sha256::Add(const void* data, std::size_t size) {
  // An empty view may carry a null pointer, so it is not passed on.
  if (size > 0) EVP_DigestUpdate(Context(context_), data, size);
}

std::string Sha256::Text() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(Context(context_), digest, &length);
  // A finished context takes no more data until it is initialised again.
  Begin(Context(context_));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "sha256:";
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xAF becomes "af", and 0x05 keeps its zero as "05".
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

std::string Sha256Text(std::string_view bytes) {
  Sha256 digest;
  digest.Add(bytes);
  return digest.Text();
}

}  // namespace platform

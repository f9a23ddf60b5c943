/*
 * Checks a link, then starts the desktop's opener as a child process without waiting for it. Its
 * pid stays in running_ until a later Open collects it.
 */
#include "platform/engine/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace engine {

bool IsWebLink(const std::string& url) {
  auto starts = [&](const char* prefix) {
    const std::string p(prefix);
    return url.size() > p.size() && std::equal(p.begin(), p.end(), url.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
    // Without the cast, UTF-8 bytes would be negative where char is signed, and fail like spaces
    // and control characters.
    return static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
  });
  return printable && (starts("http://") || starts("https://"));
}

void SystemLinkOpener::ReapFinished() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    // 0 means still running, so that pid is kept for the next call.
    return waitpid(pid, &status, WNOHANG) != 0;  // exited, or not ours to wait for
  });
}

void SystemLinkOpener::Open(const std::string& url) {
  ReapFinished();
  if (!IsWebLink(url)) return;
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) running_.push_back(pid);
}

}  // namespace engine

#pragma once
// Hands a link to the desktop's opener. Only http and https links are opened, and the opener
// is started directly (no shell), so a link can never become a command.
#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

bool IsWebLink(const std::string& url);

// Runs xdg-open URL without a shell. Openers that have exited are reaped at the next link, so
// a long session does not collect zombie processes.
class SystemLinkOpener final : public LinkOpener {
 public:
  void Open(const std::string& url) override;

 private:
  void ReapFinished();
  std::vector<pid_t> running_;
};

}  // namespace engine

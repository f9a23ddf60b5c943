#pragma once
// Hands a link to the desktop's opener. Only http and https links are opened, and the opener
// is started directly (no shell), so a link can never become a command.
#include <string>

namespace engine {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

bool IsWebLink(const std::string& url);

// Runs xdg-open URL without a shell.
class SystemLinkOpener final : public LinkOpener {
 public:
  void Open(const std::string& url) override;
};

}  // namespace engine

// The content checker reads folders that people edit by hand: whatever one file holds, it must
// answer with problems, never a fault. The input's first byte picks the file (odd: game.json;
// even: the first scene, or the pictures' layout table sprites/pictures.json when its second
// bit is set); the rest is that file's text, the others stay small sound ones.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "flow/content_checker.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kConfig = R"({"firstScene": "Start", "applicationId": "games.strikeline.fuzz"})";
constexpr std::string_view kScene = R"({"objects": [{"name": "Canvas"}]})";
constexpr std::string_view kPictures = R"({"pictures": {}})";

// One folder for the whole run, rewritten for every input (a fresh one each time costs more
// than the check).
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "strikeline-content-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    fs::create_directories(path_ / "scenes");
    fs::create_directories(path_ / "sprites");
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void Write(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool config = (data[0] & 1) != 0;
  const bool pictures = !config && (data[0] & 2) != 0;
  Write(folder.path() / "game.json", config ? text : kConfig);
  Write(folder.path() / "scenes" / "Start.json", config || pictures ? kScene : text);
  Write(folder.path() / "sprites" / "pictures.json", pictures ? text : kPictures);

  const engine::ContentErrors errors = flow::CheckContent(folder.path());
  for (const engine::ContentError& error : errors)
    if (error.file.empty() || error.message.empty()) {
      std::fprintf(stderr, "content checker: a problem without its file or message: %s\n", error.ToString().c_str());
      std::abort();
    }
  return 0;
}

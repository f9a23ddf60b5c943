/*
 * Gives a test its own folder and reads or writes whole files; a failed set-up or write throws,
 * while a failed read gives an empty string.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace test_support {

TempFolder::TempFolder() {
  std::string error;
  folder_ = platform::TemporaryFolder::Make("strikeline-test", &error);
  if (!folder_) throw std::runtime_error(error);
}

TempFolder::~TempFolder() {
  // The error code keeps a failure here from throwing out of the destructor. This body runs before
  // folder_ is destroyed, so the permissions are back before the folder is removed.
  std::error_code ec;
  // A test may have taken away the folder's own permissions to make writes fail.
  std::filesystem::permissions(path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::istringstream in(ReadFile(file));
  std::vector<std::string> lines;
  // A final line break adds no empty line: "a\nb\n" and "a\nb" both give two lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace test_support

#pragma once
// One problem found in content: which file, which object, which field, and what was wrong.
#include <string>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;
  std::string object_path;  // "/Canvas/Menu"; empty when the problem is the whole file
  std::string field;        // "Text.fontSize"; empty when the problem is the object
  std::string message;

  std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace engine

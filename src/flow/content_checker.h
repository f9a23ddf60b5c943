#pragma once
// `strikeline check-content`: loads every scene of a content folder through the engine's own
// loader and checks what the code assumes of it (docs/content.md lists the checks).
#include <filesystem>
#include <ostream>

#include "platform/engine/content_error.h"

namespace flow {

// Every problem found, each with file, object path, field and what was expected; empty when the
// content is sound. Loader errors come first, in scene-file order.
engine::ContentErrors CheckContent(const std::filesystem::path& content_folder);

// Prints every problem, one a line, then a count; 0 when there is none, 1 otherwise.
int RunContentCheck(const std::filesystem::path& content_folder, std::ostream& out, std::ostream& err);

}  // namespace flow

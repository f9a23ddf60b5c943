#pragma once
// Lines the window shows over every screen, ads included, about the game itself rather than its
// play: a profile that cannot be saved, one restored from an older copy. The application keeps
// the board up to date and hands it to the engine's services; the renderer draws what is on it.
#include <string>
#include <vector>

namespace render {

class UiRenderer;

struct NoticeBoard {
  std::vector<std::string> lines;  // top to bottom
};

// A dark strip per line along the top of the canvas, an amber edge, the text in white.
void DrawNotices(UiRenderer& ui, const NoticeBoard& board);

}  // namespace render

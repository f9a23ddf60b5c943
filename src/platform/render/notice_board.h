#pragma once
// Lines the window shows over every screen, ads included, about the game itself rather than its
// play: a profile that cannot be saved, one restored from an older copy. The application keeps
// the board up to date and hands it to the engine's services; the renderer draws what is on it.
#include <string>
#include <vector>

#include "platform/render/canvas_layout.h"

namespace render {

class UiRenderer;

struct NoticeBoard {
  std::vector<std::string> lines;  // top to bottom
};

// A dark strip per line with an amber edge, the text in white, where it hides nothing the player
// needs: over the ad banner while one is shown (the menus), under the top band of a level's
// display (its title, timer and count) and the cursor hint below it, else along the top
// (splash, loading, consent).
void DrawNotices(UiRenderer& ui, const NoticeBoard& board, const CanvasRect& banner, bool level_on_show);

}  // namespace render

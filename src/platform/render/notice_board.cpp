#include "platform/render/notice_board.h"

#include "platform/render/ui_renderer.h"

namespace render {

void DrawNotices(UiRenderer& ui, const NoticeBoard& board) {
  constexpr float kLineHeight = 44, kTop = 8, kMargin = 120;
  float y = kTop;
  for (const std::string& line : board.lines) {
    const CanvasRect strip{kMargin, y, kFullCanvas.w - 2 * kMargin, kLineHeight};
    ui.FillRect(strip, {24, 18, 14, 235});
    ui.FillRect({strip.x, strip.y, 6, strip.h}, {255, 196, 64, 255});
    ui.DrawLabel(line, 22, {255, 255, 255, 255}, {strip.x + 20, strip.y, strip.w - 30, strip.h},
                 engine::TextAlignment::MiddleLeft);
    y += kLineHeight + 6;
  }
}

}  // namespace render

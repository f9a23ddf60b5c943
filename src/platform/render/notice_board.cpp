/*
 * Stacks the board's lines as strips, picking the starting height once from what else is on screen
 * and stepping down from there.
 */
#include "platform/render/notice_board.h"

#include "platform/render/ui_renderer.h"

namespace render {

void DrawNotices(UiRenderer& ui, const NoticeBoard& board, const CanvasRect& banner, bool level_on_show) {
  constexpr float kLineHeight = 44, kGap = 6, kTop = 8, kBelowLevelBand = 118, kMargin = 120;
  // The banner is tested first, so it wins over a level. Two lines over a banner ending at 720
  // start at 720 - 10 - 88 - 6 = 616, and the second ends at 710.
  const float lines = static_cast<float>(board.lines.size());
  // Over the banner, the lines grow upwards from its bottom edge.
  float y = banner.h > 0     ? banner.y + banner.h - 10 - lines * kLineHeight - (lines - 1) * kGap
            : level_on_show ? kBelowLevelBand
                            : kTop;
  for (const std::string& line : board.lines) {
    const CanvasRect strip{kMargin, y, kFullCanvas.w - 2 * kMargin, kLineHeight};
    ui.FillRect(strip, {24, 18, 14, 235});
    ui.FillRect({strip.x, strip.y, 6, strip.h}, {255, 196, 64, 255});
    ui.DrawLabel(line, 22, {255, 255, 255, 255}, {strip.x + 20, strip.y, strip.w - 30, strip.h},
                 engine::TextAlignment::MiddleLeft);
    y += kLineHeight + kGap;
  }
}

}  // namespace render

#pragma once
// The 3D view as the game first drew it (column by column into the frame), for the test that
// checks the game's renderer still gives the same picture, byte for byte.
#include <utility>
#include <vector>

#include "platform/world/grid.h"
#include "platform/world/picture.h"
#include "platform/world/picture_set.h"
#include "platform/world/view.h"

namespace world {

class ColumnOrderRenderer {
 public:
  void Render(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& target);

 private:
  void DrawWorld(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& fb);
  void DrawSprites(const View& view, const PictureSet& pictures, FrameBuffer& fb, float focal, float horizon);

  std::vector<float> depth_;
  std::vector<std::uint32_t> rows_;
  std::vector<std::pair<float, std::size_t>> order_;
  FrameBuffer half_;
};

}  // namespace world

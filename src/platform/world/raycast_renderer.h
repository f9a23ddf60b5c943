#pragma once
// Draws a View of the grid into a frame buffer, the classic way: one ray per screen column for
// the walls (textured, darker across y and with distance), shaded floor and ceiling rows,
// bodies as upright sprites clipped by a per-column depth buffer, then the weapon in hand, its
// muzzle flash and the hit marker. The window shows the buffer and draws the HUD over it.
// Looking up or down shears the picture (the horizon moves), so the centre of the screen is
// always where a shot goes.
//
// Walls, floor, ceiling and sprites are drawn a column at a time, so they go into a buffer laid
// out column by column (each column's pixels one after another in memory), a band of columns at
// a time, which is then turned into the frame's rows a tile at a time: written straight down the
// frame's columns, every pixel would touch its own cache line. The hand is drawn over the
// finished rows.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/world/grid.h"
#include "platform/world/hand_overlay.h"
#include "platform/world/picture.h"
#include "platform/world/picture_set.h"
#include "platform/world/view.h"
#include "platform/world/view_drawing.h"

namespace world {

class RaycastRenderer {
 public:
  // Draws into `target` at its size (half of it in each direction when the view asks for the
  // low setting, then doubled up).
  void Render(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& target);

 private:
  // Where a sprite falls on the frame.
  struct SpriteSpan {
    float depth = 0;
    float left = 0, top = 0, width = 0, height = 0;  // unclipped, in pixels
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;              // clipped to the frame
    std::uint32_t light = 0;
    const Picture* picture = nullptr;  // nullptr: a flat body
    std::size_t rows = 0;              // where its rows start in sprite_rows_
    std::int64_t v0 = 0, step = 0;     // its texel row at y0 and per row, 16.16 fixed point
    const std::pair<int, int>* opaque = nullptr;  // the picture's OpaqueRows
  };
  // A column's wall, worked out before its pixels are written.
  struct WallSpan {
    bool sky = false;                       // no wall: floor and ceiling only
    int y0 = 0, y1 = 0;                     // the wall's rows
    std::uint32_t light = 0, flat = 0;      // flat: the shaded colour of a wall without a picture
    const std::uint32_t* texels = nullptr;  // the picture's column (nullptr: flat)
    std::int64_t v = 0, step = 0, last = 0, pitch = 0;
  };
  // The first and last rows of each column of a picture that are drawn (alpha of 128 or more);
  // first > last where a column is wholly clear.
  struct OpaqueRows {
    std::uint64_t serial = 0;
    std::vector<std::pair<int, int>> columns;
  };
  const std::pair<int, int>* OpaqueColumnsOf(const Picture& picture, const PictureSet& pictures);

  // Walls, floor, ceiling and sprites band by band, each band into columns_, then into `fb`'s rows.
  void DrawWorld(const Grid& grid, const View& view, const PictureSet& pictures, FrameBuffer& fb);
  void PlaceSprites(const View& view, const PictureSet& pictures, const drawing::Projection& p, int width, int height);
  // Columns x0..x1: walls and the floor and ceiling between them, then the sprites over them.
  void DrawWalls(const Grid& grid, const View& view, const PictureSet& pictures, const drawing::Projection& p, int x0, int x1,
                 int height);
  void DrawSprites(int x0, int x1, int height);

  std::vector<std::uint32_t> columns_;  // column x of the band is [x * height, (x + 1) * height)
  std::vector<float> depth_;            // of the wall in each column of the frame
  std::vector<WallSpan> walls_;         // of each column of the band
  std::vector<std::uint32_t> rows_;     // floor or ceiling colour of each row
  std::vector<std::pair<float, std::size_t>> order_;  // depth and index of the sprites ahead
  std::vector<SpriteSpan> spans_;       // far ones first
  std::vector<std::size_t> sprite_rows_;  // each pictured sprite's texel row offsets, y0 to y1
  std::vector<OpaqueRows> opaque_;        // of the sprite pictures drawn, by their serial
  FrameBuffer half_;
  HandOverlay hand_;
};

}  // namespace world

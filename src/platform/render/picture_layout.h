#pragma once
// How a picture may be laid out, from <content>/sprites/pictures.json (written by
// scripts/make-sprites beside the pictures):
//
//   {"pictures": {"panel": {"border": [32, 32, 32, 32], "decorations": [[7, 7, 18, 18], ...]}}}
//
// - border [left, top, right, bottom]: drawn at another size, the picture is nine-sliced: the
//   corners keep their size, the edges and the middle stretch (a panel drawn large stays sharp).
// - decorations [x, y, w, h]: ornaments (corner marks, rules, chevrons, ribbon tails) on which no
//   text or control may sit.
// Pixels of the picture, y down. A picture not listed is drawn whole and has no decorations.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content_error.h"

namespace render {

struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
};

struct SliceBorder {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

struct PictureLayout {
  SliceBorder border;
  std::vector<PixelBox> decorations;
};

// One axis of a picture drawn at a length: its two borders drawn `scale` times their size (both
// shrunk alike when the drawn length cannot hold them), the middle stretched over the rest. With
// no borders it is a plain stretch.
struct SliceAxis {
  float picture = 0, drawn = 0;      // the picture's length and the drawn length
  float lead = 0, trail = 0;         // border lengths in the picture
  float leadDrawn = 0, trailDrawn = 0;

  static SliceAxis Of(int picture, float drawn, int lead, int trail, float scale);
  // A coordinate along the picture (0 to picture) as drawn (0 to drawn).
  float Map(float at) const;
};

class PictureLayouts {
 public:
  static constexpr const char* kFileName = "pictures.json";

  // <content>/sprites/pictures.json. A missing file is an empty table; a file that cannot be used,
  // or an entry with a bad field, is reported in `errors` (file, picture, field named) and left out.
  static PictureLayouts Read(const std::filesystem::path& content, engine::ContentErrors* errors);
  static PictureLayouts Parse(std::string_view text, const std::string& file, engine::ContentErrors* errors);

  // nullptr for a picture that is not listed.
  const PictureLayout* Find(std::string_view picture) const;
  const std::map<std::string, PictureLayout, std::less<>>& all() const { return pictures_; }

 private:
  std::map<std::string, PictureLayout, std::less<>> pictures_;
};

}  // namespace render

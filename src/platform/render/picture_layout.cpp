/*
 * Reads the table of picture borders and ornaments, and does the arithmetic of nine-slicing along
 * one axis. Read loads the text and hands it to Parse, which checks each entry on its own, so one
 * bad picture does not cost the others. SliceAxis::Of settles the border lengths first, and Map
 * relies on what it settled.
 */
#include "platform/render/picture_layout.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace render {
namespace {

using Json = nlohmann::json;

// Pictures are at most 4096 pixels a side (the content checker's PNG rule).
constexpr std::int64_t kLargest = 4096;

// True only when `value` is an array of exactly `count` integers from `least` to kLargest. A
// number written as 32.0 is refused. After a failure `out` may be partly filled, so callers must
// not use it.
bool WholeNumbers(const Json& value, std::size_t count, std::int64_t least, std::vector<int>* out) {
  if (!value.is_array() || value.size() != count) return false;
  out->clear();
  for (const Json& n : value) {
    if (!n.is_number_integer()) return false;
    const auto v = n.get<std::int64_t>();
    if (v < least || v > kLargest) return false;
    out->push_back(static_cast<int>(v));
  }
  return true;
}

}  // namespace

SliceAxis SliceAxis::Of(int picture, float drawn, int lead, int trail, float scale) {
  SliceAxis axis;
  axis.picture = static_cast<float>(picture);
  axis.drawn = drawn;
  axis.lead = static_cast<float>(std::max(0, lead));
  axis.trail = static_cast<float>(std::max(0, trail));
  // Both borders go together, which turns the axis into a plain stretch and keeps the middle that
  // Map divides by above zero.
  if (axis.lead + axis.trail >= axis.picture) axis.lead = axis.trail = 0;  // nothing left to stretch
  axis.leadDrawn = axis.lead * scale;
  axis.trailDrawn = axis.trail * scale;
  const float both = axis.leadDrawn + axis.trailDrawn;
  // Borders of 32 and 32 at scale 1 drawn into 40 need 64, so each shrinks to 20 and the middle
  // vanishes.
  if (both > drawn && both > 0) {
    axis.leadDrawn *= drawn / both;
    axis.trailDrawn *= drawn / both;
  }
  return axis;
}

// Piecewise linear over lead, middle and trail. With a picture of 100, borders of 20, scale 1 and
// a drawn length of 300, 50 maps to 20 + 30 * 260 / 60 = 150, while 90 maps to 300 - 10 = 290.
float SliceAxis::Map(float at) const {
  if (picture <= 0) return 0;
  if (lead <= 0 && trail <= 0) return at * drawn / picture;
  if (at <= lead) return lead > 0 ? at * leadDrawn / lead : 0;
  if (at >= picture - trail) return trail > 0 ? drawn - (picture - at) * trailDrawn / trail : drawn;
  const float middle = picture - lead - trail;
  return leadDrawn + (at - lead) * (drawn - leadDrawn - trailDrawn) / middle;
}

PictureLayouts PictureLayouts::Read(const std::filesystem::path& content, engine::ContentErrors* errors) {
  const std::filesystem::path file = content / "sprites" / kFileName;
  std::ifstream in(file, std::ios::binary);
  // No error is reported here, since the table is optional.
  if (!in) return {};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Parse(text, file.string(), errors);
}

PictureLayouts PictureLayouts::Parse(std::string_view text, const std::string& file, engine::ContentErrors* errors) {
  PictureLayouts out;
  auto report = [&](const std::string& picture, const std::string& field, const std::string& message) {
    if (errors) errors->push_back({file, picture.empty() ? "" : "pictures/" + picture, field, message});
  };
  // With exceptions off, bad text comes back as a discarded value.
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    report("", "", "malformed JSON");
    return out;
  }
  // A document that is not an object takes end() as well, so the one test below covers both that
  // and a missing key.
  const auto pictures = doc.is_object() ? doc.find("pictures") : doc.end();
  if (pictures == doc.end() || !pictures->is_object()) {
    report("", "pictures", "expected an object of pictures by name");
    return out;
  }
  for (const auto& [name, entry] : pictures->items()) {
    if (!entry.is_object()) {
      report(name, "", "expected an object with \"border\" and/or \"decorations\"");
      continue;
    }
    PictureLayout layout;
    // Cleared by any bad field, yet the loop goes on, so one run reports every problem in the
    // entry.
    bool sound = true;
    for (const auto& [field, value] : entry.items()) {
      std::vector<int> n;
      if (field == "border") {
        if (!WholeNumbers(value, 4, 0, &n)) {
          report(name, field, "expected [left, top, right, bottom], whole numbers of pixels from 0 to 4096");
          sound = false;
          continue;
        }
        layout.border = {n[0], n[1], n[2], n[3]};
      } else if (field == "decorations") {
        if (!value.is_array()) {
          report(name, field, "expected a list of boxes [x, y, w, h]");
          sound = false;
          continue;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
          // The order matters: n[2] and n[3] are read only once WholeNumbers has filled all four.
          if (!WholeNumbers(value[i], 4, 0, &n) || n[2] <= 0 || n[3] <= 0) {
            report(name, field + "[" + std::to_string(i) + "]",
                   "expected a box [x, y, w, h] of whole pixels, w and h above 0");
            sound = false;
            continue;
          }
          layout.decorations.push_back({n[0], n[1], n[2], n[3]});
        }
      } else {
        report(name, field, "unknown field (expected \"border\" or \"decorations\")");
        sound = false;
      }
    }
    // An entry is kept whole or not at all; a good border beside a bad decoration is dropped too.
    if (sound) out.pictures_.emplace(name, std::move(layout));
  }
  return out;
}

const PictureLayout* PictureLayouts::Find(std::string_view picture) const {
  const auto it = pictures_.find(picture);
  return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace render

// Every picture and clip a scene names: sprites are content/sprites/NAME.png, sound PNG files
// (header and end), clips are content/audio/NAME.wav as the sound kit's clip library reads them.
// The pictures' layout table (content/sprites/pictures.json) names pictures that exist, with
// borders and decoration boxes inside them.
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "flow/content_rules.h"
#include "flow/png_header.h"
#include "platform/render/picture_layout.h"
#include "platform/sound/clip_library.h"

namespace flow {
namespace {

// The first place each asset is named, for the message.
struct Use {
  // Points into the ContentSet, which must outlive the collector.
  const LoadedScene* scene;
  std::string object_path;
  std::string field;
};

// Receives the asset names a field holds and files each under `current`, which Walk must therefore
// set before it lets a field report.
class Collector final : public engine::AssetVisitor {
 public:
  // try_emplace leaves an existing entry alone, so a sprite used by ten objects is reported once,
  // at the first. The map also puts the reports in order of name.
  void Sprite(const std::string& name) override { sprites.try_emplace(name, current); }
  void Clip(const std::string& name) override { clips.try_emplace(name, current); }

  Use current{};
  std::map<std::string, Use> sprites;
  std::map<std::string, Use> clips;
};

// Goes depth first, an object's own behaviours before its children, so the first use kept is the
// parent's when both name the same asset.
void Walk(const LoadedScene& scene, const engine::GameObject& object, Collector& collector) {
  for (const auto& b : object.behaviours())
    for (const engine::FieldInfo& field : b->type().fields)
      if (field.assets) {
        collector.current = {&scene, engine::ObjectPathOf(&object), b->type().name + "." + field.name};
        // The field's function takes the behaviour untyped; it fits because the field comes from
        // that behaviour's own type.
        field.assets(static_cast<const void*>(b.get()), collector);
      }
  for (const auto& child : object.children()) Walk(scene, *child, collector);
}

// Plain file stems only: a name from content never reaches outside its folder.
bool PlainName(const std::string& name) {
  // An empty name would otherwise look for a file called ".png".
  if (name.empty()) return false;
  // The cast matters: isalnum is undefined for a negative char, which a byte outside ASCII can be.
  // The dot is refused too, so neither ".." nor "a.png" passes.
  for (const char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// The picture's header; `*problem` says what is wrong when it cannot be used.
PngHeader SpriteHeader(const std::filesystem::path& folder, const std::string& name, std::string* problem) {
  if (!PlainName(name)) {
    *problem = "sprite names are plain file stems (letters, digits, _ and -), not \"" + name + "\"";
    return {};
  }
  const std::filesystem::path file = folder / "sprites" / (name + ".png");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *problem = "no picture " + file.string();
    return {};
  }
  // The whole file is read, not only its start, because its end is checked as well.
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const PngHeader header = ReadPngHeader(bytes);
  // Compares the error's wording, so this text must stay the same as in ReadPngHeader; otherwise a
  // file of another kind would be called a damaged PNG.
  if (header.error == "no PNG signature") *problem = file.string() + " is not a PNG file";
  else if (!header.error.empty()) *problem = file.string() + " is a damaged PNG file: " + header.error;
  // Returned even for a damaged file. Callers look at `*problem` first, and must pass it in empty
  // since success does not clear it.
  return header;
}

std::string SpriteProblem(const std::filesystem::path& folder, const std::string& name) {
  std::string problem;
  SpriteHeader(folder, name, &problem);
  return problem;
}

void CheckPictureLayouts(const std::filesystem::path& folder, ContentReport& report) {
  engine::ContentErrors errors;
  // Problems in the table itself are passed on, and the layouts that were returned are still
  // checked.
  const render::PictureLayouts layouts = render::PictureLayouts::Read(folder, &errors);
  for (const engine::ContentError& e : errors) report.Add(e);
  const std::string file = (folder / "sprites" / render::PictureLayouts::kFileName).string();
  for (const auto& [name, layout] : layouts.all()) {
    const std::string at = "pictures/" + name;
    std::string problem;
    const PngHeader png = SpriteHeader(folder, name, &problem);
    // Without a usable header there is no size to measure the border and boxes against.
    if (!problem.empty()) {
      report.Add(file, at, "", problem);
      continue;
    }
    const auto w = static_cast<int>(png.width), h = static_cast<int>(png.height);
    const render::SliceBorder& b = layout.border;
    // At least one pixel must remain between the borders: in a picture 32 wide, 16 and 16 are
    // refused while 16 and 15 pass.
    if (b.left + b.right >= w || b.top + b.bottom >= h)
      report.Add(file, at, "border",
                 "the border leaves no middle in a " + std::to_string(w) + "x" + std::to_string(h) + " picture");
    for (std::size_t i = 0; i < layout.decorations.size(); ++i) {
      const render::PixelBox& d = layout.decorations[i];
      // A box may touch the edge: in a width of 32, x 24 with w 8 passes and x 25 with w 8 does
      // not.
      if (d.x + d.w > w || d.y + d.h > h)
        report.Add(file, at, "decorations[" + std::to_string(i) + "]",
                   "the box reaches outside the " + std::to_string(w) + "x" + std::to_string(h) + " picture");
    }
  }
}

}  // namespace

void CheckAssets(const ContentSet& content, ContentReport& report) {
  // Names are gathered from all scenes before any file is opened, so the loops below check a
  // shared picture or clip once.
  Collector collector;
  for (const auto& scene : content.scenes())
    for (const auto& root : scene->roots) Walk(*scene, *root, collector);
  for (const auto& [name, use] : collector.sprites)
    if (std::string problem = SpriteProblem(content.folder(), name); !problem.empty())
      report.Add(use.scene->file, use.object_path, use.field, problem);
  CheckPictureLayouts(content.folder(), report);
  sound::ClipLibrary clips(content.folder());
  for (const auto& [name, use] : collector.clips)
    if (sound::ClipResult clip = clips.Load(name); !clip.ok())
      report.Add(use.scene->file, use.object_path, use.field, clip.error);
}

}  // namespace flow

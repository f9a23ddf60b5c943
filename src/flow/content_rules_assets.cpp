// Every picture and clip a scene names: sprites are content/sprites/NAME.png, sound PNG files
// (header and end), clips are content/audio/NAME.wav as the sound kit's clip library reads them.
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "flow/content_rules.h"
#include "flow/png_header.h"
#include "platform/sound/clip_library.h"

namespace flow {
namespace {

// The first place each asset is named, for the message.
struct Use {
  const LoadedScene* scene;
  std::string object_path;
  std::string field;
};

class Collector final : public engine::AssetVisitor {
 public:
  void Sprite(const std::string& name) override { sprites.try_emplace(name, current); }
  void Clip(const std::string& name) override { clips.try_emplace(name, current); }

  Use current{};
  std::map<std::string, Use> sprites;
  std::map<std::string, Use> clips;
};

void Walk(const LoadedScene& scene, const engine::GameObject& object, Collector& collector) {
  for (const auto& b : object.behaviours())
    for (const engine::FieldInfo& field : b->type().fields)
      if (field.assets) {
        collector.current = {&scene, engine::ObjectPathOf(&object), b->type().name + "." + field.name};
        field.assets(static_cast<const void*>(b.get()), collector);
      }
  for (const auto& child : object.children()) Walk(scene, *child, collector);
}

// Plain file stems only: a name from content never reaches outside its folder.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

std::string SpriteProblem(const std::filesystem::path& folder, const std::string& name) {
  if (!PlainName(name)) return "sprite names are plain file stems (letters, digits, _ and -), not \"" + name + "\"";
  const std::filesystem::path file = folder / "sprites" / (name + ".png");
  std::ifstream in(file, std::ios::binary);
  if (!in) return "no picture " + file.string();
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const PngHeader header = ReadPngHeader(bytes);
  if (header.error == "no PNG signature") return file.string() + " is not a PNG file";
  if (!header.error.empty()) return file.string() + " is a damaged PNG file: " + header.error;
  return {};
}

}  // namespace

void CheckAssets(const ContentSet& content, ContentReport& report) {
  Collector collector;
  for (const auto& scene : content.scenes())
    for (const auto& root : scene->roots) Walk(*scene, *root, collector);
  for (const auto& [name, use] : collector.sprites)
    if (std::string problem = SpriteProblem(content.folder(), name); !problem.empty())
      report.Add(use.scene->file, use.object_path, use.field, problem);
  sound::ClipLibrary clips(content.folder());
  for (const auto& [name, use] : collector.clips)
    if (sound::ClipResult clip = clips.Load(name); !clip.ok())
      report.Add(use.scene->file, use.object_path, use.field, clip.error);
}

}  // namespace flow

/*
 * Decodes the sprite folder's PNGs into tightly packed RGBA pictures for the 3D view.
 * LoadWorldPictures walks the known names and hands each path to ReadPicture, which converts the
 * decoded surface and copies out its rows. Failure travels as an empty picture plus a message, so
 * one bad file costs one entry and not the set.
 */
#include "platform/render/world_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/sprite_cache.h"

namespace render {

world::Picture ReadPicture(const std::filesystem::path& png, std::string* error) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) {
    *error = IMG_GetError();
    return {};
  }
  // RGBA32 is R, G, B, A bytes in memory whatever the machine's byte order, as Picture wants.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    *error = SDL_GetError();
    return {};
  }
  world::Picture picture;
  const int row_bytes = rgba->w * 4;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(rgba->h));
  if (SDL_LockSurface(rgba) == 0) {
    // Rows may be padded: at width 3 a row holds 12 bytes of pixels, yet pitch can be larger, so
    // each row is copied from its own start.
    for (int y = 0; y < rgba->h; ++y)
      SDL_memcpy(bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(row_bytes),
                 static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                 static_cast<std::size_t>(row_bytes));
    SDL_UnlockSurface(rgba);
    picture = world::Picture::FromRgba(rgba->w, rgba->h, bytes.data(), bytes.size());
  }
  SDL_FreeSurface(rgba);
  // A failed lock skips the copy and ends here too, with the picture still empty.
  if (picture.empty()) *error = "no pixels";
  return picture;
}

world::PictureSet LoadWorldPictures(const std::filesystem::path& content, const std::function<void(const std::string&)>& log) {
  world::PictureSet set;
  for (const std::string& name : world::PictureSet::SpriteNames()) {
    if (!IsPlainStem(name)) continue;
    const std::filesystem::path file = content / "sprites" / (name + ".png");
    std::string error;
    world::Picture picture = ReadPicture(file, &error);
    if (picture.empty()) {
      if (log) log("Picture " + file.string() + " cannot be read (" + error + "); the view draws a flat shape");
      continue;
    }
    set.Put(name, std::move(picture));
  }
  return set;
}

}  // namespace render

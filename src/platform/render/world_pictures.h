#pragma once
// The 3D view's pictures read from the content's sprite folder with SDL_image: one PNG for each
// name the view can use. A missing or unreadable picture is left empty (the view draws a flat
// shape instead) and named in one log line.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/world/picture.h"
#include "platform/world/raycast_renderer.h"

namespace render {

// <content>/sprites/NAME.png for every world::PictureSet::SpriteNames() entry.
world::PictureSet LoadWorldPictures(const std::filesystem::path& content, const std::function<void(const std::string&)>& log);

// One PNG as RGBA bytes; empty, with `*error` set, when it cannot be read.
world::Picture ReadPicture(const std::filesystem::path& png, std::string* error);

}  // namespace render

/*
 * Turns the hurts recorded by the rig's vitals into markers round the screen centre. OnFrame hands
 * each new hurt to Take, which picks a slot in shown_, and then redraws the live slots through
 * Place. A slot keeps the shooter's position, not an angle, so its bearing is worked out afresh
 * from the player's present place and yaw.
 */
#include "level/damage_direction.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"
#include "platform/shooter/player_rig.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/world/vec2.h"

namespace level {
namespace {

const auto kDamageDirection = engine::Register<DamageDirection>("DamageDirection");

world::Vec2 Floor(const engine::Vec3& v) { return {v.x, v.z}; }

// The difference of two bearings, 0 to 180 degrees.
float Apart(float a, float b) {
  // Bearings of 170 and -170 differ by 340, which folds to 20.
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

}  // namespace

float DamageDirection::Bearing(engine::Vec3 player, float yaw, engine::Vec3 from) {
  // The same turn the radar uses: ahead is up, the view's right is right.
  const world::Vec2 ahead = world::YawDirection(yaw);
  // With ahead at (0, 1), right is (1, 0); a shooter at offset (3, 0) then gives atan2(3, 0), 90
  // degrees clockwise.
  const world::Vec2 right{ahead.y, -ahead.x};
  const world::Vec2 offset = Floor(from) - Floor(player);
  // A shooter on the player's own spot has no direction and counts as straight ahead.
  if (world::Length(offset) < 1e-4f) return 0;
  return std::atan2(world::Dot(offset, right), world::Dot(offset, ahead)) / world::kDegrees;
}

void DamageDirection::OnFirstFrame() {
  shown_.assign(markers.size(), Shown{});
  // Hurts before the HUD first ran are old news.
  if (const auto rig = shooter::PlayerRig::Find(engine()); rig && rig->vitals) hurts_seen_ = rig->vitals->DirectedHurts();
  HideAll();
}

void DamageDirection::OnDisable() { HideAll(); }

void DamageDirection::HideAll() {
  for (const engine::ObjectHandle& marker : markers)
    if (engine::GameObject* o = marker.get()) o->SetActive(false);
}

void DamageDirection::OnFrame() {
  const auto rig = rig_.Find(engine());
  // Slots and markers share an index, so nothing is drawn while their counts differ.
  if (!rig || !rig->vitals || shown_.size() != markers.size()) return;
  const engine::Vec3 player = rig->root->WorldPosition();
  const float yaw = rig->Yaw();
  const double now = engine().time();
  // Every hurt since the last frame, so shooters on two sides at once both show.
  for (const std::uint32_t last = rig->vitals->DirectedHurts(); hurts_seen_ != last;) {
    // hurts_seen_ is the number of the last hurt handled, so it moves on before the lookup. A hurt
    // without a position is skipped but still counted.
    ++hurts_seen_;
    if (const engine::Vec3* from = rig->vitals->HurtFrom(hurts_seen_)) Take(*from, player, yaw, now);
  }
  // With 1.2 s shown, the fade takes 0.6 s, and 0.3 s left gives half alpha. The lower bound
  // avoids dividing by zero.
  const double fading = std::max(showSeconds * 0.5, 1e-3);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const double left = shown_[i].until - now;
    if (left <= 0) {
      if (engine::GameObject* o = markers[i].get(); o && o->activeSelf()) o->SetActive(false);
      continue;
    }
    Place(i, Bearing(player, yaw, shown_[i].from), static_cast<float>(std::min(1.0, left / fading)));
  }
}

void DamageDirection::Take(const engine::Vec3& from, engine::Vec3 player, float yaw, double now) {
  if (shown_.empty()) return;
  const float bearing = Bearing(player, yaw, from);
  std::size_t pick = 0;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const bool showing = shown_[i].until > now;
    // A live marker near this bearing wins at once, even over an emptier slot passed earlier.
    if (showing && Apart(Bearing(player, yaw, shown_[i].from), bearing) <= mergeDegrees) {
      pick = i;
      break;
    }
    // Otherwise the earliest end time wins; unused slots hold -1 and so go first.
    if (shown_[i].until < shown_[pick].until) pick = i;
  }
  shown_[pick] = {from, now + showSeconds};
}

void DamageDirection::Place(std::size_t i, float bearing, float alpha) const {
  engine::GameObject* o = markers[i].get();
  if (!o) return;
  if (!o->activeSelf()) o->SetActive(true);
  const float turn = bearing * world::kDegrees;
  // At radius 150, bearing 0 gives (0, 150), the top, and 90 gives (150, 0), the right.
  if (auto* rect = o->Get<engine::UiRect>()) rect->position = {radius * std::sin(turn), radius * std::cos(turn)};
  // The renderer turns a picture clockwise by minus its z rotation.
  o->transform().rotation.z = -bearing;
  if (auto* image = o->Get<engine::Image>())
    image->color.a = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(alpha, 0.0f, 1.0f)));
}

}  // namespace level

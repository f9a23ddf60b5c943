// The bot's decisions given as a player's input events come out of the input path as the same
// controls, frame after frame, so the bot plays the game exactly as it decides to.
#include "flow/bot_hands.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace {

bool Same(const world::PlayerControls& a, const world::PlayerControls& b) {
  return a.forward == b.forward && a.strafe == b.strafe && a.sprint == b.sprint && a.lookX == b.lookX &&
         a.lookY == b.lookY && a.fire == b.fire && a.reload == b.reload && a.weaponNumber == b.weaponNumber &&
         a.weaponStep == b.weaponStep && a.throwGrenade == b.throwGrenade && a.stickLookX == b.stickLookX &&
         a.stickLookY == b.stickLookY && a.touchLookX == b.touchLookX && a.touchLookY == b.touchLookY;
}

TEST(BotHands, WhatTheBotGivesIsWhatTheLevelTakes) {
  std::string error;
  const auto keys = input::KeyBindings::Load(std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content", &error);
  ASSERT_TRUE(keys) << error;
  engine::Engine e;
  input::PlayerInput::LevelState level{true, true};
  input::PlayerInput input(e, *keys, [&] { return level; });
  flow::BotHands hands(e, input);
  const world::PlayerControls frames[] = {
      {.forward = 1, .sprint = true, .lookX = 12.5f, .lookY = -3, .fire = true},
      {.forward = 1, .sprint = true, .lookX = -0.25f, .fire = true},
      {.forward = 0.2f, .strafe = -0.7f, .reload = true},
      {.forward = -0.6f, .strafe = 0.7f, .weaponNumber = 2, .weaponStep = 1, .throwGrenade = true},
      {},
      {.fire = true},
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    hands.Give(frames[f]);
    EXPECT_TRUE(Same(input.TakeControls(), frames[f])) << "frame " << f;
  }
  // A pointer the level does not hold gets no look and no trigger: those presses would land on
  // the widgets.
  level.wantsMouse = false;
  hands.Give({.forward = 1, .lookX = 5, .fire = true});
  EXPECT_TRUE(Same(input.TakeControls(), {.forward = 1})) << "paused";
  hands.LetGo();
  level.wantsMouse = true;
  EXPECT_TRUE(Same(input.TakeControls(), {}));
}

}  // namespace

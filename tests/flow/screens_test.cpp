// Every screen of the shipped game as the screenshot command draws it from a fresh profile: the
// driver scripts of examples/screens played, then the last frame probed. A screen counts as shown
// when its header text changes the picture inside the text's own rectangle (so nothing covers
// it), the frame is not blank, and the screen's object is the active one.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "flow/application.h"
#include "flow/frame_capture.h"
#include "platform/automation/automation_driver.h"
#include "support/temp_folder.h"
#include "platform/engine/widgets.h"
#include "level/level_world.h"
#include "level/radar.h"
#include "platform/input/player_input.h"
#include "platform/render/canvas_layout.h"
#include "platform/world/radar.h"

namespace flow_test {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using Json = nlohmann::json;

const fs::path kSource = STRIKELINE_SOURCE_DIR;

struct Screen {
  const char* script;  // under examples/screens
  const char* shown;   // the object whose being active in the hierarchy is the screen
  const char* header;  // a text the screen shows near its top; empty for a screen without one
  std::vector<const char*> hidden = {};  // screens of the same scene that must not show
};

const std::vector<const char*> kMenuScreens = {"/Canvas/MenuScreen",   "/Canvas/MedalScreen",  "/Canvas/ScoreScreen",
                                               "/Canvas/InventoryScreen", "/Canvas/StoreScreen", "/Canvas/StoryAndLevelScreen",
                                               "/Canvas/SettingScreen", "/Canvas/ExitScreen"};
// The menu's screens but `open`, for a part of a screen shown with its screen.
std::vector<const char*> MenuScreensBut(const char* open) {
  std::vector<const char*> others;
  for (const char* screen : kMenuScreens)
    if (std::string(screen) != open) others.push_back(screen);
  return others;
}
const std::vector<const char*> kLevelScreens = {"/GameUI/PauseScreen", "/GameUI/CompleteScreen", "/GameUI/FailScreen"};

class ShippedGame : public ::testing::Test {
 protected:
  // Plays the script through the screenshot command's own frames; every answer must be ok.
  void Play(const std::string& script_name) {
    flow::LaunchOptions options;
    options.content = kSource / "content";
    options.profile = profile.path();
    options.log = [](const std::string&) {};
    std::string error;
    app = flow::Application::Launch(options, &error);
    ASSERT_TRUE(app) << error;
    capture = flow::FrameCapture::Create(*app, &error);
    ASSERT_TRUE(capture) << error;
    driver = std::make_unique<automation::AutomationDriver>(app->engine(), [this](double dt) { capture->Frame(dt); });
    app->ExposeTo(*driver);
    std::ifstream script(kSource / "examples" / "screens" / script_name);
    ASSERT_TRUE(script) << script_name;
    for (std::string line; std::getline(script, line);)
      if (!line.empty()) {
        ASSERT_NE(driver->Handle(line).find("\"ok\":true"), std::string::npos) << line;
      }
  }
  // One driver command; its answer must be ok.
  Json Send(const Json& command) {
    const Json answer = Json::parse(driver->Handle(command.dump()));
    EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
    return answer;
  }
  std::optional<render::CanvasRect> RectOf(const engine::GameObject* object) {
    for (const render::UiNode& node : render::LayoutScene(app->engine()))
      if (node.object == object) return node.rect;
    return std::nullopt;
  }
  bool Active(const std::string& path) {
    const Json answer = Json::parse(driver->Handle(Json{{"cmd", "get"}, {"path", path}}.dump()));
    return answer.value("activeInHierarchy", false);
  }
  engine::GameObject* Object(const std::string& path) {
    engine::GameObject* at = nullptr;
    std::size_t from = 1;
    while (from <= path.size()) {
      const std::size_t slash = std::min(path.find('/', from), path.size());
      const std::string name = path.substr(from, slash - from);
      engine::GameObject* next = nullptr;
      if (!at) {
        for (engine::GameObject* root : app->engine().Roots())
          if (root->name() == name) next = root;
      } else {
        next = at->FindChild(name);
      }
      if (!next) return nullptr;
      at = next;
      from = slash + 1;
    }
    return at;
  }
  // Pixels that change inside and outside `rect` when `text` is not drawn.
  std::pair<int, int> ChangedWithout(engine::Text& text, const render::CanvasRect& rect) {
    render::SurfaceCanvas& canvas = capture->Draw();
    std::vector<engine::Color> with;
    for (int y = 0; y < 720; y += 2)
      for (int x = 0; x < 1280; x += 2) with.push_back(canvas.PixelAt(x, y));
    text.SetEnabled(false);
    capture->Draw();
    text.SetEnabled(true);
    int inside = 0, outside = 0;
    std::size_t i = 0;
    for (int y = 0; y < 720; y += 2)
      for (int x = 0; x < 1280; x += 2, ++i) {
        const engine::Color now = canvas.PixelAt(x, y);
        if (now.r == with[i].r && now.g == with[i].g && now.b == with[i].b) continue;
        (rect.Contains({static_cast<float>(x), static_cast<float>(y)}) ? inside : outside)++;
      }
    return {inside, outside};
  }

  TempFolder profile;
  std::unique_ptr<flow::Application> app;
  std::unique_ptr<flow::FrameCapture> capture;
  std::unique_ptr<automation::AutomationDriver> driver;
};

class ShippedScreens : public ShippedGame, public ::testing::WithParamInterface<Screen> {};

TEST_P(ShippedScreens, TheScreenIsTheOneShownWithItsHeaderTextDrawn) {
  const Screen& screen = GetParam();
  ASSERT_NO_FATAL_FAILURE(Play(screen.script));
  EXPECT_TRUE(Active(screen.shown)) << screen.shown;
  for (const char* other : screen.hidden)
    if (std::string(other) != screen.shown) {
      EXPECT_FALSE(Active(other)) << other << " shows too";
    }

  // Not blank: a drawn screen has many colours.
  render::SurfaceCanvas& canvas = capture->Draw();
  std::set<std::uint32_t> colours;
  for (int y = 4; y < 720; y += 16)
    for (int x = 4; x < 1280; x += 16) {
      const engine::Color c = canvas.PixelAt(x, y);
      colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 20u) << "a nearly blank frame";

  if (std::string(screen.header).empty()) return;
  engine::GameObject* header = Object(screen.header);
  ASSERT_NE(header, nullptr) << screen.header;
  auto* text = header->Get<engine::Text>();
  ASSERT_NE(text, nullptr) << screen.header;
  std::optional<render::CanvasRect> rect;
  for (const render::UiNode& node : render::LayoutScene(app->engine()))
    if (node.object == header) rect = node.rect;
  ASSERT_TRUE(rect) << screen.header << " is not laid out";
  EXPECT_LT(rect->y + rect->h / 2, 240) << "the header sits in the upper third";
  const auto [inside, outside] = ChangedWithout(*text, *rect);
  EXPECT_GT(inside, 20) << "the header's text \"" << text->text << "\" is not visible";
  EXPECT_EQ(outside, 0) << "the header's text is drawn outside its rectangle";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedScreens,
    ::testing::Values(Screen{"01-consent.jsonl", "/AdsManager/ConsentCanvas/GDPR", "/AdsManager/ConsentCanvas/GDPR/Title"},
                      Screen{"02-loading.jsonl", "/Canvas/LoadingBarBack", ""},
                      Screen{"03-menu.jsonl", "/Canvas/MenuScreen", "/Canvas/MenuScreen/Header/CashText", kMenuScreens},
                      Screen{"04-stories-and-levels.jsonl", "/Canvas/StoryAndLevelScreen",
                             "/Canvas/StoryAndLevelScreen/Header/Title", kMenuScreens},
                      Screen{"05-inventory.jsonl", "/Canvas/InventoryScreen", "/Canvas/InventoryScreen/Header/CashText", kMenuScreens},
                      Screen{"06-store.jsonl", "/Canvas/StoreScreen", "/Canvas/StoreScreen/Header/Title", kMenuScreens},
                      Screen{"07-quests.jsonl", "/Canvas/MedalScreen", "/Canvas/MedalScreen/Header/Title", kMenuScreens},
                      Screen{"08-score.jsonl", "/Canvas/ScoreScreen", "/Canvas/ScoreScreen/Header/Title", kMenuScreens},
                      Screen{"09-settings.jsonl", "/Canvas/SettingScreen", "/Canvas/SettingScreen/Title", kMenuScreens},
                      Screen{"10-exit.jsonl", "/Canvas/ExitScreen", "/Canvas/ExitScreen/Frame/Question", kMenuScreens},
                      Screen{"11-level-hud.jsonl", "/GameUI/HUD", "/GameUI/HUD/TopBar/LevelTimeText", kLevelScreens},
                      Screen{"12-level-paused.jsonl", "/GameUI/PauseScreen", "/GameUI/PauseScreen/Heading", kLevelScreens},
                      Screen{"13-level-complete.jsonl", "/GameUI/CompleteScreen", "/GameUI/CompleteScreen/Heading", kLevelScreens},
                      Screen{"14-level-failed.jsonl", "/GameUI/FailScreen", "/GameUI/FailScreen/Heading", kLevelScreens},
                      // A pop-up shows over the screen it came from.
                      Screen{"15-purchase-done.jsonl", "/Canvas/PopUpSuccessfulScreen",
                             "/Canvas/PopUpSuccessfulScreen/Frame/Title"},
                      Screen{"19-settings-sound.jsonl", "/Canvas/SettingScreen/Panel/SoundPage", "/Canvas/SettingScreen/Title",
                             MenuScreensBut("/Canvas/SettingScreen")},
                      Screen{"20-consent-again.jsonl", "/AdsManager/ConsentCanvas/GDPR", "/AdsManager/ConsentCanvas/GDPR/Title"},
                      Screen{"21-level-locked.jsonl", "/Canvas/StoryAndLevelScreen/Detail/LockedNotice",
                             "/Canvas/StoryAndLevelScreen/Header/Title", MenuScreensBut("/Canvas/StoryAndLevelScreen")},
                      Screen{"22-level-under-fire.jsonl", "/GameUI/HUD/DamageMarkers/Marker0", "/GameUI/HUD/TopBar/LevelTimeText",
                             kLevelScreens}),
    [](const ::testing::TestParamInfo<Screen>& info) {
      std::string name = fs::path(info.param.script).stem().string();
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return "s" + name;
    });

// The level's 3D view fills the frame under the HUD, the HUD's widgets are
// drawn over it, and where no widget is the picture is the view's own.
TEST_F(ShippedGame, TheLevelsViewIsDrawnUnderTheHud) {
  ASSERT_NO_FATAL_FAILURE(Play("11-level-hud.jsonl"));
  render::SurfaceCanvas& canvas = capture->Draw();
  const world::FrameBuffer* view = capture->LastView();
  ASSERT_NE(view, nullptr) << "no level view";
  ASSERT_EQ(view->width, 1280);
  ASSERT_EQ(view->height, 720);
  std::set<std::uint32_t> colours;
  for (int x = 0; x < 1280; x += 8) colours.insert(view->At(x, 300));
  EXPECT_GT(colours.size(), 4u) << "the view is a flat colour";
  // Left of the crosshair, between the top bar and the health bar, nothing is drawn over it.
  for (int x : {200, 400, 560}) {
    const std::uint32_t p = view->At(x, 360);
    const engine::Color want{static_cast<std::uint8_t>(p & 0xFF), static_cast<std::uint8_t>(p >> 8 & 0xFF),
                             static_cast<std::uint8_t>(p >> 16 & 0xFF), 255};
    const engine::Color got = canvas.PixelAt(x, 360);
    EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << "at " << x << ",360";
  }
  // The HUD's pause button is over the view.
  engine::GameObject* pause = Object("/GameUI/HUD/PauseButton");
  ASSERT_NE(pause, nullptr);
  for (const render::UiNode& node : render::LayoutScene(app->engine()))
    if (node.object == pause) {
      const int x = static_cast<int>(node.rect.x + node.rect.w / 2), y = static_cast<int>(node.rect.y + node.rect.h / 2);
      const std::uint32_t p = view->At(x, y);
      const engine::Color got = canvas.PixelAt(x, y);
      EXPECT_FALSE(got.r == (p & 0xFF) && got.g == (p >> 8 & 0xFF) && got.b == (p >> 16 & 0xFF)) << "the button is not drawn";
    }
}

// The mean colour of a star's middle: a small patch around its centre, a little below the
// slot's centre (where the picture's star sits).
engine::Color MiddleOf(const render::SurfaceCanvas& canvas, const render::CanvasRect& slot) {
  int r = 0, g = 0, b = 0, n = 0;
  const int cx = static_cast<int>(slot.x + slot.w * 0.5f), cy = static_cast<int>(slot.y + slot.h * 0.55f);
  const int half = std::max(1, static_cast<int>(slot.w * 0.08f));
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x, ++n) {
      const engine::Color c = canvas.PixelAt(x, y);
      r += c.r, g += c.g, b += c.b;
    }
  return {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n), 255};
}

int Distance(engine::Color a, engine::Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

int BrightestIn(const render::SurfaceCanvas& canvas, const render::CanvasRect& slot) {
  int brightest = 0;
  for (int y = static_cast<int>(slot.y); y < static_cast<int>(slot.y + slot.h); ++y)
    for (int x = static_cast<int>(slot.x); x < static_cast<int>(slot.x + slot.w); ++x) {
      const engine::Color c = canvas.PixelAt(x, y);
      brightest = std::max(brightest, (c.r + c.g + c.b) / 3);
    }
  return brightest;
}

// A win with little health left earns two of three stars. On the completion screen and then in
// the level list, an earned star is filled (its middle far from what lies behind it), an
// unearned one hollow (its middle close to what lies behind, an outline round it): they differ
// in shape, not in hue alone.
TEST_F(ShippedGame, EarnedStarsAreFilledAndUnearnedOnesHollow) {
  ASSERT_NO_FATAL_FAILURE(Play("11-level-hud.jsonl"));
  Send({{"cmd", "kit"}, {"action", "damage_player"}, {"amount", 190}});
  const int enemies = static_cast<int>(
      Json::parse(driver->Handle(R"({"cmd":"get","path":"/AllLevels/Level1/LevelEnemy"})"))["children"].size());
  for (int i = 0; i < enemies; ++i)
    Send({{"cmd", "kit"}, {"action", "kill_enemy"}, {"index", i}, {"hitBody", "Torso"}, {"distance", 10}, {"killBy", "Player"}});
  Send({{"cmd", "run_until"}, {"scene", "StoryDustwall"}, {"active", "/GameUI/CompleteScreen"}});
  Send({{"cmd", "step"}});
  ASSERT_EQ(app->engine().Prefs().GetInt("0StoryLevelStars0", 0), 2);

  auto check = [&](const char* where, const std::string& stars) {
    SCOPED_TRACE(where);
    engine::GameObject* row = Object(stars);
    ASSERT_NE(row, nullptr);
    ASSERT_GE(row->children().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      engine::GameObject& slot = *row->children()[i];
      const auto rect = RectOf(&slot);
      ASSERT_TRUE(rect) << "star " << i << " is not laid out";
      const engine::Color middle = MiddleOf(capture->Draw(), *rect);
      const int brightest = BrightestIn(capture->Draw(), *rect);
      slot.SetActive(false);
      const engine::Color behind = MiddleOf(capture->Draw(), *rect);
      slot.SetActive(true);
      if (i < 2) {
        EXPECT_GE(Distance(middle, behind), 200) << "earned star " << i << " is not filled";
        EXPECT_GE(std::max({middle.r, middle.g, middle.b}) - std::min({middle.r, middle.g, middle.b}), 100)
            << "earned star " << i << " is not in the star colour";
      } else {
        EXPECT_LE(Distance(middle, behind), 75) << "the unearned star is filled";
        EXPECT_GE(brightest, 150) << "the unearned star has no outline";
      }
    }
  };
  check("completion screen", "/GameUI/CompleteScreen/Stars");

  Send({{"cmd", "click"}, {"path", "/GameUI/CompleteScreen/MenuButton"}});
  for (int i = 0; i < 10 && Json::parse(driver->Handle(R"({"cmd":"state"})"))["ad"] != "none"; ++i) {
    Send({{"cmd", "ad_close"}});
    Send({{"cmd", "step"}});
  }
  Send({{"cmd", "run_until"}, {"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}});
  Send({{"cmd", "click"}, {"path", "/Canvas/MenuScreen/PlayButton"}});
  Send({{"cmd", "step"}});
  check("level list", "/Canvas/StoryAndLevelScreen/LevelContent/0/0/Stars");
}

// Pixels inside the HUD's radar that are the enemy colour in the level's view with the radar
// painted, and were not without it (the view itself may hold red: bricks, blood).
int RadarMarks(flow::FrameCapture& capture, engine::GameObject& radar_object) {
  const render::CanvasRect rect = render::PlacedRect(radar_object);
  auto reddish = [](std::uint32_t p) { return (p & 0xFF) > 180 && (p >> 8 & 0xFF) < 110 && (p >> 16 & 0xFF) < 100; };
  capture.Draw();
  const world::FrameBuffer with = *capture.LastView();
  auto* radar = radar_object.Get<level::Radar>();
  radar->SetEnabled(false);
  capture.Draw();
  radar->SetEnabled(true);
  const world::FrameBuffer& without = *capture.LastView();
  int marks = 0;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y)
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x)
      marks += reddish(with.At(x, y)) && !reddish(without.At(x, y));
  return marks;
}

// The radar shows the enemies still alive: a mark where the last one is, none once all are dead,
// none while the HUD is hidden (paused).
TEST_F(ShippedGame, TheRadarPointsToTheEnemiesStillAlive) {
  ASSERT_NO_FATAL_FAILURE(Play("11-level-hud.jsonl"));
  engine::GameObject* radar = Object("/GameUI/HUD/Radar");
  ASSERT_NE(radar, nullptr);
  ASSERT_NE(radar->Get<level::Radar>(), nullptr);
  const int enemies = static_cast<int>(
      Json::parse(driver->Handle(R"({"cmd":"get","path":"/AllLevels/Level1/LevelEnemy"})"))["children"].size());
  ASSERT_GE(enemies, 2);
  EXPECT_GT(RadarMarks(*capture, *radar), 0);

  for (int i = 0; i + 1 < enemies; ++i)
    Send({{"cmd", "kit"}, {"action", "kill_enemy"}, {"index", i}, {"hitBody", "Torso"}, {"distance", 10}, {"killBy", "Player"}});
  Send({{"cmd", "step"}});
  // The last one's mark is where the radar puts it.
  const level::LevelWorld* world = app->engine().FindBehaviour<level::LevelWorld>();
  ASSERT_NE(world, nullptr);
  std::vector<world::Vec2> alive;
  world->LivingEnemyPositions(alive);
  ASSERT_EQ(alive.size(), 1u);
  capture->Draw();
  const render::CanvasRect rect = render::PlacedRect(*radar);
  world::RadarPlacement placement{rect.x + rect.w / 2, rect.y + rect.h / 2,
                                  rect.w / 2 * radar->Get<level::Radar>()->innerFraction, radar->Get<level::Radar>()->range};
  const world::RadarMark mark = world::PlaceOnRadar(placement, world->PlayerPosition(), world->PlayerYaw(), alive[0]);
  // A dot sits on the spot; an arrow on the rim has its middle a little inside it.
  const float inward = mark.beyond ? 0.93f : 1.0f;
  const std::uint32_t at = capture->LastView()->At(static_cast<int>(placement.centerX + mark.x * inward),
                                                    static_cast<int>(placement.centerY + mark.y * inward));
  EXPECT_GT(at & 0xFF, 180u) << "no mark where the last enemy is";
  EXPECT_GT(RadarMarks(*capture, *radar), 0);

  Send({{"cmd", "click"}, {"path", "/GameUI/HUD/PauseButton"}});
  Send({{"cmd", "step"}});
  EXPECT_EQ(RadarMarks(*capture, *radar), 0) << "the radar shows under the pause screen";
  Send({{"cmd", "click"}, {"path", "/GameUI/PauseScreen/ResumeButton"}});
  Send({{"cmd", "step"}});
  EXPECT_GT(RadarMarks(*capture, *radar), 0) << "the radar is back with the HUD";

  Send({{"cmd", "kit"}, {"action", "kill_enemy"}, {"index", enemies - 1}, {"hitBody", "Torso"}, {"distance", 10},
        {"killBy", "Player"}});
  Send({{"cmd", "step"}});
  EXPECT_EQ(RadarMarks(*capture, *radar), 0) << "a mark for a dead enemy";
}

// Escape at the keys of a level on the shipped scenes: the pause screen, once, and the pause's
// interstitial over it; pressed again under the ad it changes nothing.
TEST_F(ShippedGame, EscapeInALevelPausesItOnce) {
  ASSERT_NO_FATAL_FAILURE(Play("11-level-hud.jsonl"));
  input::PlayerInput& keys = app->input();
  const input::KeyCode escape = *input::KeyFromName("Escape");
  ASSERT_FALSE(Active("/GameUI/PauseScreen"));
  capture->Frame(1.0 / 60);
  keys.Handle(input::InputEvent::Down(escape));
  keys.Handle(input::InputEvent::Up(escape));
  capture->Frame(1.0 / 60);
  EXPECT_TRUE(Active("/GameUI/PauseScreen"));
  EXPECT_EQ(app->engine().timeScale(), 0);
  const std::size_t events = Json::parse(driver->Handle(R"({"cmd":"events"})"))["events"].size();
  keys.Handle(input::InputEvent::Down(escape));
  keys.Handle(input::InputEvent::Up(escape));
  capture->Frame(1.0 / 60);
  EXPECT_TRUE(Active("/GameUI/PauseScreen"));
  EXPECT_EQ(Json::parse(driver->Handle(R"({"cmd":"events"})"))["events"].size(), events) << "paused once";
}

}  // namespace
}  // namespace flow_test

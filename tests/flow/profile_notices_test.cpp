// What the window tells the player about the profile: that it was restored from an older copy,
// once, for the first seconds of the run; that progress cannot be saved, for as long as it
// cannot. Both are drawn over every screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flow/application.h"
#include "flow/frame_capture.h"
#include "platform/automation/automation_driver.h"
#include "platform/local_time.h"
#include "platform/prefs/profile_format.h"
#include "support/temp_folder.h"

namespace flow_test {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;
using Json = nlohmann::json;

const fs::path kSource = STRIKELINE_SOURCE_DIR;

class ProfileNoticesTest : public ::testing::Test {
 protected:
  void Launch() {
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
  }
  void Quit() {
    driver.reset();
    capture.reset();
    app.reset();
  }
  Json Notices() { return Json::parse(driver->Handle(R"({"cmd":"state"})"))["notices"]; }
  // Plays some sessions, so the profile has older generations to restore from.
  void PlaySessions(int count) {
    for (int i = 0; i < count; ++i) {
      Launch();
      driver->Handle(R"({"cmd":"step","frames":30})");
      driver->Handle(R"({"cmd":"set_pref","key":"Cash","int":)" + std::to_string(500 + i) + "}");
      Quit();
    }
  }

  TempFolder profile;
  std::unique_ptr<flow::Application> app;
  std::unique_ptr<flow::FrameCapture> capture;
  std::unique_ptr<automation::AutomationDriver> driver;
};

TEST_F(ProfileNoticesTest, ARestoredProfileIsToldForTheFirstSecondsOfOneRun) {
  PlaySessions(3);
  const fs::path snapshot = profile.path() / prefs::kSnapshotFile;
  prefs::SnapshotHeader older;
  ASSERT_EQ(prefs::ParseSnapshotHeader(ReadFile(profile.path() / "prefs.snapshot.gen-1"), true, &older),
            prefs::HeaderKind::Current);
  std::string bytes = ReadFile(snapshot);
  bytes[prefs::kSnapshotHeaderSize + 10] ^= 0x01;
  WriteFile(snapshot, bytes);

  Launch();
  const std::string told = "Your profile was restored from " + platform::LocalTimeText(older.created);
  EXPECT_EQ(Notices(), Json::array({told}));
  EXPECT_EQ(app->prefs().GetInt("Cash", 0), 502) << "nothing was lost: the journals after that copy are there";
  // Drawn over the first screen (no banner, no level): the amber edge of the notice's strip at
  // the top.
  driver->Handle(R"({"cmd":"step","frames":2})");
  const auto edge = capture->Draw().PixelAt(122, 30);
  EXPECT_EQ(edge.r, 255);
  EXPECT_EQ(edge.g, 196);
  driver->Handle(R"({"cmd":"step","frames":60,"dt":0.2})");
  EXPECT_EQ(Notices(), Json::array()) << "gone after its seconds";
  Quit();

  Launch();
  EXPECT_EQ(Notices(), Json::array()) << "told once: the next launch finds a whole profile";
  Quit();
}

TEST_F(ProfileNoticesTest, ProgressThatCannotBeSavedIsToldWhileItLasts) {
  Launch();
  EXPECT_EQ(Notices(), Json::array());
  const std::string long_key(70000, 'k');
  const Json answer = Json::parse(driver->Handle(R"({"cmd":"set_pref","key":")" + long_key + R"(","int":1})"));
  EXPECT_EQ(answer, Json({{"ok", true}, {"durable", false}}));
  driver->Handle(R"({"cmd":"step","frames":600})");
  EXPECT_EQ(Notices(), Json::array({"Progress can't be saved: a key of 70000 bytes is too long to store"}));
  const auto strip = capture->Draw().PixelAt(1120, 14);
  EXPECT_LT(strip.r + strip.g + strip.b, 3 * 60) << "the dark strip behind the text";
  EXPECT_EQ(app->Close(), "a key of 70000 bytes is too long to store");
  Quit();
}

}  // namespace
}  // namespace flow_test

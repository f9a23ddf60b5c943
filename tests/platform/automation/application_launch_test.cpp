// The application host: what a launch needs, what it refuses, and when the profile is made durable.
#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "flow/application.h"
#include "platform/engine/widgets.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"
#include "temp_content.h"

namespace automation_test {
namespace {

using test_support::TempFolder;
using test_support::WriteFile;

// Shows, when created, the greeting the profile held at that moment.
class GreetingProbe : public engine::Behaviour {
 protected:
  void OnCreate() override {
    // The -1 stands for a key that was never set, so any other number in the text must have come
    // from the profile. The object needs a Text beside the probe, as kFirst gives it.
    object().Get<engine::Text>()->text = "greeting " + std::to_string(engine().Prefs().GetInt("Greeting", -1));
  }
};
// Registration happens during static initialization, before any test runs. The string is the type
// name by which kFirst asks for the probe.
const auto kGreeting = engine::Register<GreetingProbe>("GreetingProbe");

const char* const kFirst = R"({"objects": [{"name": "Hello", "behaviours": [{"type": "Text"}, {"type": "GreetingProbe"}]}]})";
const char* const kSecond = R"({"objects": [{"name": "Second"}]})";

// Every test gets its own content folder with two scenes and its own parent folder for the
// profile. Applications are locals of the test bodies, so they are gone before these members are
// destroyed.
class ApplicationLaunch : public ::testing::Test {
 protected:
  ApplicationLaunch() { WriteContent(content.path(), "First", {{"First", kFirst}, {"Second", kSecond}}); }

  flow::LaunchOptions Options() {
    flow::LaunchOptions options;
    // A subfolder that does not exist yet, so the launch itself has to create it.
    options.profile = profile.path() / "profile";
    options.content = content.path();
    // The callback refers to the fixture's log, so an application must not outlive the fixture.
    options.log = [this](const std::string& line) { log.push_back(line); };
    return options;
  }
  // On refusal the test is marked failed but goes on, and the result is null. Callers therefore
  // assert on it before using it.
  std::unique_ptr<flow::Application> Launch() {
    auto app = flow::Application::Launch(Options(), &error);
    EXPECT_TRUE(app) << error;
    return app;
  }
  // Expects a launch to fail and returns the reason. The old error is cleared first so that a
  // message from an earlier attempt cannot satisfy the caller, and the reason must fit on one
  // line.
  std::string Refusal() {
    error.clear();
    EXPECT_FALSE(flow::Application::Launch(Options(), &error));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    return error;
  }
  // Opens the profile from disk through a separate read-only store, so it shows what has been
  // saved and not what a running application merely holds in memory. It works while an application
  // still has the profile open.
  std::unique_ptr<prefs::PrefStore> ReadProfile() {
    std::string open_error;
    auto store = prefs::PrefStore::Open(profile.path() / "profile", prefs::Access::ReadOnly, {}, &open_error);
    EXPECT_TRUE(store) << open_error;
    return store;
  }

  TempFolder profile, content;
  std::string error;
  std::vector<std::string> log;
};

TEST_F(ApplicationLaunch, TheFirstSceneOfTheContentLoadsInTheFirstFrame) {
  auto app = Launch();
  ASSERT_TRUE(app);
  EXPECT_TRUE(std::filesystem::is_directory(profile.path() / "profile"));  // made when missing
  EXPECT_EQ(app->config().firstScene, "First");
  EXPECT_EQ(app->engine().ApplicationId(), "games.test.app");
  // Launching alone loads no scene; that waits for the first frame. The gap is what lets a driver
  // change the profile before any object is created.
  EXPECT_EQ(app->engine().ActiveSceneName(), "");
  app->Frame(1.0 / 60);
  EXPECT_EQ(app->engine().ActiveSceneName(), "First");
  app->engine().Log("Cash Add . . . .");
  EXPECT_EQ(log.back(), "Cash Add . . . .");
}

TEST_F(ApplicationLaunch, AProfileSetBeforeTheFirstStepIsWhatTheLaunchFinds) {
  auto app = Launch();
  ASSERT_TRUE(app);
  // The driver steps through app->Frame and not through the engine directly, so its frames include
  // the application's own work.
  automation::AutomationDriver driver(app->engine(), [&](double dt) { app->Frame(dt); });
  app->ExposeTo(driver);
  // This has to come before the first step: the probe reads the profile once, on creation. Set any
  // later, the text would stay "greeting -1".
  EXPECT_EQ(Json::parse(driver.Handle(R"({"cmd":"set_pref","key":"Greeting","int":7})"))["ok"], true);
  EXPECT_EQ(Json::parse(driver.Handle(R"({"cmd":"step"})"))["scene"], "First");
  EXPECT_EQ(Json::parse(driver.Handle(R"({"cmd":"get","path":"/Hello"})"))["text"], "greeting 7");
}

TEST_F(ApplicationLaunch, TheProfileIsDurableAtEverySceneChangeAndAtQuit) {
  auto app = Launch();
  ASSERT_TRUE(app);
  app->Frame(1.0 / 60);
  app->prefs().SetInt("Cash", 500);
  // LoadScene is followed by one frame, and by the end of it the value must be on disk. The test
  // makes no save call of its own.
  app->engine().LoadScene("Second");
  app->Frame(1.0 / 60);
  EXPECT_EQ(ReadProfile()->GetInt("Cash"), 500);

  // No scene change follows this write, so only destroying the application can bring it to disk.
  app->prefs().SetFloat("MusicVolume", 0.25f);
  app.reset();
  EXPECT_EQ(ReadProfile()->GetFloat("MusicVolume"), 0.25f);
  auto again = Launch();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->prefs().GetInt("Cash"), 500);
}

TEST_F(ApplicationLaunch, ASecondLaunchOnTheSameProfileIsRefusedUntilTheFirstQuits) {
  auto first = Launch();
  ASSERT_TRUE(first);
  // The first application is still alive here and holds the profile; the refusal has to name the
  // profile's path.
  EXPECT_NE(Refusal().find((profile.path() / "profile").string()), std::string::npos) << error;
  first.reset();
  EXPECT_TRUE(Launch());
}

TEST_F(ApplicationLaunch, ContentWithoutAUsableConfigurationIsRefusedNamingTheFile) {
  const auto config = content.path() / "game.json";
  // Each row gives the text of game.json and a fragment the refusal must contain. The last row
  // shows that a relative path is not taken as a scene name.
  const struct {
    const char* text;  // nullptr: no file
    const char* error;
  } cases[] = {
      {nullptr, "cannot be read"},
      {"{\"firstScene\": ", "malformed JSON"},
      {"[\"First\"]", "expected an object"},
      {R"({"applicationId": "games.test.app"})", "\"firstScene\" must be the name of a scene"},
      {R"({"firstScene": 3, "applicationId": "games.test.app"})", "\"firstScene\" must be the name of a scene"},
      {R"({"firstScene": "First"})", "\"applicationId\""},
      {R"({"firstScene": "Nowhere", "applicationId": "games.test.app"})", "the first scene \"Nowhere\" is not in"},
      {R"({"firstScene": "../First", "applicationId": "games.test.app"})", "is not in"},
  };
  for (const auto& c : cases) {
    // Without this removal the row with nullptr would find a configuration left from before.
    std::filesystem::remove(config);
    if (c.text) WriteFile(config, c.text);
    const std::string refusal = Refusal();
    EXPECT_NE(refusal.find(config.string()), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(c.error), std::string::npos) << refusal;
  }
  // A refused launch leaves the profile unopened: the next one takes it.
  WriteContent(content.path(), "First", {});
  // This launch uses the same profile path as the refused ones, so a lock left behind by any of
  // them would make it fail.
  EXPECT_TRUE(Launch());
}

}  // namespace
}  // namespace automation_test

namespace automation_test {
namespace {

// The platform services reach the game through the engine and the driver through its commands.
TEST_F(ApplicationLaunch, ServicesAreProvidedAndAnsweredByTheDriver) {
  auto app = Launch();
  ASSERT_TRUE(app);
  automation::AutomationDriver driver(app->engine(), [&](double dt) { app->Frame(dt); });
  app->ExposeTo(driver);
  auto& services = app->engine().services();
  ASSERT_NE(services.Get<sound::SoundKit>(), nullptr);
  ASSERT_NE(services.Get<sound::ClipLibrary>(), nullptr);
  ASSERT_NE(services.Get<ads::AdMediation>(), nullptr);
  ASSERT_NE(services.Get<analytics::AnalyticsService>(), nullptr);

  // Events are logged through the service and read back through the driver, in the order they were
  // logged.
  services.Get<analytics::AnalyticsService>()->LogEvent("Loading");
  services.Get<analytics::AnalyticsService>()->LogEvent("Menu_Screen");
  EXPECT_EQ(Json::parse(driver.Handle(R"({"cmd":"events"})"))["events"], Json::array({"Loading", "Menu_Screen"}));

  auto& network = *services.Get<ads::AdMediation>();
  network.Initialize();
  // Switching off rewarded videos leaves interstitials available, so the two kinds are controlled
  // separately.
  EXPECT_EQ(Json::parse(driver.Handle(R"({"cmd":"ads","rewarded":false})"))["rewarded"], false);
  EXPECT_FALSE(network.IsRewardVideoAvailable());
  EXPECT_TRUE(network.IsInterstitialAvailable());
  bool closed = false;
  // From here the interstitial counts as showing, which the state below reports, until the driver
  // closes it.
  network.ShowInterstitial([&] { closed = true; });
  const Json state = Json::parse(driver.Handle(R"({"cmd":"state"})"));
  EXPECT_EQ(state["ad"], "interstitial");
  EXPECT_EQ(state["volumes"], (Json{{"music", 1.0}, {"sounds", 1.0}, {"ui", 1.0}}));
  // Finishing is refused while an interstitial is showing, and the refusal leaves the ad in place:
  // the close that follows still succeeds.
  EXPECT_EQ(Json::parse(driver.Handle(R"({"cmd":"ad_finish","completed":true})"))["ok"], false);
  EXPECT_EQ(Json::parse(driver.Handle(R"({"cmd":"ad_close"})"))["ok"], true);
  EXPECT_FALSE(closed);  // the callback comes in the next frame
  driver.Handle(R"({"cmd":"step"})");
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace automation_test

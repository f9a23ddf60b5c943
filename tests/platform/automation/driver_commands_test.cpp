// What each driver command does to the game and answers.
#include <gtest/gtest.h>

#include <cmath>

#include "driver_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"
#include "platform/prefs/pref_store.h"

namespace automation_test {
namespace {

TEST_F(DriverTest, StepRunsFramesOfTheGivenDurationAndAnswersWhereTheGameIs) {
  // The fixture has already run one frame of 1/60 second, so three more give frame 4, and the
  // clock moves on by 3 * 0.5 = 1.5 seconds.
  const Json answer = Ok(R"({"cmd":"step","frames":3,"dt":0.5})");
  EXPECT_EQ(answer["frame"], 4);
  EXPECT_EQ(answer["scene"], "Test");
  EXPECT_EQ(answer["timeScale"], 1.0);
  EXPECT_DOUBLE_EQ(engine.realTime(), 1.0 / 60 + 1.5);
  // A time scale of 0 stops scaled time only: the next step still adds its full 1/60 second to
  // realTime.
  engine.SetTimeScale(0);
  EXPECT_EQ(Ok(R"({"cmd":"step"})")["timeScale"], 0.0);
  EXPECT_DOUBLE_EQ(engine.realTime(), 1.0 / 60 + 1.5 + 1.0 / 60);  // one frame of 1/60 by default
}

TEST_F(DriverTest, StepTakesFramesFromTheShortestUpToOneSecond) {
  const double before = engine.realTime();
  // Frames count on from 1: one tiny step gives 2, two steps of a second give 4, and a request for
  // zero frames is accepted and leaves 4.
  EXPECT_EQ(Ok(R"({"cmd":"step","dt":1e-6})")["frame"], 2);
  EXPECT_EQ(Ok(R"({"cmd":"step","frames":2,"dt":1})")["frame"], 4);
  EXPECT_DOUBLE_EQ(engine.realTime(), before + 1e-6 + 2.0);
  EXPECT_EQ(Ok(R"({"cmd":"step","frames":0})")["frame"], 4);
}

TEST_F(DriverTest, RunUntilStepsUntilTheSceneHasRunItsFirstFrame) {
  engine.LoadSceneAsync("Other");  // five frames of progress, then the scene
  // Five frames of loading progress plus the new scene's own first frame make 6. The command does
  // not stop as soon as the scene is named active; it waits until the scene has started.
  const Json answer = Ok(R"({"cmd":"run_until","scene":"Other"})");
  EXPECT_EQ(answer["scene"], "Other");
  EXPECT_EQ(answer["frames"], 6);
  EXPECT_TRUE(engine.ActiveSceneStarted());
  // Already there: no frame runs.
  EXPECT_EQ(Ok(R"({"cmd":"run_until","scene":"Other"})")["frames"], 0);
}

TEST_F(DriverTest, RunUntilWaitsForTheActivePathToo) {
  int frames = 0;
  // A second driver on the same engine whose step function turns Hidden on during the tenth frame.
  // The scene is already right, so only the path keeps the command waiting. Inner is active
  // itself, and what changes is its parent.
  automation::AutomationDriver counting(engine, [&](double dt) {
    engine.Step(dt);
    if (++frames == 10) engine.Find("Canvas")->FindChild("Hidden")->SetActive(true);
  });
  const Json answer = Json::parse(counting.Handle(R"({"cmd":"run_until","scene":"Test","active":"/Canvas/Hidden/Inner"})"));
  EXPECT_EQ(answer["ok"], true) << answer;
  EXPECT_EQ(answer["frames"], 10);
}

TEST_F(DriverTest, RunUntilFailsWhenTheTimeRunsOutAndSaysWhy) {
  const auto start = engine.frame();
  // One second in frames of 0.25 gives 4 frames before the command gives up, and the frame counter
  // confirms it. Nothing asked for the scene "Other", so it can never arrive.
  std::string error = Fails(R"({"cmd":"run_until","scene":"Other","max_seconds":1,"dt":0.25})");
  EXPECT_NE(error.find("timed out after 1"), std::string::npos) << error;
  EXPECT_NE(error.find(R"(the active scene is "Test")"), std::string::npos) << error;
  EXPECT_EQ(engine.frame(), start + 4);
  // The scene matches in this case and the next, so the error has to tell an object that is
  // switched off from one that does not exist.
  error = Fails(R"({"cmd":"run_until","scene":"Test","active":"/Canvas/Hidden","max_seconds":0.1})");
  EXPECT_NE(error.find("is inactive in the hierarchy"), std::string::npos) << error;
  error = Fails(R"({"cmd":"run_until","scene":"Test","active":"/Canvas/Gone","max_seconds":0.1})");
  EXPECT_NE(error.find("path not found"), std::string::npos) << error;
}

TEST_F(DriverTest, ClickSelectsTheButtonThenRunsItsListeners) {
  engine::GameObject* selected_in_listener = nullptr;
  // The listener records the selection while it runs. Reading it only after the click could not
  // prove that selecting comes first.
  engine.Find("Play")->Get<engine::Button>()->AddListener([&] { selected_in_listener = engine.SelectedObject(); });
  Ok(R"({"cmd":"click","path":"/Canvas/Play"})");
  EXPECT_EQ(Probe().clicks, 1);
  EXPECT_EQ(selected_in_listener, engine.Find("Play"));
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["selected"], "/Canvas/Play");
}

TEST_F(DriverTest, ClickRefusesWhatAPlayerCouldNotTap) {
  engine.Find("Play")->Get<engine::Button>()->interactable = false;
  Fails(R"({"cmd":"click","path":"/Canvas/Play"})");
  // The button is made interactable again before its ancestor is turned off, so the second refusal
  // can have only the one cause.
  engine.Find("Play")->Get<engine::Button>()->interactable = true;
  engine.Find("Canvas")->SetActive(false);  // an ancestor turns it off
  EXPECT_NE(Fails(R"({"cmd":"click","path":"/Canvas/Play"})").find("inactive in the hierarchy"), std::string::npos);
  // A refused click leaves nothing behind: no listener ran and the selection is still empty.
  EXPECT_EQ(Probe().clicks, 0);
  EXPECT_EQ(engine.SelectedObject(), nullptr);
}

TEST_F(DriverTest, CallRunsARegisteredMethodWithItsArgumentKind) {
  // The calls cover a string, an integer, a boolean, a float and no argument. Count raises clicks
  // and adds nothing to calls, so seven commands leave five entries in calls and a click count of
  // 2.
  Ok(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Named","args":["Oryx"]})");
  Ok(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Level","args":[-3]})");
  Ok(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Flag","args":[true]})");
  Ok(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Scale","args":[0.5]})");
  Ok(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Scale","args":[2]})");  // a whole number is a float too
  Ok(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Count"})");
  // An empty argument list means the same as leaving "args" out.
  Ok(R"({"cmd":"call","path":"/Probe","method":"DriverProbe.Count","args":[]})");
  EXPECT_EQ(Probe().calls, (std::vector<std::string>{"Named Oryx", "Level -3", "Flag on", "Scale 0.500000", "Scale 2.000000"}));
  EXPECT_EQ(Probe().clicks, 2);
}

TEST_F(DriverTest, CallSkipsThePlayersChecksAsASceneBindingDoes) {
  // Locked is not interactable, so the click command would refuse it. Calling the button's method
  // directly skips that check and still selects the object.
  Ok(R"({"cmd":"call","path":"/Canvas/Locked","method":"Button.Click"})");
  EXPECT_EQ(engine.SelectedObject(), engine.Find("Locked"));
  // A disabled probe on an active object, reached by a type path.
  Ok(R"({"cmd":"call","path":"/Resting","method":"DriverProbe.Count"})");
  EXPECT_EQ(engine.Find("Resting")->Get<DriverProbe>()->clicks, 1);
}

TEST_F(DriverTest, SliderFiresItsListenersOnlyWhenTheValueChanges) {
  // The slider already stands at 0.5, so this writes the same value and must not reach the
  // listeners.
  Json answer = Ok(R"({"cmd":"slider","path":"/Canvas/Volume","value":0.5})");
  EXPECT_EQ(answer["changed"], false);
  EXPECT_TRUE(Probe().volumes.empty());
  answer = Ok(R"({"cmd":"slider","path":"/Canvas/Volume","value":0.75})");
  EXPECT_EQ(answer["changed"], true);
  EXPECT_EQ(answer["value"], 0.75);
  Ok(R"({"cmd":"slider","path":"/Canvas/Volume","value":0.75})");
  answer = Ok(R"({"cmd":"slider","path":"/Canvas/Volume","value":7})");  // clamped to the range
  EXPECT_EQ(answer["value"], 1.0);
  // Of the four commands only two changed the value: 0.5 to 0.75, then 0.75 to 1.0, where the
  // requested 7 was cut to the upper end. The repeated 0.75 is silent like the first 0.5.
  EXPECT_EQ(Probe().volumes, (std::vector<float>{0.75f, 1.0f}));
}

TEST_F(DriverTest, TheBackKeyIsDownForTheNextFrameOnly) {
  // Drops what frames before this point recorded, so that the list below holds exactly the three
  // frames stepped here.
  Probe().back_per_frame.clear();
  Ok(R"({"cmd":"key","key":"back"})");
  EXPECT_FALSE(engine.BackKeyDown());  // nothing happens until a frame runs
  Ok(R"({"cmd":"step","frames":2})");
  // Without a "key" argument the command presses the back key.
  Ok(R"({"cmd":"key"})");
  Ok(R"({"cmd":"step"})");
  // The first press shows in frame one and is gone in frame two; the second press shows in frame
  // three.
  EXPECT_EQ(Probe().back_per_frame, (std::vector<bool>{true, false, true}));
}

TEST_F(DriverTest, GetAnswersTheObjectAndItsWidgets) {
  Json answer = Ok(R"({"cmd":"get","path":"/Canvas"})");
  EXPECT_EQ(answer["name"], "Canvas");
  EXPECT_EQ(answer["active"], true);
  EXPECT_EQ(answer["activeInHierarchy"], true);
  EXPECT_EQ(answer["children"], Json({"Play", "Locked", "Off", "Hidden", "Label", "Bar", "Volume"}));
  EXPECT_EQ(answer["behaviours"], Json::array());
  // Canvas carries no widgets. Fields that belong to a widget are left out of the answer
  // altogether, not given as null.
  for (const char* absent : {"text", "sprite", "color", "fill", "interactable", "value"}) EXPECT_FALSE(answer.contains(absent)) << absent;

  EXPECT_EQ(Ok(R"({"cmd":"get","path":"/Canvas/Label"})")["text"], "hello");
  EXPECT_EQ(Ok(R"({"cmd":"get","path":"/Canvas/Label"})")["color"], Json({10, 20, 30, 40}));
  answer = Ok(R"({"cmd":"get","path":"/Canvas/Bar"})");
  EXPECT_EQ(answer["sprite"], "bar");
  EXPECT_EQ(answer["color"], Json({1, 2, 3, 4}));
  EXPECT_EQ(answer["fill"], 0.25);
  EXPECT_EQ(answer["behaviours"], Json({"Image"}));
  EXPECT_EQ(Ok(R"({"cmd":"get","path":"/Canvas/Locked"})")["interactable"], false);
  answer = Ok(R"({"cmd":"get","path":"/Canvas/Volume"})");
  EXPECT_EQ(answer["value"], 0.5);
  EXPECT_EQ(answer["interactable"], true);
  answer = Ok(R"({"cmd":"get","path":"/Canvas/Hidden/Inner"})");
  // "active" is the object's own switch, while "activeInHierarchy" also needs every ancestor to be
  // on, and here Hidden is off.
  EXPECT_EQ(answer["active"], true);
  EXPECT_EQ(answer["activeInHierarchy"], false);
}

TEST_F(DriverTest, GetGivesWorldPositionAndRotationAndLocalScale) {
  const Json hand = Ok(R"({"cmd":"get","path":"/Arm/Hand"})");
  // The arm turns 90 degrees about y and doubles its size: local +x lands on world -z, twice as far.
  const std::vector<float> position = hand["position"].get<std::vector<float>>();
  // The arm stands at (1, 2, 3), so x and y stay 1 and 2 while z moves by 2. The tolerances absorb
  // float rounding in the rotation, and z is compared by distance only.
  EXPECT_NEAR(position[0], 1, 1e-5);
  EXPECT_NEAR(position[1], 2, 1e-5);
  EXPECT_NEAR(std::fabs(position[2] - 3), 2, 1e-5);
  const std::vector<float> rotation = hand["rotation"].get<std::vector<float>>();
  EXPECT_NEAR(rotation[1], 90, 1e-3);
  // Scale is local: the arm's doubling does not enter it, whereas position and rotation are given
  // in world space.
  EXPECT_EQ(hand["scale"], Json({0.5, 1.0, 1.0}));
  EXPECT_EQ(Ok(R"({"cmd":"get","path":"/Arm"})")["position"], Json({1.0, 2.0, 3.0}));
}

TEST_F(DriverTest, PrefsReadBackExactlyWhatSetPrefWrote) {
  // The smallest 32-bit integer, to show that the full range survives the way through JSON.
  Ok(R"({"cmd":"set_pref","key":"Cash","int":-2147483648})");
  Ok(R"({"cmd":"set_pref","key":"MusicVolume","float":0.1})");
  // A whole number sent as "float" must stay a float: it is answered under "float" and does not
  // turn into an int entry.
  Ok(R"({"cmd":"set_pref","key":"Sensitivity","float":3})");
  EXPECT_EQ(engine.Prefs().GetInt("Cash"), INT32_MIN);
  // 0.1 has no exact binary form, so the comparison is made in float, the precision in which the
  // store returns it.
  EXPECT_EQ(engine.Prefs().GetFloat("MusicVolume"), 0.1f);
  const Json prefs = Ok(R"({"cmd":"prefs"})")["prefs"];
  EXPECT_EQ(prefs["Cash"], Json({{"int", INT32_MIN}}));
  EXPECT_EQ(prefs["MusicVolume"]["float"].get<float>(), 0.1f);
  EXPECT_EQ(prefs["Sensitivity"], Json({{"float", 3.0}}));
  // The answer written as a set_pref stores the same float again.
  Ok(R"({"cmd":"set_pref","key":"Copy","float":)" + prefs["MusicVolume"]["float"].dump() + "}");
  // Float to JSON text and back has to give the identical value, so a dumped profile can be
  // replayed without drift.
  EXPECT_EQ(engine.Prefs().GetFloat("Copy"), engine.Prefs().GetFloat("MusicVolume"));
}

TEST_F(DriverTest, LogAndStateReportTheEngine) {
  engine.Log("Medal Is Low");
  engine.OpenURL("https://example.com/privacy");
  engine.Quit();
  EXPECT_EQ(Ok(R"({"cmd":"log"})")["log"], Json({"Medal Is Low"}));
  const Json state = Ok(R"({"cmd":"state"})");
  EXPECT_EQ(state["scene"], "Test");
  // Answering commands runs no frame, so the counter still shows the one from the setup.
  EXPECT_EQ(state["frame"], 1);
  EXPECT_EQ(state["timeScale"], 1.0);
  EXPECT_EQ(state["selected"], nullptr);
  EXPECT_EQ(state["urls"], Json({"https://example.com/privacy"}));
  EXPECT_EQ(state["quit"], true);
  // These entries exist only once another part adds them with AddState. This driver has none, so
  // the keys are absent and not null.
  for (const char* unowned : {"banner", "ad", "music", "volumes"}) EXPECT_FALSE(state.contains(unowned)) << unowned;
}

TEST_F(DriverTest, LogSinceAnswersOnlyTheNewerLines) {
  engine.Log("Medal Is Low");
  const Json first = Ok(R"({"cmd":"log","since":0})");
  EXPECT_EQ(first["log"], Json({"Medal Is Low"}));
  EXPECT_EQ(first["dropped"], 0);
  engine.Log("Cash Add . . . .");
  engine.Log("Health btn");
  // "next" from one answer is the "since" of the following one. Polling this way returns each line
  // once while the log still keeps it.
  const Json second = Ok(R"({"cmd":"log","since":)" + first["next"].dump() + "}");
  EXPECT_EQ(second["log"], Json({"Cash Add . . . .", "Health btn"}));
  // Two lines were logged in between, so the position moves on by exactly 2; asking again from
  // there gives an empty list.
  EXPECT_EQ(second["next"], first["next"].get<int>() + 2);
  EXPECT_EQ(Ok(R"({"cmd":"log","since":)" + second["next"].dump() + "}")["log"], Json::array());
  // Without "since" the answer is the whole kept log, as it always was.
  const Json whole = Ok(R"({"cmd":"log"})");
  EXPECT_EQ(whole["log"].back(), "Health btn");
  EXPECT_FALSE(whole.contains("next"));
  // A negative position and a non-number are both refused, with the argument's name in the error.
  EXPECT_NE(Fails(R"({"cmd":"log","since":-1})").find("since"), std::string::npos);
  EXPECT_NE(Fails(R"({"cmd":"log","since":"all"})").find("since"), std::string::npos);
}

TEST_F(DriverTest, LogSinceSaysHowManyLinesTheRingDropped) {
  engine::EngineConfig config;
  // With room for two lines, logging four leaves only c and d. Counting from 0, a request since 1
  // wants b, c and d; b is gone, so "dropped" is 1, and "next" is 4, the position after d.
  config.log_lines_kept = 2;
  engine::Engine small(config);
  automation::AutomationDriver small_driver(small);
  for (const char* line : {"a", "b", "c", "d"}) small.Log(line);
  std::istringstream in(R"({"cmd":"log","since":1})" "\n" R"({"cmd":"log"})" "\n");
  std::ostringstream out;
  small_driver.Run(in, out);
  // Comparing the raw text also fixes the order of the keys and the rule of one answer per line.
  // Without "since" neither "dropped" nor "next" appears.
  EXPECT_EQ(out.str(), R"({"ok":true,"dropped":1,"log":["c","d"],"next":4})" "\n"
                       R"({"ok":true,"log":["c","d"]})" "\n");
}

TEST_F(DriverTest, QuitEndsTheRunAfterItsAnswer) {
  // Four input lines but three answers: the malformed line gets an error and the run continues,
  // while nothing after quit is read as a command.
  std::istringstream in(R"({"cmd":"step"}
not json
{"cmd":"quit"}
{"cmd":"step"}
)");
  std::ostringstream out;
  driver.Run(in, out);
  EXPECT_EQ(out.str(), R"({"ok":true,"frame":2,"scene":"Test","timeScale":1.0})"
                       "\n"
                       R"({"ok":false,"error":"malformed line: not JSON"})"
                       "\n"
                       R"({"ok":true})"
                       "\n");
  EXPECT_TRUE(driver.quit());
  // The frame counter proves that the step after quit did not run: 1 from the setup plus 1 from
  // the first command.
  EXPECT_EQ(engine.frame(), 2u);
}

TEST_F(DriverTest, RunAnswersEveryLineToTheEndOfInput) {
  // Three awkward line endings in one input: a carriage return before the newline, which must not
  // spoil the JSON, an empty line, which gets an error answer, and a last line without a newline,
  // which is still handled.
  std::istringstream in("{\"cmd\":\"step\"}\r\n\n{\"cmd\":\"state\"}");
  std::ostringstream out;
  driver.Run(in, out);
  std::istringstream lines(out.str());
  std::vector<Json> answers;
  for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]["ok"], true);
  EXPECT_EQ(answers[1]["ok"], false);
  EXPECT_EQ(answers[2]["frame"], 2);
  // Reaching the end of the input stops the run but does not count as a quit command.
  EXPECT_FALSE(driver.quit());
}

// --- the extension seam

TEST_F(DriverTest, OtherPartsAddCommandsAndStateEntries) {
  int shown = 0;
  driver.AddCommand("ads", [&](const automation::Command& c) {
    // Argument checks come before any effect. Both they and Bool report a bad argument by leaving
    // the handler, which is why shown is still 1 after the failing call below.
    c.AllowOnly({"interstitial"});
    // The second argument is the value used when the command does not mention "interstitial".
    const bool ready = c.Bool("interstitial", true);
    ++shown;
    return Json{{"interstitial", ready}};
  });
  driver.AddState("banner", [] { return Json(true); });
  EXPECT_EQ(Ok(R"({"cmd":"ads","interstitial":false})")["interstitial"], false);
  EXPECT_NE(Fails(R"({"cmd":"ads","interstitial":1})").find(R"(bad argument "interstitial")"), std::string::npos);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["banner"], true);
  // A command name kept for a part that has not added it gets its own message.
  EXPECT_NE(Fails(R"({"cmd":"catalog"})").find("not available yet"), std::string::npos);  // still nobody's
}

TEST_F(DriverTest, AnExistingCommandOrStateEntryKeepsItsMeaning) {
  const auto handler = [](const automation::Command&) { return Json::object(); };
  // Built-in names cannot be taken over. An added name is free once and then protected in the same
  // way, as the second "events" and the second "music" show.
  EXPECT_THROW(driver.AddCommand("step", handler), std::invalid_argument);
  EXPECT_THROW(driver.AddState("scene", [] { return Json(); }), std::invalid_argument);
  driver.AddCommand("events", handler);
  EXPECT_THROW(driver.AddCommand("events", handler), std::invalid_argument);
  driver.AddState("music", [] { return Json::array(); });
  EXPECT_THROW(driver.AddState("music", [] { return Json(); }), std::invalid_argument);
}

TEST_F(DriverTest, AnExtensionThatFailsUnexpectedlyStillAnswersOneLine) {
  // An exception from a handler must not escape and end the run, or the other side would wait for
  // an answer that never comes. Its text is passed on behind "internal error: ".
  driver.AddCommand("kit", [](const automation::Command&) -> Json { throw std::runtime_error("rig missing"); });
  EXPECT_EQ(Fails(R"({"cmd":"kit"})"), "internal error: rig missing");
}

}  // namespace
}  // namespace automation_test

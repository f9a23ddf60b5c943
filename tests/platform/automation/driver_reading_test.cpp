// What the driver lets a test read and hold still: a behaviour's own fields and the game clock.
#include <gtest/gtest.h>

#include "driver_fixture.h"

namespace automation_test {
namespace {

// Checks what get reports about a behaviour's reflected fields and how set_time_scale acts on the
// clock. Answers from the driver are compared with the probe and the engine behind them, and one
// test changes the probe directly between two commands to show that values are read at the time of
// asking. In the clock test the order counts, since each part builds on the time and scale left by
// the one before.
TEST_F(DriverTest, GetShowsTheFieldsOfTheBehaviourNamedByTypeOrIndex) {
  const Json plain = Ok(R"({"cmd":"get","path":"/Probe"})");
  EXPECT_FALSE(plain.contains("fields"));  // the answer without the argument keeps its shape

  // Arrays compare in order, so target has to come before many, as DriverProbe declares them.
  // Members without REFLECTED_FIELD, such as clicks, must not appear.
  const Json fields = Json::array({{{"name", "target"}, {"value", "/Canvas/Label"}}, {{"name", "many"}, {"value", {"/Arm"}}}});
  EXPECT_EQ(Ok(R"({"cmd":"get","path":"/Probe","behaviour":"DriverProbe"})")["fields"], fields);
  EXPECT_EQ(Ok(R"({"cmd":"get","path":"/Probe","behaviour":0})")["fields"], fields);
  // A value the game changed since the scene loaded is what shows.
  Probe().target = {};
  // A handle that refers to nothing shows as null, not as an empty path.
  EXPECT_EQ(Ok(R"({"cmd":"get","path":"/Probe","behaviour":"DriverProbe"})")["fields"][0]["value"], nullptr);

  const Json bar = Ok(R"({"cmd":"get","path":"/Canvas/Bar","behaviour":"Image"})")["fields"];
  ASSERT_TRUE(bar.is_array());
  const auto fill = std::find_if(bar.begin(), bar.end(), [](const Json& f) { return f["name"] == "fillAmount"; });
  ASSERT_NE(fill, bar.end());
  // 0.25 is exact in binary, so it survives a trip through float and can be compared with ==.
  EXPECT_EQ((*fill)["value"], 0.25);
}

TEST_F(DriverTest, GetRefusesABehaviourTheObjectDoesNotHave) {
  EXPECT_EQ(Fails(R"({"cmd":"get","path":"/Probe","behaviour":"Image"})"), R"(no behaviour "Image" on "/Probe")");
  // The probe is the object's only behaviour, at index 0, so 1 is the first index past the end.
  EXPECT_EQ(Fails(R"({"cmd":"get","path":"/Probe","behaviour":1})"), R"(no behaviour 1 on "/Probe": it has 1)");
  EXPECT_EQ(Fails(R"({"cmd":"get","path":"/Probe","behaviour":-1})"), R"(no behaviour -1 on "/Probe": it has 1)");
  EXPECT_EQ(Fails(R"({"cmd":"get","path":"/Probe","behaviour":true})"),
            R"(bad argument "behaviour": expected a behaviour type name or index, got true)");
}

TEST_F(DriverTest, SetTimeScaleHoldsTheGameClockWhileFramesRun) {
  const Json answer = Ok(R"({"cmd":"set_time_scale","scale":0})");
  EXPECT_EQ(answer["timeScale"], 0.0);
  EXPECT_EQ(answer["scene"], "Test");
  const double before = engine.time();
  Ok(R"({"cmd":"step","frames":30})");
  EXPECT_EQ(engine.time(), before);
  // One frame from the fixture's constructor plus the 30 stepped here.
  EXPECT_EQ(Probe().back_per_frame.size(), 31u);  // per-frame steps still ran

  Ok(R"({"cmd":"set_time_scale","scale":2.5})");
  Ok(R"({"cmd":"step","frames":2,"dt":0.5})");
  // Two frames of 0.5 s at scale 2.5 advance the clock by 2 * 0.5 * 2.5 = 2.5 s.
  EXPECT_DOUBLE_EQ(engine.time(), before + 2.5);
  EXPECT_EQ(Ok(R"({"cmd":"state"})")["timeScale"], 2.5);

  for (const char* bad : {R"({"cmd":"set_time_scale","scale":-1})", R"({"cmd":"set_time_scale","scale":101})",
                          R"({"cmd":"set_time_scale","scale":"fast"})", R"({"cmd":"set_time_scale"})"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(Fails(bad).find("scale"), std::string::npos);
    // A refused scale leaves the last accepted one in force.
    EXPECT_EQ(engine.timeScale(), 2.5f);
  }
}

}  // namespace
}  // namespace automation_test

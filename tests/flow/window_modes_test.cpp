// The ways to run the game that the window adds: the screenshot of a driver script, the frame
// time, and the one line when there is no display.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "flow/frame_pacing.h"
#include "flow/run_modes.h"
#include "platform/automation/temp_content.h"
#include "support/temp_folder.h"
#include "platform/render/ui_scene.h"

namespace flow_test {
namespace {

using test_support::TempFolder;
using automation_test::WriteContent;
using test_support::WriteFile;

// Ticks divided by rate give seconds, so 16 ticks at 1000 per second are 0.016. A gap of 100 ticks
// sits exactly on the cap, and 5000 ticks, five real seconds, still count as 0.1.
TEST(FrameSeconds, IsTheRealTimeCappedAtATenth) {
  struct Case {
    std::uint64_t from, to, rate;
    double want;
  };
  // The last two cases guard the arithmetic: a counter that steps back from 50 to 40 must give 0,
  // not a huge unsigned difference, and a rate of 0 must give 0 instead of a division by zero.
  for (const Case& c : {Case{0, 16, 1000, 0.016}, Case{1000, 1100, 1000, 0.1}, Case{0, 5000, 1000, 0.1},
                        Case{50, 40, 1000, 0.0}, Case{0, 10, 0, 0.0}})
    EXPECT_DOUBLE_EQ(flow::FrameSeconds(c.from, c.to, c.rate), c.want) << c.from << " to " << c.to;
}

class ScreenshotMode : public ::testing::Test {
 protected:
  ScreenshotMode() {
    // A slider whose knob the script moves from the left end to the right.
    const std::string slider = render_test::Obj(
        "Bar", render_test::Box(0, 300, 1280, 100) + R"(, {"type": "Slider", "value": 0})",
        render_test::Obj("Knob", R"({"type": "UiRect", "size": [100, 100]},)" + render_test::ImageOf("", {200, 0, 0, 255})));
    const std::string scene = R"({"objects": [)" + slider + "]}";
    WriteContent(content.path(), "Start", {{"Start", scene}});
    options.content = content.path();
    options.profile = profile.path();
    options.log = [](const std::string&) {};
  }
  // Reads one pixel of a saved picture and, as a side effect, stores the picture's width in the
  // fixture, so a check of `width` has to come after a call. The caller keeps x and y inside the
  // picture.
  engine::Color PixelOf(const std::filesystem::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    // An unreadable file yields a colour that is neither the knob's red nor the black background,
    // so the caller's comparison fails instead of crashing.
    if (!loaded) return {1, 2, 3, 4};
    // Whatever layout the PNG was loaded with, each pixel is now one 32-bit value, which the
    // indexing below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    engine::Color c;
    // The pitch counts bytes, so the row offset is added to a byte pointer before the cast; x then
    // counts whole pixels.
    const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    width = s->w;
    SDL_FreeSurface(s);
    return c;
  }
  TempFolder content, profile, out;
  flow::LaunchOptions options;
  int width = 0;
};

// With the slider at 0 the 100-wide knob covers x 20 and leaves x 1260 black.
TEST_F(ScreenshotMode, SavesTheFirstFrameWithoutAScript) {
  std::ostringstream answers, err;
  const auto png = out.path() / "first.png";
  ASSERT_EQ(flow::RunScreenshot(options, png, std::nullopt, answers, err), 0) << err.str();
  EXPECT_TRUE(render_test::Near(PixelOf(png, 20, 350), {200, 0, 0, 255}));
  EXPECT_TRUE(render_test::Near(PixelOf(png, 1260, 350), {0, 0, 0, 255}));
  EXPECT_EQ(width, 1280);
}

TEST_F(ScreenshotMode, SavesTheLastFrameOfTheScript) {
  // The slider moves in the last command, so the knob shows at the right end only if the saved
  // frame is drawn after it.
  WriteFile(out.path() / "script.jsonl",
            R"({"cmd": "step"})"
            "\n"
            R"({"cmd": "slider", "path": "/Bar", "value": 1})"
            "\n");
  std::ostringstream answers, err;
  const auto png = out.path() / "last.png";
  ASSERT_EQ(flow::RunScreenshot(options, png, out.path() / "script.jsonl", answers, err), 0) << err.str();
  EXPECT_NE(answers.str().find("\"ok\":true"), std::string::npos) << answers.str();
  EXPECT_TRUE(render_test::Near(PixelOf(png, 20, 350), {0, 0, 0, 255})) << answers.str();
  EXPECT_TRUE(render_test::Near(PixelOf(png, 1260, 350), {200, 0, 0, 255})) << answers.str();
}

TEST_F(ScreenshotMode, RefusesAMissingScriptOrAnUnwritableFileInOneLine) {
  std::ostringstream answers, err;
  EXPECT_EQ(flow::RunScreenshot(options, out.path() / "x.png", out.path() / "none.jsonl", answers, err), 1);
  EXPECT_NE(err.str().find("none.jsonl"), std::string::npos);
  // A fresh stream, so the newline count below covers this failure alone.
  std::ostringstream err2;
  EXPECT_EQ(flow::RunScreenshot(options, out.path() / "no" / "such" / "x.png", std::nullopt, answers, err2), 1);
  const std::string said = err2.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(NoDisplay, TheGameSaysSoInOneLineNamesTheHeadlessWaysAndFails) {
  TempFolder scratch;
  // Dropping these variables hides a desktop's display and any forced SDL driver; 2>&1 brings
  // error output into the pipe, so the line count covers both streams.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") + STRIKELINE_BINARY +
                              "' --profile '" + scratch.path().string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[1024];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = pclose(pipe);
  // The exit code has a meaning only if the process ended normally, not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("--automation"), std::string::npos) << text;
  EXPECT_NE(text.find("--screenshot"), std::string::npos) << text;
  EXPECT_NE(text.find("--bot"), std::string::npos) << text;
}

}  // namespace
}  // namespace flow_test

#include "platform/prefs/prefs_tool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

#include "prefs_test_support.h"

namespace {

using namespace prefs_test;

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun RunTool(const fs::path& folder, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = prefs::RunPrefsTool(folder, args, out, err);
  return {status, out.str(), err.str()};
}

TEST(PrefsTool, SetThenListSortedWithTypesAndGet) {
  TempFolder folder;
  EXPECT_EQ(RunTool(folder.path(), {"set", "Medal", "int", "5"}).status, 0);
  EXPECT_EQ(RunTool(folder.path(), {"set", "Cash", "int", "-2147483648"}).status, 0);
  EXPECT_EQ(RunTool(folder.path(), {"set", "AIMSensitivity", "float", "0.1"}).status, 0);
  EXPECT_EQ(RunTool(folder.path(), {"set", "Zero", "float", "-0"}).status, 0);

  const auto list = RunTool(folder.path(), {});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "AIMSensitivity float 0.1\nCash int -2147483648\nMedal int 5\nZero float -0\n");

  const auto get = RunTool(folder.path(), {"get", "AIMSensitivity"});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "float 0.1\n");
  const auto missing = RunTool(folder.path(), {"get", "Nope"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no key \"Nope\""), std::string::npos);
}

TEST(PrefsTool, BadInputIsRefusedAndWritesNothing) {
  TempFolder folder;
  const std::vector<std::vector<std::string>> refused = {
      {"set", "K", "int", "12abc"},   {"set", "K", "int", "2147483648"}, {"set", "K", "int", ""},
      {"set", "K", "int", "1.5"},     {"set", "K", "float", "1e39"},     {"set", "K", "float", "x"},
      {"set", "K", "float", "+1"},    {"set", "K", "float", "nan(0x3f800000)"},  // bits of 1.0, not a NaN
      {"set", "K", "float", "0.5 "},
  };
  for (const auto& args : refused) {
    const auto r = RunTool(folder.path(), args);
    EXPECT_EQ(r.status, 1) << args[3];
    EXPECT_NE(r.err.find("not a 32-bit"), std::string::npos) << r.err;
  }
  const std::vector<std::vector<std::string>> misused = {
      {"set", "K", "double", "1"}, {"set", "K", "int"}, {"get"}, {"remove", "K"}};
  for (const auto& args : misused) EXPECT_EQ(RunTool(folder.path(), args).status, 2) << args[0];
  EXPECT_EQ(RunTool(folder.path(), {}).out, "");
}

TEST(PrefsTool, FloatsPrintSoTheyReadBackToTheSameBits) {
  const std::uint32_t bits[] = {0x3dcccccd, 0x80000000, 0x7f800000, 0xff800000, 0x7fc00000,
                                0xffc00001, 0x7f800001, 0x00000001, 0x7f7fffff, 0x4b000001};
  for (const std::uint32_t b : bits) {
    const std::string printed = prefs::FormatValue(prefs::FloatFromBits(b));
    ASSERT_EQ(printed.rfind("float ", 0), 0u);
    const auto parsed = prefs::ParseFloat(printed.substr(6));
    ASSERT_TRUE(parsed) << printed;
    EXPECT_EQ(prefs::FloatBits(*parsed), b) << printed;
  }
}

TEST(PrefsTool, SetIsRefusedWhileTheGameHoldsTheProfileListingIsNot) {
  TempFolder folder;
  auto game = OpenWriter(folder.path());
  game->SetInt("Cash", 200);

  const auto set = RunTool(folder.path(), {"set", "Cash", "int", "1"});
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("in use by another Strikeline process"), std::string::npos) << set.err;
  EXPECT_EQ(RunTool(folder.path(), {}).out, "Cash int 200\n");
  EXPECT_EQ(game->GetInt("Cash", 0), 200);
}

// The command line as QA types it, through the real executable.
TEST(PrefsTool, CommandLineSubcommand) {
  TempFolder folder;
  auto run = [&](const std::string& args) {
    const std::string command = std::string(STRIKELINE_BINARY) + " prefs --profile '" + folder.path().string() +
                                "' " + args + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = ::pclose(pipe);
    return std::pair{WEXITSTATUS(status), output};
  };
  EXPECT_EQ(run("set Cash int -5").first, 0);
  EXPECT_EQ(run("set Aim float 0.25").first, 0);
  EXPECT_EQ(run("").second, "Aim float 0.25\nCash int -5\n");
  EXPECT_EQ(run("get Cash").second, "int -5\n");
  EXPECT_EQ(run("set Cash int lots").first, 1);
}

}  // namespace

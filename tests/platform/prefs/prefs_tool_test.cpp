/*
 * Drives the prefs tool over a temporary profile folder and checks its exit status, standard
 * output and error text. Nearly all calls go through RunTool inside the test process;
 * CommandLineSubcommand starts the real executable through a shell instead. Status 0 means done, 1
 * means the request was refused or damage was found, and 2 means the words did not form a command.
 * Fill writes a profile as one writer session and Reopen reads back what was stored. A writer that
 * is still open makes set and import fail, so Fill closes its own before returning.
 */
#include "platform/prefs/prefs_tool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

#include <limits>

#include "platform/prefs/profile_json.h"
#include "prefs_test_support.h"

namespace {

using namespace prefs_test;

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// The arguments are the words that follow the profile on the command line; an empty list asks for
// the listing. The streams are local, so the text returned belongs to this one call.
ToolRun RunTool(const fs::path& folder, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = prefs::RunPrefsTool(folder, args, out, err);
  return {status, out.str(), err.str()};
}

TEST(PrefsTool, SetThenListSortedWithTypesAndGet) {
  TempFolder folder;
  EXPECT_EQ(RunTool(folder.path(), {"set", "Medal", "int", "5"}).status, 0);
  // This is the lowest 32-bit int. A parser that read the digits first and negated afterwards
  // would overflow on 2147483648.
  EXPECT_EQ(RunTool(folder.path(), {"set", "Cash", "int", "-2147483648"}).status, 0);
  EXPECT_EQ(RunTool(folder.path(), {"set", "AIMSensitivity", "float", "0.1"}).status, 0);
  // Negative zero equals zero in a comparison, so only the printed sign shows whether it was kept.
  EXPECT_EQ(RunTool(folder.path(), {"set", "Zero", "float", "-0"}).status, 0);

  const auto list = RunTool(folder.path(), {});
  EXPECT_EQ(list.status, 0);
  // The order is by key and not by time of writing: Medal was set first but comes third. The float
  // prints as 0.1, without the extra digits its 32-bit value has in full.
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
  // A value must be used up to its last character and must fit its type. 2147483648 is one past
  // the largest int, 1e39 is beyond the largest float (about 3.4e38), and both the trailing space
  // and the leading plus are refused.
  const std::vector<std::vector<std::string>> refused = {
      {"set", "K", "int", "12abc"},   {"set", "K", "int", "2147483648"}, {"set", "K", "int", ""},
      {"set", "K", "int", "1.5"},     {"set", "K", "float", "1e39"},     {"set", "K", "float", "x"},
      {"set", "K", "float", "+1"},    {"set", "K", "float", "nan(0x3f800000)"},  // bits of 1.0, not a NaN
      {"set", "K", "float", "0.5 "},
  };
  for (const auto& args : refused) {
    const auto r = RunTool(folder.path(), args);
    // Every row above has four words, so args[3] is the value under test.
    EXPECT_EQ(r.status, 1) << args[3];
    EXPECT_NE(r.err.find("not a 32-bit"), std::string::npos) << r.err;
  }
  // Here the command itself is wrong: an unknown type, a missing value, a missing key and an
  // unknown verb. These give status 2, while a well-formed command with a bad value gives 1.
  const std::vector<std::vector<std::string>> misused = {
      {"set", "K", "double", "1"}, {"set", "K", "int"}, {"get"}, {"remove", "K"}};
  // Only args[0] is printed on failure, because the row with a lone \"get\" has no further words.
  for (const auto& args : misused) EXPECT_EQ(RunTool(folder.path(), args).status, 2) << args[0];
  // All the calls above used one folder, so an empty listing proves that none of them stored K.
  EXPECT_EQ(RunTool(folder.path(), {}).out, "");
}

TEST(PrefsTool, FloatsPrintSoTheyReadBackToTheSameBits) {
  // Bit patterns that are easily lost in text: 0.1, negative zero, both infinities, quiet and
  // signalling NaNs with different signs and payloads, the smallest subnormal, the largest finite
  // float, and 8388609, which needs all 24 bits of precision.
  const std::uint32_t bits[] = {0x3dcccccd, 0x80000000, 0x7f800000, 0xff800000, 0x7fc00000,
                                0xffc00001, 0x7f800001, 0x00000001, 0x7f7fffff, 0x4b000001};
  for (const std::uint32_t b : bits) {
    const std::string printed = prefs::FormatValue(prefs::FloatFromBits(b));
    // The prefix must be there before substr(6) cuts it off; \"float \" is six characters long.
    ASSERT_EQ(printed.rfind("float ", 0), 0u);
    const auto parsed = prefs::ParseFloat(printed.substr(6));
    ASSERT_TRUE(parsed) << printed;
    // Bits are compared because a NaN is unequal to itself and -0 equals 0, so comparing the
    // floats would fail on the first and miss a lost sign on the second.
    EXPECT_EQ(prefs::FloatBits(*parsed), b) << printed;
  }
}

TEST(PrefsTool, SetIsRefusedWhileTheGameHoldsTheProfileListingIsNot) {
  TempFolder folder;
  // The writer stays open to the end of the test and stands for a running game.
  auto game = OpenWriter(folder.path());
  game->SetInt("Cash", 200);

  const auto set = RunTool(folder.path(), {"set", "Cash", "int", "1"});
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("in use by another Strikeline process"), std::string::npos) << set.err;
  // The listing already shows 200 although the writer is still open, so a reader does not depend
  // on the game closing first.
  EXPECT_EQ(RunTool(folder.path(), {}).out, "Cash int 200\n");
  EXPECT_EQ(game->GetInt("Cash", 0), 200);
}

// The command line as QA types it, through the real executable.
TEST(PrefsTool, CommandLineSubcommand) {
  TempFolder folder;
  auto run = [&](const std::string& args) {
    // The quotes keep a folder name with spaces in one piece, and 2>&1 joins error text to the
    // output, so an unexpected message also breaks the comparisons below.
    const std::string command = std::string(STRIKELINE_BINARY) + " prefs --profile '" + folder.path().string() +
                                "' " + args + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    // Lines longer than 255 characters arrive in several pieces, which the loop joins again.
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // pclose waits for the program and returns a wait status, from which WEXITSTATUS takes the
    // exit code.
    const int status = ::pclose(pipe);
    return std::pair{WEXITSTATUS(status), output};
  };
  EXPECT_EQ(run("set Cash int -5").first, 0);
  EXPECT_EQ(run("set Aim float 0.25").first, 0);
  EXPECT_EQ(run("").second, "Aim float 0.25\nCash int -5\n");
  EXPECT_EQ(run("get Cash").second, "int -5\n");
  EXPECT_EQ(run("set Cash int lots").first, 1);
}

// `check`, `export FILE` and `import FILE`: damage reported with what a launch would load; a
// profile exported and imported comes back bit for bit; an import is checked whole, is refused
// while a game runs on the profile, and replaces the profile for good.

prefs::ValueMap AwkwardProfile() {
  // Each entry is a value or key that a text format can spoil: the int limits, an empty key,
  // quotes, a slash and a non-ASCII letter in a key, and floats without a plain decimal form. The
  // NaNs are built from bits so that sign and payload are fixed.
  return {{"Cash", std::numeric_limits<std::int32_t>::min()},
          {"Medal", std::numeric_limits<std::int32_t>::max()},
          {"", std::int32_t{3}},
          {"key with \"quotes\", a / slash and \u00e9", std::int32_t{1}},
          {"AIMSensitivity", 0.1f},
          {"NegativeZero", -0.0f},
          {"Infinity", -std::numeric_limits<float>::infinity()},
          {"QuietNaN", prefs::FloatFromBits(0x7fc00001)},
          {"SignallingNaN", prefs::FloatFromBits(0xff800001)},
          {"Tiny", prefs::FloatFromBits(0x00000001)}};
}

// One call is one writer session. It adds or overwrites the given keys and leaves others in place,
// and the store's destructor ends the session on return.
void Fill(const fs::path& folder, const prefs::ValueMap& values) {
  auto store = OpenWriter(folder);
  for (const auto& [key, value] : values) {
    // A value that is not an int must be a float; std::get would throw for anything else.
    if (const auto* i = std::get_if<std::int32_t>(&value)) store->SetInt(key, *i);
    else store->SetFloat(key, std::get<float>(value));
  }
}

TEST(PrefsExport, ExportThenImportGivesTheProfileBackBitForBit) {
  TempFolder from, to, scratch;
  const prefs::ValueMap profile = AwkwardProfile();
  Fill(from.path(), profile);
  const fs::path file = scratch.path() / "profile.json";
  const auto exported = RunTool(from.path(), {"export", file.string()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The 10 is the number of entries in AwkwardProfile and changes with it.
  EXPECT_EQ(exported.out, "exported 10 keys to " + file.string() + "\n");

  // The target starts with a different Cash and a key the document lacks, so a merge instead of a
  // replacement would leave OnlyHere behind.
  Fill(to.path(), {{"Cash", std::int32_t{5}}, {"OnlyHere", std::int32_t{1}}});
  const auto imported = RunTool(to.path(), {"import", file.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_TRUE(SameMaps(Reopen(to.path()), profile)) << Describe(Reopen(to.path()));
  // And out again: the same document.
  const fs::path again = scratch.path() / "again.json";
  ASSERT_EQ(RunTool(to.path(), {"export", again.string()}).status, 0);
  EXPECT_EQ(ReadFile(again), ReadFile(file));
}

TEST(PrefsExport, AnImportReplacesTheProfileForGoodEvenWhenItsSnapshotIsDamagedLater) {
  TempFolder folder, scratch;
  // Four sessions leave older generations on disk, each with Old keys that could come back.
  for (int session = 0; session < 4; ++session) Fill(folder.path(), {{"Old" + std::to_string(session), std::int32_t{session}}});
  const fs::path file = scratch.path() / "p.json";
  WriteFile(file, R"({"strikeline_profile": 1, "prefs": {"Cash": {"int": 1}, "Aim": {"float": 0.25}}})");
  ASSERT_EQ(RunTool(folder.path(), {"import", file.string()}).status, 0);
  const prefs::ValueMap expected{{"Aim", 0.25f}, {"Cash", std::int32_t{1}}};
  EXPECT_TRUE(SameMaps(Reopen(folder.path()), expected));
  // No older generation belongs to the imported profile, so damage cannot bring old keys back.
  std::string snapshot = ReadFile(folder.path() / prefs::kSnapshotFile);
  // One flipped bit damages the snapshot without changing its length.
  snapshot[10] ^= 0x01;
  WriteFile(folder.path() / prefs::kSnapshotFile, snapshot);
  EXPECT_TRUE(SameMaps(Reopen(folder.path()), expected)) << Describe(Reopen(folder.path()));
}

TEST(PrefsExport, ABadDocumentIsRefusedWholeNamingThePlaceAndTheProfileStays) {
  TempFolder folder, scratch;
  Fill(folder.path(), {{"Cash", std::int32_t{200}}});
  const auto before = Reopen(folder.path());
  struct Case {
    const char* document;
    const char* said;
  };
  // Some rows also fix which fault is reported first: with both a wrong prefs type and an extra
  // field, the extra field is named. Places are written as JSON Pointers, where a slash inside a
  // key becomes ~1, so a/b reads as a~1b.
  const Case cases[] = {
      {"not json", "not JSON"},
      {R"([1, 2])", "/: expected an object"},
      {R"({"prefs": {}})", "/strikeline_profile: expected 1"},
      {R"({"strikeline_profile": 2, "prefs": {}})", "/strikeline_profile: expected 1"},
      {R"({"strikeline_profile": 1, "prefs": [], "extra": 1})", "/extra: unknown field"},
      {R"({"strikeline_profile": 1, "prefs": []})", "/prefs: expected an object"},
      {R"({"strikeline_profile": 1, "prefs": {"Cash": {"int": 1.5}}})", "/prefs/Cash/int: expected a whole 32-bit number, not 1.5"},
      {R"({"strikeline_profile": 1, "prefs": {"Cash": {"int": 2147483648}}})", "/prefs/Cash/int: expected a whole 32-bit number"},
      {R"({"strikeline_profile": 1, "prefs": {"Cash": {"int": "7"}}})", "/prefs/Cash/int"},
      {R"({"strikeline_profile": 1, "prefs": {"Aim": {"float": "fast"}}})", "/prefs/Aim/float: expected a 32-bit float"},
      {R"({"strikeline_profile": 1, "prefs": {"Aim": {"float": 1e39}}})", "/prefs/Aim/float"},
      {R"({"strikeline_profile": 1, "prefs": {"Aim": {"float": "0.5", "int": 1}}})", "/prefs/Aim: expected {\"int\": N}"},
      {R"({"strikeline_profile": 1, "prefs": {"a/b": 3}})", "/prefs/a~1b: expected"},
      {R"({"strikeline_profile": 1, "prefs": {"Cash": {"int": 1}, "Cash": {"int": 2}}})", "the key \"Cash\" is given twice"},
  };
  for (const Case& c : cases) {
    const fs::path file = scratch.path() / "bad.json";
    WriteFile(file, c.document);
    const auto run = RunTool(folder.path(), {"import", file.string()});
    EXPECT_EQ(run.status, 1) << c.document;
    EXPECT_NE(run.err.find(file.string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.document << "\n" << run.err;
    EXPECT_NE(run.err.find("the profile is left as it was"), std::string::npos) << run.err;
  }
  // The folder is not reset between cases, so this one comparison covers all the refused imports.
  EXPECT_TRUE(SameMaps(Reopen(folder.path()), before));
  EXPECT_EQ(RunTool(folder.path(), {"import", (scratch.path() / "missing.json").string()}).status, 1);
}

TEST(PrefsExport, ImportIsRefusedWhileAGameRunsOnTheProfile) {
  TempFolder folder, scratch;
  auto game = OpenWriter(folder.path());
  game->SetInt("Cash", 200);
  const fs::path file = scratch.path() / "p.json";
  // The document is valid, so the open writer is the one reason left for a refusal.
  WriteFile(file, prefs::ProfileToJson({{"Cash", std::int32_t{1}}}));
  const auto run = RunTool(folder.path(), {"import", file.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("in use by another Strikeline process"), std::string::npos) << run.err;
  EXPECT_EQ(game->GetInt("Cash", 0), 200);
  // Export reads while the game runs.
  EXPECT_EQ(RunTool(folder.path(), {"export", (scratch.path() / "out.json").string()}).status, 0);
}

TEST(PrefsCheck, ReportsEachFileTheDamageAndWhatALaunchLoads) {
  TempFolder folder;
  for (int session = 0; session < 3; ++session) Fill(folder.path(), {{"Key" + std::to_string(session), std::int32_t{session}}});
  const auto clean = RunTool(folder.path(), {"check"});
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_NE(clean.out.find("  prefs.snapshot: generation 2 of "), std::string::npos) << clean.out;
  EXPECT_NE(clean.out.find("2 records: whole"), std::string::npos) << clean.out;
  EXPECT_NE(clean.out.find("a launch loads 3 keys from generation 2"), std::string::npos) << clean.out;
  EXPECT_NE(clean.out.find("no damage found"), std::string::npos) << clean.out;

  std::string snapshot = ReadFile(folder.path() / prefs::kSnapshotFile);
  // The flipped bit lies six bytes past the header, inside the first record, which is why the
  // report names the record's start.
  snapshot[prefs::kSnapshotHeaderSize + 6] ^= 0x04;
  WriteFile(folder.path() / prefs::kSnapshotFile, snapshot);
  WriteFile(folder.path() / "prefs.snapshot.tmp", "left over");
  const auto damaged = RunTool(folder.path(), {"check"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find("  prefs.snapshot: generation 2"), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.out.find("DAMAGED: a record at byte 48 failed its check"), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.out.find("prefs.snapshot.tmp: left by a write that never finished"), std::string::npos) << damaged.out;
  // The count is still three: falling back to the older generation loses no key here.
  EXPECT_NE(damaged.out.find("a launch loads 3 keys, restored from generation 1 of "), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.out.find("damage found"), std::string::npos) << damaged.out;
  EXPECT_TRUE(fs::exists(folder.path() / "prefs.snapshot.tmp")) << "check only reads";
  // The damaged bytes are unchanged, so check reports the fallback without repairing the file.
  EXPECT_EQ(ReadFile(folder.path() / prefs::kSnapshotFile), snapshot);
}

}  // namespace

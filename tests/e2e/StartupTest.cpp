// The real executable and the real game loop on the packaged scenes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameBinary.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "ui/PrivacyPolicyManager.h"

namespace {

using e2e::runGame;
using e2e::storedInt;
using Startup = e2e::DataDirTest;

// Two runs of the executable with an in-process engine between them, all on one data directory.
// What the gate decides can reach the second run only through what is stored there, so the order
// of the three parts matters.
TEST_F(Startup, FirstRunStaysAtTheGateAcceptingGoesToTheMenuAndTheNextRunSkipsTheGate) {
  auto first = runGame("--headless --frames 30 --data-dir " + dir);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("Scene 'PrivacyPolicy' loaded"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("Scene 'Menu' loaded"), std::string::npos) << first.output;
  // The key must be absent, not merely 0: has_value() tells a gate nobody answered from a stored
  // answer.
  EXPECT_FALSE(storedInt(dir + "/prefs.db", "PrivacyPolicyAcceptedKey").has_value());

  {
    // The player presses Accept (its handler, called as the button would).
    vg::LogCapture log;
    // The inner block destroys this engine before prefs.db is read below and before the second
    // process opens the same directory.
    vg::EngineConfig config;
    config.dataDir = dir;
    vg::Engine engine(config);
    ASSERT_TRUE(engine.scenes().loadScene(engine.scenes().firstScene()));
    engine.frame(1.0f / 60);
    auto* gate = engine.findObjectOfType<PrivacyPolicyManager>();
    ASSERT_NE(gate, nullptr);
    gate->AcceptButtonClicked();
    // One frame of 1/60 s is all the handler gets: the menu has to be loaded by the end of it.
    engine.frame(1.0f / 60);
    EXPECT_TRUE(log.contains("Scene 'Menu' loaded"));
  }
  EXPECT_EQ(storedInt(dir + "/prefs.db", "PrivacyPolicyAcceptedKey"), 1);

  auto second = runGame("--headless --frames 30 --data-dir " + dir);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("Scene 'Menu' loaded"), std::string::npos) << second.output;
}

TEST_F(Startup, AScriptedPlayerAcceptsTheGateAndStartsANewGame) {
  // An ofstream does not create missing directories, so the script further down needs this one to
  // exist.
  std::filesystem::create_directories(dir);
  {
    // The first-run benchmark has already chosen a quality level on this device.
    vg::EngineConfig config;
    config.dataDir = dir;
    vg::Engine engine(config);
    // StoreValue takes no engine, so it is called while the one set to this directory is alive.
    // The game started below then finds the flag.
    BaseProfile::StoreValue(true, "PerformanceDetected");
  }
  std::string script = dir + "/start.txt";
  // A plain time counts from the start, a + time from the step before: the gate is accepted at
  // 0.5, the main panel expected at 1.0, and quit comes at 4.2. The temporary stream closes at the
  // end of the statement, so the file is complete before the game reads it.
  std::ofstream(script) << "0.5 press UI/AcceptButton\n"
                           "+0.5s expect object UI/MainPanel\n"
                           "+0.2s press UI/MainPanel/SettingsButton\n"
                           "+0.3s expect object UI/SettingsPanel\n"
                           "+0.0s expect inactive UI/MainPanel\n"
                           "+0.2s press UI/SettingsPanel/BackButton\n"
                           "+0.3s expect object UI/MainPanel\n"
                           "+0.0s expect inactive UI/SettingsPanel\n"
                           "+0.2s press UI/MainPanel/NewGameButton\n"
                           "+0.2s expect object UniversalYesNoPanel/Content\n"
                           "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n"
                           "+1.5s expect object HUD/HudPanel/MenuButton\n"
                           "+0.1s quit\n";
  // No --frames here: the script's quit step ends the run.
  auto r = runGame("--headless --data-dir " + dir + " --input-script " + script);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Scene 'Game' loaded"), std::string::npos) << r.output;
  EXPECT_EQ(storedInt(dir + "/prefs.db", "PrivacyPolicyAcceptedKey"), 1);

  // Opening the stream again truncates the file, leaving this single step. It parses but cannot be
  // carried out, hence exit code 1; the unknown verb below is refused with 2 and its line number.
  std::ofstream(script) << "0.2 press UI/NoSuchButton\n";
  auto bad = runGame("--headless --data-dir " + dir + " --input-script " + script);
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
  std::ofstream(script) << "0.2 levitate\n";
  auto unparsable = runGame("--headless --data-dir " + dir + " --input-script " + script);
  EXPECT_EQ(unparsable.exitCode, 2) << unparsable.output;
  EXPECT_NE(unparsable.output.find("line 1"), std::string::npos) << unparsable.output;
}

TEST_F(Startup, CloseOnTheGateSendsTheGameToTheBackgroundWithoutQuitting) {
  std::filesystem::create_directories(dir);
  std::string script = dir + "/close.txt";
  std::ofstream(script) << "0.5 press UI/CloseButton\n"
                           "+0.5s expect object UI/AcceptButton\n";
  auto r = runGame("--headless --frames 90 --data-dir " + dir + " --input-script " + script);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("sent to the background (recorded: no window)"), std::string::npos)
      << r.output;
  // The script has no quit step, so reaching all 90 frames shows that the close button did not end
  // the run.
  EXPECT_NE(r.output.find("stopped after 90 frames"), std::string::npos) << r.output;
  // Closing the gate must not count as accepting it.
  EXPECT_FALSE(storedInt(dir + "/prefs.db", "PrivacyPolicyAcceptedKey").has_value());
}

TEST_F(Startup, RunsForAGivenGameTimeAndRefusesBadArguments) {
  auto timed = runGame("--headless --seconds 2.5 --data-dir " + dir);
  EXPECT_EQ(timed.exitCode, 0) << timed.output;
  EXPECT_NE(timed.output.find("game time 2.5"), std::string::npos) << timed.output;

  // Each row holds the arguments, the expected exit code and a fragment to be found in the output.
  struct Case {
    const char* args;
    int code;
    const char* message;
  } cases[] = {
      {"--frames", 2, "--frames needs a value"},
      {"--frames ten", 2, "whole number"},
      {"--seconds -1", 2, "number >= 0"},
      {"--log-level loud", 2, "--log-level"},
      {"--warp-drive", 2, "unknown argument"},
      {"--headless --frames 1 --scene Nowhere", 2, "no scene named 'Nowhere'"},
  };
  for (const auto& c : cases) {
    // The case's arguments go last on purpose: with --data-dir after it, a bare --frames would be
    // followed by another word instead of nothing.
    auto r = runGame("--data-dir " + dir + " " + c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find("usage"), std::string::npos) << c.args;
  }
}

}  // namespace

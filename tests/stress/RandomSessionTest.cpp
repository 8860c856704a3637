// Seeded random sessions: a user and the IDE acting at random on the strips, the strips'
// invariants checked after every step. TSY_STRESS_STEPS sets the steps in all, spread over
// sessions of TSY_STRESS_SESSION steps each; TSY_STRESS_SEED replays one session's seed.
// A failure prints the seed, the step and a harness script that replays the session in
// idehost.exe (written with the session's files under the test's folder).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "stress/RandomSession.h"

namespace stress {
namespace {

TEST(RandomSession, InvariantsHoldAfterEveryStep) {
  StartFolder();
  const long total = EnvNumber("TSY_STRESS_STEPS", 2000);
  const long perSession = EnvNumber("TSY_STRESS_SESSION", 250);
  const long onlySeed = EnvNumber("TSY_STRESS_SEED", -1);
  const unsigned firstSeed = static_cast<unsigned>(EnvNumber("TSY_STRESS_FIRST_SEED", 1));
  long done = 0;
  int sessions = 0;
  for (unsigned seed = firstSeed; done < total; ++seed) {
    if (onlySeed >= 0) seed = static_cast<unsigned>(onlySeed);
    char folder[64];
    std::snprintf(folder, sizeof(folder), "\\stress-session-%u", seed);
    RandomSession run(seed, TempFolder() + folder);
    run.DrawFaultsAndShell();
    ASSERT_TRUE(run.Start()) << "seed " << seed << ": the host or the add-in does not start";
    ++sessions;
    for (long step = 1; step <= perSession && done < total; ++step) {
      int tries = 0;
      while (!run.Step() && ++tries < 50) {
      }
      ++done;
      const std::string broken = run.Check();
      if (!broken.empty()) {
        FAIL() << "seed " << seed << ", step " << step << ": " << broken << "\n"
               << run.WriteReplay(static_cast<int>(step), broken);
      }
    }
    // TSY_STRESS_JOURNAL=1 keeps each session's script, to see what the sessions did.
    if (EnvNumber("TSY_STRESS_JOURNAL", 0)) run.WriteReplay(0, "(no fault: the journal of the session)");
    if (onlySeed >= 0) break;
  }
  std::printf("random sessions: %ld steps in %d sessions from seed %u\n", done, sessions, firstSeed);
}

}  // namespace
}  // namespace stress

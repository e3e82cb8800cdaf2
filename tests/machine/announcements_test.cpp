// announcements_test.cpp -- what is said goes out with the screen, as one, and never waits.
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace pathsong {
namespace {

using testing::ScriptedRun;

std::vector<std::string> wordsOf(const ScriptedHost& host) {
  std::vector<std::string> words;
  for (const AnnouncementRecord& said : host.announcements()) {
    words.push_back(said.words);
  }
  return words;
}

TEST(Announcements, WhatIsSaidBetweenTwoSleepsGoesOutAsOneWhenTheProgramSleeps) {
  ScriptedRun r;
  r.screen().setGraphicsMode();
  r.platform().calibrateDelay();
  r.platform().announce("Choose a level.");
  r.platform().announce("");  // nothing to say adds nothing
  r.platform().announce("Press 1, 2 or 3.");
  r.platform().checkPoint();
  EXPECT_TRUE(r.host.announcements().empty()) << "a check point is no sleep";
  const Nanos before = r.host.monotonicNow();
  r.platform().countedDelay(10);
  ASSERT_EQ(wordsOf(r.host), std::vector<std::string>{"Choose a level. Press 1, 2 or 3."});
  EXPECT_EQ(r.host.announcements()[0].urgency, Urgency::polite);
  EXPECT_EQ(r.host.announcements()[0].time, before) << "handed over as the sleep begins";

  // A result among them makes the whole one a result.
  r.platform().announce("Timeout!", Urgency::assertive);
  r.platform().announce("Press Any Key Or Left Mouse Button To Continue");
  r.platform().pollKey(2);  // a flush's polls, which wake for their end
  r.platform().pollKey(1);
  ASSERT_EQ(r.host.announcements().size(), 2u);
  EXPECT_EQ(r.host.announcements()[1].words,
            "Timeout! Press Any Key Or Left Mouse Button To Continue");
  EXPECT_EQ(r.host.announcements()[1].urgency, Urgency::assertive);

  // The next one is polite again, and a sleep with nothing new says nothing.
  r.platform().announce("Your turn.");
  r.platform().countedDelay(3);
  r.platform().countedDelay(3);
  ASSERT_EQ(r.host.announcements().size(), 3u);
  EXPECT_EQ(r.host.announcements()[2].urgency, Urgency::polite);
}

TEST(Announcements, SpeakingTakesNoTime) {
  ScriptedRun quiet;
  ScriptedRun spoken;
  quiet.screen().setGraphicsMode();
  quiet.platform().calibrateDelay();
  spoken.screen().setGraphicsMode();
  spoken.platform().calibrateDelay();
  for (int i = 0; i < 20; ++i) {
    spoken.platform().announce("Turn 1 of 4. Score: 0. Listen.");
    spoken.platform().waitUnits(1);
    quiet.platform().waitUnits(1);
  }
  EXPECT_EQ(spoken.host.announcements().size(), 20u);
  EXPECT_EQ(spoken.host.monotonicNow(), quiet.host.monotonicNow());
}

}  // namespace
}  // namespace pathsong

/*
 * Checks how a request for a type of phrase turns into a time during which the object may not talk
 * again. Each case gets its own object with its own phrases, asks once and compares the next talk
 * time with the length of the clip. It then asks again at the same moment and expects that time
 * not to move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "npc/TalkingObject.h"

namespace {

using Phrase = TalkingObject::Phrase;
using PhraseType = TalkingObject::PhraseType;

// The shipped clips: Alarm1 lasts a little under half a second.
TEST(TalkingObject, APhraseIsSaidAtItsChanceAndBlocksTalkingForItsLengthOrTwice) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  const float length = vg::AudioClip::load("Alarm1")->length();
  ASSERT_GT(length, 0.1f);
  struct Case {
    const char* what;
    std::vector<Phrase> phrases;
    PhraseType asked;
    // 0 means no talk time was set, 1 a phrase that lost its roll, 2 a spoken one. A clip of 0.4 s
    // would block for 0.4 or 0.8 s.
    float wait;  // talk time blocked, in clip lengths
  };
  const std::vector<Case> cases = {
      {"no phrase of the type", {{PhraseType::Greeting, {"Alarm1"}, 1.0f}}, PhraseType::Alarm, 0},
      {"a phrase without clips", {{PhraseType::Alarm, {}, 1.0f}}, PhraseType::Alarm, 0},
      {"chance 0 stays silent", {{PhraseType::Alarm, {"Alarm1"}, 0.0f}}, PhraseType::Alarm, 1},
      {"chance 1 speaks", {{PhraseType::Alarm, {"Alarm1"}, 1.0f}}, PhraseType::Alarm, 2},
      {"only the first of a type",
       {{PhraseType::Alarm, {}, 1.0f}, {PhraseType::Alarm, {"Alarm1"}, 1.0f}},
       PhraseType::Alarm,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vg::SceneObject* o = world.create(c.what);
    // Kept off until the phrases are in, so the component starts with them.
    o->setActive(false);
    auto* talk = o->addComponent<TalkingObject>();
    talk->Phrases = c.phrases;
    o->setActive(true);
    world.frames(1);
    const float now = vg::Time::time();
    talk->TalkPhraseOfType(c.asked);
    if (c.wait == 0)
      EXPECT_EQ(talk->NextAvaibleTalkTime(), 0.0f);
    else
      EXPECT_NEAR(talk->NextAvaibleTalkTime(), now + c.wait * length, 1e-4f);
    // Nothing is tried again before the talk time.
    const float blocked = talk->NextAvaibleTalkTime();
    talk->TalkPhraseOfType(c.asked);
    EXPECT_EQ(talk->NextAvaibleTalkTime(), blocked);
  }
}

}  // namespace

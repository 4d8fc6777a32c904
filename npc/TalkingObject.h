#pragma once
// An NPC's voice: short phrases by occasion, each said now and then, never
// over each other.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "player/ITalkingObject.h"

namespace vg {
class AudioSource;
}
class BaseNPC;

class TalkingObject : public vg::Component, public ITalkingObject {
  VG_TYPE(TalkingObject)
 public:
  enum class PhraseType : int32_t { Greeting = 0, Alarm = 1, RunOut = 2, Attack = 3 };

  struct Phrase {
    VG_TYPE(Phrase)
   public:
    PhraseType Type = PhraseType::Greeting;
    std::vector<std::string> Clips;  // audio clip names
    float ChanceToProc = 1.0f;       // 0..1: the share of tries that speak
  };

  std::vector<Phrase> Phrases;
  vg::Ref<vg::AudioSource> audioSource;  // one beside it when empty

  void awake() override;

  // Nothing before the next talk time; a try that stays silent still waits one clip length.
  void TalkPhraseOfType(PhraseType type);
  // True while the owning NPC runs its simple brain.
  bool IsGreetingAvaible() override;
  void SayGreeting() override;

  float NextAvaibleTalkTime() const { return nextAvaibleTalkTime; }

 private:
  void LoadClips();

  float nextAvaibleTalkTime = 0.0f;
  vg::Ref<BaseNPC> parentNPC;
  bool parentLooked = false;
  // Loaded once, by phrase and clip index.
  std::vector<std::vector<vg::AudioClipPtr>> clips;
};

VG_ENUM(TalkingObject::PhraseType, {"Greeting", TalkingObject::PhraseType::Greeting},
        {"Alarm", TalkingObject::PhraseType::Alarm}, {"RunOut", TalkingObject::PhraseType::RunOut},
        {"Attack", TalkingObject::PhraseType::Attack})

/*
 * Plays an NPC's voice lines by occasion. Waking loads the clips into a table that runs parallel
 * to Phrases, and a talk request then passes the time gate, finds its phrase, picks a clip and
 * rolls the chance. Both outcomes of the roll move the gate forward. A greeting takes the same
 * path.
 */
#include "npc/TalkingObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "npc/BaseNPC.h"

void TalkingObject::Phrase::describe(vg::TypeBuilder<Phrase>& b) {
  b.field("Type", &Phrase::Type)
      .field("Clips", &Phrase::Clips)
      .field("ChanceToProc", &Phrase::ChanceToProc);
}
VG_REGISTER(TalkingObject::Phrase, "TalkingObject.Phrase")

void TalkingObject::describe(vg::TypeBuilder<TalkingObject>& b) {
  b.field("Phrases", &TalkingObject::Phrases).field("audioSource", &TalkingObject::audioSource);
  b.method("SayGreeting", &TalkingObject::SayGreeting);
}
VG_REGISTER(TalkingObject, "TalkingObject")

void TalkingObject::awake() {
  if (!audioSource) audioSource = getComponent<vg::AudioSource>();
  LoadClips();
}

void TalkingObject::LoadClips() {
  clips.clear();
  clips.reserve(Phrases.size());
  for (const Phrase& phrase : Phrases) {
    auto& loaded = clips.emplace_back();
    for (const std::string& name : phrase.Clips) loaded.push_back(vg::AudioClip::load(name));
  }
}

void TalkingObject::TalkPhraseOfType(PhraseType type) {
  const float now = vg::Time::time();
  if (now < nextAvaibleTalkTime) return;
  // Rebuilding when the counts differ keeps clips[i] in range for each phrase index below.
  if (clips.size() != Phrases.size()) LoadClips();
  for (size_t i = 0; i < Phrases.size(); ++i) {
    if (Phrases[i].Type != type) continue;
    // Only the first phrase of a type is ever said; one without clips says nothing.
    const auto& choice = clips[i];
    if (choice.empty()) return;
    const int pick = vg::Random::global().rangeInt(0, static_cast<int>(choice.size()));
    const vg::AudioClipPtr& clip = choice[static_cast<size_t>(pick)];
    if (!clip || clip->length() <= 0.0f) return;
    // The second test keeps a phrase with chance 0 silent even when the roll comes out as exactly
    // 0.
    if (vg::Random::value() <= Phrases[i].ChanceToProc && Phrases[i].ChanceToProc > 0.0f) {
      if (vg::AudioSource* source = audioSource.get()) source->playOneShot(clip);
      // A 3 second clip said at time 10 blocks talk until 16; a silent roll blocks it until 13.
      nextAvaibleTalkTime = now + 2.0f * clip->length();
    } else {
      nextAvaibleTalkTime = now + clip->length();
    }
    return;
  }
}

bool TalkingObject::IsGreetingAvaible() {
  // The flag, not the pointer, marks the search as done, so an object without an NPC above it does
  // not search again on each call.
  if (!parentLooked) {
    parentLooked = true;
    parentNPC = object().getComponentInParent<BaseNPC>();
  }
  const BaseNPC* npc = parentNPC.get();
  return npc && npc->CurrentControllerType() == BaseNPC::NPCControllerType::Simple;
}

void TalkingObject::SayGreeting() {
  TalkPhraseOfType(PhraseType::Greeting);
}

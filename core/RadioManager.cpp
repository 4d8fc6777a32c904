/*
 * Plays station clips through the audio source of BackgroundMusic and switches stations on player
 * input. EnableRadio borrows the source and picks a random station; leaving a station saves the
 * clock and the clip position, and EnableStation uses them to resume or to pick another clip.
 * While the radio is on, update turns the axis into station steps and fixedUpdate starts a new
 * clip once the source falls silent.
 */
#include "core/RadioManager.h"

#include <algorithm>

#include "core/BackgroundMusic.h"
#include "core/IRadioNameFeed.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"

void RadioManager::RadioStation::describe(vg::TypeBuilder<RadioStation>& b) {
  b.field("Name", &RadioStation::Name)
      .field("LogoSprite", &RadioStation::LogoSprite)
      .field("AudioClips", &RadioStation::AudioClips);
}
VG_REGISTER(RadioManager::RadioStation, "RadioStation")

void RadioManager::describe(vg::TypeBuilder<RadioManager>& b) {
  b.field("RadioPanel", &RadioManager::RadioPanel)
      .field("RadioLogoImage", &RadioManager::RadioLogoImage)
      .field("RadioNameText", &RadioManager::RadioNameText)
      .field("Stations", &RadioManager::Stations)
      .field("BlockRadio", &RadioManager::BlockRadio);
  b.method("EnableRadio", &RadioManager::EnableRadio)
      .method("DisableRadio", &RadioManager::DisableRadio)
      .method("NextStation", &RadioManager::NextStation)
      .method("PrevStation", &RadioManager::PrevStation);
}
VG_REGISTER(RadioManager, "RadioManager")

vg::Ref<RadioManager> RadioManager::instance_;

void RadioManager::awake() {
  // The latest manager to wake takes over; onDestroy clears the pointer only if it is still its
  // own.
  instance_ = this;
}

void RadioManager::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}

RadioManager::RadioStation* RadioManager::CurrentStation() {
  if (currentRadioIndex < 0 || currentRadioIndex >= static_cast<int>(Stations.size()))
    return nullptr;
  return &Stations[currentRadioIndex];
}

vg::AudioClipPtr RadioManager::CurrentClip() {
  RadioStation* station = CurrentStation();
  // An empty list must return here, since the clamp below would get an upper bound of -1.
  if (!station || station->AudioClips.empty()) return nullptr;
  station->CurrentClipIndex =
      std::clamp(station->CurrentClipIndex, 0, static_cast<int>(station->AudioClips.size()) - 1);
  return vg::AudioClip::load(station->AudioClips[station->CurrentClipIndex]);
}

int RadioManager::GetRandomIndex(int start, int end, int exclusion) {
  if (end - start <= 1 || exclusion < start || exclusion >= end)
    return vg::Random::range(start, end);
  // Draws from one value fewer and shifts past the exclusion: for [0, 4) without 1, the draws 0,
  // 1, 2 become 0, 2, 3, so the remaining choices stay equally likely.
  int index = vg::Random::range(start, end - 1);
  return index >= exclusion ? index + 1 : index;
}

void RadioManager::EnableRadio() {
  if (BlockRadio || isPlay) return;
  BackgroundMusic* music = BackgroundMusic::instance();
  vg::AudioSource* source = music ? music->GetAudioSource() : nullptr;
  if (!source || Stations.empty()) {
    vg::log::warning("RadioManager: no music source or no stations; the radio stays off",
                     &object());
    return;
  }
  audioSource = source;
  if (auto* panel = RadioPanel.get()) panel->setActive(true);
  isPlay = true;
  // Forgets a direction held when the radio was last on, which would otherwise count as a release
  // in the first update.
  prevRadioInput = 0.0f;
  currentRadioIndex = vg::Random::range(0, static_cast<int>(Stations.size()));
  EnableStation();
}

// DisableStation reads the clip position, so it has to run before the source is stopped.
void RadioManager::DisableRadio() {
  if (!isPlay) return;
  // The station is left like any other, so it resumes when the radio comes back on.
  DisableStation();
  if (auto* panel = RadioPanel.get()) panel->setActive(false);
  isPlay = false;
  if (auto* source = audioSource.get()) source->stop();
}

void RadioManager::EnableStation() {
  RadioStation* station = CurrentStation();
  vg::AudioSource* source = audioSource.get();
  if (!station || !source) return;
  if (auto* logo = RadioLogoImage.get()) logo->spriteName = station->LogoSprite;
  if (auto* text = RadioNameText.get()) text->text = station->Name;
  if (auto* feed = vg::engine().findObjectOfType<IRadioNameFeed>())
    feed->ShowRadioName(station->Name);

  if (station->AudioClips.empty()) {
    // Otherwise the previous station's clip would go on under this station's name.
    source->stop();
    return;
  }
  const float elapsed = vg::Time::fixedTime() - station->LastTime;
  const vg::AudioClipPtr current = CurrentClip();
  const float length = current ? current->length() : 0.0f;
  float offset = 0.0f;
  bool resume = false;
  // Resumes only if more than ClipOffset would be left. In a 180 s clip left at 60, 30 s away
  // gives 31.5 < 120 and an offset of 90; 119 s away gives 120.5, so the offset stays 0 and a
  // newly drawn clip starts at a random place.
  if (elapsed + ClipOffset < length - station->LastClipTime) {
    offset = elapsed + station->LastClipTime;
    // On a first visit the offset may be set but a clip is still drawn anew; TurnClipFromPlace
    // clamps the offset to that clip.
    resume = station->StationEnabled;
  }
  if (!resume) {
    const int count = static_cast<int>(station->AudioClips.size());
    station->CurrentClipIndex = GetRandomIndex(0, count, station->CurrentClipIndex);
  }
  TurnClipFromPlace(offset, true);
  station->StationEnabled = true;
}

void RadioManager::DisableStation() {
  RadioStation* station = CurrentStation();
  if (!station) return;
  station->LastTime = vg::Time::fixedTime();
  if (auto* source = audioSource.get()) station->LastClipTime = source->time();
}

void RadioManager::TurnClipFromPlace(float timeOffset, bool isStop) {
  vg::AudioSource* source = audioSource.get();
  const vg::AudioClipPtr clip = CurrentClip();
  if (!source || !clip) return;
  // A 180 s clip may start as late as 178.5; one shorter than 1.5 s starts at 0.
  const float latest = std::max(0.0f, clip->length() - ClipOffset);
  const float offset =
      timeOffset == 0.0f ? vg::Random::range(0.0f, latest) : std::clamp(timeOffset, 0.0f, latest);
  source->loop = false;  // the radio moves on when a clip ends
  if (source->clip() != clip)
    source->setClip(clip);
  else if (isStop)
    source->stop();
  // Playing rewinds the source: position it once it runs.
  if (!source->isPlaying()) source->play();
  source->setTime(offset);
}

void RadioManager::NextStation() {
  if (!isPlay || Stations.empty()) return;
  // Saves the old station's place while currentRadioIndex still points to it.
  DisableStation();
  currentRadioIndex = (currentRadioIndex + 1) % static_cast<int>(Stations.size());
  EnableStation();
}

void RadioManager::PrevStation() {
  if (!isPlay || Stations.empty()) return;
  DisableStation();
  const int count = static_cast<int>(Stations.size());
  // Adding count keeps the remainder from going negative: from station 0 of 4, 3 % 4 gives 3.
  currentRadioIndex = (currentRadioIndex - 1 + count) % count;
  EnableStation();
}

void RadioManager::NextClip() {
  RadioStation* station = CurrentStation();
  vg::AudioSource* source = audioSource.get();
  if (!station || !source || station->AudioClips.empty()) return;
  const int count = static_cast<int>(station->AudioClips.size());
  station->CurrentClipIndex = GetRandomIndex(0, count, station->CurrentClipIndex);
  source->loop = false;
  source->setClip(CurrentClip());
  source->play();
}

void RadioManager::update() {
  if (!isPlay) return;
  // A station step happens when the control is let go, not while it is held.
  const float input = vg::engine().service<vg::Input>().virtualInput().getAxis(RadioAxis);
  // Axis values of 0.4, 1, 0 make one step, taken at the 0; a swing from 1 straight to -1 makes
  // none until the release.
  if (input == 0.0f) {
    if (prevRadioInput > 0.0f)
      NextStation();
    else if (prevRadioInput < 0.0f)
      PrevStation();
  }
  prevRadioInput = input;
}

void RadioManager::fixedUpdate() {
  if (!isPlay) return;
  vg::AudioSource* source = audioSource.get();
  RadioStation* station = CurrentStation();
  // Works because the clips are set not to loop; a station without clips stays silent.
  if (source && station && !station->AudioClips.empty() && !source->isPlaying()) NextClip();
}

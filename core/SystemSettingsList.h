#pragma once
// Device settings that survive a new game; the member name is the profile key.
#include "engine/core/Reflect.h"

enum class SystemSettingsList {
  QualityLevel = 0,
  FarClipPlane = 1,
  SoundVolume = 2,
  MusicVolume = 3,
  PerformanceDetected = 4
};

VG_ENUM(SystemSettingsList, {"QualityLevel", SystemSettingsList::QualityLevel},
        {"FarClipPlane", SystemSettingsList::FarClipPlane},
        {"SoundVolume", SystemSettingsList::SoundVolume},
        {"MusicVolume", SystemSettingsList::MusicVolume},
        {"PerformanceDetected", SystemSettingsList::PerformanceDetected})

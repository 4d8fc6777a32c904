#pragma once
// Data-file names of TextAnchor; include from the sources that bind a TextAnchor field.
#include "engine/core/Reflect.h"
#include "engine/ui/TextAnchor.h"

VG_ENUM(vg::TextAnchor, {"UpperLeft", vg::TextAnchor::UpperLeft},
        {"UpperCenter", vg::TextAnchor::UpperCenter}, {"UpperRight", vg::TextAnchor::UpperRight},
        {"MiddleLeft", vg::TextAnchor::MiddleLeft}, {"MiddleCenter", vg::TextAnchor::MiddleCenter},
        {"MiddleRight", vg::TextAnchor::MiddleRight}, {"LowerLeft", vg::TextAnchor::LowerLeft},
        {"LowerCenter", vg::TextAnchor::LowerCenter}, {"LowerRight", vg::TextAnchor::LowerRight})

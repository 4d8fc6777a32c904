/*
 * Quality levels numbered without gaps from 0, because QualityManager adds the number to its
 * lowest engine index.
 */
#pragma once
#include "engine/core/EnumNames.h"

enum class QualityLvls { Low = 0, Mid = 1, High = 2, Ultra = 3 };

VG_ENUM(QualityLvls, {"Low", QualityLvls::Low}, {"Mid", QualityLvls::Mid},
        {"High", QualityLvls::High}, {"Ultra", QualityLvls::Ultra})

// The fixed easing set. Every easing maps 0 to 0 and 1 to 1 exactly (the ends are pinned, so
// float rounding inside a formula never leaves a tween short of its target).
// Back easings overshoot by 1.70158 (in-out: 1.70158 x 1.525). Our choice: a tween that names no
// easing uses kDefaultEase, out-quad.
#pragma once

#include "engine/core/enum.h"

namespace eng {

ENG_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine,
         InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce)

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t in [0, 1] (values outside are clamped).
float ease_value(Ease e, float t);

}  // namespace eng

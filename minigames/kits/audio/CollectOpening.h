// The opening the collect-twelve games share at their first frame.
#pragma once

#include <functional>

#include "framework/Enums.h"

namespace eng {
class AudioSource;
}

namespace kits {
// The chest at (main camera, 100, 10); then, on a repeat visit or without a hub, EventStartGame's
// StartPlay at once; on a first visit `voice` plays and the hub's monster talks as long (popping in
// and out at speed 1), and `callBack` runs when it is done. The caller's skip handler may run
// `callBack` sooner; `callBack` must guard against its owner being gone.
void OpenCollectTwelve(ActiveLetter letter, eng::AudioSource* voice, std::function<void()> callBack);
}  // namespace kits

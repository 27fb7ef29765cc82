// The memory sequence game's class-wide reveal progress, read by the position helpers.
#pragma once

struct Shared_MemorySequenceManager {
  // Progress of the glow: 0 at rest, rising while a letter is revealed.
  static inline float revealTime = 0.0f;
};

// Content that lays itself out (or fits its camera) for the current screen ratio. Each implementer
// calls its own FixScreenRatio; nothing calls it through this interface.
#pragma once

class IAspectRatio {
 public:
  virtual ~IAspectRatio() = default;
  virtual void FixScreenRatio() = 0;
};

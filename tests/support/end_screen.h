// The end screen a minigame asked the hub for: the four flags of a ShowEndScreen call, named as at
// the game's own `end_.End({...})` call (a flag left out is off), and all four checked at once.
//
//   EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .showMonster = true}));
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace support {

struct EndScreen {
  bool playEndingSfx = false;
  bool playSpeedEnding = false;
  bool playSadReaction = false;
  bool showMonster = false;
};

// `call`: the call's arguments by name (a hub trace event, or HubCall::args). Every flag that
// differs from `want`, or is missing, is named in the failure.
inline ::testing::AssertionResult shows_end_screen(const nlohmann::json& call, const EndScreen& want) {
  const std::pair<const char*, bool> flags[] = {{"playEndingSfx", want.playEndingSfx},
                                                {"playSpeedEnding", want.playSpeedEnding},
                                                {"playSadReaction", want.playSadReaction},
                                                {"showMonster", want.showMonster}};
  std::string wrong;
  for (const auto& [name, value] : flags) {
    const auto it = call.find(name);
    if (it == call.end() || !it->is_boolean()) wrong += std::string(" ") + name + " missing;";
    else if (it->get<bool>() != value) wrong += std::string(" ") + name + " " + (value ? "false" : "true") + ", not " + (value ? "true;" : "false;");
  }
  if (wrong.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "end screen:" << wrong << " (call " << call.dump() << ")";
}

}  // namespace support

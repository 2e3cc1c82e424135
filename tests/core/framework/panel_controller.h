#pragma once
// An animation controller for the UI animator and pop-up tests, one second per state: "Rest" (the
// default, looping), "Intro" (goes on to "Idle" at its end by itself), "Idle" (looping; holds
// the object at (0, 2, 0)) and "Outro".

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/animation/animator_controller.h"

namespace FrameworkTest {

inline std::shared_ptr<const Engine::AnimatorController> PanelController() {
  const char* json = R"({
    "defaultState": "Rest",
    "states": [
      {"name": "Rest", "clip": {"length": 1}, "loop": true},
      {"name": "Intro", "clip": {"length": 1}},
      {"name": "Idle", "loop": true, "clip": {"length": 1, "curves": [
        {"property": "localPosition.x", "curve": {"keys": [[0, 0], [1, 0]]}},
        {"property": "localPosition.y", "curve": {"keys": [[0, 2], [1, 2]]}},
        {"property": "localPosition.z", "curve": {"keys": [[0, 0], [1, 0]]}}]}},
      {"name": "Outro", "clip": {"length": 1}}
    ],
    "transitions": [{"from": "Intro", "to": "Idle", "exitTime": 1}]
  })";
  auto parsed = Engine::ParseAnimatorController(nlohmann::json::parse(json), "panel controller");
  EXPECT_TRUE(parsed) << parsed.Error();
  return parsed.Value();
}

}  // namespace FrameworkTest

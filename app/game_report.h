#pragma once
// The game's part of the end-of-run report: money at the start and at the end, the upgrade
// levels, bullets fired, cubes knocked loose and piped, objects and golden objects spawned, and
// pop-ups shown, each taken from the component that owns it.

#include <nlohmann/json.hpp>

namespace App {

/// Adds the game's report writer and starts following the bank (for the starting balance) and
/// the pop-ups; call once per run, before the scene loads.
void RegisterGameReportWriters();

/// Writes the game's fields into `report` (what the registered writer does).
void WriteGameReport(nlohmann::json& report);

}  // namespace App

#pragma once
// `conveyor-game --inspect-save`: what a data folder holds, read without changing anything there.

#include <ostream>

#include "app/command_line.h"

namespace App {

/// Prints, as text or (with options.json) one JSON document: whether a game holds the folder now,
/// every stored key with its kind and value, every save bucket decoded (record version,
/// compressed flag, the table), the copies of damaged records and stores (".corrupt"), rows the
/// store could not use, and the stored pause time as a UTC date. Creates, locks and writes
/// nothing in the folder. Returns 0, or 1 with one line on `err` saying why nothing can be shown
/// (no such folder, no store, a store that cannot be read).
int InspectSave(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace App

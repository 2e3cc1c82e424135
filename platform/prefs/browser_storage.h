#pragma once
/// Where the data folder lasts in the browser build: the page mounts it on IndexedDB (emscripten's
/// IDBFS) and fills it from there before the program starts (tools/web/pre.js); a file written
/// there lasts only once the folder is copied back. The desktop's files are on disk already.

namespace Engine::BrowserStorage {

/// Starts copying the data folder back to IndexedDB (asynchronously; requests made while a copy
/// runs are folded into one more). Does nothing on the desktop.
void Persist();

}  // namespace Engine::BrowserStorage

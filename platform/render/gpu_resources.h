#pragma once
/// Bookkeeping of GL object names owned by CPU-side resources (meshes, textures).
///
/// Meshes and textures are plain data that can be made, copied and destroyed with no GL context
/// (a headless run loads every asset but renders only for screenshots). The renderer uploads them
/// on first use and remembers, in the resource itself, which context the GL names belong to. A
/// resource destroyed later only queues its names; the renderer deletes them the next time that
/// context is current. Names of a context that has been closed are forgotten, never deleted.

#include <cstdint>

namespace Engine::Gpu {

/// Kind of a queued GL name, so the right glDelete* is called.
enum class NameKind : uint8_t { BUFFER, VERTEX_ARRAY, TEXTURE };

/// A fresh id for a newly created GL context (never 0).
uint64_t NewContextId();
/// Id of the context current on this thread; 0 when none.
uint64_t CurrentContextId();
/// Records the context made current on this thread (0 when it goes away).
void SetCurrentContextId(uint64_t id);
/// Queues a GL name of context `context` for deletion; 0 names and context 0 are ignored.
void QueueDelete(uint64_t context, NameKind kind, uint32_t name);
/// Deletes every queued name of the current context (a GL context must be current).
void DrainDeletes();
/// Drops the queued names of a context that is being closed (its names die with it).
void ForgetContext(uint64_t context);

}  // namespace Engine::Gpu

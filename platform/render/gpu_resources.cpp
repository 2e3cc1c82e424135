#include "platform/render/gpu_resources.h"

#include "platform/render/gl.h"

#include <algorithm>
#include <vector>

namespace Engine::Gpu {
namespace {

struct PendingName {
  uint64_t context;
  NameKind kind;
  uint32_t name;
};

// Process-wide by nature: a destroyed resource has no renderer to talk to. The engine is
// single-threaded, so no lock.
uint64_t s_nextContextId = 1;
uint64_t s_currentContextId = 0;
std::vector<PendingName> s_pending;
std::vector<uint64_t> s_liveContexts;

}  // namespace

uint64_t NewContextId() {
  s_liveContexts.push_back(s_nextContextId);
  return s_nextContextId++;
}
uint64_t CurrentContextId() { return s_currentContextId; }
void SetCurrentContextId(uint64_t id) { s_currentContextId = id; }

void QueueDelete(uint64_t context, NameKind kind, uint32_t name) {
  // Names of a closed context died with it; queueing them would only grow the list.
  if (context == 0 || name == 0 || std::find(s_liveContexts.begin(), s_liveContexts.end(), context) == s_liveContexts.end()) {
    return;
  }
  s_pending.push_back({context, kind, name});
}

void DrainDeletes() {
  if (s_currentContextId == 0 || s_pending.empty()) return;
  std::vector<PendingName> kept;
  for (const PendingName& p : s_pending) {
    if (p.context != s_currentContextId) {
      kept.push_back(p);
      continue;
    }
    GLuint name = p.name;
    switch (p.kind) {
      case NameKind::BUFFER: glDeleteBuffers(1, &name); break;
      case NameKind::VERTEX_ARRAY: glDeleteVertexArrays(1, &name); break;
      case NameKind::TEXTURE: glDeleteTextures(1, &name); break;
    }
  }
  s_pending.swap(kept);
}

void ForgetContext(uint64_t context) {
  std::erase_if(s_pending, [context](const PendingName& p) { return p.context == context; });
  std::erase(s_liveContexts, context);
  if (s_currentContextId == context) s_currentContextId = 0;
}

}  // namespace Engine::Gpu

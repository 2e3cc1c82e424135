#pragma once
/// One load-by-path cache per asset type: each path is loaded once and shared by every user, and
/// what only the cache still holds can be unloaded. Every module that owns an asset type keeps one
/// cache with its loader; the caches register themselves, so `Assets::UnloadUnused` reaches them
/// all without knowing their types, and the test world empties them between tests.
///
///   AssetCache<const AudioClip>& Clips() {
///     static AssetCache<const AudioClip> s_cache("audio clip", LoadClipFile);
///     return s_cache;
///   }
///   Engine::Result<AudioClipPtr> clip = Clips().Load("Audio/Shot.wav");
///
/// A failed load is not kept: the next request reads the file again.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/result.h"

namespace Engine {

/// The list of every asset cache, for the steps that reach them all.
class AssetCaches {
public:
  /// Registers one cache's steps: `unloadUnused` drops what only the cache holds and returns how
  /// many entries went; `clear` forgets every entry.
  static void Register(std::function<size_t()> unloadUnused, std::function<void()> clear);
  /// Drops every cached asset that nothing else holds, in every cache, repeating until a pass
  /// drops nothing (a material that goes lets go of its texture, a controller of its clips).
  static void UnloadUnused();
  /// Forgets every cached asset in every cache (users keep theirs); runs with the reset list.
  static void ClearAll();
};

/// The cache of one asset type T (const T for assets shared read-only).
template <class T>
class AssetCache {
public:
  using Pointer = std::shared_ptr<T>;
  /// Loads the asset of a path; its failure message names the file and the fault.
  using Loader = std::function<Result<Pointer>(const std::string& path)>;

  /// `kind` names the asset type in messages ("mesh", "audio clip").
  AssetCache(std::string kind, Loader loader) : m_kind(std::move(kind)), m_loader(std::move(loader)) {
    AssetCaches::Register([this] { return UnloadUnused(); }, [this] { Clear(); });
  }
  AssetCache(const AssetCache&) = delete;
  AssetCache& operator=(const AssetCache&) = delete;

  /// The asset of `path`, loaded on the first request and shared after; a path that (through the
  /// assets it names) needs itself fails instead of recursing.
  Result<Pointer> Load(const std::string& path) {
    if (auto it = m_entries.find(path); it != m_entries.end()) return it->second;
    if (std::find(m_loading.begin(), m_loading.end(), path) != m_loading.end()) {
      std::string chain;
      for (const std::string& p : m_loading) chain += p + " -> ";
      return Fail(m_kind + " \"" + path + "\" needs itself: " + chain + path);
    }
    m_loading.push_back(path);
    Result<Pointer> loaded = Fail("no loader");
    try {
      loaded = m_loader(path);
    } catch (...) {
      m_loading.pop_back();
      throw;
    }
    m_loading.pop_back();
    if (loaded && *loaded == nullptr) return Fail(m_kind + " \"" + path + "\": the loader gave nothing");
    if (loaded) m_entries[path] = *loaded;
    return loaded;
  }

  /// The cached asset of `path`, or null when it has not been loaded (or was unloaded).
  Pointer Find(const std::string& path) const {
    auto it = m_entries.find(path);
    return it == m_entries.end() ? nullptr : it->second;
  }

  /// Drops the entries that only the cache holds; returns how many went.
  size_t UnloadUnused() {
    return std::erase_if(m_entries, [](const auto& entry) { return entry.second.use_count() == 1; });
  }

  /// Forgets every entry (users keep theirs).
  void Clear() { m_entries.clear(); }

  /// Number of cached assets.
  size_t Size() const { return m_entries.size(); }

private:
  std::string m_kind;
  Loader m_loader;
  std::map<std::string, Pointer> m_entries;
  std::vector<std::string> m_loading;  // paths being loaded now, outermost first
};

}  // namespace Engine

#pragma once
/// A participant of the live ranking: a name, a points total and whether it is this device's
/// player. It registers with the Ranking when created and leaves it when destroyed; point changes
/// ask for one re-sort after the frame's updates.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

class RankedPlayer : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<RankedPlayer>& f);

  /// Sets name and owner and the total to 0; no re-sort.
  void Init(const std::string& name, bool isLocalPlayer);
  void ChangeName(const std::string& _name) { m_name = _name; }
  const std::string& GetName() const { return m_name; }
  /// Adds to the total and asks for a re-sort.
  void AddPoints(int points);
  /// Sets the total and asks for a re-sort.
  void SetPoints(int points);
  /// Total back to 0; no re-sort.
  void Reset() { m_points = 0; }

  /// The display name (GetName()); Name() stays the engine's: the scene object's name, as log lines show it.
  const std::string& PlayerName() const { return m_name; }
  int Points() const { return m_points; }
  bool IsLocalPlayer() const { return m_isLocalPlayer; }

  void OnCreated() override;
  void OnDestroyed() override;

  // Designer data.
  int m_points = 0;  ///< Points total.
  std::string m_name;  ///< Display name.
  bool m_isLocalPlayer = false;  ///< True for the player of this device.
};

}  // namespace PlumekGameplay

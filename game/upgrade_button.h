#pragma once
/// A button that buys one level of an upgrade. It shows the price of the next level, the level the
/// player would be on ("Level: 1" before any purchase) or, for OFFLINE, the earnings per minute,
/// and whether the player can pay: the overlay is shown and "Idle" played while not, "PushMe"
/// while the price is within the balance (exactly the price counts). At the upgrade's maximum
/// level the price reads "MAX" and the button stays greyed. Every change of the balance and every
/// purchase of any upgrade refreshes it. While the player cannot pay, a bar on the
/// overlay fills with the balance's way to the price (money / price), so a saving player sees how
/// far it is.

#include <cstdint>
#include <optional>
#include <string>

#include "game/upgrade_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

class UpgradeButton : public Engine::Component {
public:
  /// Played while the player can pay.
  static constexpr const char* STATE_PUSH_ME = "PushMe";
  /// Played while the player cannot pay.
  static constexpr const char* STATE_IDLE = "Idle";
  /// The price label at the maximum level.
  static constexpr const char* MAX_LEVEL_TEXT = "MAX";

  /// Which upgrade this button buys (designer data).
  UpgradeManager::UpgradeType m_type = UpgradeManager::UpgradeType::SIZE;
  /// Shows "$" and the price of the next level (designer data).
  Engine::Ref<Engine::Text> m_cost;
  /// Shows the level, or the earnings per minute for OFFLINE (designer data).
  Engine::Ref<Engine::Text> m_level;
  /// Overlay shown while the player cannot pay (designer data, required).
  Engine::Ref<Engine::GameObject> m_greyedOut;
  /// The bar that fills toward the price (designer data, optional: without one the button makes
  /// a thin bar along the overlay's top edge, so it shows and hides with the overlay).
  Engine::Ref<Engine::Image> m_progressFill;

  /// Designer fields: "m_type" (an UpgradeType by name, such as "SIZE", or its number), "m_cost",
  /// "m_level", "m_greyedOut", "m_progressFill".
  static void DescribeFields(Engine::FieldList<UpgradeButton>& f);

  /// The scene object name of the button of `type` ("UpgradeButton_SIZE"): scripts and the
  /// autoplayer press it by that name.
  static std::string ObjectName(UpgradeManager::UpgradeType type) { return "UpgradeButton_" + UpgradeManager::TypeName(type); }

  /// Refreshes overlay, animation state and both labels from the upgrade manager and the bank.
  void Config();
  /// Whether the balance covers the next level's price.
  bool CanAfford() const;
  /// The share of the next level's price the balance covers, 0..1 (1 when it is free).
  float Progress() const;
  /// Bound to the button: a light haptic pulse, then, when affordable, one level and its sound.
  void OnButtonPress();
  /// Any upgrade bought: refresh.
  void HandleUpgrade(UpgradeManager::UpgradeType type, int level);
  /// The balance changed: refresh.
  void SimpleBank_MoneyValueChanged(std::int64_t longInteger);

  /// Subscribes to purchases and balance changes; takes the animator of its own object.
  void OnCreated() override;
  /// The first refresh.
  void OnFirstFrame() override;
  /// Unsubscribes from both events.
  void OnDestroyed() override;

private:
  // Without a designer's bar: a track and its fill along the overlay's top edge (once).
  void MakeProgressFill();
  Engine::Ref<Engine::Animator> m_animator;
  // What the labels were last written from: a change of the balance alone leaves the price and the
  // level as they are, and a burst of cubes changes the balance hundreds of times in a frame.
  struct Shown {
    bool max = false;
    std::int64_t price = 0;
    int level = 0;
    float benefit = 0.0f;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> m_shown;
};

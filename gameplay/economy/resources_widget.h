#pragma once
/// A text label showing one named resource that counts to each new balance: every m_valueDelay
/// seconds of game time the shown amount moves 1 / m_valueInterpSpeed of the remaining distance
/// (at least one unit). Text: prefix, the amount with "," between groups of three, suffix.
/// Changes of other resources are ignored.

#include <cstdint>
#include <string>

#include "gameplay/economy/balance_widget.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class ResourcesWidget : public BalanceWidget {
public:
  Engine::Ref<Engine::Text> m_currentValue;  ///< Where the amount is shown.
  std::string m_resource;                    ///< The resource id shown (compared byte for byte).
  std::string m_resourceSuffix;              ///< After the number.
  std::string m_resourcePrefix;              ///< Before the number.
  int m_valueInterpSpeed = 4;                ///< Divisor of the remaining distance per step.
  float m_valueDelay = 0.03f;                ///< Game seconds between count steps.

  static void DescribeFields(Engine::FieldList<ResourcesWidget>& f) {
    f.Field("m_currentValue", &ResourcesWidget::m_currentValue);
    f.Field("m_resource", &ResourcesWidget::m_resource);
    f.Field("m_resourceSuffix", &ResourcesWidget::m_resourceSuffix);
    f.Field("m_resourcePrefix", &ResourcesWidget::m_resourcePrefix);
    f.Field("m_valueInterpSpeed", &ResourcesWidget::m_valueInterpSpeed);
    f.Field("m_valueDelay", &ResourcesWidget::m_valueDelay);
  }

  /// Shows the resource's balance without counting. Throws KeyError when it is not registered.
  void Init();
  /// Handler of ResourcesManager::ResourceValueChanged: counts to `newAmmount` when `resource`
  /// is m_resource.
  void HandleResourceChanged(const std::string& resource, std::int64_t newAmmount);

  /// Subscribes, calls Init and starts the count (an unregistered resource stops it at Init).
  void OnCreated() override;
  /// Stops listening to the resources manager.
  void OnDestroyed() override;

protected:
  int CountDivisor() const override { return m_valueInterpSpeed; }
  float CountDelay() const override { return m_valueDelay; }
  void Write(std::int64_t shown) override;
};

}  // namespace PlumekGameplay

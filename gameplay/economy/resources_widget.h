#pragma once
/// A text label showing one named resource that counts to each new balance: every m_valueDelay
/// seconds of game time the shown amount moves 1 / m_valueInterpSpeed of the remaining distance
/// (at least one unit). Text: prefix, the amount with "," between groups of three, suffix.
/// Changes of other resources are ignored.

#include <cstdint>
#include <string>

#include "gameplay/utilities/count_up.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/routine.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class ResourcesWidget : public Engine::Component {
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
  /// As CoinWidget::SetValue.
  void SetValue(std::int64_t newValue, bool animate);
  /// Handler of ResourcesManager::ResourceValueChanged: counts to `newAmmount` when `resource`
  /// is m_resource.
  void HandleResourceChanged(const std::string& resource, std::int64_t newAmmount);

  /// The target: the latest balance.
  std::int64_t Value() const { return m_count.Target(); }
  /// The amount shown now.
  std::int64_t FollowValue() const { return m_count.Shown(); }

  /// Subscribes, calls Init and starts the count (an unregistered resource stops it at Init).
  void OnCreated() override;
  /// Stops listening to the resources manager.
  void OnDestroyed() override;

private:
  Engine::Routine CountRoutine();
  void Write(std::int64_t shown);

  CountUp<std::int64_t> m_count;
};

}  // namespace PlumekGameplay

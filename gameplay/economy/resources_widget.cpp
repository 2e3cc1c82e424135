/*
 * Binds one resource's balance to the counting label: the first value is shown at once, later ones
 * arrive by event and are counted to. The resource must be registered before OnCreated runs,
 * because the lookup in Init throws otherwise.
 */
#include "gameplay/economy/resources_widget.h"

#include "gameplay/economy/money_label.h"
#include "gameplay/economy/resources_manager.h"
#include "platform/scene/errors.h"

namespace PlumekGameplay {

void ResourcesWidget::OnCreated() {
  ResourcesManager::ResourceValueChanged.Add(this, &ResourcesWidget::HandleResourceChanged);
  Init();
  StartCount();
}

void ResourcesWidget::OnDestroyed() {
  ResourcesManager::ResourceValueChanged.Remove(this, &ResourcesWidget::HandleResourceChanged);
}

void ResourcesWidget::Init() {
  auto resources = ResourcesManager::Instance();
  if (resources == nullptr) throw Engine::MissingReferenceError("there is no resources manager");
  SetValue(resources->GetResource(m_resource), false);
}

void ResourcesWidget::HandleResourceChanged(const std::string& resource, std::int64_t newAmmount) {
  // The event is shared by all resources, so other ids are dropped here.
  if (resource == m_resource) SetValue(newAmmount, true);
}

void ResourcesWidget::Write(std::int64_t shown) {
  ShowMoney(*m_currentValue, m_resourcePrefix, shown, m_resourceSuffix);
}

}  // namespace PlumekGameplay

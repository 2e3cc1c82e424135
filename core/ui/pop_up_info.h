#pragma once
/// The information pop-up: a message with a body text that the caller may replace.

#include <string>

#include "core/ui/pop_up_base.h"

namespace PlumekCore::UI {

class PopUpInfo : public PopUpBase {
public:
  static void DescribeFields(Engine::FieldList<PopUpInfo>& f) { f.Field("m_bodyText", &PopUpInfo::m_bodyText); }

  /// Replaces the body text unless `bodyTextOverride` is empty or there is no body label.
  void Init(const std::string& bodyTextOverride);
  /// The text last given to the body label ("" while the template's own text stands).
  const std::string& BodyTextOverride() const { return m_appliedText; }

  Engine::Ref<Engine::Component> m_bodyText;  ///< The body's text label.

private:
  std::string m_appliedText;
};

/// A pop-up that waits for the network: checks once per second of frame time and closes itself
/// when the device is out of airplane mode. The back key never closes it.
class PopUpForceConnection : public PopUpBase {
public:
  static constexpr float CHECK_TIME = 1.0f;  ///< Seconds between two checks.

  static void DescribeFields(Engine::FieldList<PopUpForceConnection>& f) {
    f.Field("m_autoCloseWhenConnection", &PopUpForceConnection::m_autoCloseWhenConnection);
  }

  bool AllowHardBackButtonPress() override { return false; }
  void OnUpdate() override;

  bool m_autoCloseWhenConnection = true;  ///< Designer data; the pop-up closes regardless.

private:
  float m_timer = CHECK_TIME;
};

}  // namespace PlumekCore::UI

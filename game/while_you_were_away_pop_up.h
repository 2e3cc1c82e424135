#pragma once
/// The pop-up of the earnings made while the application was away: the upgrade manager opens it
/// on a resume after more than a minute and configures it with the seconds away. It shows the
/// amount (OFFLINE benefit × whole minutes) and pays it into the bank when collected.
///
/// The amount is a single-precision float; the label and the payment both use the nearest whole
/// number (a half goes to the even neighbour), so what is shown is what is paid: 2.5 shows and
/// pays $2, 7.5 shows and pays $8. Closing it any other way pays nothing.

#include <cstdint>

#include "core/ui/pop_up_base.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

class WhileYouWereAwayPopUp : public PlumekCore::UI::PopUpBase {
public:
  /// The resource path of the pop-up's template.
  static constexpr const char* RESOURCE_PATH = "Prefabs/WhileYouWereAwayPopUp";

  /// Shows the amount (designer data).
  Engine::Ref<Engine::Text> m_amountUI;

  /// Designer field: "m_amountUI" ({"ref"}).
  static void DescribeFields(Engine::FieldList<WhileYouWereAwayPopUp>& f);

  /// `time` is the time away in seconds; only whole minutes earn (a negative time earns nothing
  /// more than its minutes, which the upgrade manager never passes).
  void Configure(int time);
  /// Bound to the collect control: pays the amount once and closes the pop-up.
  void OnCollectPressed();

  /// The amount earned while away, in money units (fractional).
  float Amount() const { return m_amount; }
  /// The whole money units `amount` pays: nearest, halves to even, clamped to the balance's range.
  static std::int64_t PaidAmount(float amount);

private:
  float m_amount = 0.0f;
  bool m_collected = false;
};

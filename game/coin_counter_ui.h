#pragma once
/// A placeholder of the heads-up display: takes the text label of its own object on its first
/// frame and shows nothing (the money is shown by the balance widget).

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

class CoinCounterUI : public Engine::Component {
public:
  /// The label of this object, taken on the first frame; none when the object has no label.
  Engine::Ref<Engine::Text> coinText;

  /// Designer field: "coinText" (overwritten on the first frame).
  static void DescribeFields(Engine::FieldList<CoinCounterUI>& f);

  /// Takes the label of its own object.
  void OnFirstFrame() override;
};

#pragma once
/// Types a message into a label one character at a time, m_letterPause seconds apart, with the
/// Talk sound on alternate characters. A short tag pair such as <b>word</b> appears whole, in one
/// step, when the label reads rich text; longer tags are typed character by character.
///
///   writer->SetText("Hi <b>you</b>!", [this] { ShowContinue(); });

#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class TextWriter : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<TextWriter>& f);

  /// Stops any typing, empties the label and types `text`; `callback` runs when all is typed.
  void SetText(const std::string& text, std::function<void()> callback);
  /// Stops typing and shows the whole message; the stopped typing's callback does not run.
  void FinishMessage();
  /// Empties the label; typing in progress goes on from where it was.
  void ClearMessage();
  /// The typing routine over the message as it stands when it starts.
  Engine::Routine TypeText(std::function<void()> callback);
  bool IsTyping() const { return static_cast<bool>(m_typing); }

  void OnCreated() override;

  // Designer data.
  float m_letterPause = 0.015f;  ///< Seconds between characters.
  std::string m_message;  ///< The message typed.
  Engine::Ref<Engine::Text> m_textComp;  ///< Label typed into; none: the label on this object.
  bool m_sound = false;  ///< Alternation state of the typing sound (true: the next character sounds).

private:
  Engine::RoutineHandle m_typing;
};

/// The characters (UTF-8 sequences of one code point each) of a text.
std::vector<std::string> SplitCharacters(const std::string& text);

}  // namespace PlumekGameplay

/*
 * Types a message into a label with a routine that appends one piece, then waits. The label's own
 * text holds the progress, since each step reads it back and adds to it. m_typing is the handle of
 * the current routine; starting a new text or finishing early stops that routine first, so two
 * never write to the label together.
 */
#include "gameplay/typewriter/text_writer.h"

#include "audio/audio_sound_list.h"
#include "core/umbrella/umbrella.h"
#include "core/utils/utf8.h"
#include "platform/scene/game_object.h"

namespace PlumekGameplay {

std::vector<std::string> SplitCharacters(const std::string& text) {
  std::vector<std::string> chars;
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  for (const unsigned char* p = begin; p < end;) {
    char32_t cp;
    // n is the byte length of one character, so "aé" splits into pieces of 1 and 2 bytes; it must
    // be above zero for the loop to advance.
    std::size_t n = PlumekCore::Utils::Utf8::Decode(p, end, cp);
    chars.emplace_back(reinterpret_cast<const char*>(p), n);
    p += n;
  }
  return chars;
}

void TextWriter::DescribeFields(Engine::FieldList<TextWriter>& f) {
  f.Field("m_letterPause", &TextWriter::m_letterPause);
  f.Field("m_message", &TextWriter::m_message);
  f.Field("m_textComp", &TextWriter::m_textComp);
  f.Field("m_sound", &TextWriter::m_sound);
}

void TextWriter::OnCreated() {
  if (!m_textComp) m_textComp = GetComponent<Engine::Text>();
}

void TextWriter::SetText(const std::string& text, std::function<void()> callback) {
  if (m_typing) StopRoutine(m_typing);
  m_textComp->SetText("");
  // Stored before the routine is created, because TypeText splits m_message when it starts.
  m_message = text;
  m_typing = StartRoutine(TypeText(std::move(callback)));
}

void TextWriter::FinishMessage() {
  if (m_typing) StopRoutine(m_typing);
  m_typing = {};
  m_textComp->SetText(m_message);
}

void TextWriter::ClearMessage() { m_textComp->SetText(""); }

Engine::Routine TextWriter::TypeText(std::function<void()> callback) {
  const std::vector<std::string> chars = SplitCharacters(m_message);
  const size_t n = chars.size();
  size_t i = 0;
  while (i < n) {
    Engine::Text& label = m_textComp.Checked();
    std::string text = label.GetText() + chars[i];
    // For "<b>hi</b>!" the search finds the closing tag at j = 5, appends characters 1 to 8 and
    // sets i to 8, so "!" comes next. Without a closing tag only "<" is added.
    if (chars[i] == "<" && label.m_richText && i + 2 < n && chars[i + 2] == ">") {
      const std::string& a = chars[i + 1];
      for (size_t j = i + 3; j + 3 < n; ++j) {
        if (chars[j] == "<" && chars[j + 1] == "/" && chars[j + 2] == a) {
          for (size_t k = i + 1; k <= j + 3; ++k) text += chars[k];
          i = j + 3;
          break;
        }
      }
    }
    label.SetText(std::move(text));
    if (m_sound) {
      PlumekCore::Umbrella::AudioAccess* audio = PlumekCore::Umbrella::Instance().Audio();
      if (audio != nullptr && audio->AudioSoundList() != nullptr)
        audio->PlaySFX(audio->AudioSoundList()->Talk, 0, true, false, {}, 2, 1.0f);
    }
    m_sound = !m_sound;
    // The wait also follows the last character, so the callback comes one pause after it.
    co_await Engine::WaitSeconds{m_letterPause};
    ++i;
  }
  // Cleared before the callback, so a SetText call inside it neither stops this routine nor loses
  // its new handle.
  m_typing = {};
  if (callback) callback();
}

}  // namespace PlumekGameplay

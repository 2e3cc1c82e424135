// Generates the game's sound clips as small mono WAV files (deterministic: the same bytes on
// every run).
//
//   gen_sounds assets/Audio
//
// Effects are 16-bit at 22 050 Hz; the main music is a seamless 64-second piece in four sections
// (16-bit), the menu bed a 4-second loop stored at 8 bits. Every clip is built from a few
// enveloped oscillators and filtered noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace {

constexpr int RATE = 22050;
constexpr double TAU = 2.0 * std::numbers::pi;

enum class Wave { SINE, SQUARE, TRIANGLE, SAW };

double Oscillator(Wave wave, double phase) {  // phase in cycles
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::SINE: return std::sin(TAU * p);
    case Wave::SQUARE: return p < 0.5 ? 0.6 : -0.6;  // squares are loud; keep them level with sines
    case Wave::TRIANGLE: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::SAW: return 2.0 * p - 1.0;
  }
  return 0.0;
}

// A mix buffer; with `wrap` set, whatever runs past the end comes in again at the start, so a
// loop has no seam.
struct Mix {
  std::vector<double> s;
  bool wrap = false;
  explicit Mix(double seconds, bool loop = false)
      : s(static_cast<size_t>(std::lround(seconds * RATE)), 0.0), wrap(loop) {}
  void Add(size_t i, double v) {
    if (i < s.size()) s[i] += v;
    else if (wrap) s[i % s.size()] += v;
  }
};

// One note: frequency glides exponentially from `from` to `to`; attack then exponential decay.
struct Note {
  double start = 0.0, length = 0.1;
  double from = 440.0, to = 440.0;
  Wave wave = Wave::SINE;
  double amplitude = 0.5;
  double attack = 0.005;
  double decay = 0.1;       // time constant of the fall after the attack, seconds
  double overtone = 0.0;    // level of the octave above, for bell-like notes
};

void AddNote(Mix& mix, const Note& n) {
  const size_t first = static_cast<size_t>(n.start * RATE);
  const size_t count = static_cast<size_t>(n.length * RATE);
  double phase = 0.0;
  for (size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / RATE;
    const double f = n.from * std::pow(n.to / n.from, t / n.length);
    phase += f / RATE;
    const double env = (t < n.attack ? t / n.attack : std::exp(-(t - n.attack) / n.decay)) *
                       std::min(1.0, (n.length - t) * 200.0);  // 5 ms fade: no click at the end
    const double v = Oscillator(n.wave, phase) + n.overtone * std::sin(TAU * 2.0 * phase);
    mix.Add(first + k, n.amplitude * env * v);
  }
}

// Noise through a one-pole low-pass whose cutoff follows `cutoff(t)`, shaped by `envelope(t)`.
void AddNoise(Mix& mix, double start, double length, double amplitude,
              const std::function<double(double)>& cutoff, const std::function<double(double)>& envelope,
              uint32_t seed) {
  uint32_t state = seed;
  double low = 0.0;
  const size_t first = static_cast<size_t>(start * RATE);
  const size_t count = static_cast<size_t>(length * RATE);
  for (size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / RATE;
    state = state * 1664525u + 1013904223u;
    const double white = static_cast<double>(state >> 8) / (1u << 23) - 1.0;
    const double a = 1.0 - std::exp(-TAU * cutoff(t) / RATE);
    low += a * (white - low);
    mix.Add(first + k, amplitude * envelope(t) * low);
  }
}

Engine::AudioClipPtr Finish(const Mix& mix, const std::string& name, double peak) {
  double highest = 1e-9;
  for (double v : mix.s) highest = std::max(highest, std::abs(v));
  std::vector<int16_t> samples(mix.s.size());
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(std::lround(mix.s[i] / highest * peak * 32767.0));
  return Engine::AudioClip::FromSamples(name, RATE, 1, std::move(samples));
}

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Engine::AudioClipPtr Shot() {  // a short bright "pew" with a puff of noise
  Mix m(0.14);
  AddNote(m, {0.0, 0.14, 1400.0, 260.0, Wave::SQUARE, 0.5, 0.002, 0.05});
  AddNoise(m, 0.0, 0.06, 0.6, [](double) { return 6000.0; }, [](double t) { return std::exp(-t / 0.015); }, 7);
  return Finish(m, "Shot", 0.8);
}

Engine::AudioClipPtr ShotEnd() {  // the cannon winding down
  Mix m(0.3);
  AddNote(m, {0.0, 0.3, 520.0, 130.0, Wave::TRIANGLE, 0.6, 0.01, 0.12});
  AddNote(m, {0.0, 0.3, 1040.0, 260.0, Wave::SINE, 0.2, 0.01, 0.08});
  return Finish(m, "ShotEnd", 0.7);
}

Engine::AudioClipPtr CubeHit() {  // a dull knock
  Mix m(0.09);
  AddNote(m, {0.0, 0.09, 260.0, 140.0, Wave::SINE, 0.8, 0.001, 0.025});
  AddNoise(m, 0.0, 0.04, 0.7, [](double) { return 2500.0; }, [](double t) { return std::exp(-t / 0.008); }, 11);
  return Finish(m, "CubeHit", 0.8);
}

Engine::AudioClipPtr Coin() {  // two quick rising chimes
  Mix m(0.35);
  AddNote(m, {0.0, 0.08, Hz(83), Hz(83), Wave::SQUARE, 0.5, 0.002, 0.06});
  AddNote(m, {0.07, 0.28, Hz(88), Hz(88), Wave::SQUARE, 0.5, 0.002, 0.09});
  return Finish(m, "Coin", 0.7);
}

Engine::AudioClipPtr Upgrade() {  // a bright arpeggio up to the octave
  Mix m(0.75);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    AddNote(m, {i * 0.08, 0.75 - i * 0.08, Hz(notes[i]), Hz(notes[i]), Wave::SINE, 0.45, 0.004, 0.18, 0.35});
  return Finish(m, "Upgrade", 0.8);
}

Engine::AudioClipPtr ButtonClick() {  // the automatic sound of every press
  Mix m(0.05);
  AddNote(m, {0.0, 0.05, 2200.0, 1600.0, Wave::SINE, 0.8, 0.0005, 0.008});
  return Finish(m, "ButtonClick", 0.6);
}

Engine::AudioClipPtr ButtonPositive() {
  Mix m(0.16);
  AddNote(m, {0.0, 0.16, 660.0, 990.0, Wave::TRIANGLE, 0.7, 0.003, 0.06});
  return Finish(m, "ButtonPositive", 0.7);
}

Engine::AudioClipPtr ButtonNegative() {  // closing a pop-up
  Mix m(0.18);
  AddNote(m, {0.0, 0.18, 440.0, 280.0, Wave::TRIANGLE, 0.7, 0.003, 0.07});
  return Finish(m, "ButtonNegative", 0.7);
}

Engine::AudioClipPtr PopUp() {  // a whoosh: noise whose brightness rises and falls
  Mix m(0.4);
  AddNoise(m, 0.0, 0.4, 1.0, [](double t) { return 300.0 + 3500.0 * std::sin(std::numbers::pi * t / 0.4); },
           [](double t) { return std::pow(std::sin(std::numbers::pi * t / 0.4), 2.0); }, 23);
  return Finish(m, "PopUp", 0.6);
}

// The rocket: a rising whoosh for its half-second flight, then a low boom where it bursts.
Engine::AudioClipPtr Rocket() {
  Mix m(1.4);
  AddNoise(m, 0.0, 0.5, 0.7, [](double t) { return 600.0 + 5000.0 * t / 0.5; },
           [](double t) { return std::min(1.0, t / 0.1) * (0.4 + 0.6 * t / 0.5); }, 41);
  AddNote(m, {0.0, 0.5, 220.0, 880.0, Wave::SAW, 0.12, 0.02, 0.6});
  AddNoise(m, 0.5, 0.9, 1.0, [](double t) { return 2400.0 * std::exp(-t / 0.18) + 150.0; },
           [](double t) { return std::exp(-t / 0.22); }, 43);
  AddNote(m, {0.5, 0.8, 110.0, 38.0, Wave::SINE, 0.9, 0.003, 0.25});
  return Finish(m, "Rocket", 0.9);
}

Engine::AudioClipPtr Talk() {  // one typed character
  Mix m(0.04);
  AddNote(m, {0.0, 0.04, 820.0, 760.0, Wave::SQUARE, 0.6, 0.001, 0.012});
  return Finish(m, "Talk", 0.45);
}

Engine::AudioClipPtr NewRecord() {  // a short fanfare
  Mix m(1.0);
  const int notes[] = {67, 72, 76, 79};
  const double starts[] = {0.0, 0.12, 0.24, 0.36};
  for (int i = 0; i < 4; ++i)
    AddNote(m, {starts[i], i == 3 ? 0.64 : 0.14, Hz(notes[i]), Hz(notes[i]), Wave::SAW, 0.3, 0.005,
                i == 3 ? 0.3 : 0.1, 0.3});
  AddNote(m, {0.36, 0.64, Hz(64), Hz(64), Wave::TRIANGLE, 0.25, 0.01, 0.3});
  return Finish(m, "NewRecord", 0.8);
}

// The music: 64 seconds at 120 beats a minute in four sections of eight bars, so an hour of play
// hears each part about once a minute rather than a four-second loop 900 times:
//   A  the theme: C Am F G, bass on every beat, kick on one and three, the tune in eighths;
//   B  the lift: F G Em Am, the tune an octave up and busier, hats on every eighth;
//   C  the breather: Am F C G, no drums, the pad and a slow arpeggio, the bass held;
//   D  the return: the theme's chords with a second voice under the tune and a fill into A.
// Each section's tune is drawn from its chord tones and the C major scale by a fixed seed, so
// the piece is the same on every run. Stored at 16 bits: the quiet breather needs the depth.
Engine::AudioClipPtr MusicMain() {
  const double beat = 0.5, bar = 4 * beat;
  const int bars = 8, sections = 4;
  Mix m(sections * bars * bar, /*loop=*/true);
  const int progressions[sections][4][3] = {
      {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
      {{53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64}},
      {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}},
      {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
  const int scale[7] = {0, 2, 4, 5, 7, 9, 11};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 16) % n;
  };
  for (int section = 0; section < sections; ++section) {
    const bool drums = section != 2;
    // The tune of a section is two bars long, played four times over its chords with the
    // chord's tones swapped in, so it is recognisable without repeating note for note.
    int motif[16];
    for (int& step : motif) step = static_cast<int>(next(7));
    for (int b = 0; b < bars; ++b) {
      const double start = (section * bars + b) * bar;
      const int* chord = progressions[section][b % 4];
      // Pad: the chord held over the bar, softer in the breather's absence of drums.
      for (int k = 0; k < 3; ++k)
        AddNote(m, {start, bar, Hz(chord[k]), Hz(chord[k]), Wave::SINE, section == 2 ? 0.10 : 0.07, 0.15, 2.5, 0.12});
      // Bass.
      if (section == 2) {
        AddNote(m, {start, bar, Hz(chord[0] - 24), Hz(chord[0] - 24), Wave::TRIANGLE, 0.4, 0.05, 1.5});
      } else {
        for (int k = 0; k < 4; ++k) {
          const int note = chord[0] - 24 + (k == 3 && section == 1 ? 7 : 0);
          AddNote(m, {start + k * beat, beat * 0.85, Hz(note), Hz(note), Wave::TRIANGLE, 0.45, 0.008, 0.22});
        }
      }
      // Tune.
      const int octave = section == 1 ? 84 : 72;
      const int steps = section == 2 ? 4 : 8;
      for (int k = 0; k < steps; ++k) {
        const int m16 = motif[(b % 2) * 8 + k * (8 / steps)];
        // On the strong eighths the tune lands on a chord tone; between them it walks the scale.
        const int note = k % 2 == 0 ? chord[m16 % 3] + (octave - 60) : octave + scale[m16] - 12;
        const double length = (section == 2 ? 2 : 1) * beat / 2;
        if (section == 0 && k == 7 && b % 2 == 1) continue;  // a breath at the end of each phrase
        AddNote(m, {start + k * length, length * 0.8, Hz(note), Hz(note), section == 2 ? Wave::SINE : Wave::TRIANGLE,
                    section == 1 ? 0.10 : 0.13, 0.005, 0.14});
        if (section == 3 && k % 2 == 0)
          AddNote(m, {start + k * length, length * 1.6, Hz(note - 5), Hz(note - 5), Wave::SINE, 0.07, 0.01, 0.3});
      }
      if (section == 2)  // the breather's slow arpeggio
        for (int k = 0; k < 4; ++k)
          AddNote(m, {start + k * beat, beat * 0.9, Hz(chord[k % 3] + 12), Hz(chord[k % 3] + 12), Wave::TRIANGLE, 0.06,
                      0.004, 0.2});
      if (!drums) continue;
      for (int k = 0; k < 4; ++k) {
        if (k % 2 == 0) AddNote(m, {start + k * beat, 0.18, 120.0, 45.0, Wave::SINE, 0.7, 0.002, 0.07});
        const int hats = section == 1 ? 2 : 1;
        for (int h = 0; h < hats; ++h)
          AddNoise(m, start + k * beat + (hats == 1 ? beat / 2 : h * beat / 2), 0.05, 0.2, [](double) { return 9000.0; },
                   [](double t) { return std::exp(-t / 0.012); }, 100u + static_cast<uint32_t>(b * 8 + k * 2 + h));
      }
      // A snare fill into the next section.
      if (b == bars - 1)
        for (int k = 0; k < 4; ++k)
          AddNoise(m, start + 2 * beat + k * beat / 2, 0.12, 0.35, [](double) { return 3000.0; },
                   [](double t) { return std::exp(-t / 0.04); }, 900u + static_cast<uint32_t>(section * 4 + k));
    }
  }
  return Finish(m, "MusicMain", 0.6);
}

// The menu bed: a quieter loop of two long pad chords under a plucked arpeggio, one chord a bar,
// for screens away from the belt.
Engine::AudioClipPtr MusicMenu() {
  const double beat = 0.5;
  Mix m(8 * beat, /*loop=*/true);
  const int chords[2][3] = {{57, 60, 64}, {53, 57, 62}};
  for (int c = 0; c < 2; ++c) {
    const double start = c * 4 * beat;
    for (int note : chords[c])
      AddNote(m, {start, 4 * beat, Hz(note), Hz(note), Wave::SINE, 0.12, 0.3, 1.6, 0.1});
    AddNote(m, {start, 4 * beat, Hz(chords[c][0] - 24), Hz(chords[c][0] - 24), Wave::TRIANGLE, 0.35, 0.05, 1.2});
    for (int k = 0; k < 8; ++k) {
      const int note = chords[c][k % 3] + (k >= 3 ? 12 : 0);
      AddNote(m, {start + k * beat * 0.5, beat * 0.45, Hz(note), Hz(note), Wave::TRIANGLE, 0.12, 0.004, 0.1});
    }
  }
  return Finish(m, "MusicMenu", 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct Item {
    Engine::AudioClipPtr (*make)();
    int bits;
  } items[] = {{Shot, 16},         {ShotEnd, 16},       {CubeHit, 16}, {Coin, 16},
               {Upgrade, 16},      {ButtonClick, 16},   {ButtonPositive, 16},
               {ButtonNegative, 16}, {PopUp, 16},       {Talk, 16},    {NewRecord, 16}, {Rocket, 16},
               {MusicMain, 16},     {MusicMenu, 8}};
  for (const Item& item : items) {
    const Engine::AudioClipPtr clip = item.make();
    const std::filesystem::path file = dir / (clip->Name() + ".wav");
    if (Engine::Status s = Engine::WriteWav(file, *clip, item.bits); !s) {
      std::fprintf(stderr, "gen_sounds: %s\n", s.Error().c_str());
      return 1;
    }
    std::printf("%-22s %6.3f s %7ju bytes\n", file.filename().string().c_str(), clip->Length(),
                static_cast<uintmax_t>(std::filesystem::file_size(file)));
  }
  return 0;
}

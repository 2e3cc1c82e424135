// Turns an autoplay report's "timeline" (one sample per game minute) into the balance table and
// plot of docs/balance.md.
//
//   balance_plot REPORT.json PLOT.png > table.md
//
// The plot has two panels on a shared time axis: the money earned so far (the balance plus what
// the upgrades bought cost) and the balance itself above, the three upgrade levels below. The
// table lists, per minute, the balance, the money earned, the levels and the purchases.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr int WIDTH = 900;
constexpr int HEIGHT = 640;
// If the font can't be opened the plot is still written, without any text.
constexpr const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Colour {
  uint8_t r, g, b;
};

// An RGB image in memory, three bytes per pixel, row after row from the top, starting out white.
// The font is borrowed: main opens and closes it.
struct Canvas {
  std::vector<uint8_t> rgb = std::vector<uint8_t>(static_cast<size_t>(WIDTH) * HEIGHT * 3, 255);
  TTF_Font* font = nullptr;

  // Drops points outside the image, so lines may cross the edge without a check of their own.
  void Dot(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * WIDTH + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  void Line(double x0, double y0, double x1, double y1, Colour c, int thickness = 1) {
    // One step more than the longer side in pixels, so neighbouring dots are at most a pixel apart
    // and the line has no holes. The added 1 also avoids a division by zero when both ends are the
    // same point.
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
      const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      // The half width is an integer division: thickness 1 gives a single dot and 3 gives a 3 by 3
      // square, but 2 also gives 3 by 3.
      for (int dy = -(thickness / 2); dy <= thickness / 2; ++dy)
        for (int dx = -(thickness / 2); dx <= thickness / 2; ++dx) Dot(x + dx, y + dy, c);
    }
  }
  // The point is the text's top left corner, or its top right corner when right is true, which
  // lines up the numbers beside an axis.
  void Text(const std::string& text, int x, int y, Colour c, bool right = false) {
    if (font == nullptr || text.empty()) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (s == nullptr) return;
    // Fixes the byte order in memory to red, green, blue, alpha, which the pixel loop reads by
    // index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (rgba == nullptr) return;
    if (right) x -= rgba->w;
    for (int j = 0; j < rgba->h; ++j) {
      for (int i = 0; i < rgba->w; ++i) {
        // Rows are pitch bytes apart, which may be more than four times the width.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + j * rgba->pitch + i * 4;
        const int px = x + i, py = y + j;
        if (px < 0 || py < 0 || px >= WIDTH || py >= HEIGHT || p[3] == 0) continue;
        uint8_t* d = &rgb[(static_cast<size_t>(py) * WIDTH + px) * 3];
        // Blends by the glyph's alpha. A black pixel with alpha 128 on white gives (0 * 128 + 255
        // * 127) / 255 = 127, so the edges of letters stay smooth.
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((p[k] * p[3] + d[k] * (255 - p[3])) / 255);
      }
    }
    SDL_FreeSurface(rgba);
  }
};

// A panel: pixel box and value ranges.
struct Panel {
  int left, top, right, bottom;
  double tMax, vMax;
  double X(double t) const { return left + (right - left) * t / tMax; }
  // Image rows grow downwards, so values are measured up from the bottom. With top 50 and bottom
  // 330, half of vMax lands on row 190. Both maxima must be above zero.
  double Y(double v) const { return bottom - (bottom - top) * v / vMax; }
};

// Rounds range / ticks up to 1, 2, 5 or 10 times a power of ten, so an axis gets at most that many
// intervals. For 1050 and 5 the raw step is 210, the power 100, and 200 is too small, so the step
// is 500. The range must be positive, because of the logarithm.
double NiceStep(double range, int ticks) {
  const double raw = range / ticks;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * mag) return m * mag;
  return 10.0 * mag;
}

std::string Thousands(int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // "1234567" gets them at i = 1 and i = 4 and becomes "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return (v < 0 ? "-" : "") + out;
}

// The grid is drawn before the two axis lines, so that these stay dark where they meet.
void Axes(Canvas& c, const Panel& p, const std::string& title, bool timeLabels) {
  const Colour grid{225, 228, 234}, ink{60, 64, 72};
  const double vStep = NiceStep(p.vMax, 5);
  // The small tolerance keeps the last grid line when repeated addition overshoots the maximum by
  // a rounding error.
  for (double v = 0; v <= p.vMax + 1e-9; v += vStep) {
    c.Line(p.left, p.Y(v), p.right, p.Y(v), grid);
    c.Text(Thousands(static_cast<int64_t>(std::lround(v))), p.left - 8, static_cast<int>(p.Y(v)) - 8, ink, true);
  }
  const double tStep = NiceStep(p.tMax, 10);
  for (double t = 0; t <= p.tMax + 1e-9; t += tStep) {
    c.Line(p.X(t), p.top, p.X(t), p.bottom, grid);
    char label[32];
    // Short runs have steps under a minute, such as 0.2 for a two-minute run, and need the decimal
    // to tell the labels apart.
    std::snprintf(label, sizeof label, tStep >= 1.0 ? "%.0f" : "%.1f", t);
    if (timeLabels) c.Text(label, static_cast<int>(p.X(t)) - 6, p.bottom + 6, ink);
  }
  c.Line(p.left, p.bottom, p.right, p.bottom, ink);
  c.Line(p.left, p.top, p.left, p.bottom, ink);
  c.Text(title, p.left + 8, p.top - 24, ink);
}

// The report's objects list upgrades by name; the buttons' order reads better, the rest after it.
void InButtonOrder(std::vector<std::string>& upgrades) {
  const std::vector<std::string> buttons{"SIZE", "FIRE_RATIO", "OFFLINE"};
  // A name that isn't a button gets rank 3, the distance to the end. Such names tie, and the
  // stable sort keeps them in their incoming order after the buttons.
  auto rank = [&](const std::string& name) { return std::find(buttons.begin(), buttons.end(), name) - buttons.begin(); };
  std::stable_sort(upgrades.begin(), upgrades.end(), [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
}

}  // namespace

// The pacing targets over several runs: one row per run (SEED=REPORT.json arguments), from the
// report's purchase times. A gap is the time since the previous purchase (the first one's since
// the start); the longest gap of the first fifteen minutes also counts the wait still running
// at minute 15.
int Targets(int argc, char** argv) {
  std::cout << "| seed | first purchase, s | purchases in 5 min | mean gap 0-5 min, s | longest gap 0-15 min, s |"
               " mean gap per 5 min (0-5, 5-10, ... 25-30), s | purchases in 30 min | levels at the end |\n";
  std::cout << "|---:|---:|---:|---:|---:|---|---:|---|\n";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // The first "=" splits the seed from the path. Without one, the whole argument is the path and
    // the run's position, counted from 1, stands in for the seed.
    const size_t eq = arg.find('=');
    const std::string seed = eq == std::string::npos ? std::to_string(i - 1) : arg.substr(0, eq);
    nlohmann::json report;
    try {
      std::ifstream in(eq == std::string::npos ? arg : arg.substr(eq + 1));
      report = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
      std::cerr << arg << ": not a report: " << e.what() << '\n';
      // Stops at the first unreadable report. Rows of earlier runs are already printed by then.
      return 1;
    }
    std::vector<double> times = report.value("autoplay_purchase_times", std::vector<double>{});
    const double length = report.value("game_seconds", 0.0);
    auto fixed = [](double v, int digits) {
      std::ostringstream out;
      out.setf(std::ios::fixed);
      out.precision(digits);
      out << v;
      return out.str();
    };
    double previous = 0.0, longest15 = 0.0, sum5 = 0.0;
    int count5 = 0;
    // A run of 1800 s plus its closing frame has six spans, not seven.
    std::vector<double> windowSum(static_cast<size_t>(std::max(1.0, std::ceil(length / 300.0 - 0.01))), 0.0);
    std::vector<int> windowCount(windowSum.size(), 0);
    // Relies on ascending times. Purchases at 30, 90 and 240 s give gaps of 30, 60 and 150, so the
    // mean for the first five minutes is 240 / 3 = 80.
    for (double t : times) {
      const double gap = t - previous;
      if (t <= 300.0) sum5 += gap, ++count5;
      if (t <= 900.0) longest15 = std::max(longest15, gap);
      // A gap belongs to the window in which it ends. Subtracting 1e-9 puts a purchase at exactly
      // 300 s in the first window, in line with the t <= 300 test above. The outer limit puts
      // later purchases in the last window, and there is at least one window even for a length of
      // 0.
      const size_t w = std::min(windowSum.size() - 1, static_cast<size_t>(std::max(0.0, (t - 1e-9) / 300.0)));
      windowSum[w] += gap, ++windowCount[w];
      previous = t;
    }
    double last15 = 0.0;
    for (double t : times)
      if (t <= 900.0) last15 = t;
    // The open wait counts only if the run reached minute 15. With the last purchase at 700 s it
    // adds a candidate of 200 s; with no purchase at all it is the full 900 s.
    if (length >= 900.0) longest15 = std::max(longest15, 900.0 - last15);
    std::string windows;
    for (size_t w = 0; w < windowSum.size(); ++w)
      windows += (w > 0 ? ", " : "") + (windowCount[w] > 0 ? fixed(windowSum[w] / windowCount[w], 0) : std::string("-"));
    const auto& levels = report.contains("levels") ? report["levels"] : nlohmann::json::object();
    std::cout << "| " << seed << " | " << (times.empty() ? std::string("-") : fixed(times.front(), 1)) << " | " << count5
              << " | " << (count5 > 0 ? fixed(sum5 / count5, 1) : std::string("-")) << " | " << fixed(longest15, 0)
              << " | " << windows << " | " << times.size() << " |";
    // Every level the report names, so a new upgrade type shows up here without a change.
    std::vector<std::string> names;
    // The JSON library hands out the keys in alphabetical order, so they are sorted into button
    // order next.
    for (auto it = levels.begin(); it != levels.end(); ++it) names.push_back(it.key());
    InButtonOrder(names);
    const char* separator = " ";
    for (const std::string& name : names) {
      std::cout << separator << name << " " << levels[name].get<int>();
      separator = ", ";
    }
    std::cout << " |\n";
  }
  return 0;
}

int main(int argc, char** argv) {
  // Tested before the argument count, because --targets with a single report also makes three
  // arguments and would otherwise be taken for a report's path.
  if (argc >= 3 && std::string(argv[1]) == "--targets") return Targets(argc, argv);
  if (argc != 3) {
    std::cerr << "usage: balance_plot REPORT.json PLOT.png\n"
                 "       balance_plot --targets SEED=REPORT.json...\n";
    return 2;
  }
  nlohmann::json report;
  try {
    std::ifstream in(argv[1]);
    report = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": not a report: " << e.what() << '\n';
    return 1;
  }
  // Two samples are the least that give a line to draw, and the code below reads the last row
  // without checking for an empty list.
  if (!report.contains("timeline") || !report["timeline"].is_array() || report["timeline"].size() < 2) {
    std::cerr << argv[1] << ": timeline: expected at least two samples (run with --autoplay for two minutes or more)\n";
    return 1;
  }
  // The upgrades are the report's own level names: a new upgrade type shows up here without a
  // change.
  std::vector<std::string> upgrades;
  // Looks through every sample, not just the first, so an upgrade that appears later in the run
  // still gets a column.
  for (const auto& s : report["timeline"])
    if (s.contains("levels") && s["levels"].is_object())
      for (auto it = s["levels"].begin(); it != s["levels"].end(); ++it)
        if (std::find(upgrades.begin(), upgrades.end(), it.key()) == upgrades.end()) upgrades.push_back(it.key());
  InButtonOrder(upgrades);
  // One sample of the timeline. The levels stand in the order of the upgrades list, and the table,
  // the legend and the plot all index them that way.
  struct Row {
    double minutes;
    int64_t money, earned;
    std::vector<int> levels;
    int purchases;
  };
  std::vector<Row> rows;
  for (const auto& s : report["timeline"]) {
    Row r{};
    r.minutes = s.value("t", 0.0) / 60.0;
    r.money = s.value("money", int64_t{0});
    // A sample without "earned" falls back to its balance, so the two curves coincide there.
    r.earned = s.value("earned", r.money);
    const auto& levels = s.contains("levels") ? s["levels"] : nlohmann::json::object();
    // An upgrade missing from this sample counts as level 0, which keeps each row as long as the
    // upgrades list.
    for (const std::string& name : upgrades) r.levels.push_back(levels.value(name, 0));
    r.purchases = s.value("purchases", 0);
    rows.push_back(r);
  }

  std::cout << "| minute | balance | earned |";
  for (const std::string& name : upgrades) std::cout << " " << name << " |";
  std::cout << " purchases |\n|---:|---:|---:|";
  for (size_t i = 0; i < upgrades.size(); ++i) std::cout << "---:|";
  std::cout << "---:|\n";
  for (const Row& r : rows) {
    // Samples may lie slightly off the full minute; 119.98 s still prints as minute 2.
    std::cout << "| " << std::lround(r.minutes) << " | " << Thousands(r.money) << " | " << Thousands(r.earned) << " |";
    for (int level : r.levels) std::cout << " " << level << " |";
    std::cout << " " << r.purchases << " |\n";
  }

  Canvas canvas;
  if (TTF_Init() == 0) canvas.font = TTF_OpenFont(FONT, 14);
  // The lower limits here and on the next line keep the panel ranges above zero, even for a run in
  // which nothing was earned or bought.
  const double tMax = std::max(1.0, rows.back().minutes);
  double moneyMax = 10.0, levelMax = 1.0;
  for (const Row& r : rows) {
    // Takes the larger of balance and earned, so that both curves fit in the one panel.
    moneyMax = std::max<double>(moneyMax, static_cast<double>(std::max(r.money, r.earned)));
    for (int level : r.levels) levelMax = std::max<double>(levelMax, level);
  }
  // The buttons' colours, in the report's order; further upgrades take the greys.
  const Colour inks[] = {{67, 160, 71}, {244, 81, 30}, {30, 136, 229}, {120, 120, 130}, {170, 170, 180}};
  // Names for the legend, parallel to the colours above: the two lists must change together. From
  // the fifth upgrade on, the last entry is reused.
  const char* inkNames[] = {"green", "orange", "blue", "grey", "light grey"};
  std::string legend = "upgrade levels:";
  for (size_t i = 0; i < upgrades.size(); ++i)
    legend += (i > 0 ? ", " : " ") + upgrades[i] + " (" + inkNames[std::min(i, std::size(inkNames) - 1)] + ")";
  // Both panels have the same left, right and tMax, so a minute lies at the same x in each. The
  // extra 5 percent, and the extra level below, keep the curves off the top edge.
  Panel money{90, 50, WIDTH - 30, 330, tMax, moneyMax * 1.05};
  Panel levels{90, 390, WIDTH - 30, HEIGHT - 50, tMax, levelMax + 1};
  Axes(canvas, money, "money: earned so far (dark), balance (gold)", false);
  Axes(canvas, levels, legend.c_str(), true);
  canvas.Text("game minutes", WIDTH / 2 - 40, HEIGHT - 24, Colour{60, 64, 72});
  const Colour earnedInk{40, 48, 70}, moneyInk{233, 169, 12};
  for (size_t i = 1; i < rows.size(); ++i) {
    const Row& a = rows[i - 1];
    const Row& b = rows[i];
    canvas.Line(money.X(a.minutes), money.Y(a.earned), money.X(b.minutes), money.Y(b.earned), earnedInk, 3);
    // Drawn after the earned curve, so the balance stays visible where the two overlap.
    canvas.Line(money.X(a.minutes), money.Y(a.money), money.X(b.minutes), money.Y(b.money), moneyInk, 3);
    // Draws the old level flat up to the later sample and then a vertical jump, since levels
    // change in whole steps and a slope would suggest values between them. The offset is in
    // levels: 0.06 for the first upgrade, 0 for the second and -0.06 for the third.
    auto step = [&](int va, int vb, double offset, Colour ink) {
      canvas.Line(levels.X(a.minutes), levels.Y(va + offset), levels.X(b.minutes), levels.Y(va + offset), ink, 3);
      canvas.Line(levels.X(b.minutes), levels.Y(va + offset), levels.X(b.minutes), levels.Y(vb + offset), ink, 3);
    };
    // Small offsets keep equal levels apart.
    for (size_t u = 0; u < upgrades.size(); ++u)
      step(a.levels[u], b.levels[u], 0.06 - 0.06 * static_cast<double>(u), inks[std::min(u, std::size(inks) - 1)]);
  }
  // The font has to be closed before TTF_Quit shuts the library down.
  if (canvas.font != nullptr) TTF_CloseFont(canvas.font);
  TTF_Quit();
  // Returns 0 on failure. The last argument is the length of a row in bytes. The table has already
  // gone to standard output, so a failure here loses only the picture.
  if (!stbi_write_png(argv[2], WIDTH, HEIGHT, 3, canvas.rgb.data(), WIDTH * 3)) {
    std::cerr << argv[2] << ": cannot write the plot\n";
    return 1;
  }
  return 0;
}

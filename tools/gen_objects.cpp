// Builds the conveyor objects' templates from their descriptions (see tools/object_builder.h).
//
//   gen_objects [--counts] ASSET_ROOT OUTPUT_DIR tools/objects/Duck.json tools/objects/Car.json ...
//
// Each description NAME.json becomes OUTPUT_DIR/NAME.json. The output folder belongs to this tool: files
// there that no description produced any more are removed. A bad description stops the run with
// one line naming the file and the key, and leaves the earlier outputs as they were.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "tools/object_builder.h"

namespace fs = std::filesystem;

namespace {

bool WriteAtomically(const fs::path& file, const std::string& text, std::string& error) {
  fs::path temp = file;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary);
    out << text;
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);  // builds in several folders may run this at once: no half files
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: gen_objects ASSET_ROOT OUTPUT_DIR DESCRIPTION.json...\n";
    return 2;
  }
  // --counts first prints each object's cube count, for tuning a description's cube size.
  const bool counts = std::string(argv[1]) == "--counts";
  if (counts) {
    ++argv;
    --argc;
  }
  const fs::path assetRoot = argv[1];
  const fs::path outDir = argv[2];
  std::vector<std::pair<std::string, std::string>> outputs;  // name, file text
  for (int i = 3; i < argc; ++i) {
    const fs::path source = argv[i];
    std::ifstream in(source);
    if (!in) {
      std::cerr << source.string() << ": cannot be read\n";
      return 1;
    }
    nlohmann::json file;
    try {
      file = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
      std::cerr << source.string() << ": not JSON: " << e.what() << '\n';
      return 1;
    }
    auto description = Tools::ParseDescription(file);
    if (!description) {
      std::cerr << source.string() << ": " << description.Error() << '\n';
      return 1;
    }
    for (size_t p = 0; p < description->parts.size(); ++p) {
      const fs::path material = assetRoot / "Resources/Materials/Colours" / (description->parts[p].colour + ".json");
      if (!fs::exists(material)) {
        std::cerr << source.string() << ": parts[" << p << "].colour: no material " << material.string() << '\n';
        return 1;
      }
    }
    if (counts) std::cout << description->name << ": " << Tools::Voxelise(*description).size() << " cubes\n";
    auto built = Tools::BuildTemplate(*description);
    if (!built) {
      std::cerr << source.string() << ": " << built.Error() << '\n';
      return 1;
    }
    // The build lists its outputs by the descriptions' file names, so the two must agree.
    if (description->name != source.stem().string()) {
      std::cerr << source.string() << ": name: \"" << description->name << "\" differs from the file's name\n";
      return 1;
    }
    outputs.emplace_back(description->name, built->dump(1));
  }

  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "cannot create " << outDir.string() << ": " << ec.message() << '\n';
    return 1;
  }
  std::set<std::string> written;
  for (const auto& [name, text] : outputs) {
    std::string error;
    if (!WriteAtomically(outDir / (name + ".json"), text, error)) {
      std::cerr << error << '\n';
      return 1;
    }
    written.insert(name + ".json");
  }
  for (const auto& entry : fs::directory_iterator(outDir, ec))
    if (entry.path().extension() == ".json" && !written.count(entry.path().filename().string()))
      fs::remove(entry.path(), ec);
  return 0;
}

/*
 * Checks textures and materials as plain data, without a GL context. Textures are built from
 * stripes, raw bytes or image files, and their RGBA bytes are then read back with row 0 at the
 * bottom. Bad input is followed along two routes: wrong pixel data goes through the assert
 * handler, while a file that cannot be loaded comes back as a Result whose error names the path.
 * Temporary files are removed by the tests that write them.
 */
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/assert.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>

namespace Engine {
namespace {

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("texture_test_" + std::to_string(getpid()) + "_" + name);
}

TEST(Texture, StripesAlternateAlongVAndRepeatSeamlessly) {
  // Sixteen rows in four bands make four rows each: 0 to 3 red, 4 to 7 blue, 8 to 11 red, 12 to 15
  // blue.
  auto t = Texture::Stripes(16, 4, {1, 0, 0, 1}, {0, 0, 1, 1});
  ASSERT_EQ(t->Width(), 16);
  auto red = [&](int y) { return t->Pixels()[static_cast<size_t>(y) * 16 * 4]; };
  EXPECT_EQ(red(0), 255);   // first band
  EXPECT_EQ(red(4), 0);     // second band
  EXPECT_EQ(red(8), 255);
  EXPECT_NE(red(15), red(0));  // the last band differs from the first, so the repeat is seamless
  // Every texel in a row has the same colour: the stripes run across u.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(t->Pixels()[(4 * 16 + x) * 4 + 2], 255);
}

TEST(Texture, PixelDataOfAnotherSizeFailsAnAssertAndChangesBumpTheVersion) {
  // Too little and too much data both fail: 2 x 2 texels need 16 bytes and get 4, while 1 x 1
  // needs 4 and gets 8.
  EXPECT_THROW(Texture(2, 2, {10, 20, 30, 40}), AssertionError);
  EXPECT_THROW(Texture(1, 1, std::vector<uint8_t>(8, 0)), AssertionError);
  EXPECT_EQ(Texture(3, 2, {}).Pixels(), std::vector<uint8_t>(24, 255)) << "no data is white";
  std::vector<Assert::Failure> failures;
  // This handler returns instead of throwing, so the constructor runs on and has to repair the
  // data. It refers to the local vector, so it is taken off again right after use.
  Assert::SetHandler([&](const Assert::Failure& f) { failures.push_back(f); });
  Texture t(2, 2, {10, 20, 30, 40});
  Assert::SetHandler(nullptr);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].message, "4 bytes for 2 x 2 RGBA texels");
  ASSERT_EQ(t.Pixels().size(), 16u) << "padded when the handler returns";
  // Byte 4 is the first one after the four supplied, so it shows the padding value.
  EXPECT_EQ(t.Pixels()[4], 255);
  const uint64_t v = t.Version();
  t.SetPixels(1, 1, {1, 2, 3, 4});
  EXPECT_GT(t.Version(), v);
  EXPECT_EQ(t.Width(), 1);
}

TEST(Texture, LoadsBmpBottomRowFirst) {
  // A 1 x 2 image: red on top, green below.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto* px = static_cast<uint8_t*>(s->pixels);
  const uint8_t top[4] = {255, 0, 0, 255}, bottom[4] = {0, 255, 0, 255};
  std::memcpy(px, top, 4);
  // The second row starts at the surface's pitch, which SDL may make larger than the width in
  // bytes.
  std::memcpy(px + s->pitch, bottom, 4);
  const auto path = TempFile("two.bmp");
  ASSERT_EQ(SDL_SaveBMP(s, path.string().c_str()), 0);
  SDL_FreeSurface(s);
  Result<std::shared_ptr<Texture>> r = Texture::Load(path);
  // Removed before the result is asserted, so a failed load leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(r) << r.Error();
  ASSERT_EQ(r.Value()->Height(), 2);
  // A row is one texel of four bytes, so index 1 is the green of row 0 and index 4 the red of row
  // 1.
  EXPECT_EQ(r.Value()->Pixels()[1], 255);  // row 0 (bottom) is green
  EXPECT_EQ(r.Value()->Pixels()[4], 255);  // row 1 (top) is red
  EXPECT_EQ(r.Value()->Name(), path.filename().string());
}

TEST(Texture, BadFilesNameThePath) {
  const auto corrupt = TempFile("corrupt.png");
  std::ofstream(corrupt) << "not a png at all";
  const auto corruptBmp = TempFile("corrupt.bmp");
  // BMP files begin with "BM", so this one has the right signature and is wrong only after it.
  std::ofstream(corruptBmp) << "BM but not really";
  for (const auto& path : {corrupt, corruptBmp, TempFile("missing.png")}) {
    Result<std::shared_ptr<Texture>> r = Texture::Load(path);
    EXPECT_FALSE(r);
    EXPECT_NE(r.Error().find(path.string()), std::string::npos) << r.Error();
  }
  std::filesystem::remove(corrupt);
  std::filesystem::remove(corruptBmp);
}

TEST(Material, OnlyTheMainTextureHasAnOffset) {
  Material m("Belt");
  m.SetTextureOffset("_MainTex", {0.0f, 3.5f});
  // An offset for another texture name is dropped: it neither replaces the main one nor can be
  // read back.
  m.SetTextureOffset("_BumpMap", {9.0f, 9.0f});
  EXPECT_EQ(m.GetTextureOffset(), glm::vec2(0.0f, 3.5f));
  EXPECT_EQ(m.GetTextureOffset(""), glm::vec2(0.0f, 3.5f));
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), glm::vec2(0.0f));
  m.SetTextureScale("_MainTex", {2.0f, 1.0f});
  EXPECT_EQ(m.GetTextureScale(), glm::vec2(2.0f, 1.0f));
}

}  // namespace
}  // namespace Engine

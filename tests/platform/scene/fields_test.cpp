/*
 * Checks how JSON values from a scene file become component fields, and which error comes back
 * when one does not fit. The tests write a small scene into a temporary asset folder, load it by
 * name through the installed scene loader, then look at the fields or the error text. The fixture
 * must register the component and redirect the asset root before the first load, and put the root
 * back afterwards.
 */
#include "platform/scene/fields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/assets.h"
#include "platform/testing/test_world.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace {

// The one-byte storage separates two errors: 3 fits but is not listed, while 259 does not fit at
// all. Cut to eight bits, 259 would turn into 3 and give the wrong message, so the range must be
// checked before narrowing.
enum class Shade : uint8_t { LIGHT = 0, MID = 1, DARK = 2 };
enum class Gap { ONE = 1, FOUR = 4 };
// Left out of the ENGINE_ENUM lists below on purpose: without a list, 77 is accepted as a number
// and the name "A" is refused.
enum class Open { A = 0 };

}  // namespace

ENGINE_ENUM(Shade, LIGHT, MID, DARK)
ENGINE_ENUM(Gap, ONE, FOUR)

namespace {

// Holds one field for each kind of storage whose limits are tested. The strings in DescribeFields
// are the keys used in the JSON and quoted in the errors, so they must match the test data.
struct Ranged : Component {
  int8_t m_tiny = 0;
  uint16_t m_count = 0;
  int m_int = 0;
  unsigned m_unsigned = 0;
  int64_t m_big = 0;
  float m_float = 0.0f;
  double m_double = 0.0;
  Shade m_shade = Shade::LIGHT;
  Gap m_gap = Gap::ONE;
  Open m_open = Open::A;
  glm::quat m_turn{1, 0, 0, 0};
  glm::vec3 m_offset{0.0f};
  std::vector<float> m_weights;
  static void DescribeFields(FieldList<Ranged>& f) {
    f.Field("m_tiny", &Ranged::m_tiny)
        .Field("m_count", &Ranged::m_count)
        .Field("m_int", &Ranged::m_int)
        .Field("m_unsigned", &Ranged::m_unsigned)
        .Field("m_big", &Ranged::m_big)
        .Field("m_float", &Ranged::m_float)
        .Field("m_double", &Ranged::m_double)
        .Field("m_shade", &Ranged::m_shade)
        .Field("m_gap", &Ranged::m_gap)
        .Field("m_open", &Ranged::m_open)
        .Field("m_turn", &Ranged::m_turn)
        .Field("m_offset", &Ranged::m_offset)
        .Field("m_weights", &Ranged::m_weights);
  }
};

class FieldRangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ComponentRegistry::Register<Ranged>();
    // The process id keeps test programs running side by side out of each other's folder. Tests
    // within one process share the path, so TearDown has to remove it.
    root = std::filesystem::temp_directory_path() / ("fields_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Scenes");
    Assets::SetRoot(root);
    Assets::InstallSceneLoader(world);
  }
  void TearDown() override {
    // The asset root outlives the fixture, so it is pointed back at the source assets before the
    // temporary folder disappears.
    Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
    std::filesystem::remove_all(root);
  }
  // Takes the JSON object for the component's "fields" key and wraps it in a scene with one
  // object, "Holder". Each call overwrites the same file, so a test can load several variants in a
  // row.
  Status Load(const std::string& fields) {
    // The stream is a temporary, closed and flushed at the end of this statement; a named stream
    // would still be open when LoadScene reads the file.
    std::ofstream(root / "Scenes/Range.json")
        << R"({"objects": [{"name": "Holder", "components": [{"type": "Ranged", "fields": )" << fields << "}]}]}";
    return world.LoadScene("Range");
  }
  TestWorld world;
  std::filesystem::path root;
};

TEST_F(FieldRangeTest, ValuesAtTheEdgesOfTheirTypesLoad) {
  // The integers sit on their limits, such as 65535 = 2^16 - 1 for m_count. The quaternion is
  // written x, y, z, w, unlike glm's constructor, which takes w first: [0, 0, 0, 2] has length 2
  // and loads as w = 1.
  Status loaded = Load(R"({"m_tiny": -128, "m_count": 65535, "m_int": -2147483648, "m_unsigned": 4294967295,
      "m_big": 9223372036854775807, "m_float": -3.4e38, "m_double": 1e300, "m_shade": "DARK", "m_gap": 4, "m_open": 77,
      "m_turn": [0, 0, 0, 2]})");
  ASSERT_TRUE(loaded) << loaded.Error();
  auto r = Ref<GameObject>(world.Find("Holder"))->GetComponent<Ranged>();
  EXPECT_EQ(r->m_tiny, -128);
  EXPECT_EQ(r->m_count, 65535);
  EXPECT_EQ(r->m_unsigned, 4294967295u);
  EXPECT_EQ(r->m_big, INT64_MAX);
  // Passing through a float on the way would have made this infinity.
  EXPECT_DOUBLE_EQ(r->m_double, 1e300) << "a double field keeps its precision";
  EXPECT_EQ(r->m_shade, Shade::DARK) << "by name";
  EXPECT_EQ(r->m_gap, Gap::FOUR) << "by number";
  EXPECT_EQ(static_cast<int>(r->m_open), 77) << "an enumeration without declared values takes any integer";
  EXPECT_FLOAT_EQ(r->m_turn.w, 1.0f) << "normalised";
}

TEST_F(FieldRangeTest, AValueOutsideItsFieldGivesOneErrorNamingFileObjectComponentAndField) {
  struct Case {
    const char* fields;
    const char* field;
    const char* says;
  };
  // Several numbers would look valid if they were narrowed first: 4294967297 is 2^32 + 1 and would
  // become 1, -1 would become 65535, and 18446744073709551615 would become -1. Elements count from
  // zero, so 3e40 is element 2.
  const Case cases[] = {
      {R"({"m_tiny": 128})", "m_tiny", "128 does not fit in an 8-bit integer (-128..127)"},
      {R"({"m_count": -1})", "m_count", "-1 does not fit in an unsigned 16-bit integer (0..65535)"},
      {R"({"m_int": 4294967297})", "m_int", "does not fit in a 32-bit integer"},
      {R"({"m_unsigned": -5})", "m_unsigned", "does not fit in an unsigned 32-bit integer"},
      {R"({"m_big": 18446744073709551615})", "m_big", "does not fit in a 64-bit integer"},
      {R"({"m_int": 1.5})", "m_int", "expected an integer"},
      {R"({"m_float": 1e39})", "m_float", "beyond the float range"},
      {R"({"m_offset": [0, -1e300, 0]})", "m_offset", "beyond the float range"},
      {R"({"m_weights": [1, 2, 3e40]})", "m_weights: element 2", "beyond the float range"},
      {R"({"m_shade": 3})", "m_shade", "3 is not one of the enumeration's values (LIGHT = 0, MID = 1, DARK = 2)"},
      {R"({"m_shade": "dark"})", "m_shade", "\"dark\" names none of the enumeration's values (LIGHT, MID, DARK)"},
      {R"({"m_open": "A"})", "m_open", "expected an integer"},
      {R"({"m_shade": 259})", "m_shade", "does not fit in an unsigned 8-bit integer"},
      {R"({"m_gap": 2})", "m_gap", "2 is not one of the enumeration's values (ONE = 1, FOUR = 4)"},
      {R"({"m_turn": [0, 0, 0, 0]})", "m_turn", "a zero quaternion is no rotation"},
  };
  // One world serves all the cases, which works because a failed load leaves no object behind for
  // the next.
  for (const Case& c : cases) {
    Status loaded = Load(c.fields);
    ASSERT_FALSE(loaded) << c.fields;
    for (const char* part : {"Range.json", "object \"Holder\"", "Ranged: field", c.field, c.says})
      EXPECT_THAT(loaded.Error(), HasSubstr(part)) << c.fields;
    EXPECT_EQ(loaded.Error().find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(world.Find("Holder"), nullptr) << "nothing of a broken scene stays";
  }
}

// Properties of the object itself take another route than component fields, but the same rule
// holds: layer 4294967297 cut to 32 bits would be 1, a valid layer.
TEST_F(FieldRangeTest, ObjectPropertiesAreCheckedBeforeTheyNarrow) {
  std::ofstream(root / "Scenes/Range.json") << R"({"objects": [{"name": "Wide", "layer": 4294967297},
      {"name": "Far", "position": [1e39, 0, 0]}, {"name": "Flat", "rotation": [0, 0, 0, 0]}]})";
  Status loaded = world.LoadScene("Range");
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.Error(), HasSubstr("layer 4294967297 outside 0..31"));
  // The position and rotation errors are loaded again on their own, since in the scene above the
  // layer error alone would make the load fail.
  for (const char* props : {R"({"name": "Far", "position": [1e39, 0, 0]})", R"({"name": "Flat", "rotation": [0, 0, 0, 0]})"}) {
    std::ofstream(root / "Scenes/Range.json") << R"({"objects": [)" << props << "]}";
    Status bad = world.LoadScene("Range");
    ASSERT_FALSE(bad) << props;
    EXPECT_THAT(bad.Error(), ::testing::AnyOf(HasSubstr("beyond the float range"), HasSubstr("zero quaternion"))) << bad.Error();
  }
}

}  // namespace

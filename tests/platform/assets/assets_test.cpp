/*
 * Writes scene and template JSON into a temporary asset folder, loads it through the world or
 * Assets, and checks the resulting objects or the error text. Most loads start in a fixture that
 * points the asset root at that folder and connects the scene loader to its world. A Probe
 * component with one field per kind of value shows what the loader put where. The failing cases
 * check two things together: that the message leads to the faulty place, and that no half-built
 * object remains. The last tests measure the nesting limit, which counts levels across files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/assets.h"
#include "platform/testing/test_world.h"

using namespace Engine;

namespace {

// Offers the loader a number, a string, a vector, a color, an integer array and references to
// objects and components. m_target and m_template share one C++ type; the JSON value, "ref" or
// "template", decides what is looked up.
struct Probe : Component {
  float m_speed = 0.0f;
  std::string m_label;
  glm::vec3 m_offset{0.0f};
  Color m_tint;
  Ref<GameObject> m_target;
  Ref<Probe> m_peer;
  Ref<GameObject> m_template;
  std::vector<int> m_values;
  // Left out of DescribeFields, so a file cannot set it. It keeps the label as it was when
  // OnCreated ran, which tells whether fields were filled in before that.
  std::string createdWithLabel;
  static void DescribeFields(FieldList<Probe>& f) {
    f.Field("m_speed", &Probe::m_speed)
        .Field("m_label", &Probe::m_label)
        .Field("m_offset", &Probe::m_offset)
        .Field("m_tint", &Probe::m_tint)
        .Field("m_target", &Probe::m_target)
        .Field("m_peer", &Probe::m_peer)
        .Field("m_template", &Probe::m_template)
        .Field("m_values", &Probe::m_values);
  }
  void OnCreated() override { createdWithLabel = m_label; }
};

class AssetsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ComponentRegistry::Register<Probe>();
    // The process id separates test processes running side by side. Tests within one process share
    // the folder, so it is emptied first.
    root = std::filesystem::temp_directory_path() / ("assets_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Resources/Prefabs");
    Assets::SetRoot(root);
    Assets::InstallSceneLoader(world);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // Replaces an existing file. The folder must already exist, because ofstream does not create it;
  // SetUp makes Scenes and Resources/Prefabs.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root / relative) << text;
  }
  TestWorld world;
  std::filesystem::path root;
};

TEST_F(AssetsTest, SceneLoadsObjectsFieldsReferencesAndTemplates) {
  Write("Resources/Prefabs/Marker.json", R"({"root": {"name": "Marker", "tag": "Cube",
      "children": [{"name": "Tip", "id": "tip", "position": [0, 1, 0]}],
      "components": [{"type": "Probe", "fields": {"m_label": "marker", "m_target": {"ref": "tip"}}}]}})");
  Write("Scenes/Level.json", R"({"objects": [
      {"id": "a", "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Probe", "fields": {"m_speed": 2.5, "m_label": "a", "m_offset": [1, 0, 0],
         "m_tint": "#FF000080", "m_target": {"ref": "b"}, "m_peer": {"ref": "b"},
         "m_template": {"template": "Prefabs/Marker"}, "m_values": [1, 2, 3]}}]},
      {"id": "b", "name": "B", "active": false, "components": [{"type": "Probe"}]},
      {"template": "Prefabs/Marker", "name": "Placed Marker", "position": [5, 0, 0]}]})");
  // Object "a" refers to "b", which comes later in the file, so references can be resolved only
  // once the objects they name exist.
  ASSERT_TRUE(world.LoadScene("Level"));
  auto a = world.Find("A");
  ASSERT_NE(a, nullptr);
  auto probe = a->GetComponent<Probe>();
  EXPECT_EQ(probe->createdWithLabel, "a") << "fields are set before the created hook";
  EXPECT_FLOAT_EQ(probe->m_speed, 2.5f);
  // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(probe->m_tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(probe->m_target->Name(), "B");
  // The same id "b" fills both fields. For a Ref<Probe> it leads to the component on B, for a
  // Ref<GameObject> to the object itself, and B being inactive does not matter.
  EXPECT_EQ(probe->m_peer.Get(), probe->m_target->GetComponent<Probe>());
  EXPECT_EQ(probe->m_values, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(probe->m_template->IsTemplate());
  EXPECT_NEAR(a->GetTransform().Position().y, 2.0f, 1e-6);

  auto placed = world.Find("Placed Marker");
  ASSERT_NE(placed, nullptr);
  auto marker = placed->GetComponent<Probe>();
  // The template's "tip" has to become the Tip of this copy. Keeping the template's own Tip would
  // let instances reach into shared data.
  EXPECT_EQ(marker->m_target.Get(), &placed->GetTransform().GetChild(0).Owner()) << "inner reference remapped";
  EXPECT_NEAR(placed->GetTransform().Position().x, 5.0f, 1e-6);
  // Compares pointers: a later load returns the very object the field received.
  EXPECT_EQ(Assets::LoadTemplate("Prefabs/Marker").Value(), probe->m_template.Get()) << "templates load once";
}

TEST_F(AssetsTest, TemplateInstancesOverrideFieldsOfTheirObjectsByPathAndType) {
  // A button-like template: the root's probe points at an inner label, whose probe holds a text.
  Write("Resources/Prefabs/Button.json", R"({"root": {"name": "Button",
      "components": [{"type": "Probe", "fields": {"m_speed": 1, "m_label": "root", "m_target": {"ref": "cost"}}}],
      "children": [{"name": "Title", "components": [{"type": "Probe", "fields": {"m_label": "TITLE", "m_speed": 7}}]},
                   {"name": "Cost", "id": "cost", "children": [{"name": "Icon", "active": true}]}]}})");
  Write("Scenes/Shop.json", R"({"objects": [
      {"id": "shop", "name": "Shop", "components": [{"type": "Probe", "fields": {"m_target": {"ref": "second_cost"}}}]},
      {"template": "Prefabs/Button", "name": "First"},
      {"template": "Prefabs/Button", "name": "Second", "overrides": [
        {"component": "Probe", "fields": {"m_speed": 2, "m_peer": {"ref": "shop"}}},
        {"path": "Title", "component": "Probe", "fields": {"m_label": "SECOND"}},
        {"path": "Cost", "id": "second_cost", "position": [0, 3, 0]},
        {"path": "Cost/Icon", "active": false, "name": "Hidden"}]}]})");
  // An override without "path" applies to the instance's root, and paths below it are made of the
  // template's object names, such as "Cost/Icon".
  ASSERT_TRUE(world.LoadScene("Shop"));
  auto first = world.Find("First");
  auto second = world.Find("Second");
  ASSERT_TRUE(first && second);
  auto firstRoot = first->GetComponent<Probe>();
  auto secondRoot = second->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(firstRoot->m_speed, 1.0f) << "an instance without overrides keeps the template's values";
  EXPECT_FLOAT_EQ(secondRoot->m_speed, 2.0f);
  EXPECT_EQ(secondRoot->m_label, "root") << "fields not named keep the template's value";
  EXPECT_EQ(secondRoot->m_peer->GetGameObject().Name(), "Shop") << "override references name this file's ids";
  EXPECT_EQ(secondRoot->createdWithLabel, "root");
  auto title = second->GetTransform().GetChild(0).Owner().GetComponent<Probe>();
  EXPECT_EQ(title->m_label, "SECOND");
  EXPECT_FLOAT_EQ(title->m_speed, 7.0f);
  EXPECT_EQ(first->GetTransform().GetChild(0).Owner().GetComponent<Probe>()->m_label, "TITLE") << "the other copy is untouched";
  // Children keep the order of the file, so index 0 is Title and index 1 is Cost.
  GameObject& cost = second->GetTransform().GetChild(1).Owner();
  EXPECT_EQ(secondRoot->m_target.Get(), &cost) << "the template's inner reference still points into its own copy";
  // Shop stands first in the file, yet it names an id that the later instance introduces through
  // an override.
  EXPECT_EQ(world.Find("Shop")->GetComponent<Probe>()->m_target.Get(), &cost) << "an override can give an inner object an id";
  EXPECT_NEAR(cost.GetTransform().LocalPosition().y, 3.0f, 1e-6);
  GameObject& icon = cost.GetTransform().GetChild(0).Owner();
  // The override found this object by its template name Icon and renamed it in the same entry.
  EXPECT_EQ(icon.Name(), "Hidden");
  EXPECT_FALSE(icon.ActiveSelf());
  // Loads the template again after the scene changed its copies, to show that overrides are
  // written to the instance and not to the shared original.
  EXPECT_TRUE(Assets::LoadTemplate("Prefabs/Button").Value()->GetTransform().GetChild(0).Owner().GetComponent<Probe>()->m_label ==
              "TITLE")
      << "the template itself is unchanged";
}

TEST_F(AssetsTest, BadOverridesNameTheFileTheInstanceAndWhatIsWrong) {
  Write("Resources/Prefabs/Button.json", R"({"root": {"name": "Button", "components": [{"type": "Probe"}],
      "children": [{"name": "Title"}]}})");
  struct Case {
    const char* overrides;
    const char* says;
  };
  // Each entry pairs an override with the words its error must contain. In the second one the root
  // does have a Probe but Title does not, so the component is searched on the object the path
  // names and not on the whole instance.
  const Case cases[] = {
      {R"([{"path": "Nope", "active": false}])", "the template has no object at \"Nope\""},
      {R"([{"path": "Title", "component": "Probe", "fields": {"m_speed": 1}}])", "the object has no such component"},
      {R"([{"component": "Missing", "fields": {}}])", "Missing: unknown component type"},
      {R"([{"component": "Probe", "fields": {"m_sped": 1}}])", "unknown field \"m_sped\""},
      {R"([{"component": "Probe", "fields": {"m_speed": "fast"}}])", "m_speed"},
      {R"([{"component": "Probe"}])", "\"fields\" and \"component\" go together"},
      {R"([{"pat": "Title"}])", "unknown override key \"pat\""},
      {R"({"path": "Title"})", "\"overrides\" must be an array"},
  };
  for (const Case& c : cases) {
    Write("Scenes/Bad.json", std::string(R"({"objects": [{"template": "Prefabs/Button", "name": "X", "overrides": )") +
                                 c.overrides + "}]}");
    Status status = world.LoadScene("Bad");
    ASSERT_FALSE(status) << c.overrides;
    // The name is matched as "X with no closing quote, which leaves room for the message to
    // continue the name with a path inside the instance.
    for (const char* m : {"Bad.json", "\"X", c.says}) EXPECT_NE(status.Error().find(m), std::string::npos) << status.Error();
    EXPECT_EQ(world.Find("X"), nullptr) << "nothing of a broken scene stays";
  }
  // An empty list is enough to be refused, since the object is not an instance of a template.
  Write("Scenes/Bad.json", R"({"objects": [{"name": "X", "overrides": []}]})");
  Status plain = world.LoadScene("Bad");
  ASSERT_FALSE(plain);
  EXPECT_NE(plain.Error().find("belong to an instance of a template"), std::string::npos) << plain.Error();
}

TEST_F(AssetsTest, BrokenFilesNameTheFileObjectComponentAndField) {
  struct Case {
    std::string scene;
    std::vector<std::string> mentions;
  };
  // Covers broken JSON, an unknown component, a wrong value type, a misspelt field, a reference to
  // a missing id, a layer out of range and a template path that climbs out of the asset folder.
  std::vector<Case> cases = {
      {R"({"objects": [{"name": "X", )", {"Bad.json", "not valid JSON"}},
      {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", {"\"X\"", "Nope", "unknown component"}},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"m_speed": "fast"}}]}]})",
       {"\"X\"", "Probe", "m_speed", "a number"}},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"m_sped": 1}}]}]})",
       {"\"X\"", "Probe", "unknown field \"m_sped\""}},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"m_target": {"ref": "zz"}}}]}]})",
       {"\"X\"", "m_target", "zz"}},
      {R"({"objects": [{"name": "X", "children": [{"name": "Y", "layer": 40}]}]})", {"\"Y\"", "outside 0..31"}},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"m_template": {"template": "../../etc/passwd"}}}]}]})",
       {"\"X\"", "m_template", "leaves the asset folder"}},
  };
  // Objects nested deeper than a loader may go (one deeper file crashed it on a stack overflow):
  // the document, "objects", then an object and its "children" per level.
  auto nested = [](int levels) {
    // Builds two nesting levels for the document and two more per object. Only the outermost
    // object is named, so a search for "X" finds the top of the tree.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += i == 0 ? R"({"name": "X", "children": [)" : R"({"children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
  };
  // With a limit of 512 this is (512 - 2) / 2 = 255 objects, which use 2 + 2 * 255 = 512 levels.
  // One more object makes 514.
  const int deepest = (Assets::MAX_NESTING - 2) / 2;
  cases.push_back({nested(deepest + 1), {"Scenes/Bad.json", "nested deeper than 512 levels"}});
  // Reaches 40002 levels, where the loader must still answer with an error instead of running out
  // of stack.
  cases.push_back({nested(20000), {"Scenes/Bad.json", "nested deeper than 512 levels"}});
  Write("Scenes/Deep.json", nested(deepest));
  ASSERT_TRUE(world.LoadScene("Deep")) << "the deepest nesting allowed loads";
  ASSERT_NE(world.Find("X"), nullptr);
  // Replaces the Deep scene, whose object is also called "X" and would otherwise spoil the checks
  // that a failed load leaves no "X".
  Write("Scenes/Empty.json", R"({"objects": []})");
  ASSERT_TRUE(world.LoadScene("Empty"));
  for (const Case& c : cases) {
    Write("Scenes/Bad.json", c.scene);
    Status status = world.LoadScene("Bad");
    // Shortened because the text of the deepest case runs to hundreds of thousands of characters.
    ASSERT_FALSE(status) << c.scene.substr(0, 200);
    for (const std::string& m : c.mentions) EXPECT_NE(status.Error().find(m), std::string::npos) << status.Error();
    EXPECT_EQ(world.Find("X"), nullptr) << "nothing of a broken scene stays";
  }
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only groups the tests below under their own suite name.
class AssetFaultsTest : public AssetsTest {};

TEST_F(AssetFaultsTest, ATemplateThatNamesItselfPointsEachCopyAtItselfAndATemplateInsideItselfFails) {
  Write("Resources/Prefabs/Self.json", R"({"root": {"name": "Self", "components": [{"type": "Probe",
      "fields": {"m_template": {"template": "Prefabs/Self"}}}]}})");
  auto loaded = Assets::LoadTemplate("Prefabs/Self");
  ASSERT_TRUE(loaded) << loaded.Error();
  Ref<GameObject> templ = *loaded;
  // A template naming itself in a field is a plain reference to its own root, not another load. It
  // is therefore remapped like other inner references when a copy is made.
  EXPECT_EQ(templ->GetComponent<Probe>()->m_template.Get(), templ);
  auto copy = world.Instantiate(*templ);
  EXPECT_EQ(copy->GetComponent<Probe>()->m_template.Get(), copy);

  Write("Resources/Prefabs/A.json", R"({"root": {"name": "A", "children": [{"template": "Prefabs/B"}]}})");
  Write("Resources/Prefabs/B.json", R"({"root": {"name": "B", "children": [{"template": "Prefabs/A"}]}})");
  // Unlike a field, a child instance needs the finished template. A needs B and B needs A, so
  // neither can be completed, and the error lists the chain.
  auto cycle = Assets::LoadTemplate("Prefabs/A");
  EXPECT_FALSE(cycle);
  const std::string& error = cycle.Error();
  EXPECT_NE(error.find("Prefabs/A -> Prefabs/B -> Prefabs/A"), std::string::npos) << error;
}

TEST_F(AssetFaultsTest, BadObjectPropertiesNameTheFileTheObjectAndTheKeyAndLeaveNothingBehind) {
  struct Case {
    const char* scene;
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {R"({"objects": [{"name": 5}]})", {"Bad.json", "\"name\" must be a string"}},
      {R"({"objects": [{"name": "A", "position": [1, "x"]}]})", {"\"A\"", "position"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}], "children": [{"name": "B",
          "components": [{"type": "Nope"}]}]}]})", {"\"B\"", "Nope"}},
  };
  // Taken before the failing loads. In the last case A already has its Probe when its child B
  // fails, so something built earlier has to be destroyed.
  const size_t before = Object::LiveCount();
  for (const Case& c : cases) {
    Write("Scenes/Bad.json", c.scene);
    Status status = world.LoadScene("Bad");
    ASSERT_FALSE(status);
    for (const std::string& m : c.mentions) EXPECT_NE(status.Error().find(m), std::string::npos) << status.Error();
  }
  // The count is compared after a frame, so destruction need not be complete at the moment
  // LoadScene returns.
  world.Step(1);
  EXPECT_EQ(Object::LiveCount(), before) << "partly built objects are destroyed";
}

}  // namespace

namespace {

class AssetNestingTest : public AssetsTest {
protected:
  // Templates T0..T(count-1), each the instance of the next; the last is a plain object.
  void WriteChain(const std::string& prefix, int count, int from = 0) {
    // With count 3 this writes file 0 pointing to 1, 1 pointing to 2, and 2 holding the object
    // "End".
    for (int i = from; i < count; ++i) {
      const std::string next = i + 1 < count ? R"({"template": "Prefabs/)" + prefix + std::to_string(i + 1) + "\"}"
                                             : R"({"name": "End"})";
      Write("Resources/Prefabs/" + prefix + std::to_string(i) + ".json", R"({"root": )" + next + "}");
    }
  }
  // Depth 3 gives "[[[]]]": valid JSON with as many levels as asked for and no values inside.
  static std::string Array(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
};

// One limit over the files of a load and the values inside them. Each template file is 2 levels
// ({"root": {...}}), so a chain from a template fits MAX_NESTING / 2 files.
TEST_F(AssetNestingTest, ChainsOfFilesAndNestedValuesShareOneLimitAndTheErrorNamesTheFile) {
  // 512 / 2 = 256 files, which together use exactly 512 levels.
  const int files = Assets::MAX_NESTING / 2;
  WriteChain("Fit", files);
  auto fits = Assets::LoadTemplate("Prefabs/Fit0");
  ASSERT_TRUE(fits) << fits.Error().substr(0, 300);
  // The files above the last one give no name, so "End" comes up through the whole chain.
  EXPECT_EQ((*fits)->Name(), "End");

  // 257 files need 514 levels. Numbering starts at 0, so the one that crosses the limit is
  // Long256, and the longer Huge chain fails at the same index.
  WriteChain("Long", files + 1);
  WriteChain("Huge", 2000);
  // The array alone would fit with 512 levels, but five are already open around it: the document,
  // "root", the component list, the component and its fields.
  Write("Resources/Prefabs/Value.json", R"({"root": {"components": [{"type": "Probe", "fields": {"m_values": )" +
                                           Array(Assets::MAX_NESTING) + "}}]}})");
  Write("Resources/Prefabs/HugeValue.json", R"({"root": {"components": [{"type": "Probe", "fields": {"m_values": )" +
                                               Array(100000) + "}}]}})");
  // A template read from a field of another counts below it too.
  Write("Resources/Prefabs/Holder.json", R"({"root": {"components": [{"type": "Probe", "fields": {"m_template": {"template": "Prefabs/Fit1"}}}]}})");
  // In the Holder case, Fit1 heads 255 files or 510 levels. That fits alone but not below the five
  // levels open around Holder's field, and the expected error names Fit1 itself.
  struct Case {
    std::string path, file;
  } cases[] = {
      {"Prefabs/Long0", "Prefabs/Long" + std::to_string(files) + ".json"},
      {"Prefabs/Huge0", "Prefabs/Huge" + std::to_string(files) + ".json"},
      {"Prefabs/Value", "Prefabs/Value.json"},
      {"Prefabs/HugeValue", "Prefabs/HugeValue.json"},
      {"Prefabs/Holder", "Prefabs/Fit1.json"},
  };
  for (const Case& c : cases) {
    auto loaded = Assets::LoadTemplate(c.path);
    ASSERT_FALSE(loaded) << c.path;
    const std::string& error = loaded.Error();
    EXPECT_NE(error.find((root / "Resources" / c.file).string() + ": nested deeper than 512 levels"), std::string::npos)
        << error.substr(0, 300);
    // If each file on the way up added its own line, a chain of 256 would far exceed this size.
    EXPECT_LT(error.size(), 600u) << "reported once, not wrapped by every file above: " << error.substr(0, 300);
  }
  // Huge1000 still heads 1000 files, so it is too deep by itself as well.
  EXPECT_FALSE(Assets::LoadTemplate("Prefabs/Huge1000")) << "failed loads are not kept";
}

TEST_F(AssetNestingTest, ATemplateLoadedAloneCountsItsWholeDepthWhereItIsUsedLater) {
  const int files = Assets::MAX_NESTING / 2;
  WriteChain("Part", files);
  // Uses all 512 levels, leaving no room for a file above it.
  ASSERT_TRUE(Assets::LoadTemplate("Prefabs/Part0")) << "fits on its own";
  // The same chain one file deeper: the kept template must fail as a fresh load would.
  Write("Resources/Prefabs/Outer.json", R"({"root": {"template": "Prefabs/Part0"}})");
  // Outer adds its own two levels to the 512 below it. The result must not depend on Part0 having
  // been loaded before, so its full depth has to count here too.
  auto outer = Assets::LoadTemplate("Prefabs/Outer");
  ASSERT_FALSE(outer);
  EXPECT_NE(outer.Error().find("nested deeper than 512 levels"), std::string::npos) << outer.Error().substr(0, 300);
  Write("Resources/Prefabs/Next.json", R"({"root": {"template": "Prefabs/Part1"}})");
  // Part1 heads 255 files: 510 levels plus the two of Next make exactly 512.
  EXPECT_TRUE(Assets::LoadTemplate("Prefabs/Next")) << "the same depth as Part0 fits";
}

}  // namespace

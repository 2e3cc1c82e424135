/*
 * Checks the path from a JSON description to an object template: parsing, the point test of a
 * single part, the filling of the form with cubes, and the assembled template. The early tests
 * build parts in code through a small helper, so they don't depend on the parser. The later ones
 * feed JSON text to the parser, and one passes the result on to the template builder. Failures are
 * expected as results that carry a message, not as exceptions.
 */
#include "tools/object_builder.h"

#include <gtest/gtest.h>

#include <set>
#include <nlohmann/json.hpp>

namespace {

using Tools::ObjectPart;
using Tools::PartShape;

// Position is the part's centre and rotation is in degrees about the axes. Callers that need
// another colour than red overwrite it afterwards.
ObjectPart Part(PartShape shape, glm::vec3 size, glm::vec3 position = glm::vec3(0.0f), glm::vec3 rotation = glm::vec3(0.0f)) {
  ObjectPart p;
  p.shape = shape;
  p.colour = "Red";
  p.size = size;
  p.position = position;
  p.rotation = rotation;
  return p;
}

TEST(ObjectPart, ShapesFillTheirSizeBox) {
  struct Case {
    PartShape shape;
    glm::vec3 point;
    bool inside;
  };
  // Each shape of size (2, 4, 2) at the origin: the box's corner, the ellipsoid's poles and its
  // box corner, the cylinder's rim, the cone's base rim and near its tip.
  const Case cases[] = {
      {PartShape::BOX, {0.99f, 1.99f, -0.99f}, true},      {PartShape::BOX, {1.01f, 0.0f, 0.0f}, false},
      {PartShape::SPHERE, {0.0f, 1.99f, 0.0f}, true},      {PartShape::SPHERE, {0.9f, 1.9f, 0.0f}, false},
      {PartShape::CYLINDER, {0.7f, 1.99f, 0.7f}, true},    {PartShape::CYLINDER, {0.72f, 0.0f, 0.72f}, false},
      {PartShape::CONE, {0.99f, -1.99f, 0.0f}, true},      {PartShape::CONE, {0.3f, 1.8f, 0.0f}, false},
      {PartShape::CONE, {0.0f, 1.9f, 0.0f}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Part(c.shape, {2, 4, 2}).Contains(c.point), c.inside)
        << "shape " << static_cast<int>(c.shape) << " at " << c.point.x << ", " << c.point.y << ", " << c.point.z;
  }
}

TEST(ObjectPart, RotationTurnsTheShapeAboutItsCentre) {
  // A long box along x turned 90 degrees about y lies along z.
  ObjectPart bar = Part(PartShape::BOX, {4, 0.5f, 0.5f}, {1, 0, 0}, {0, 90, 0});
  EXPECT_TRUE(bar.Contains({1, 0, 1.9f}));
  // This point is 1.9 from the centre along x, inside the unturned bar but far beyond the turned
  // bar's half thickness of 0.25.
  EXPECT_FALSE(bar.Contains({2.9f, 0, 0}));
}

// Both parts claim the top two layers, with centres at 0.85 and 0.95. Those cells must give one
// cube each, in the colour of the part added last, so the order of parts matters.
TEST(Voxelise, LaterPartsColourSharedCellsAndTheFormRestsOnTheBelt) {
  Tools::ObjectDescription d;
  d.cubeSize = 0.1f;
  d.parts.push_back(Part(PartShape::BOX, {1, 1, 1}, {0, 0.5f, 0}));
  ObjectPart top = Part(PartShape::BOX, {1, 0.2f, 1}, {0, 0.9f, 0});
  top.colour = "Blue";
  d.parts.push_back(top);
  const auto cubes = Tools::Voxelise(d);
  // A unit box of 0.1 cells: 10 layers; x and z centres sit on multiples of 0.1 from -0.5 to 0.5.
  EXPECT_EQ(cubes.size(), 11u * 11u * 10u);
  float lowest = 1e9f;
  int blue = 0;
  for (const auto& c : cubes) {
    lowest = std::min(lowest, c.position.y);
    if (c.colour == "Blue") {
      ++blue;
      EXPECT_GT(c.position.y, 0.79f);
    }
  }
  // The lowest centre is half a cell above zero, which puts the bottom cube's underside at y = 0.
  EXPECT_NEAR(lowest, 0.05f, 1e-5f);
  EXPECT_EQ(blue, 11 * 11 * 2);
}

TEST(Voxelise, ModelOnlyPartsLeaveNoCubes) {
  Tools::ObjectDescription d;
  d.cubeSize = 0.1f;
  d.parts.push_back(Part(PartShape::BOX, {1, 1, 1}, {0, 0.5f, 0}));
  d.parts.back().inVoxels = false;
  EXPECT_TRUE(Tools::Voxelise(d).empty());
}

// Several texts hold more than one fault, so they also fix the order of the checks: the name comes
// before the empty parts list, and valuePerCube before the content of a part. Part indices count
// from 0.
TEST(ParseDescription, ErrorsNameTheKeyAtFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"parts": []})", "name:"},
      {R"({"name": "A", "parts": []})", "parts:"},
      {R"({"name": "A", "valuePerCube": 0, "parts": [{}]})", "valuePerCube:"},
      {R"({"name": "A", "parts": [{"shape": "box", "colour": "Red"}, {"shape": "torus", "colour": "Red"}]})",
       "parts[1].shape:"},
      {R"({"name": "A", "parts": [{"shape": "box"}]})", "parts[0].colour:"},
      {R"({"name": "A", "parts": [{"shape": "box", "colour": "Red", "size": [1, 0, 1]}]})", "parts[0].size:"},
      {R"({"name": "A", "parts": [{"shape": "box", "colour": "Red", "position": [1, 2]}]})", "parts[0].position:"},
  };
  for (const Case& c : cases) {
    auto parsed = Tools::ParseDescription(nlohmann::json::parse(c.text));
    ASSERT_FALSE(parsed) << c.text;
    // rfind with position 0 can match only at the start, so the message must begin with the key.
    EXPECT_EQ(parsed.Error().rfind(c.error, 0), 0u) << c.text << " gave " << parsed.Error();
  }
}

TEST(BuildTemplate, EveryCubeIsListedTaggedAndBelongsToTheRoot) {
  auto d = Tools::ParseDescription(nlohmann::json::parse(
      R"({"name": "Block", "valuePerCube": 3, "cubeSize": 0.2,
          "parts": [{"shape": "box", "colour": "Grey", "size": [1.4, 1.2, 1.4], "position": [0, 0.6, 0]},
                    {"shape": "sphere", "colour": "Blue", "size": [0.2, 0.2, 0.2], "position": [0, 1.3, 0], "voxel": false}]})"));
  ASSERT_TRUE(d);
  auto built = Tools::BuildTemplate(*d);
  ASSERT_TRUE(built) << built.Error();
  const nlohmann::json& root = (*built)["root"];
  const nlohmann::json& object = root["components"][0];
  EXPECT_EQ(object["type"], "ConveyorObject");
  EXPECT_EQ(object["fields"]["m_valuePerCube"], 3);
  const nlohmann::json& model = root["children"][0];
  const nlohmann::json& voxels = root["children"][1];
  // The model keeps both parts, while the sphere, marked "voxel": false, adds no cubes. That is
  // why each cube below is expected to be grey.
  EXPECT_EQ(model["children"].size(), 2u);
  const auto& listed = object["fields"]["m_cubes"];
  ASSERT_EQ(listed.size(), voxels["children"].size());
  std::set<std::string> ids;
  for (const auto& cube : voxels["children"]) {
    EXPECT_EQ(cube["tag"], "Cube");
    EXPECT_EQ(cube["components"].back()["fields"]["m_parent"]["ref"], "root");
    EXPECT_EQ(cube["components"][0]["fields"]["m_material"], "Materials/Colours/Grey");
    ids.insert(cube["id"].get<std::string>());
  }
  // With equal sizes checked above, this ties the listed references to the ids of the cubes in the
  // tree.
  for (const auto& ref : listed) EXPECT_TRUE(ids.count(ref["ref"].get<std::string>()));
  // The trigger box spans the model's highest part too.
  const auto& box = root["components"][3]["fields"];
  EXPECT_TRUE(box["m_isTrigger"].get<bool>());
  // The box part spans y from 0 to 1.2 and the sphere reaches 1.3 + 0.1 = 1.4, so a trigger fitted
  // to the cubes alone would be too low.
  EXPECT_NEAR(box["m_size"][1].get<double>(), 1.4, 1e-4);
}

// A 0.4 box in 0.2 cells holds too few cubes. The refusal must name the object, so that a run over
// many descriptions tells which one failed.
TEST(BuildTemplate, RefusesCubeFormsOutsideTheLimits) {
  Tools::ObjectDescription d;
  d.name = "Tiny";
  d.cubeSize = 0.2f;
  d.parts.push_back(Part(PartShape::BOX, {0.4f, 0.4f, 0.4f}, {0, 0.2f, 0}));
  auto built = Tools::BuildTemplate(d);
  ASSERT_FALSE(built);
  EXPECT_NE(built.Error().find("Tiny: the cube form has"), std::string::npos);
}

}  // namespace

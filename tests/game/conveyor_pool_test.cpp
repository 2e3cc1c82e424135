#include "game/conveyor_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/gameplay_events.h"
#include "line_rig.h"
#include "platform/render/cube_form_renderer.h"
#include "platform/scene/counters.h"

namespace LineTest {
namespace {

class ConveyorPoolTest : public LineFixture {
protected:
  ConveyorPoolTest() {
    Layout layout;
    layout.generatorX = 1;  // no first row
    templ = ObjectTemplate({.name = "Castle", .valuePerCube = 5, .cubes = 4});
    // Boxes of a cube form: unit boxes scaled to the 0.3 grid.
    for (const Ref<Cube>& cube : templ->m_cubes) {
      cube->GetComponent<MeshRenderer>()->m_mesh = Mesh::Cube();
      cube->GetTransform().SetLocalScale(glm::vec3(0.3f));
    }
    BuildLine({Level({templ}, 1000.0f)}, layout);  // and no stream
    World().Step();                                   // the game manager's first frame
  }

  /// What a copy is, line by line, where a reused copy could differ from a fresh one: every scene
  /// object of its tree (name, activation, layer, tag, placement in its parent), every component
  /// (type, enabled, created where shown), the renderers' materials and colours, the bodies' modes, the cubes'
  /// and the object's own state, and whether each reference points into the copy's own tree.
  static std::string Describe(ConveyorObject& object) {
    std::ostringstream out;
    GameObject& root = object.GetGameObject();
    auto place = [](const Transform& t) {
      std::ostringstream p;
      const glm::vec3 pos = t.LocalPosition(), scale = t.LocalScale();
      const glm::quat rot = t.LocalRotation();
      p << pos.x << "," << pos.y << "," << pos.z << " rot " << rot.w << "," << rot.x << "," << rot.y << ","
        << rot.z << " scale " << scale.x << "," << scale.y << "," << scale.z;
      return p.str();
    };
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
      GameObject& o = *stack.back();
      stack.pop_back();
      out << o.Name() << " active " << o.ActiveSelf() << "/" << o.ActiveInHierarchy() << " layer " << o.Layer()
          << " tag " << o.Tag() << " at " << (&o == &root ? "(root)" : place(o.GetTransform())) << "\n";
      // The order of an object's components is left out: an animator added back comes last.
      std::vector<std::string> components;
      for (const auto& c : o.Components()) {
        if (!c->IsAlive()) continue;
        std::ostringstream out;
        // A cube made again while its form is hidden takes its creation step when the form is
        // first shown (its value is set already); creation is compared where objects are shown.
        out << "  " << c->TypeName() << " enabled " << c->Enabled();
        if (o.ActiveInHierarchy()) out << " created " << c->IsCreated();
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
          const glm::vec4 colour = r->GetColor();
          out << " material " << (r->GetMaterial() ? r->GetMaterial()->Name() : "none") << " colour " << colour.r
              << "," << colour.g << "," << colour.b << "," << colour.a;
        }
        if (auto* b = dynamic_cast<Rigidbody*>(c.get())) out << " kinematic " << b->m_isKinematic;
        if (auto* cube = dynamic_cast<Cube*>(c.get()))
          out << " hit " << cube->Hitted() << " golden " << cube->Golden() << " value " << cube->Value()
              << " parent is root " << (cube->m_parent.Get() == &object);
        if (auto* a = dynamic_cast<Animator*>(c.get()))
          out << " state Idle " << a->GetCurrentAnimatorStateInfo(0).IsName("Idle") << " Play set "
              << a->IsTriggerSet("Play");
        components.push_back(out.str());
      }
      std::sort(components.begin(), components.end());
      for (const std::string& line : components) out << line << "\n";
      const auto& children = o.GetTransform().Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Owner());
    }
    out << "object golden " << object.Golden() << " voxelized " << object.Voxelized() << " played "
        << object.AnimationPlayed() << " converted " << object.IsConverted() << " moving " << object.IsMoving()
        << " speed " << object.Speed() << " pop " << object.PopPosition().x << " value " << object.ValuePerCube()
        << "\n";
    out << "model in tree " << (object.m_3dObject->GetTransform().Parent() == &root.GetTransform())
        << " voxels in tree " << (object.m_voxelObject->GetTransform().Parent() == &root.GetTransform()) << "\n";
    for (size_t i = 0; i < object.m_cubes.size(); ++i) {
      const Cube* cube = object.m_cubes[i].Get();
      out << "cube " << i << " "
          << (cube == nullptr ? "none"
                              : cube->GetGameObject().Name() + " under voxels " +
                                    std::to_string(cube->GetTransform().Parent() == &object.m_voxelObject->GetTransform()) +
                                    " sibling " + std::to_string(cube->GetTransform().SiblingIndex()))
          << "\n";
    }
    return out.str();
  }

  /// Plays the conversion to its end (the animation's end event, then the end of the frame).
  void Convert(ConveyorObject& object) {
    object.GetComponent<Animator>()->SetTrigger(ConveyorObject::PLAY_TRIGGER);
    World().Step(40);
    ASSERT_TRUE(object.IsConverted());
  }

  Engine::Ref<ConveyorObject> templ;
};

TEST_F(ConveyorPoolTest, AReusedCopyIsAFreshCopyAfterAWholeLife) {
  ConveyorPool pool(*templ);
  ConveyorObject& used = pool.Take({0, 0, 0}, glm::quat(1, 0, 0, 0));
  // A whole life: converted, golden, a cube knocked loose and still flying, one piped, one
  // destroyed, the model shining, teleported to the return lane.
  Convert(used);
  used.SetAsGold();
  used.ChangeToBonus(goldenBonus);
  used.ShineModel(goldenBonus);
  ASSERT_TRUE(used.m_cubes[0]->KnockLoose());
  used.m_cubes[1]->PipeIt();
  Destroy(&used.m_cubes[2]->GetGameObject());
  used.Move();
  used.Teleport();
  World().Step(5);
  const Ref<GameObject> piped = &used.m_cubes[1]->GetGameObject();
  const int life = used.Life();

  used.Retire();
  pool.Return(used);
  EXPECT_FALSE(used.GetGameObject().ActiveSelf()) << "idle copies wait inactive";
  EXPECT_EQ(pool.UnfinishedCount(), 1u);
  int frames = 0;
  while (pool.Restore(3) > 0) ++frames;
  EXPECT_GT(frames, 2) << "the work is spread over frames";
  EXPECT_EQ(pool.UnfinishedCount(), 0u);

  ConveyorObject& again = pool.Take({0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_EQ(&again, &used) << "the idle copy is handed out, not a new one";
  EXPECT_NE(again.Life(), life);
  ConveyorObject& fresh = pool.Take({5, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(&fresh, &used);
  EXPECT_EQ(pool.CopiesMade(), 2u);
  EXPECT_EQ(Describe(again), Describe(fresh));
  EXPECT_TRUE(piped) << "the piped cube stays the pipe's; the copy has a new one";
  EXPECT_EQ(GameplayEvents::ItsCleaningTime.Count(), 2u) << "each copy listens once";

  // Shown again, the cube form is whole: all four cubes in its surface, riding bodies a bullet
  // knocks loose and that pay the fresh value, doubled once for a golden object.
  Convert(again);
  Convert(fresh);
  for (ConveyorObject* object : {&again, &fresh}) {
    auto form = object->m_voxelObject->GetComponent<CubeFormRenderer>();
    form->Refresh();
    EXPECT_EQ(form->CubeCount(), 4);
  }
  EXPECT_EQ(Describe(again), Describe(fresh));
  again.SetAsGold();
  EXPECT_EQ(again.m_cubes[2]->Value(), 10);
  const glm::vec3 target = again.m_cubes[2]->GetTransform().Position();
  Bullet(target + glm::vec3(0, 1, 0), {0, -10, 0});
  World().Step(10);
  EXPECT_TRUE(again.m_cubes[2]->Hitted()) << "the remade cube is in the physics";
  EXPECT_EQ(again.m_voxelObject->GetComponent<CubeFormRenderer>()->CubeCount(), 3);
}

TEST_F(ConveyorPoolTest, TheGeneratorTakesObjectsOffTheLineIntoItsPoolAndHandsThemOutAgain) {
  ConveyorObject* first = &*generator->Generate({0, 0, 0});
  const int life = first->Life();
  first->Teleport();  // leaves in 20 s
  World().Step();
  GameplayEvents::SendItsCleaningTimeBoysEvent();  // leaves at the end of this frame
  EXPECT_TRUE(first->GetGameObject().ActiveSelf()) << "still on the line until the frame ends";
  World().Step();
  EXPECT_FALSE(first->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(Counters::Get("objects_removed"), 1);
  World().Step(100);  // the frames restore it

  ConveyorObject* second = &*generator->Generate({0, 0, 0});
  EXPECT_EQ(second, first) << "the same copy, reused";
  EXPECT_EQ(second->Life(), life + 1);
  EXPECT_FALSE(second->Voxelized());
  // The first life's 20 s end does not reach the second life.
  World().Step(25 * 50);
  EXPECT_TRUE(second->GetGameObject().ActiveSelf());
  second->Teleport();
  World().Step(20 * 50 + 1);
  EXPECT_FALSE(second->GetGameObject().ActiveSelf()) << "its own 20 s end does";
  ASSERT_EQ(generator->Pools().size(), 1u);
  EXPECT_EQ(generator->Pools()[0]->CopiesMade(), 1u);
}

TEST_F(ConveyorPoolTest, CopiesOfATemplateTheNewRecordDoesNotSpawnAreFreed) {
  auto other = ObjectTemplate({.name = "Tree", .cubes = 2});
  levelManager->m_levelData.push_back(Level({other}, 1000.0f));
  ConveyorObject* idle = &*generator->Generate({0, 0, 0});
  ConveyorObject* riding = &*generator->Generate({3, 0, 0});
  const Ref<GameObject> idleRoot = &idle->GetGameObject(), ridingRoot = &riding->GetGameObject();
  idle->Remove();
  World().Step();
  ASSERT_EQ(generator->Pools()[0]->IdleCount(), 1u);
  UpgradeManager::SendUpgraded(UpgradeManager::UpgradeType::SIZE, 1);
  World().Step();
  EXPECT_FALSE(idleRoot) << "an idle copy of a template left behind is destroyed";
  EXPECT_TRUE(ridingRoot) << "one on the line rides on";
  riding->Remove();
  World().Step();
  EXPECT_FALSE(ridingRoot) << "and is destroyed when it comes off";
  EXPECT_EQ(generator->Generate({0, 0, 0})->GetGameObject().Name(), "Tree");
  UpgradeManager::SendUpgraded(UpgradeManager::UpgradeType::SIZE, 0);
  EXPECT_EQ(generator->Generate({0, 0, 0})->GetGameObject().Name(), "Castle");
  EXPECT_FALSE(generator->Pools()[0]->Draining()) << "spawned again, kept again";
}

}  // namespace
}  // namespace LineTest

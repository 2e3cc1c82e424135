/*
 * Checks a pool of template copies: how they are handed out, returned, counted and cleared. The
 * fixture prepares the template and a holder transform, and each test builds its own pool of fixed
 * or growing size. A copy waits inactive under the holder, becomes active when handed out, and
 * goes inactive and back under the holder when returned.
 */
#include "gameplay/utilities/pool.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"
#include "platform/scene/world.h"

namespace {

using PlumekGameplay::Pool;

struct Token : Engine::Component {};
// Present on the template but not the pooled type, so asking for it tests the pool's type check
// and not a missing component.
struct Other : Engine::Component {};

class PoolTest : public ::testing::Test {
protected:
  PoolTest() {
    source = Engine::World::Current().CreateTemplateObject("Token");
    source->AddComponent<Other>();
    token = source->AddComponent<Token>();
    holder = Engine::GameObject::Create("Holder");
  }
  // Declared first, so the world is destroyed after the refs below it.
  Engine::TestWorld world;
  Engine::Ref<Engine::GameObject> source;
  Engine::Ref<Token> token;
  Engine::Ref<Engine::GameObject> holder;
};

TEST_F(PoolTest, FixedPoolHandsOutItsSizeThenNone) {
  Pool pool(false, token, 2, &holder->GetTransform());
  EXPECT_EQ(pool.IdleCount(), 2u);
  EXPECT_EQ(holder->GetTransform().ChildCount(), 2u);
  for (Engine::Transform* child : holder->GetTransform().Children()) {
    EXPECT_EQ(child->Owner().Name(), "Token") << "no copy suffix";
    EXPECT_FALSE(child->Owner().ActiveSelf());
  }
  Engine::Transform* first = holder->GetTransform().Children()[0];
  Engine::Ref<Token> a = pool.GetElement<Token>();
  Engine::Ref<Token> b = pool.GetElement<Token>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(&a->GetTransform(), first) << "in the order they were queued";
  EXPECT_TRUE(a->GetGameObject().ActiveSelf());
  EXPECT_EQ(a->GetTransform().Parent(), &holder->GetTransform());
  // Both copies are out, and a fixed pool answers null instead of making a third.
  EXPECT_EQ(pool.GetElement<Token>(), nullptr);
  pool.ReturnElement(b);
  EXPECT_FALSE(b->GetGameObject().ActiveSelf());
  EXPECT_EQ(pool.GetElement<Token>(), b);
}

TEST_F(PoolTest, DynamicPoolMakesACopyWhenEmptyAndTakesANewParent) {
  Pool pool(true, token, 0, &holder->GetTransform());
  auto elsewhere = Engine::GameObject::Create("Elsewhere");
  Engine::Ref<Token> a = pool.GetElement<Token>(&elsewhere->GetTransform(), false);
  Engine::Ref<Token> b = pool.GetElement<Token>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetTransform().Parent(), &elsewhere->GetTransform());
  EXPECT_EQ(b->GetTransform().Parent(), &holder->GetTransform());
  // Returning undoes the parent chosen at hand-out.
  pool.ReturnElement(a);
  EXPECT_EQ(a->GetTransform().Parent(), &holder->GetTransform());
}

TEST_F(PoolTest, WrongTypeIsAnErrorAndClearDestroysIdleComponentsOnly) {
  Pool pool(false, token, 3, &holder->GetTransform());
  EXPECT_THROW(pool.GetElement<Other>(), Engine::InvalidOperationError);
  EXPECT_EQ(pool.IdleCount(), 3u) << "a wrong request takes nothing out";
  Engine::Ref<Token> out = pool.GetElement<Token>();
  pool.Clear();
  world.Step();
  EXPECT_EQ(pool.IdleCount(), 0u);
  EXPECT_TRUE(out->IsAlive()) << "handed out: not the pool's";
  EXPECT_EQ(holder->GetTransform().ChildCount(), 3u) << "scene objects stay";
  int tokens = 0;
  for (const auto& child : holder->GetTransform().Children()) tokens += child->Owner().GetComponent<Token>() != nullptr;
  // Three copies less the two idle ones that lost their Token leaves the one handed out.
  EXPECT_EQ(tokens, 1);
}

}  // namespace

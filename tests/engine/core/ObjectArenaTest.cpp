// Scene objects and components from the engine's object arena: pooled by size, a freed block the
// next one given out, the large ones from the heap; and all from the heap under the address
// sanitizer, which then keeps checking them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SmallBlockArena.h"
#include "engine/testing/TestWorld.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

class SmallPart : public vg::Component {
  VG_TYPE(SmallPart)
 public:
  int value = 7;
};
void SmallPart::describe(vg::TypeBuilder<SmallPart>&) {}
VG_REGISTER(SmallPart, "ArenaTest.SmallPart")

class LargePart : public vg::Component {
  VG_TYPE(LargePart)
 public:
  char bytes[4096] = {};
};
void LargePart::describe(vg::TypeBuilder<LargePart>&) {}
VG_REGISTER(LargePart, "ArenaTest.LargePart")

int gObserved = 0;

TEST(ObjectArena, SmallObjectsArePooledAndAFreedBlockIsTheNextGivenOut) {
  vg::TestWorld world;
  auto* observer = vg::Object::arenaAllocationObserver;
  vg::Object::arenaAllocationObserver = [] { ++gObserved; };
  gObserved = 0;
  vg::SmallBlockArena& arena = vg::SmallBlockArena::objects();

  vg::SceneObject* o = world.create("o");
  auto* small = o->addComponent<SmallPart>();
  auto* large = o->addComponent<LargePart>();
  EXPECT_EQ(arena.owns(o), kPooled);
  EXPECT_EQ(arena.owns(small), kPooled);
  EXPECT_FALSE(arena.owns(large)) << "over the arena's largest size: from the heap";
  EXPECT_EQ(gObserved, kPooled ? 2 : 0) << "each arena block is reported";
  EXPECT_EQ(small->value, 7);

  // Freed and made again: the same block, when pooled.
  auto* raw = new SmallPart();
  void* at = raw;
  delete raw;
  auto* again = new SmallPart();
  EXPECT_EQ(static_cast<void*>(again) == at, kPooled);
  delete again;

  // Through the base, as scenes and objects free them.
  std::unique_ptr<vg::Object> base(new SmallPart());
  EXPECT_EQ(arena.owns(base.get()), kPooled);
  base.reset();
  vg::Object::arenaAllocationObserver = observer;
}

}  // namespace

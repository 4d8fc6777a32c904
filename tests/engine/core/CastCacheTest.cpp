/*
 * Checks that looking up a component by any type, including interfaces unrelated to Component,
 * gives the same pointer as dynamic_cast. Some of the test classes share a type record with their
 * base, so the record alone cannot decide a lookup. Other tests cover which engine callbacks a
 * class overrides, and how an object's answers change as its components are disabled or destroyed.
 * Lookups are repeated, so that a remembered answer is tested as well as a fresh one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/CastCache.h"
#include "engine/core/Reflect.h"
#include "engine/testing/TestWorld.h"

namespace {

// Not derived from Component, so reaching it from a component pointer takes a cross-cast at run
// time.
struct Usable {
  virtual ~Usable() = default;
  virtual int use() = 0;
};
struct Named {
  virtual ~Named() = default;
  std::string label = "named";
};

class Part : public vg::Component {
  VG_TYPE(Part)
};
void Part::describe(vg::TypeBuilder<Part>&) {}
VG_REGISTER(Part, "CastTest.Part")

// No type records of their own: they share Part's, yet answer other casts.
class UsablePart : public Part, public Usable {
 public:
  // The return values 1 and 2 tell which class answered a lookup.
  int use() override { return 1; }
};
// Named comes before Usable here, so the Usable part sits at another offset than in UsablePart. A
// pointer offset remembered for one class would be wrong for the other.
class NamedUsablePart : public Part, public Named, public Usable {
 public:
  int use() override { return 2; }
};

class Stays : public vg::Component {
  VG_TYPE(Stays)
 public:
  // An empty body is enough: the mask depends on the override existing, not on what it does.
  void onTriggerStay(vg::Collider&) override {}
  void onCollisionStay(const vg::Collision&) override {}
};
void Stays::describe(vg::TypeBuilder<Stays>&) {}
VG_REGISTER(Stays, "CastTest.Stays")

// For the call masks: which calls a class answers, inherited and private overrides included.
class Enters : public vg::Component {
 public:
  void onTriggerEnter(vg::Collider&) override {}
};
// Declares nothing itself, so its mask must come from the inherited override.
class EntersToo : public Enters {};
class Moves : public vg::Component {
  void onAnimatorMove() override {}  // private: still an override
};
class Touches : public vg::Component {
 public:
  void onCollisionExit(const vg::Collision&) override {}
  void onAnimatorIK(int) override {}
};

TEST(CastCache, CallMasksNameTheCallsAClassAnswers) {
  namespace c = vg::calls;
  const uint32_t all = c::TriggerStay | c::CollisionStay | c::AnimatorMove | c::AnimatorIK |
                       c::TriggerEnterExit | c::CollisionEnterExit;
  struct Case {
    const char* name;
    uint32_t mask, expected;
  } cases[] = {
      {"plain", vg::detail::callMask<Part>(), 0},
      {"stays", vg::detail::callMask<Stays>(), c::TriggerStay | c::CollisionStay},
      {"enters", vg::detail::callMask<Enters>(), c::TriggerEnterExit},
      {"inherited", vg::detail::callMask<EntersToo>(), c::TriggerEnterExit},
      {"private", vg::detail::callMask<Moves>() & c::AnimatorMove, c::AnimatorMove},
      {"exit and ik", vg::detail::callMask<Touches>(), c::CollisionEnterExit | c::AnimatorIK},
  };
  // Masked with the calls listed above, so bits for other calls do not disturb the comparison.
  for (const Case& k : cases) EXPECT_EQ(k.mask & all, k.expected) << k.name;
}

// The looked-up pointer is the language's cast, asked cold and again warm, for each mix.
TEST(CastCache, LookupsGiveWhatDynamicCastGives) {
  vg::TestWorld world;
  struct Case {
    const char* name;
    int plain, usable, namedUsable;
  };
  const Case cases[] = {
      {"none", 1, 0, 0}, {"usable", 0, 1, 0}, {"both", 0, 0, 1}, {"mixed", 2, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vg::SceneObject* o = world.create(c.name);
    for (int i = 0; i < c.plain; ++i) o->addComponent<Part>();
    for (int i = 0; i < c.usable; ++i) o->addComponent<UsablePart>();
    for (int i = 0; i < c.namedUsable; ++i) o->addComponent<NamedUsablePart>();
    // The second pass repeats the same lookups on unchanged components and must give the same
    // pointers.
    for (int pass = 0; pass < 2; ++pass) {
      Usable* expectUsable = nullptr;
      Named* expectNamed = nullptr;
      size_t usables = 0;
      for (const auto& comp : o->components()) {
        if (auto* u = dynamic_cast<Usable*>(comp.get())) {
          // The first match in component order is the expected answer; the others are only
          // counted.
          if (!expectUsable) expectUsable = u;
          ++usables;
        }
        if (auto* n = dynamic_cast<Named*>(comp.get()); n && !expectNamed) expectNamed = n;
      }
      EXPECT_EQ(o->getComponent<Usable>(), expectUsable);
      EXPECT_EQ(o->getComponent<Named>(), expectNamed);
      EXPECT_EQ(o->getComponents<Usable>().size(), usables);
      if (Named* n = o->getComponent<Named>()) {
        EXPECT_EQ(n->label, "named");
      }
      if (Usable* u = o->getComponent<Usable>()) {
        // UsablePart is added before NamedUsablePart, so it answers whenever there is one. In
        // "mixed" that gives 1, in "both" it gives 2.
        EXPECT_EQ(u->use(), c.usable ? 1 : 2);
      }
    }
  }
}

TEST(CastCache, ParentSearchAndDestroyedComponents) {
  vg::TestWorld world;
  auto* root = world.add<Part>("root");
  root->object().addComponent<NamedUsablePart>();
  vg::SceneObject* child = world.create("child", &root->object());
  child->addComponent<Part>();
  // The child has only a plain Part. It shares its type record with the usable kinds, yet must not
  // be taken for one.
  EXPECT_EQ(child->getComponent<Usable>(), nullptr);
  ASSERT_NE(child->getComponentInParent<Usable>(), nullptr);
  EXPECT_EQ(child->getComponentInParent<Usable>()->use(), 2);

  // A destroyed component is passed over; the next one of the kind answers.
  auto* first = child->addComponent<UsablePart>();
  auto* second = child->addComponent<NamedUsablePart>();
  EXPECT_EQ(child->getComponent<Usable>(), static_cast<Usable*>(first));
  // The object is asked right after the destroy call and again after a frame. The first component
  // must be passed over both times.
  vg::engine().destroy(first);
  EXPECT_EQ(child->getComponent<Usable>(), static_cast<Usable*>(second));
  world.frames(1);
  EXPECT_EQ(child->getComponent<Usable>(), static_cast<Usable*>(second));
}

// Whether an object has a live component answering the stay calls follows enabling, disabling
// and destroying it.
TEST(CastCache, StayAnswersFollowTheLiveComponents) {
  vg::TestWorld world;
  auto* part = world.add<Part>("o");
  vg::SceneObject& o = part->object();
  EXPECT_FALSE(o.answersTriggerStay());
  EXPECT_FALSE(o.answersCollisionStay());
  auto* stays = o.addComponent<Stays>();
  EXPECT_TRUE(o.answersTriggerStay());
  EXPECT_TRUE(o.answersCollisionStay());
  // Disabling the component and deactivating the object are tried separately, since either one
  // alone must silence the answer.
  stays->setEnabled(false);
  EXPECT_FALSE(o.answersTriggerStay());
  stays->setEnabled(true);
  o.setActive(false);
  EXPECT_FALSE(o.answersCollisionStay());
  o.setActive(true);
  EXPECT_TRUE(o.answersCollisionStay());
  vg::engine().destroy(stays);
  // A frame passes before the check, giving the destruction time to complete.
  world.frames(1);
  EXPECT_FALSE(o.answersTriggerStay());
}

}  // namespace

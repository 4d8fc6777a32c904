// The police siren follows the figure at the wheel.
#include <gtest/gtest.h>

#include "CarHealthWorld.h"
#include "engine/audio/AudioSource.h"
#include "vehicles/PoliceSiren.h"

namespace car_health_test {
namespace {

// Follows a police siren from Init through its delayed start to the moment its driver leaves. The
// fixture gives a MiniCar a child object with the siren, its sound source and four light objects.
// Tests seat a figure first, then call Init and let time run, because the siren looks for its
// driver and starts only after a short wait. DropRagdoll then takes a figure out, which must
// silence its own car's siren and no other.
class Siren : public CarHealthWorld {
 protected:
  struct PoliceCar {
    DrivableCar* car;
    PoliceSiren* siren;
  };
  PoliceCar policeCar(vg::Vec3 at) {
    DrivableCar* c = car("MiniCar", at);
    auto light = [&](const char* name) {
      vg::SceneObject* o = world.create(name, &c->object());
      // Lights start switched off, so an active one later on was lit by the siren.
      o->setActive(false);
      return vg::Ref<vg::SceneObject>(o);
    };
    vg::SceneObject* lights = world.create("Lights", &c->object());
    auto* source = lights->addComponent<vg::AudioSource>();
    // Without this the source might play by itself, and isPlaying would say nothing about the
    // siren.
    source->playOnAwake = false;
    auto* s = lights->addComponent<PoliceSiren>();
    s->BlueLight = light("Blue");
    s->RedLight = light("Red");
    s->BlueMark = light("BlueMark");
    s->RedMark = light("RedMark");
    s->SirenAudioSource = source;
    s->SirenSound = "PoliceSiren";
    return {c, s};
  }
};

TEST_F(Siren, APoliceCarWithAFigureFlashesAndWailsAndGoesQuietTheMomentHeLeaves) {
  PoliceCar p = policeCar({0, 0.05f, 0});
  seat(*p.car, "DummyDriverPolice");
  p.siren->Init();
  world.seconds(0.1f);
  // Still off at 0.1 s, on by 0.3 s in total.
  EXPECT_FALSE(p.siren->Working());
  world.seconds(0.2f);
  ASSERT_TRUE(p.siren->Working());
  EXPECT_TRUE(p.siren->SirenAudioSource->isPlaying());
  // The lights swap every half second.
  const bool red = p.siren->RedLight->activeSelf();
  // Which light comes first is left open: the red one's state is remembered and must be the
  // opposite 0.5 s later.
  EXPECT_NE(red, p.siren->BlueLight->activeSelf());
  world.seconds(0.5f);
  EXPECT_NE(p.siren->RedLight->activeSelf(), red);

  p.siren->CurrentDummyDriver()->DropRagdoll(nullptr, vg::Vec3::zero(), true, false, 0.0f);
  // No time is run after the drop, so the siren must go quiet within that call and not at a later
  // update.
  EXPECT_FALSE(p.siren->Working());
  EXPECT_FALSE(p.siren->SirenAudioSource->isPlaying());
  for (auto* o : {p.siren->BlueLight.get(), p.siren->RedLight.get(), p.siren->BlueMark.get(),
                  p.siren->RedMark.get()})
    EXPECT_FALSE(o->activeSelf()) << o->name();
}

TEST_F(Siren, AnEmptyPoliceCarStaysSilent) {
  PoliceCar p = policeCar({0, 0.05f, 0});
  p.siren->Init();
  // Well past the 0.3 s in which an occupied car's siren starts.
  world.seconds(1.0f);
  EXPECT_FALSE(p.siren->Working());
}

TEST_F(Siren, AFigureOnceSeatedHereAndLeavingAnotherCarLeavesThisSirenOn) {
  PoliceCar a = policeCar({0, 0.05f, 0});
  DrivableCar* b = car("Van", {10, 0.05f, 0});
  DummyDriver* first = seat(*a.car, "DummyDriverPolice");
  a.siren->Init();
  world.seconds(0.3f);
  ASSERT_EQ(a.siren->CurrentDummyDriver(), first);
  // Car a goes back to its pool: its siren lets go of the figure.
  a.siren->DeInit();
  // The figure now drives car b; car a gets another one.
  first->DeInitDriver();
  // The parent changes between DeInitDriver and InitDriver, while the figure belongs to neither
  // car.
  first->transform().setParent(&b->transform(), false);
  first->InitDriver(*b);
  DummyDriver* second = seat(*a.car, "DummyDriverPolice");
  // Were the pool to hand out the same figure again, the drop below would remove this siren's own
  // driver and prove nothing.
  ASSERT_NE(second, first);
  a.siren->Init();
  world.seconds(0.3f);
  ASSERT_TRUE(a.siren->Working());
  ASSERT_EQ(a.siren->CurrentDummyDriver(), second);
  first->DropRagdoll(nullptr, vg::Vec3::zero(), true, false, 0.0f);
  // A siren still listening to the first figure after DeInit would fall silent here.
  EXPECT_TRUE(a.siren->Working());
}

}  // namespace
}  // namespace car_health_test

// The typing text panel.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "quests/AnimatedDailog.h"

namespace {

TEST(AnimatedDailog, TypesACharacterAStepAndATapShowsTheRestThenTheNext) {
  vg::TestWorld world;
  vg::SceneObject* o = world.create("Dialog");
  // Kept asleep until the text area and strings are set, so the panel wakes with its first text
  // ready to type.
  o->setActive(false);
  auto* text = o->addComponent<vg::Text>();
  auto* dialog = o->addComponent<AnimatedDailog>();
  dialog->textArea = text;
  dialog->Strings = {"Hello", "Go"};
  o->setActive(true);
  EXPECT_EQ(text->text, "");
  world.seconds(0.25f);
  EXPECT_EQ(text->text, "He");
  // While a text is still being typed, the call completes it and StringIndex stays put. Only a
  // call on a fully shown text moves to the next.
  dialog->TextComplete();
  EXPECT_EQ(text->text, "Hello");
  dialog->TextComplete();
  EXPECT_EQ(dialog->StringIndex, 1);
  world.seconds(1.0f);
  EXPECT_EQ(text->text, "Go");
  dialog->TextComplete();  // the last text, shown: nothing further
  EXPECT_EQ(dialog->StringIndex, 1);
}

}  // namespace

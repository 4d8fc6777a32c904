// The target search: nearest matching targets first, spare marks on nothing.
#include <gtest/gtest.h>

#include "core/PoolManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"
#include "quests/SearchProcessing.h"

namespace {

// Stands in for the mark display. A handle is the index into targets, and entries are never
// erased, so handles stay unique across searches and a test can read what each mark points at even
// after its removal.
struct Marks : IDynamicMarks {
  std::vector<vg::Transform*> targets;
  std::vector<int> removed;
  int AddDinamicMark(const std::string&) override {
    targets.push_back(nullptr);
    return static_cast<int>(targets.size()) - 1;
  }
  void SetMarkTarget(int mark, vg::Transform* target) override { targets[mark] = target; }
  void RemoveMark(int mark) override { removed.push_back(mark); }
};

TEST(SearchProcess, MarksTheNearestMatchesAndLeavesSpareMarksEmpty) {
  vg::TestWorld world;
  auto* pool = world.add<PoolManager>("PoolManager");
  vg::SceneObject* prefab = world.engine().templates().create("Person");
  prefab->addComponent<HitEntity>();
  Marks marks;
  // The searches reach the marks through this registration, so it comes before them. The object is
  // local, so it must be unregistered before the test returns.
  IDynamicMarks::Register(&marks);
  struct Spot {
    float x;
    Game::Factions::Faction faction;
  } spots[] = {{30, Game::Factions::Faction::Gang},
               {5, Game::Factions::Faction::Civilian},
               {12, Game::Factions::Faction::Gang},
               {50, Game::Factions::Faction::Police}};
  std::vector<vg::SceneObject*> people;
  // The spots are deliberately not in order of distance: the gang member at 30 is created before
  // the one at 12, so creation order would give the wrong result. The civilian at 5 is nearest of
  // all and must be passed over by both searches.
  for (const Spot& s : spots) {
    vg::SceneObject* o = pool->GetFromPool(*prefab, {s.x, 0, 0}, vg::Quat::identity());
    o->getComponent<HitEntity>()->Faction = s.faction;
    people.push_back(o);
  }
  SearchProcess<HitEntity> gang(
      [](HitEntity& h) { return h.Faction == Game::Factions::Faction::Gang; });
  // Three marks for two gang members leave one spare, which must have a null target.
  gang.countMarks = 3;
  gang.Initialize();
  gang.Processing();
  ASSERT_EQ(marks.targets.size(), 3u);
  EXPECT_EQ(marks.targets[0], &people[2]->transform());  // 12 m before 30 m
  EXPECT_EQ(marks.targets[1], &people[0]->transform());
  EXPECT_EQ(marks.targets[2], nullptr);

  // The first search still holds handles 0 to 2, so this one gets 3 to 5. Its single match, at 50,
  // takes the first mark and the other two stay empty.
  SearchProcess<HitEntity> police(
      [](HitEntity& h) { return h.Faction == Game::Factions::Faction::Police; });
  police.countMarks = 3;
  police.Initialize();
  police.Processing();
  EXPECT_EQ(marks.targets[3], &people[3]->transform());
  EXPECT_EQ(marks.targets[4], nullptr);
  EXPECT_EQ(marks.targets[5], nullptr);
  // Release gives back this search's own three handles and leaves those of the gang search alone.
  police.Release();
  EXPECT_EQ(marks.removed, (std::vector<int>{3, 4, 5}));
  IDynamicMarks::Unregister(&marks);
}

}  // namespace

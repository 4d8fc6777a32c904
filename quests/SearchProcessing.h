#pragma once
// The periodic nearest-first search of a task's targets among the pooled
// objects in use: every 0.3 s of game time the nearest ones that pass the
// condition get the task's screen marks, the rest of the marks nothing.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/PoolManager.h"
#include "core/SlowUpdateProc.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "quests/IDynamicMarks.h"

class ISeachProcess {
 public:
  virtual ~ISeachProcess() = default;
  virtual void Initialize() = 0;
  virtual void Processing() = 0;
  virtual void Release() = 0;
};

// Orders two components by the squared distance of their positions to playerPosition.
template <class T>
struct DistanceComparer {
  vg::Vec3 playerPosition;
  bool operator()(const T* a, const T* b) const {
    return (a->transform().position() - playerPosition).sqrLength() <
           (b->transform().position() - playerPosition).sqrLength();
  }
};

template <class T>
class SearchProcess : public ISeachProcess {
 public:
  static constexpr int C_ARRAY_SIZE = 200;
  int countMarks = 10;
  std::string markType = "Kill";
  std::function<bool(T&)> Condition = [](T&) { return true; };

  SearchProcess() = default;
  explicit SearchProcess(std::function<bool(T&)> condition) : Condition(std::move(condition)) {}

  void Initialize() override {
    comparer = DistanceComparer<T>{};
    containersMarks.clear();
    if (IDynamicMarks* marks = IDynamicMarks::Current())
      for (int i = 0; i < countMarks; ++i)
        if (int m = marks->AddDinamicMark(markType); m >= 0) containersMarks.push_back(m);
  }

  void Processing() override {
    const int n = PoolManager::Exists()
                      ? PoolManager::Instance().GetItemInUse<T>(std::span<T*>(m_Founded))
                      : 0;
    IDynamicMarks* marks = IDynamicMarks::Current();
    size_t given = 0;
    if (n > 0) {
      if (vg::SceneObject* hero = HeroObject())
        comparer.playerPosition = hero->transform().position();
      // Each distance once, then the sort by it: the comparer's order without a world
      // position read per comparison.
      for (int i = 0; i < n; ++i)
        order[i] = {(m_Founded[i]->transform().position() - comparer.playerPosition).sqrLength(),
                    m_Founded[i]};
      std::sort(order.begin(), order.begin() + n,
                [](const Entry& a, const Entry& b) { return a.first < b.first; });
      for (int i = 0; i < n && given < containersMarks.size(); ++i) {
        T* t = order[i].second;
        if (!Condition(*t)) continue;
        if (marks) marks->SetMarkTarget(containersMarks[given], &t->transform());
        ++given;
      }
    }
    for (; given < containersMarks.size(); ++given)
      if (marks) marks->SetMarkTarget(containersMarks[given], nullptr);
    lastFound = n;
  }

  void Release() override {
    if (IDynamicMarks* marks = IDynamicMarks::Current())
      for (int m : containersMarks) marks->RemoveMark(m);
    containersMarks.clear();
  }

  int LastFound() const { return lastFound; }
  static vg::SceneObject* HeroObject();

 private:
  DistanceComparer<T> comparer;
  std::array<T*, C_ARRAY_SIZE> m_Founded{};
  using Entry = std::pair<float, T*>;
  std::array<Entry, C_ARRAY_SIZE> order{};
  std::vector<int> containersMarks;
  int lastFound = 0;
};

class SearchProcessing : public vg::Component {
  VG_TYPE(SearchProcessing)
 public:
  static constexpr float UpdatePeriod = 0.3f;
  std::unique_ptr<ISeachProcess> process;

  void Init(std::unique_ptr<ISeachProcess> searchProcess);
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  std::unique_ptr<SlowUpdateProc> updateProcess;
  bool isInit = false;
};

// The hero, for the distances; the hub's accessor without the hub's header.
vg::SceneObject* SearchHero();

template <class T>
vg::SceneObject* SearchProcess<T>::HeroObject() {
  return SearchHero();
}

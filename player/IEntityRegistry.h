#pragma once
// What a HitEntity tells the registry of combatants: it is alive (again), or
// it died (kills, experience, kill events). The entity registry implements it
// and registers itself while it lives; with none registered nothing is told.
class HitEntity;

class IEntityRegistry {
 public:
  virtual ~IEntityRegistry() = default;
  virtual void Register(HitEntity& entity) = 0;
  virtual void OnDeath(HitEntity& entity) = 0;

  static IEntityRegistry* Current() { return current_; }
  static void Register(IEntityRegistry* registry) { current_ = registry; }
  // Clears the registration only when registry is the registered one.
  static void Unregister(IEntityRegistry* registry) {
    if (current_ == registry) current_ = nullptr;
  }

 private:
  inline static IEntityRegistry* current_ = nullptr;
};

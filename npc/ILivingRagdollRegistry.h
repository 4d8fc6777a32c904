#pragma once
// The entity registry's list of ragdolls that are still alive (it sweeps them
// and hands them to explosions). The entity registry implements it and
// registers itself while it lives; until then ragdolls go unlisted.
class RagdollStatus;

class ILivingRagdollRegistry {
 public:
  virtual ~ILivingRagdollRegistry() = default;
  virtual void AddLivingRagdoll(RagdollStatus& ragdoll) = 0;
  virtual void RemoveLivingRagdoll(RagdollStatus& ragdoll) = 0;

  static ILivingRagdollRegistry* Current() { return current_; }
  static void Register(ILivingRagdollRegistry* registry) { current_ = registry; }
  // Clears the registration only when registry is the registered one.
  static void Unregister(ILivingRagdollRegistry* registry) {
    if (current_ == registry) current_ = nullptr;
  }

 private:
  inline static ILivingRagdollRegistry* current_ = nullptr;
};

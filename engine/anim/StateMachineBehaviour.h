#pragma once
// Code attached to a state of a controller layer: told when the state is
// entered, on each update while it plays, and when it is left. Types a
// controller names by "type" register with VG_REGISTER_BEHAVIOUR; their
// designer fields (VG_TYPE/describe) are read from the entry's "fields".
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace vg {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
  virtual void onStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
  virtual void onStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}

  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
  static void registerType(std::string name, Factory make, const TypeInfo* fields);
  // Null when no such type is registered.
  static std::unique_ptr<StateMachineBehaviour> create(std::string_view name,
                                                       const TypeInfo** fields = nullptr);
};

}  // namespace vg

// In the behaviour's source file, after its describe function (the type must
// declare VG_TYPE(Class) and include engine/core/Reflect.h).
#define VG_REGISTER_BEHAVIOUR(Class, Name)                                                 \
  VG_REGISTER(Class, Name)                                                                 \
  [[maybe_unused]] static const bool VG_CONCAT(vgBehaviour_, __COUNTER__) =                \
      (::vg::StateMachineBehaviour::registerType(                                          \
           Name, [] { return std::unique_ptr<::vg::StateMachineBehaviour>(new Class()); }, \
           &Class::staticType()),                                                          \
       true);

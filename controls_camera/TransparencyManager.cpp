/*
 * Fades the shared materials of reported objects and brings them back. UpdateObject adds an entry
 * or renews its timer; update ages the entries, gathers the materials still wanted faded, then
 * moves each material at most one step toward its target. Entries leave the list when their object
 * is gone or its alpha is back home. Because several objects can share a material, the alpha to
 * return to is kept per material in originals, not read again for each object.
 */
#include "controls_camera/TransparencyManager.h"

#include <algorithm>
#include <cmath>

#include "controls_camera/CameraInstance.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"

namespace Game::Character::CollisionSystem {

namespace {

constexpr float kArrived = 1e-4f;  // alpha difference no eye can see

bool contains(const std::vector<const vg::Material*>& list, const vg::Material* m) {
  return std::find(list.begin(), list.end(), m) != list.end();
}

}  // namespace

void TransparencyManager::describe(vg::TypeBuilder<TransparencyManager>& b) {
  b.field("TransparencyMax", &TransparencyManager::TransparencyMax)
      .field("TransparencyFadeOut", &TransparencyManager::TransparencyFadeOut)
      .field("TransparencyFadeIn", &TransparencyManager::TransparencyFadeIn);
}
VG_REGISTER(TransparencyManager, "Game.Character.CollisionSystem.TransparencyManager")

void TransparencyManager::awake() {
  instance = this;
}

void TransparencyManager::onDestroy() {
  // Shared materials outlive the scene: give them their alpha back.
  RestoreAll();
  // Another manager may have registered itself since; its registration is left alone.
  if (instance.get() == this) instance.reset();
}

void TransparencyManager::onApplicationQuit() {
  RestoreAll();
}

TransparencyManager* TransparencyManager::Instance() {
  if (!instance)
    instance = Utils::CameraInstance::CreateInstance<TransparencyManager>("TransparencyManager");
  return instance.get();
}

vg::MaterialPtr TransparencyManager::SharedMaterial(const vg::SceneObject& obj) {
  const vg::MeshRenderer* renderer = obj.getComponent<vg::MeshRenderer>();
  return renderer ? renderer->sharedMaterial() : nullptr;
}

float TransparencyManager::GetAlpha(const vg::SceneObject& obj) {
  vg::MaterialPtr m = SharedMaterial(obj);
  return m ? m->color().a : 1.0f;
}

void TransparencyManager::SetAlpha(vg::SceneObject& obj, float alpha) {
  vg::MaterialPtr m = SharedMaterial(obj);
  if (!m) return;
  vg::Color c = m->color();
  c.a = alpha;
  m->setColor(c);
}

// Returns the remembered alpha if the material is known. If one object has already faded a
// material from 1 to 0.5, a second object using it must get 1 here; reading the material now would
// make 0.5 its original.
float TransparencyManager::OriginalAlphaOf(const vg::MaterialPtr& material,
                                           const vg::SceneObject& obj) {
  if (!material) return 1.0f;
  for (const MaterialAlpha& known : originals)
    if (known.material == material) return known.originalAlpha;
  originals.push_back({material, GetAlpha(obj)});
  return originals.back().originalAlpha;
}

void TransparencyManager::UpdateObject(vg::SceneObject& obj) {
  for (TransObject& entry : objects)
    if (entry.object.get() == &obj) {
      // A repeated report only renews the entry, so an object is listed once however often it is
      // reported.
      entry.fadeIn = true;
      entry.fadeoutTimer = 0.0f;
      return;
    }
  vg::MaterialPtr material = SharedMaterial(obj);
  // Looked up before the material is moved into the new entry below.
  const float original = OriginalAlphaOf(material, obj);
  objects.push_back({&obj, std::move(material), original, true, 0.0f});
}

void TransparencyManager::Forget(size_t index) {
  // Taken out of the entry first, because the erase destroys the entry and the material is still
  // needed for the search.
  vg::MaterialPtr material = std::move(objects[index].material);
  objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
  if (!material) return;
  // The remembered alpha stays while another entry uses the material; after the last one it is
  // dropped, and a new report reads the alpha afresh.
  for (const TransObject& entry : objects)
    if (entry.material == material) return;
  originals.erase(std::remove_if(originals.begin(), originals.end(),
                                 [&](const MaterialAlpha& m) { return m.material == material; }),
                  originals.end());
}

void TransparencyManager::update() {
  const float dt = vg::Time::deltaTime();
  wanted.clear();
  stepped.clear();
  // The index advances only when the entry stays, since Forget shifts the next one into its place.
  for (size_t i = 0; i < objects.size();) {
    TransObject& entry = objects[i];
    entry.fadeoutTimer += dt;
    if (entry.fadeoutTimer > 0.1f) entry.fadeIn = false;
    if (!entry.object) {
      Forget(i);
      continue;
    }
    // Collected for the whole list before anything moves, so an entry fading out also sees
    // requests from entries after it.
    if (entry.fadeIn && entry.material) wanted.push_back(entry.material.get());
    ++i;
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    TransObject& entry = objects[i];
    const vg::Material* material = entry.material.get();
    // A material is moved once a frame, and stays faded while any object using it is still
    // reported.
    if (material && (contains(stepped, material) || (!entry.fadeIn && contains(wanted, material))))
      continue;
    if (material) stepped.push_back(material);
    vg::SceneObject& obj = *entry.object;
    // Starts from the material's present alpha, so a fade reversed at 0.7 carries on from 0.7
    // without a jump.
    const float a = GetAlpha(obj);
    if (entry.fadeIn) {
      SetAlpha(obj, vg::math::smoothDamp(a, TransparencyMax, fadeVelocity, TransparencyFadeIn, dt));
      continue;
    }
    const float next =
        vg::math::smoothDamp(a, entry.originalAlpha, fadeVelocity, TransparencyFadeOut, dt);
    // The spring only creeps toward its target at the end: close enough is home.
    if (std::fabs(next - entry.originalAlpha) <= kArrived) {
      // The exact value is written before the record goes, so small remainders do not build up
      // over repeated fades.
      SetAlpha(obj, entry.originalAlpha);
      Forget(i);
      return;  // at most one object finishes a frame
    }
    SetAlpha(obj, next);
  }
}

void TransparencyManager::RestoreAll() {
  for (TransObject& entry : objects)
    if (entry.object) SetAlpha(*entry.object, entry.originalAlpha);
  // With both lists empty, a second call, as when quitting is followed by destruction, changes
  // nothing.
  objects.clear();
  originals.clear();
}

}  // namespace Game::Character::CollisionSystem

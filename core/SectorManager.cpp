/*
 * Maps world positions to numbered grid cells and tells listeners which cells come into use or
 * drop out as the viewer moves. awake() registers the manager and works out the first set; after
 * that each physics step advances a timer that runs SectorStatusUpdate(). That check measures the
 * viewer's speed, sets the timer's next period from it and, on a change of cell, builds the new
 * set, compares it with the old one and reports the differences. The geometry methods all derive
 * from this object's position, SectorSize and SectorLineCount, so changing any of these at run
 * time changes what existing sector numbers mean.
 */
#include "core/SectorManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

vg::Ref<SectorManager> SectorManager::instance;

void SectorManager::describe(vg::TypeBuilder<SectorManager>& b) {
  b.field("SectorUpdateTime", &SectorManager::SectorUpdateTime)
      .field("SectorUpdateTimeSpeedFactor", &SectorManager::SectorUpdateTimeSpeedFactor)
      .field("SectorSize", &SectorManager::SectorSize)
      .field("SectorLineCount", &SectorManager::SectorLineCount)
      .field("IsDebug", &SectorManager::IsDebug);
}
VG_REGISTER(SectorManager, "SectorManager")

namespace {
// The first check comes at the first physics step; the period follows the speed from then on.
constexpr float kFirstPeriod = 1.0f;
}  // namespace

// Exists() lets a caller test first where a missing manager is normal and an exception is not
// wanted.
SectorManager& SectorManager::Instance() {
  if (!instance) throw SectorError("SectorManager is not initialized");
  return *instance;
}

bool SectorManager::Exists() {
  return static_cast<bool>(instance);
}

void SectorManager::awake() {
  // Returning here leaves updateProc null, so the duplicate has no timer and never changes the
  // registered manager's state.
  if (instance) return;  // a second manager does nothing
  instance = this;
  // The callback holds a bare this; that works because the timer is owned by this object and is
  // advanced only from its fixedUpdate().
  updateProc = std::make_unique<SlowUpdateProc>([this] { SectorStatusUpdate(); }, kFirstPeriod);
  // The first set goes to nobody: whoever starts later reads it.
  if (vg::Transform* viewer = FindViewer()) {
    const vg::Vec3 p = viewer->position();
    // Since the cell is recorded here, the first timed check reports nothing if the viewer is
    // still in it.
    viewerSector = GetSector(p);
    activeSectors = GetAroundSectors(viewerSector);
    RememberViewer(p);
  }
}

void SectorManager::fixedUpdate() {
  if (updateProc && instance.get() == this) updateProc->ProceedOnFixedUpdate();
}

void SectorManager::onDestroy() {
  // A duplicate being destroyed must leave the registered manager in place.
  if (instance.get() == this) instance.reset();
}

vg::Vec3 SectorManager::StartPoint() const {
  // The object sits at the middle of the grid: 10 cells of 100 m give a half side of 500, so the
  // grid runs from -500 to +500 around it on x and z.
  const float half = 0.5f * SectorSize * SectorLineCount;
  const vg::Vec3 c = transform().position();
  return {c.x - half, c.y, c.z - half};
}

vg::Vec3 SectorManager::EndPoint() const {
  const float half = 0.5f * SectorSize * SectorLineCount;
  const vg::Vec3 c = transform().position();
  return {c.x + half, c.y, c.z + half};
}

int SectorManager::GetSector(const vg::Vec3& position) const {
  const vg::Vec3 start = StartPoint();
  const vg::Vec3 end = EndPoint();
  auto outOfNet = [&] {
    char text[256];  // three floats of 39 digits fit
    std::snprintf(text, sizeof text, "Out of sector net for Position: (%.1f, %.1f, %.1f)",
                  position.x, position.y, position.z);
    vg::log::error(text, &object());
    return -1;
  };
  // NaN fails every comparison below, so it is refused first.
  if (!std::isfinite(position.x) || !std::isfinite(position.z)) return outOfNet();
  // Height is ignored: the grid is flat and each cell reaches up and down without limit.
  if (position.z > end.z || position.z < start.z || position.x < start.x || position.x > end.x)
    return outOfNet();
  // A grid too large for floats (an infinite extent) lets any finite position
  // through the checks above: the cell numbers must still fit an int.
  const double fx = (static_cast<double>(position.x) - start.x) / SectorSize;
  // With the grid starting at -500 and 100 m cells, position (-250, 0, 130) gives 2.5 and 6.3, so
  // cell (2, 6) and index 2 + 6 x 10 = 62.
  const double fz = (static_cast<double>(position.z) - start.z) / SectorSize;
  constexpr double kIntLimit = static_cast<double>(std::numeric_limits<int>::max());
  if (!(fx >= 0.0 && fx < kIntLimit && fz >= 0.0 && fz < kIntLimit)) return outOfNet();
  const int x = static_cast<int>(fx);
  const int z = static_cast<int>(fz);
  // Exactly on the far edge: outside, but not worth a log.
  if (x >= SectorLineCount || z >= SectorLineCount) return -1;
  // Worked out in 64 bits, because the product can overflow an int on a very large grid before the
  // test below could notice.
  const int64_t index = static_cast<int64_t>(x) + static_cast<int64_t>(z) * SectorLineCount;
  if (index > std::numeric_limits<int>::max()) return outOfNet();
  return static_cast<int>(index);
}

int SectorManager::SectorByCoords(int x, int z) const {
  // Without the test a step past the side would land in another row: (10, 0) would give 10, which
  // is the cell (0, 1).
  if (x < 0 || z < 0 || x >= SectorLineCount || z >= SectorLineCount) return -1;
  return x + z * SectorLineCount;
}

// The reverse of SectorByCoords(): 62 becomes x = 2, z = 6. The sector is not checked, so callers
// must rule out -1 themselves, and SectorLineCount must not be zero.
void SectorManager::GetSectorCoords(int sector, int& x, int& z) const {
  x = sector % SectorLineCount;
  z = sector / SectorLineCount;
}

vg::Vec3 SectorManager::GetSectorCenter(int sector) const {
  int x, z;
  GetSectorCoords(sector, x, z);
  const vg::Vec3 start = StartPoint();
  // The half moves from the cell's corner to its middle: for sector 62 with the grid starting at
  // -500, x is -500 + 2.5 x 100 = -250 and z is 150.
  return {start.x + (x + 0.5f) * SectorSize, start.y, start.z + (z + 0.5f) * SectorSize};
}

// Straight-line distance between cells, counted in cells: sectors 0 and 11 are (0, 0) and (1, 1),
// so about 1.41 apart.
float SectorManager::DistanceInSectors(int sector1, int sector2) const {
  int x1, z1, x2, z2;
  GetSectorCoords(sector1, x1, z1);
  GetSectorCoords(sector2, x2, z2);
  return std::hypot(static_cast<float>(x1 - x2), static_cast<float>(z1 - z2));
}

std::vector<int> SectorManager::GetAroundSectors(int centerSector) const {
  std::vector<int> around;
  AppendAroundSectors(centerSector, around);
  return around;
}

void SectorManager::AppendAroundSectors(int centerSector, std::vector<int>& out) const {
  // An invalid centre adds nothing, which lets SectorStatusUpdate() pass in -1 without testing it.
  if (centerSector < 0 || centerSector >= SectorLineCount * SectorLineCount) return;
  int x, z;
  GetSectorCoords(centerSector, x, z);
  out.reserve(out.size() + 9);
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dz = -1; dz <= 1; ++dz) {
      if (dx == 0 && dz == 0) continue;
      // Cells beyond the edge are left out, so a corner has fewer neighbours: sector 0 gives 10,
      // 1, 11 and then itself.
      if (int s = SectorByCoords(x + dx, z + dz); s >= 0) out.push_back(s);
    }
  }
  out.push_back(centerSector);
}

bool SectorManager::IsInActiveSector(const vg::Vec3& position) const {
  // Goes through GetSector(), so asking about a position beyond the grid also logs an error.
  const int sector = GetSector(position);
  return sector == viewerSector ||
         std::find(activeSectors.begin(), activeSectors.end(), sector) != activeSectors.end();
}

std::vector<int> SectorManager::GetAllActiveSectors() const {
  std::vector<int> all;
  GetAllActiveSectorsNonAlloc(all);
  return all;
}

void SectorManager::GetAllActiveSectorsNonAlloc(std::vector<int>& listToFil) const {
  // Appends without clearing the list, and the viewer's sector can appear twice because the active
  // set normally holds it already.
  listToFil.insert(listToFil.end(), activeSectors.begin(), activeSectors.end());
  listToFil.push_back(viewerSector);
}

vg::ListenerId SectorManager::AddOnActivateListener(SectorStatusChange listener) {
  return activateSectors.add(std::move(listener));
}
vg::ListenerId SectorManager::AddOnActivateListener(SectorStatusChange listener,
                                                    const vg::Object& owner) {
  return activateSectors.add(std::move(listener), owner);
}
vg::ListenerId SectorManager::AddOnDeactivateListener(SectorStatusChange listener) {
  return deactivateSectors.add(std::move(listener));
}
vg::ListenerId SectorManager::AddOnDeactivateListener(SectorStatusChange listener,
                                                      const vg::Object& owner) {
  return deactivateSectors.add(std::move(listener), owner);
}
void SectorManager::RemoveListener(vg::ListenerId id) {
  activateSectors.remove(id);
  deactivateSectors.remove(id);
}

void SectorManager::SetViewer(vg::Transform* viewer) {
  // Only the viewer changes here; the sectors and the stored velocity stay as they are until the
  // next timed check.
  explicitViewer = viewer ? &viewer->object() : nullptr;
  // A new viewer starts its own speed estimate instead of reading the jump as motion.
  if (vg::Transform* now = FindViewer()) RememberViewer(now->position());
}

vg::Transform* SectorManager::FindViewer() const {
  // An explicit viewer whose object is gone leaves the reference empty, and the camera takes over.
  if (vg::SceneObject* o = explicitViewer.get()) return &o->transform();
  // The search is repeated on every call until a camera is found, and again once the found one is
  // gone.
  if (!cameraViewer) cameraViewer = vg::engine().findWithTag("MainCamera");
  vg::SceneObject* o = cameraViewer.get();
  return o ? &o->transform() : nullptr;
}

vg::Vec3 SectorManager::DynamicWorldCenter() const {
  vg::Transform* viewer = FindViewer();
  // Without a viewer the last remembered position stands in, or zero if there has never been one.
  return viewer ? viewer->position() : lastViewerPosition;
}

float SectorManager::Speed() const {
  return viewerVelocity.length();
}

float SectorManager::CurrentUpdatePeriod() const {
  // Gives the period most recently set, which the countdown already running may not use yet.
  return updateProc ? updateProc->UpdateTime() : kFirstPeriod;
}

void SectorManager::RememberViewer(const vg::Vec3& position) {
  hasPrevious = true;
  previousPosition = position;
  previousTime = vg::Time::timeAsDouble();
  lastViewerPosition = position;
}

void SectorManager::SectorStatusUpdate() {
  vg::Transform* viewer = FindViewer();
  if (!viewer) return;  // nobody to follow: the set stays as it is
  const vg::Vec3 position = viewer->position();

  // Cleared first, so the viewer counts as standing when there is no earlier sample, too little
  // time has passed or the movement is below the threshold.
  viewerVelocity = vg::Vec3::zero();
  const double elapsed = vg::Time::timeAsDouble() - previousTime;
  if (hasPrevious && elapsed > 1e-6) {
    vg::Vec3 v = (position - previousPosition) / static_cast<float>(elapsed);
    // Falling or climbing must not shorten the period or bring in the look-ahead block.
    v.y = 0.0f;
    if (v.length() >= VelocityEpsilon) viewerVelocity = v;
  }
  // Every check, not only on a cell change: a speed measured over the whole
  // stay in a cell would read far too low after standing still.
  RememberViewer(position);

  const float speed = Speed();
  // At 15 m/s the default settings give 2 / (15 x 0.2 + 1) = 0.5 s. The timer has already added
  // the old period for the present countdown, so the new one counts from the next check.
  updateProc->SetUpdateTime(SectorUpdateTime / (speed * SectorUpdateTimeSpeedFactor + 1.0f));

  const int centre = GetSector(position);
  // Inside one cell the set stays fixed even if the speed changes, so the look-ahead block is
  // added or dropped only at a crossing. Leaving the grid gives -1 and an empty next set, which
  // deactivates everything once.
  if (centre == viewerSector) return;

  // Scratch lists kept as members: a crossing allocates nothing once they have their room.
  std::vector<int>& next = nextScratch;
  next.clear();
  AppendAroundSectors(centre, next);
  if (speed > ExtraSectorsAtVelocity && centre >= 0) {
    const vg::Vec3 dir = viewerVelocity / speed;
    int x, z;
    GetSectorCoords(centre, x, z);
    // An axis counts only when it carries a real share of the direction: (0.96, 0.28) steps along
    // x alone, (0.7, 0.7) along both.
    if (std::fabs(dir.x) > 0.3f) x += dir.x > 0.0f ? 1 : -1;
    if (std::fabs(dir.z) > 0.3f) z += dir.z > 0.0f ? 1 : -1;
    aheadScratch.clear();
    // Moving along +x in sector 55, the block around 56 adds 47, 57 and 67, making 12 sectors. At
    // the grid's edge the cell ahead is -1 and adds nothing.
    AppendAroundSectors(SectorByCoords(x, z), aheadScratch);
    for (int s : aheadScratch)
      if (std::find(next.begin(), next.end(), s) == next.end()) next.push_back(s);
  }

  // With old set {1, 2, 3} and new set {2, 3, 4}, activated is {4} and deactivated is {1}; sectors
  // in both are not reported.
  std::vector<int>& activated = activatedScratch;
  std::vector<int>& deactivated = deactivatedScratch;
  activated.clear();
  deactivated.clear();
  for (int s : next)
    if (std::find(activeSectors.begin(), activeSectors.end(), s) == activeSectors.end())
      activated.push_back(s);
  for (int s : activeSectors)
    if (std::find(next.begin(), next.end(), s) == next.end()) deactivated.push_back(s);
  if (IsDebug) {
    lastActivated = activated;
    lastDeactivated = deactivated;
  }
  // Listeners are told while the old set still stands; the new one takes over after them.
  activateSectors.invoke(activated);
  deactivateSectors.invoke(deactivated);
  // The old set's storage passes to nextScratch and is reused at the next crossing.
  activeSectors.swap(next);
  viewerSector = centre;
}

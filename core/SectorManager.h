#pragma once
// The city as a square grid of sectors around this object. Follows the viewer
// and keeps the set of active sectors: the viewer's cell and its neighbours,
// plus the block one cell ahead while the viewer moves fast. The set is
// re-checked on a timer whose period shrinks with the viewer's speed, and
// changes only when the viewer changes cell.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/SlowUpdateProc.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"

class SectorManager : public vg::Component {
  VG_TYPE(SectorManager)
 public:
  // Seconds between checks at rest; divided by 1 + SectorUpdateTimeSpeedFactor x speed (m/s).
  float SectorUpdateTime = 2.0f;
  float SectorUpdateTimeSpeedFactor = 0.2f;
  float SectorSize = 100.0f;  // metres
  int SectorLineCount = 10;   // cells along each side
  // Keeps the last lists passed to the listeners.
  bool IsDebug = false;

  static constexpr float VelocityEpsilon = 0.1f;          // m/s, slower counts as standing
  static constexpr float ExtraSectorsAtVelocity = 15.0f;  // m/s, faster adds the look-ahead block

  using SectorStatusChange = std::function<void(const std::vector<int>&)>;

  class SectorError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The registered manager; throws "SectorManager is not initialized" when none exists.
  static SectorManager& Instance();
  static bool Exists();

  void awake() override;
  void fixedUpdate() override;
  void onDestroy() override;

  // Grid geometry. Indices run x + z x SectorLineCount; -1 is outside the grid.
  int GetSector(const vg::Vec3& position) const;
  int SectorByCoords(int x, int z) const;
  void GetSectorCoords(int sector, int& x, int& z) const;
  vg::Vec3 GetSectorCenter(int sector) const;
  float SectorCount() const { return static_cast<float>(SectorLineCount) * SectorLineCount; }
  float DistanceInSectors(int sector1, int sector2) const;
  // The neighbours inside the grid, then the centre last; empty outside the grid.
  std::vector<int> GetAroundSectors(int centerSector) const;
  // The same, appended to out.
  void AppendAroundSectors(int centerSector, std::vector<int>& out) const;

  bool IsInActiveSector(const vg::Vec3& position) const;
  // The active sectors followed by the viewer's sector.
  std::vector<int> GetAllActiveSectors() const;
  void GetAllActiveSectorsNonAlloc(std::vector<int>& listToFil) const;

  // Activated sectors first, then deactivated ones, at every cell change (lists may be
  // empty). They run before the change: ActiveSectors() and ViewerSector() still give the
  // old set.
  vg::ListenerId AddOnActivateListener(SectorStatusChange listener);
  vg::ListenerId AddOnActivateListener(SectorStatusChange listener, const vg::Object& owner);
  vg::ListenerId AddOnDeactivateListener(SectorStatusChange listener);
  vg::ListenerId AddOnDeactivateListener(SectorStatusChange listener, const vg::Object& owner);
  void RemoveListener(vg::ListenerId id);

  // The viewer: an explicitly set transform, else the object tagged "MainCamera".
  // Null clears the explicit one.
  void SetViewer(vg::Transform* viewer);
  bool HasViewer() const { return FindViewer() != nullptr; }
  vg::Vec3 DynamicWorldCenter() const;
  // SectorSize, doubled while the viewer moves faster than ExtraSectorsAtVelocity.
  float DynamicSectorSize() const { return IsExtraSectors() ? SectorSize * 2.0f : SectorSize; }
  bool IsExtraSectors() const { return Speed() > ExtraSectorsAtVelocity; }
  // Horizontal viewer velocity as of the last check.
  const vg::Vec3& ViewerVelocity() const { return viewerVelocity; }
  float Speed() const;

  int ViewerSector() const { return viewerSector; }
  const std::vector<int>& ActiveSectors() const { return activeSectors; }
  float CurrentUpdatePeriod() const;
  // Kept with IsDebug only.
  const std::vector<int>& LastActivated() const { return lastActivated; }
  const std::vector<int>& LastDeactivated() const { return lastDeactivated; }

  vg::Vec3 StartPoint() const;
  vg::Vec3 EndPoint() const;

 private:
  void SectorStatusUpdate();
  vg::Transform* FindViewer() const;
  void RememberViewer(const vg::Vec3& position);

  int viewerSector = -1;
  std::vector<int> activeSectors;
  vg::Event<const std::vector<int>&> activateSectors;
  vg::Event<const std::vector<int>&> deactivateSectors;
  std::unique_ptr<SlowUpdateProc> updateProc;
  vg::Ref<vg::SceneObject> explicitViewer;
  mutable vg::Ref<vg::SceneObject> cameraViewer;  // bound on first use
  bool hasPrevious = false;
  vg::Vec3 previousPosition = vg::Vec3::zero();
  double previousTime = 0.0;
  vg::Vec3 viewerVelocity = vg::Vec3::zero();
  vg::Vec3 lastViewerPosition = vg::Vec3::zero();
  std::vector<int> lastActivated;
  std::vector<int> lastDeactivated;
  std::vector<int> nextScratch, aheadScratch, activatedScratch, deactivatedScratch;

  static vg::Ref<SectorManager> instance;
};

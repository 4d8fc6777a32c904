/*
 * Turns a model into its shop name: four models have their own text, the others use the registered
 * name, and an unregistered value such as 50 gives "50".
 */
#include "vehicles/VehicleList.h"

namespace Game::Vehicle {

std::string VehicleListExtension::GetString(VehicleList model) {
  switch (model) {
    case VehicleList::GT_F5:
      return "GT-F5";
    case VehicleList::Moto_GT:
      return "Moto GT";
    case VehicleList::Boxmaster_A7:
      return "Boxmaster A7";
    case VehicleList::R9:
      return "R9 The fatman";
    default:
      break;
  }
  if (auto name = vg::enumName(model)) return std::string(*name);
  return std::to_string(static_cast<int32_t>(model));
}

}  // namespace Game::Vehicle

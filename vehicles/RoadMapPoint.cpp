/*
 * Binds the fields of a link and of a point to the names they carry in the map's JSON, where a
 * point holds its own list of links.
 */
#include "vehicles/RoadMapPoint.h"

#include "engine/core/Reflect.h"

void RoadMapLink::describe(vg::TypeBuilder<RoadMapLink>& b) {
  b.field("index", &RoadMapLink::index).field("SpacerLineWidth", &RoadMapLink::SpacerLineWidth);
}
VG_REGISTER(RoadMapLink, "RoadMapLink")

void RoadMapPoint::describe(vg::TypeBuilder<RoadMapPoint>& b) {
  b.field("Point", &RoadMapPoint::Point)
      .field("links", &RoadMapPoint::links)
      .field("LineCount", &RoadMapPoint::LineCount)
      .field("SpeedLimit", &RoadMapPoint::SpeedLimit);
}
VG_REGISTER(RoadMapPoint, "RoadMapPoint")

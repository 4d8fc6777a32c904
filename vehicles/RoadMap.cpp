/*
 * Reads a road map from JSON text, checks and mends it, and writes it back as text. LoadResource
 * fetches the text and hands it to LoadFromText, which works on a local list and moves it into
 * m_Details only at the end. Links are plain indexes into m_Details, so removing or reordering
 * points means renumbering them. At, IndexOf and Linked translate between index and pointer, and
 * such pointers last only until the list is resized or replaced.
 */
#include "vehicles/RoadMap.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"

void RoadMap::describe(vg::TypeBuilder<RoadMap>& b) {
  b.field("m_Details", &RoadMap::m_Details);
}
VG_REGISTER(RoadMap, "RoadMap")

namespace {
// Built by appending: GCC 12 misreads some + chains of std::string.
std::string text(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}
bool finite(vg::Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool RoadMap::LoadFromText(const std::string& jsonText, const std::string& where) {
  // Cleared before anything can fail, so a refused text leaves no points of the former map behind.
  // Name changes only on success.
  m_Details.clear();
  vg::Json doc;
  std::string error;
  if (!vg::json::tryParse(jsonText, doc, &error)) {
    vg::log::error(text({"RoadMap ", where, " is not JSON: ", error}));
    return false;
  }
  if (!doc.is_object() || !doc.contains("m_Details") || !doc["m_Details"].is_array()) {
    vg::log::error(text({"RoadMap ", where, ": expected an object with the array \"m_Details\""}));
    return false;
  }
  vg::LoadContext ctx;
  ctx.file = where;
  ctx.object = "RoadMap";
  ctx.field = "m_Details";
  std::vector<RoadMapPoint> read;
  try {
    vg::FieldCodec<std::vector<RoadMapPoint>>::read(doc["m_Details"], read, ctx);
  } catch (const vg::DataError& e) {
    vg::log::error(text({"RoadMap ", where, ": ", e.what()}));
    return false;
  }
  const int count = static_cast<int>(read.size());
  int mended = 0;
  for (int i = 0; i < count; ++i) {
    RoadMapPoint& p = read[static_cast<size_t>(i)];
    // An infinite speed limit passes; only NaN refuses the map, since it would make later
    // comparisons meaningless.
    if (!finite(p.Point) || std::isnan(p.SpeedLimit)) {
      vg::log::error(text({"RoadMap ", where, ": point ", std::to_string(i), " has a non-finite value"}));
      return false;
    }
    if (p.LineCount < 1) {
      p.LineCount = 1;
      ++mended;
    }
    const size_t before = p.links.size();
    // Compared with the full count, so links may point forward to later points. In a map of 3
    // points, point 1 keeps links to 0 and 2 and loses those to -1, 1 and 3. Repeated links are
    // kept.
    std::erase_if(p.links, [&](const RoadMapLink& l) {
      return l.index < 0 || l.index >= count || l.index == i || !std::isfinite(l.SpacerLineWidth);
    });
    mended += static_cast<int>(before - p.links.size());
  }
  if (mended > 0)
    vg::log::error(text({"RoadMap ", where, ": ", std::to_string(mended), " bad links or lane counts dropped or mended"}));
  m_Details = std::move(read);
  Name = where;
  return true;
}

bool RoadMap::LoadResource(const std::string& resourceName) {
  // The two early returns here come before LoadFromText, so the points already loaded stay as they
  // were, unlike after a refused text.
  if (!vg::Engine::hasCurrent()) return false;
  std::optional<std::string> text = vg::engine().resources().readText(resourceName);
  if (!text) return false;
  return LoadFromText(*text, resourceName);
}

std::string RoadMap::ToText() const {
  // One point a line: the file stays readable and diffs stay small.
  std::string out = "{\"m_Details\": [\n";
  for (size_t i = 0; i < m_Details.size(); ++i) {
    const RoadMapPoint& p = m_Details[i];
    vg::Json j = vg::Json::object();
    j["Point"] = vg::Json::array({vg::json::fromFloat(p.Point.x), vg::json::fromFloat(p.Point.y),
                                  vg::json::fromFloat(p.Point.z)});
    vg::Json links = vg::Json::array();
    for (const RoadMapLink& l : p.links)
      links.push_back({{"index", l.index}, {"SpacerLineWidth", vg::json::fromFloat(l.SpacerLineWidth)}});
    j["links"] = links;
    j["LineCount"] = p.LineCount;
    // "No limit" is the largest float; its shortest text reads back just above it, so it
    // is written in full.
    j["SpeedLimit"] = p.SpeedLimit == RoadMapPoint::NoLimit ? vg::Json(static_cast<double>(p.SpeedLimit))
                                                             : vg::json::fromFloat(p.SpeedLimit);
    out.append(" ").append(j.dump()).append(i + 1 < m_Details.size() ? ",\n" : "\n");
  }
  out += "]}\n";
  return out;
}

int RoadMap::IndexOf(const RoadMapPoint* point) const {
  if (!point || m_Details.empty()) return -1;
  const RoadMapPoint* first = m_Details.data();
  // The lookup goes by address, not by value: a copy of a point gives -1. Subtracting the pointers
  // counts elements, which is the index.
  if (point < first || point >= first + m_Details.size()) return -1;
  return static_cast<int>(point - first);
}

RoadMapPoint* RoadMap::At(int index) {
  return index >= 0 && index < Count() ? &m_Details[static_cast<size_t>(index)] : nullptr;
}

const RoadMapPoint* RoadMap::At(int index) const {
  return index >= 0 && index < Count() ? &m_Details[static_cast<size_t>(index)] : nullptr;
}

// Here link is a position in point.links, not a map index; the stored index is then checked again
// by At.
RoadMapPoint* RoadMap::Linked(const RoadMapPoint& point, int link) {
  if (link < 0 || link >= static_cast<int>(point.links.size())) return nullptr;
  return At(point.links[static_cast<size_t>(link)].index);
}

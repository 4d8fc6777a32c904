#pragma once
// How two sides stand to each other, for every may-attack question. The
// factions manager implements it and registers itself while it lives; with
// none registered the table-free rule answers: no faction is Neutral to all,
// a faction is Friendly to itself, every other pair is Neutral.
#include "core/RegisteredService.h"
#include "npc/Faction.h"

namespace Game::Factions {

class IFactionRelations : public RegisteredService<IFactionRelations> {
 public:
  virtual ~IFactionRelations() = default;
  virtual Relations GetRelations(Faction a, Faction b) const = 0;
  // The hero's standing with a faction set to a relation's value, and the
  // faction's friends back at their defaults (the police calm down at a death).
  virtual void ChangePlayerRelations(Faction f, Relations relations) {}
  virtual void SetDefalutFriendlyFactionsRelation(Faction root) {}

  // The registered answer, else the table-free rule.
  static Relations Resolve(Faction a, Faction b) {
    if (const IFactionRelations* relations = Current()) return relations->GetRelations(a, b);
    if (a == Faction::NoneFaction || b == Faction::NoneFaction) return Relations::Neutral;
    return a == b ? Relations::Friendly : Relations::Neutral;
  }
};

}  // namespace Game::Factions

/*
 * Builds the stat lines of a GameItemSkin in code. ShowInfo fills the common panel, destroys the
 * old rows under m_StatViewHolder and creates one StatView row for each entry in the item's
 * StatAttributes. A row holds an icon, a name at the left and a value at the right, placed by the
 * two helpers below. Names and icons come from the shipped StatIconList.
 */
#include "ui/ShopInfoPanelSkin.h"

#include <string>
#include <vector>

#include "economy/GameItemSkin.h"
#include "economy/StatIconList.h"
#include "economy/StatView.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

void ShopInfoPanelSkin::describe(vg::TypeBuilder<ShopInfoPanelSkin>& b) {
  b.inherit<ShopInfoPanel>();
  b.field("m_StatViewHolder", &ShopInfoPanelSkin::m_StatViewHolder)
      .field("RowHeight", &ShopInfoPanelSkin::RowHeight);
}
VG_REGISTER(ShopInfoPanelSkin, "ShopInfoPanelSkin")

namespace {
vg::RectTransform* rect(vg::Scene& scene, const char* name, vg::Transform& parent, vg::Vec2 anchor,
                        vg::Vec2 position, vg::Vec2 size) {
  vg::SceneObject* o = scene.createObject(name);
  o->transform().setParent(&parent, false);
  auto* rt = o->addComponent<vg::RectTransform>();
  // Sharing one value between both anchors and the pivot pins that point of the child to the same
  // point of the parent, shifted by position. With {1, 0.5} the right edges line up, centred
  // vertically.
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

vg::Text* text(vg::Scene& scene, const char* name, vg::Transform& parent, vg::Vec2 anchor,
               vg::Vec2 position, vg::Vec2 size, vg::TextAnchor alignment) {
  auto* t = rect(scene, name, parent, anchor, position, size)->object().addComponent<vg::Text>();
  t->fontSize = 30;
  t->alignment = alignment;
  // Keeps the label from taking pointer hits.
  t->raycastTarget = false;
  return t;
}
}  // namespace

void ShopInfoPanelSkin::ShowInfo(GameItem& item) {
  ShopInfoPanel::ShowInfo(item);
  auto* skin = dynamic_cast<GameItemSkin*>(&item);
  if (!skin) {
    // In English: tried to show skin info for an unknown kind of item. The old stat rows are left
    // as they were.
    vg::log::warning("Пытался показать инфо о скине для неизвестного типа предмета.", &object());
    return;
  }
  vg::SceneObject* holder = m_StatViewHolder.get();
  if (!holder || !holder->scene()) return;
  // Walks a copy of the child list, because destroying a child can change the list itself. The old
  // rows must go first, or the new ones would be laid over them.
  for (vg::Transform* t : std::vector<vg::Transform*>(holder->transform().children()))
    vg::engine().destroyImmediate(&t->object());
  vg::Scene& scene = *holder->scene();
  const StatIconList& icons = StatIconList::Shipped();
  float y = 0.0f;
  for (const StatAttribute& a : skin->StatAttributes) {
    const StatIcon definition = icons.GetDefinition(a.StatType());
    std::string name = definition.statShowName;
    // A stat without a display name falls back to its enum name, then to "?".
    if (name.empty()) name = std::string(vg::enumName(a.StatType()).value_or("?"));
    vg::RectTransform* row =
        rect(scene, "StatView", holder->transform(), {0, 1}, {0, y}, {600, RowHeight});
    auto* view = row->object().addComponent<StatView>();
    auto* icon = rect(scene, "Icon", row->transform(), {0, 0.5f}, {0, 0}, {RowHeight, RowHeight})
                     ->object()
                     .addComponent<vg::UiImage>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    view->m_Icon = icon;
    // The name starts after the square icon and a gap of 12. With a RowHeight of 52 it runs from
    // 64 to 424, short of the value, which fills the last 160 of the row's 600 and starts at 440.
    view->m_NameStat = text(scene, "Name", row->transform(), {0, 0.5f}, {RowHeight + 12, 0},
                            {360, RowHeight}, vg::TextAnchor::MiddleLeft);
    view->m_Value = text(scene, "Value", row->transform(), {1, 0.5f}, {0, 0}, {160, RowHeight},
                         vg::TextAnchor::MiddleRight);
    view->SetIcon(definition.icon);
    // Only the icon is hidden; its space stays, so the names remain aligned.
    icon->object().setActive(!definition.icon.empty());
    view->SetNameStat(name);
    view->SetValue(a.GetStatValue());
    // Moves the next row down by one height: at 52 the offsets are 0, -52, -104.
    y -= RowHeight;
  }
}

/*
 * Builds the sorted list of what one camera draws, mixing world renderers with units supplied by
 * registered sources. Each entry gets a key of levels, outermost sorting group first, and one
 * final sort over these keys gives the drawing order. Sources are held in a registry shared by the
 * whole process and are called anew for each list.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/render/sprite.h"
#include "engine/scene/world.h"

namespace eng {

static std::map<std::string, DrawUnitSource>& unit_sources() {
  static std::map<std::string, DrawUnitSource> m;
  return m;
}

void set_draw_unit_source(const std::string& name, DrawUnitSource source) { unit_sources()[name] = std::move(source); }
void clear_draw_unit_source(const std::string& name) { unit_sources().erase(name); }

static bool level_less(const SortLevel& a, const SortLevel& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  // Reversed on purpose: at equal layer and order, distance 10 sorts before distance 2, so nearer
  // things paint over farther ones.
  if (a.distance != b.distance) return a.distance > b.distance;
  return a.hierarchy < b.hierarchy;
}

bool SortKey::operator<(const SortKey& o) const {
  const size_t n = std::min(levels.size(), o.levels.size());
  // The first level that differs decides; if one key is a prefix of the other, the shorter sorts
  // first.
  for (size_t i = 0; i < n; ++i) {
    if (level_less(levels[i], o.levels[i])) return true;
    if (level_less(o.levels[i], levels[i])) return false;
  }
  return levels.size() < o.levels.size();
}

bool visible_at(const Renderer& r, Vec3 p) {
  const auto* s = component_cast<SpriteRenderer>(const_cast<Renderer*>(&r));
  if (!s || s->mask_interaction == MaskInteraction::None) return true;
  bool inside = false;
  if (World* w = World::current())
    for (SpriteMask* m : w->find_all_cached<SpriteMask>())
      if (m->enabled() && m->covers(p)) {
        inside = true;
        break;
      }
  // One enabled mask covering the point is enough to count as inside; without a world, the point
  // counts as outside.
  return s->mask_interaction == MaskInteraction::VisibleInsideMask ? inside : !inside;
}

std::vector<DrawEntry> build_draw_list(const Camera& cam, std::optional<Vec3> probe) {
  std::vector<DrawEntry> out;
  World* w = World::current();
  if (!w) return out;
  std::unordered_map<const Object*, int> index;
  {
    int i = 0;
    for (Object* o : w->hierarchy_order(false)) index[o] = i++;
  }
  auto level_of = [&](const Object& o, int layer, int order, float distance) {
    auto it = index.find(&o);
    return SortLevel{layer, order, distance, it == index.end() ? 0 : it->second};
  };
  // Sorting groups from the outermost down to (and including) the object itself.
  auto group_levels = [&](const Object& o, SortKey& k) {
    // Parents are collected from the object upwards, then walked in reverse to put the outermost
    // group first. Under a group at layer 1, order 0, a member of order 5 still sorts before an
    // ungrouped renderer at layer 1, order 3, because the group's level is compared first.
    std::vector<const Object*> chain;
    for (const Object* a = &o; a; a = a->parent_object()) chain.push_back(a);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (SortingGroup* g = (*it)->get_component<SortingGroup>(); g && g->enabled())
        k.levels.push_back(level_of(**it, g->sorting_layer, g->sorting_order, cam.distance_to((*it)->transform().position())));
  };
  for (Renderer* r : w->find_all_cached<Renderer>()) {
    if (!r->enabled() || r->class_info().name == "Renderer") continue;
    const Object& o = *r->object();
    // Layer 3 tests bit 3; the shift needs a layer from 0 to 31.
    if (!((cam.culling_mask >> o.layer()) & 1u)) continue;
    DrawEntry e;
    e.renderer = r;
    group_levels(o, e.key);
    e.key.levels.push_back(level_of(o, r->sorting_layer(), r->sorting_order(), cam.distance_to(r->transform().position())));
    // A masked-out renderer stays in the list and is only flagged; without a probe the flag
    // remains true.
    if (probe) e.visible = visible_at(*r, *probe);
    out.push_back(std::move(e));
  }
  std::vector<DrawUnit> units;
  for (const auto& [name, source] : unit_sources())
    if (source) source(cam, units);
  for (const DrawUnit& u : units) {
    const Object& o = *u.source->object();
    if (!((cam.culling_mask >> o.layer()) & 1u)) continue;
    DrawEntry e;
    e.unit = u.source;
    // A unit has a single level, so it competes with outermost groups even if its object sits
    // inside one.
    e.key.levels.push_back(level_of(o, u.layer, u.order, u.distance));
    out.push_back(std::move(e));
  }
  std::stable_sort(out.begin(), out.end(), [](const DrawEntry& a, const DrawEntry& b) { return a.key < b.key; });
  return out;
}

}  // namespace eng

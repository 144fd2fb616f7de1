/*
 * Recomputes the sizes and positions of UI objects that carry layout groups or size fitters, and
 * answers what size an object asks of its parent's layout. Both entry points, one for a subtree
 * and one for every enabled layout, first build a list with parents ahead of their descendants and
 * then hand it to the same pass runner. That order is the central rule: walked backwards it
 * gathers sizes from the leaves up, walked forwards it hands out space from the top down. The size
 * queries at the end keep no state; they read the object's components at each call.
 */
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/hierarchy_order.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Controllers of one object: its fitter runs before its group, which lays out the children.
struct Controllers {
    GameObject* object;
    std::vector<ContentSizeFitter*> fitters;
    std::vector<LayoutGroup*> groups;
};

// Adds the object before its children, which gives the parents-first order RunPasses needs. An
// inactive object ends the descent, so nothing below it is laid out; an active one without
// controllers is left out of the list, but its children are still visited.
void Collect(GameObject& g, std::vector<Controllers>& out) {
    if (!g.activeInHierarchy()) return;
    Controllers c{&g, {}, {}};
    for (auto* f : g.GetComponents<ContentSizeFitter>())
        if (f->isActiveAndEnabled()) c.fitters.push_back(f);
    for (auto* l : g.GetComponents<LayoutGroup>())
        if (l->isActiveAndEnabled()) c.groups.push_back(l);
    if (!c.fitters.empty() || !c.groups.empty()) out.push_back(std::move(c));
    for (size_t i = 0; i < g.childCount(); ++i) Collect(*g.GetChild(i), out);
}

// `ordered` lists objects parents first.
void RunPasses(const std::vector<Controllers>& ordered) {
    // One axis is finished completely before the other starts, so the vertical calculations
    // already see the final widths.
    for (int axis = 0; axis < 2; ++axis) {
        // Walking the list backwards handles children before parents, so a nested group's totals
        // are ready when the group above it sums its children.
        for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
            for (LayoutGroup* l : it->groups) {
                // The list holds plain pointers gathered before the passes began, so each one is
                // tested again before use in case a component has gone since.
                if (!IsAlive(l)) continue;
                if (axis == 0) {
                    l->CalculateLayoutInputHorizontal();
                } else {
                    l->CalculateLayoutInputVertical();
                }
            }
        for (const auto& c : ordered) {
            // The fitter changes this object's own size and the group then divides that size among
            // the children; the other way round, the children would be placed in the old size.
            for (ContentSizeFitter* f : c.fitters) {
                if (!IsAlive(f)) continue;
                if (axis == 0) {
                    f->SetLayoutHorizontal();
                } else {
                    f->SetLayoutVertical();
                }
            }
            for (LayoutGroup* l : c.groups) {
                if (!IsAlive(l)) continue;
                if (axis == 0) {
                    l->SetLayoutHorizontal();
                } else {
                    l->SetLayoutVertical();
                }
            }
        }
    }
}

// Takes the first enabled element whose field is set. A negative value means unset, while 0 counts
// as set and therefore overrides a group's total. The member pointer lets one search serve every
// size field.
const LayoutElement* ElementWith(const RectTransform& rect, float LayoutElement::*field) {
    for (const LayoutElement* e : rect.gameObject().GetComponents<LayoutElement>())
        if (e->isActiveAndEnabled() && e->*field >= 0.0f) return e;
    return nullptr;
}

const LayoutGroup* GroupOf(const RectTransform& rect) {
    for (const LayoutGroup* l : rect.gameObject().GetComponents<LayoutGroup>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<Controllers> ordered;
    Collect(root.gameObject(), ordered);
    RunPasses(ordered);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform&) {
    // Nothing to record: the end-of-frame pass rebuilds every enabled layout.
}

void LayoutRebuilder::RebuildAll() {
    std::vector<GameObject*> objects;
    for (LayoutGroup* l : LayoutGroup::All())
        if (l->isActiveAndEnabled()) objects.push_back(&l->gameObject());
    for (ContentSizeFitter* f : ContentSizeFitter::All())
        if (f->isActiveAndEnabled()) objects.push_back(&f->gameObject());
    if (objects.empty()) return;
    // An object with both a group and a fitter was added twice. Sorting by address only brings the
    // duplicates together for removal; the order that matters is made below.
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    std::vector<std::pair<std::vector<int>, GameObject*>> keyed;
    keyed.reserve(objects.size());
    for (GameObject* g : objects) keyed.emplace_back(HierarchyOrderKey(*g), g);
    // Pairs compare by key first, and vectors compare element by element with a prefix ahead of
    // anything longer. RunPasses depends on this sort to put ancestors before their descendants.
    std::sort(keyed.begin(), keyed.end());
    std::vector<Controllers> ordered;
    for (auto& [key, g] : keyed) {
        Controllers c{g, {}, {}};
        for (auto* f : g->GetComponents<ContentSizeFitter>())
            if (f->isActiveAndEnabled()) c.fitters.push_back(f);
        for (auto* l : g->GetComponents<LayoutGroup>())
            if (l->isActiveAndEnabled()) c.groups.push_back(l);
        ordered.push_back(std::move(c));
    }
    RunPasses(ordered);
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    if (auto* e = ElementWith(rect, axis == 0 ? &LayoutElement::minWidth : &LayoutElement::minHeight))
        return axis == 0 ? e->minWidth : e->minHeight;
    if (auto* g = GroupOf(rect)) return std::max(0.0f, g->GetTotalMinSize(axis));
    return 0.0f;
}

// Minimum and preferred are looked up separately and may come from different components. With a
// minimum of 50 and a preferred size of 30 the result is 50.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float min = GetMinSize(rect, axis);
    float preferred = 0.0f;
    if (auto* e =
            ElementWith(rect, axis == 0 ? &LayoutElement::preferredWidth : &LayoutElement::preferredHeight)) {
        preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    } else if (auto* g = GroupOf(rect)) {
        preferred = g->GetTotalPreferredSize(axis);
    }
    return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    if (auto* e =
            ElementWith(rect, axis == 0 ? &LayoutElement::flexibleWidth : &LayoutElement::flexibleHeight))
        return axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (auto* g = GroupOf(rect)) return std::max(0.0f, g->GetTotalFlexibleSize(axis));
    return 0.0f;
}

}  // namespace engine

#include "platform/ui/UiTraversal.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

namespace {

std::vector<size_t> HierarchyPath(const GameObject& object) {
    std::vector<size_t> path;
    for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
        path.push_back(o->SiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

bool IsBeforeInHierarchy(const GameObject& a, const GameObject& b) {
    if (&a == &b) {
        return false;
    }
    // A prefix (an ancestor) sorts first, as lexicographical order has it.
    std::vector<size_t> pathA = HierarchyPath(a);
    std::vector<size_t> pathB = HierarchyPath(b);
    return std::lexicographical_compare(pathA.begin(), pathA.end(), pathB.begin(), pathB.end());
}

std::vector<Canvas*> LayersInDrawOrder(const World& world) {
    std::vector<Canvas*> layers;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        if (canvas->GetSortingCanvas() == canvas) {
            layers.push_back(canvas);
        }
    }
    // FindObjectsOfType walks the scene depth first, so a stable sort keeps hierarchy order
    // among equal sorting orders.
    std::stable_sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return layers;
}

}  // namespace platform

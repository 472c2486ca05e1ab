#pragma once
// The combined buffers made by static batching, kept on the object that was combined:
// one mesh per material and layer, in world space. Each source renderer keeps its range,
// so a renderer that is switched off, destroyed, moved or given another material is left
// out of the combined draw (and, when still shown, drawn on its own).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class MeshRenderer;

class StaticBatch : public Behaviour {
public:
    struct Segment {
        Ref<MeshRenderer> source;
        uint32_t firstIndex = 0, indexCount = 0;
        uint64_t transformVersion = 0;
    };
    struct Group {
        MaterialPtr material;
        int layer = 0;
        bool castShadows = true;
        MeshPtr mesh;
        Bounds bounds;
        std::vector<Segment> segments;
    };
    std::vector<Group> groups;

    // Whether the segment's renderer still matches what was combined.
    static bool SegmentCurrent(const Segment& s, const Group& g);
};

}  // namespace engine::render

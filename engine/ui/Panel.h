#pragma once
// A container widget. A blocking panel swallows pointers that land on it, so widgets
// drawn under it (for instance the controls under the pause panel) cannot be pressed.
#include "engine/core/Component.h"

namespace engine::ui {

class Panel : public Behaviour {
public:
    bool blocksPointers = true;
};

}  // namespace engine::ui

#pragma once
// Kept for the particle templates that carry it; it does nothing.
#include "engine/core/Component.h"

class PEDestoryTimed : public engine::Behaviour {};

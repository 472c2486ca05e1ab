#pragma once
// The shrinking safe circle of the arena.
#include "engine/core/Component.h"

class ZoneDamageController : public engine::Behaviour {};

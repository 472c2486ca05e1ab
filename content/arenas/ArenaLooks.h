#pragma once
// The look helpers live in content/looks/Looks.h; this old name stays only for the weapon
// templates, which still include it.
#include "content/looks/Looks.h"

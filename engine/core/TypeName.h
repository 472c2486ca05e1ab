#pragma once
// The readable C++ name of a type, for messages ("HealthSystem", "engine::ui::Button").
#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);

}  // namespace engine

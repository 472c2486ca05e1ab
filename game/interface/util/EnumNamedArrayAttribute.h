#pragma once
// Labels the entries of an array by the names of an enumeration (an editing aid; no
// effect while the game runs).
#include <string>
#include <vector>

class EnumNamedArrayAttribute {
public:
    std::vector<std::string> names;
    explicit EnumNamedArrayAttribute(std::vector<std::string> enumNames) : names(std::move(enumNames)) {}
};

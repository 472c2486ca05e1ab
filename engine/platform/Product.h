#pragma once
// The names the engine uses for the product it runs: set once by the program at start, so that
// the engine itself spells none of them.
#include <string>

namespace engine::platform {

struct Product {
    std::string name = "Game";         // window titles, messages
    std::string dataDirName = "game";  // per-user data and installed assets live under this name
    std::string envPrefix = "GAME";    // environment variables: PREFIX_ASSETS, ...
};

void SetProduct(Product product);
const Product& CurrentProduct();

}  // namespace engine::platform

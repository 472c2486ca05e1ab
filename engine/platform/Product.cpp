/*
 * Holds the single process-wide Product, built with its defaults on first use and overwritten by
 * SetProduct.
 */
#include "engine/platform/Product.h"

namespace engine::platform {

namespace {
Product& Current() {
    static Product product;
    return product;
}
}  // namespace

void SetProduct(Product product) {
    Current() = std::move(product);
}

const Product& CurrentProduct() {
    return Current();
}

}  // namespace engine::platform

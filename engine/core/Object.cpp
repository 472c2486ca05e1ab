#include "engine/core/Object.h"

namespace engine {

Object::Object() : handle_(std::make_shared<ObjectHandle>()) {
    handle_->ptr = this;
}

Object::~Object() {
    handle_->ptr = nullptr;
}

}  // namespace engine

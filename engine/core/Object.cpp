/*
 * Gives every object a shared handle that its destructor clears, so a Ref that outlives its target
 * reads null instead of a dangling pointer.
 */
#include "engine/core/Object.h"

#include <stdexcept>
#include <string>

#include "engine/core/TypeName.h"

namespace engine {

namespace ref_detail {
void ThrowAbsent(const std::type_info& type) {
    throw std::logic_error("Ref<" + TypeName(type) + ">: the object is absent (destroyed, or never set)");
}
}  // namespace ref_detail

Object::Object() : handle_(std::make_shared<ObjectHandle>()) {
    handle_->ptr = this;
}

Object::~Object() {
    handle_->ptr = nullptr;
}

}  // namespace engine

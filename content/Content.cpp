#include "content/Content.h"
namespace content {
void RegisterAll() {}
}  // namespace content

// SDL2 offers a screen reader nothing to read, and the window's pixels say nothing to one:
// the texts the program shows are not passed on.
#include "device/backends/backend.h"

namespace backend {

void AnnounceText(const std::string&) {}

}  // namespace backend

// A screen reader on Windows reads a window's text through its accessible object, which a
// window drawn pixel by pixel does not have: the texts the program shows are not passed on.
#include "device/backends/backend.h"

namespace backend {

void AnnounceText(const std::string&) {}

}  // namespace backend

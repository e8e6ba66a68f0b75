// The texts told for a screen reader, kept for the test to read (AnnouncedTexts).
#include "device/backends/backend.h"
#include "device/backends/headless/state.h"

namespace backend {

void AnnounceText(const std::string& textUtf8) {
    headless::Device().announcedTexts.push_back(textUtf8);
}

}  // namespace backend

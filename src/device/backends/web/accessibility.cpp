// Each text the program shows goes to the page's live region (page.js), which screen readers
// say as it changes.
#include "device/backends/backend.h"
#include "device/backends/web/page.h"

namespace backend {

void AnnounceText(const std::string& textUtf8) {
    oraculix_page_announce(textUtf8.c_str());
}

}  // namespace backend

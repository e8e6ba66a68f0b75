/*
 * Holds the one observer pointer of the process, null until set and not owned.
 */
#include "skin/skin_trace.h"

namespace {

HSkinObserver*& Observer() {
    static HSkinObserver* observer = nullptr;
    return observer;
}

}  // namespace

void SetSkinObserver(HSkinObserver* observer) {
    Observer() = observer;
}

HSkinObserver* SkinObserver() {
    return Observer();
}

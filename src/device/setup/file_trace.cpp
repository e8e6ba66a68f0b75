/*
 * Keeps one process-wide list of file accesses behind a switch: starting empties the list, while
 * stopping only turns the switch off, so the record can still be read until the next start.
 */
#include "device/setup/file_trace.h"

namespace device {
namespace {

struct Trace {
    bool on = false;
    std::vector<FileAccess> accesses;
};

Trace& TheTrace() {
    static Trace trace;
    return trace;
}

}  // namespace

void StartFileTrace() {
    TheTrace().on = true;
    TheTrace().accesses.clear();
}

void StopFileTrace() {
    TheTrace().on = false;
}

const std::vector<FileAccess>& FileTrace() {
    return TheTrace().accesses;
}

void TraceFileAccess(FileRequest request, const std::string& hostPath, bool succeeded) {
    if (TheTrace().on) {
        TheTrace().accesses.push_back(FileAccess{request, hostPath, succeeded});
    }
}

}  // namespace device

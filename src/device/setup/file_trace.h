// A record of every file the system asks the device for, in order, with the host path it
// came to and whether it could be had. Off unless a tool turns it on: the skin kit does, to
// report what the program read and what it looked for and did not find. Not for the
// system's code.
#pragma once

#include <string>
#include <vector>

namespace device {

enum class FileRequest {
    Read,    // crt::fopen and crt::_wfopen: opened for reading
    Bitmap,  // SHLoadDIBitmap: opened and loaded as a bitmap
};

struct FileAccess {
    FileRequest request;
    std::string hostPath;
    bool succeeded;
};

// Starts a new record (the old one is dropped); StopFileTrace ends recording.
void StartFileTrace();
void StopFileTrace();
const std::vector<FileAccess>& FileTrace();

// Called by the device's file and bitmap calls; does nothing while recording is off.
void TraceFileAccess(FileRequest request, const std::string& hostPath, bool succeeded);

}  // namespace device

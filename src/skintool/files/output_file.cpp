#include "skintool/files/output_file.h"

#include "device/host/file.h"
#include "device/host/names.h"

namespace skintool {

bool WriteWhole(const std::string& path, std::string_view bytes, bool force,
                device::OutputFailure& failure) {
    return device::WriteHostFile(path, bytes, force, failure);
}

int SayCannotWrite(const Io& io, const std::string& command, const device::OutputFailure& failure) {
    io.err << "oraculix-skin " << command << ": cannot write " << failure.file << ": "
           << failure.reason << (failure.readOnly ? " (--force replaces it)" : "") << "\n";
    return kFailed;
}

bool IsReadableFile(const std::string& path) {
    return device::HostFile(path).IsOpen();
}

bool HasExtension(const std::string& name, const std::string& extension) {
    return name.size() > extension.size() &&
           device::SameNameIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

}  // namespace skintool

/*
 * Passes writes and read tests on to the device's file routines, and compares name endings.
 */
#include "skintool/files/output_file.h"

#include "device/host/file.h"
#include "device/host/names.h"

namespace skintool {

bool WriteWhole(const std::string& path, std::string_view bytes, bool force,
                device::OutputFailure& failure) {
    return device::WriteHostFile(path, bytes, force, failure);
}

bool IsReadableFile(const std::string& path) {
    return device::HostFile(path).IsOpen();
}

bool HasExtension(const std::string& name, const std::string& extension) {
    // The strict comparison refuses a bare ".png" and keeps the subtraction from wrapping below
    // zero; "a.PNG" passes.
    return name.size() > extension.size() &&
           device::SameNameIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

}  // namespace skintool

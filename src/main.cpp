// The program: the application object and the main form are static objects, built before
// main runs (the form reads its whole skin then) and destroyed after it returns.
#include "app/application.h"
#include "device/setup/command_line.h"
#include "device/system.h"
#include "oracle/main_form.h"

namespace {

HApplication application;
OraculixMainForm mainForm;

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return RunApplication(application, mainForm, instance);
}

int main() {
    // The device's own options (--help, --skin ...) were read before the form was built.
    if (const std::optional<int> exitCode = device::RunCommandLine()) {
        return *exitCode;
    }
    return WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW);
}

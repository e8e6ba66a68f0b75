// The program: the application object and the main form are static objects, built before
// main runs and destroyed after it returns.
#include "app/application.h"
#include "device/system.h"

namespace {

HApplication application;
HWidget mainForm;

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return RunApplication(application, mainForm, instance);
}

int main() { return WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW); }

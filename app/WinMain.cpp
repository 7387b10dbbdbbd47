// Korvid's entry point: one instance, COM and common controls, the
// application module, then the application's whole run inside one handler
// whose box names the stage that failed.
#include "Application.h"
#include "ComInitializer.h"
#include "ErrorBox.h"
#include "HandleOwner.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>

namespace {

const wchar_t* const INSTANCE_MUTEX = L"{C2792531-4DE6-482f-9C35-48156C515BD6}";

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    CHandleOwner mutex(CreateMutexW(nullptr, TRUE, INSTANCE_MUTEX));
    if (mutex.IsValid() && GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxW(nullptr, L"KORVIDは既に起動しています。", L"情報", MB_OK | MB_ICONINFORMATION);
        return 0;
    }

    // The windows and the controls they host need COM on this thread.
    CComInitializer com;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    AppModule.Init(instance);

    const wchar_t* prefix = L"Fatal error(1):\n\n";
    std::unique_ptr<CApplication> application;
    try {
        application = std::make_unique<CApplication>();
        prefix = L"Uncaught exception:\n\n";
        application->Run(showCommand);
        prefix = L"Fatal error(2):\n\n";
        application.reset();
    } catch (...) {
        const CString text = prefix + ExceptionText(std::current_exception());
        // The box comes after the application is gone.
        application.reset();
        ShowErrorBox(nullptr, text);
    }

    AppModule.Term();
    return 0;
}

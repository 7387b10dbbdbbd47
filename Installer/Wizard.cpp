#include "Wizard.h"

#include "RuntimeError.h"
#include "Strings.h"

#include <new>

CWizard::CWizard(CApplication& application, IWizardHost& wizardHost)
    : app(application), host(wizardHost), language(*this), dataLocation(*this), welcome(*this), eula(*this),
      formats(*this), destinations(*this), installing(*this), complete(*this), overwrite(wizardHost)
{
    // Once the pack is known, quitting shows the abort page before the program ends.
    for (CPage* page : std::vector<CPage*>{&welcome, &eula, &formats, &destinations})
        page->completeController = &complete;
}

void CWizard::Start()
{
    Show(language);
}

std::vector<CPage*> CWizard::Pages()
{
    return {&language, &dataLocation, &welcome, &eula, &formats, &destinations, &installing, &complete};
}

bool CWizard::LoadPack(const CFString& path)
{
    CFString failure;
    try {
        app.LoadSetting(path);
        return true;
    } catch (const RuntimeError& e) {
        failure = e.Message();
    } catch (const std::bad_alloc&) {
        failure = strings.Get(STR_GROUP_MESSAGES, 17);
    } catch (...) {
        // The pages run inside AppKit's event loop: nothing may escape into it.
        failure = strings.Get(STR_GROUP_MESSAGES, 6);
    }
    host.Error(failure);
    host.Terminate();
    return false;
}

// VeltoBrowserUpdater's entry point: one copy at a time, the command line,
// the settings, then the window that runs the update.
#import <AppKit/AppKit.h>

#import "EulaPanel.h"
#import "MainWindow.h"

#include "Arguments.h"
#include "AutoreleasePool.h"
#include "ApplicationLauncher.h"
#include "Globals.h"
#include "InetConnection.h"
#include "LaunchedApplications.h"
#include "ScriptedAnswers.h"
#include "SingleInstance.h"
#include "UpdaterSession.h"
#include "Strings.h"
#include "UpdateProcedure.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// The update server and its trust come from the user defaults; the defaults
// are the store's.
void ReadSettings(zel::UpdateSettings& settings)
{
    NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
    if (NSString* url = [defaults stringForKey:@"UpdateExecuteURL"])
        settings.executeUrl = [url UTF8String];
    if (NSString* url = [defaults stringForKey:@"UpdateAgreedURL"])
        settings.agreedUrl = [url UTF8String];
    zel::InetSettings& inet = zel::GetInetSettings();
    if (NSString* caFile = [defaults stringForKey:@"UpdateCAFile"])
        inet.caFile = [caFile UTF8String];
    if ([defaults objectForKey:@"UpdateHTTPPort"])
        inet.httpPort = static_cast<int>([defaults integerForKey:@"UpdateHTTPPort"]);
    if ([defaults objectForKey:@"UpdateHTTPSPort"])
        inet.httpsPort = static_cast<int>([defaults integerForKey:@"UpdateHTTPSPort"]);
}

} // namespace

int main(int argc, const char* argv[])
{
    zel::CAutoreleasePool pool;
    [NSApplication sharedApplication];

    std::string bundlePath = [[[NSBundle mainBundle] bundlePath] UTF8String];
    std::string bundleName = bundlePath.substr(bundlePath.find_last_of('/') + 1);
    if (zel::AnotherCopyRuns(bundlePath, getpid()) || zel::TakeInstanceLock(bundleName) < 0)
        return 0;

    std::vector<std::string> arguments;
    std::unique_ptr<zel::ScriptedAnswers> script;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--script" && i + 1 < argc) {
            try {
                script = std::make_unique<zel::ScriptedAnswers>(argv[++i]);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
                return 2;
            }
            continue;
        }
        arguments.push_back(argv[i]);
    }
    std::optional<zel::UpdateArguments> parsed = zel::ParseArguments(arguments);
    if (!parsed)
        return 0;
    zel::globals().status = parsed->status;
    zel::globals().code = parsed->code;
    zel::strings.Load(parsed->language);

    zel::UpdateEnvironment environment;
    environment.folder = CFString(bundlePath).ExtractFilePath().ToString();
    ReadSettings(environment.settings);
    environment.runningApplications = [] {
        zel::CAutoreleasePool roundPool;
        return workspace::LaunchedApplicationPaths();
    };
    environment.launch = [](const std::string& path) { workspace::LaunchApplication(path); };
    environment.sleep = [](int milliseconds) { usleep(static_cast<useconds_t>(milliseconds) * 1000); };

    UpdaterSession session;
    session.environment = &environment;
    session.script = script.get();
    EulaPanel* panel = [[EulaPanel alloc] initWithSession:&session];
    MainWindow* window = [[MainWindow alloc] initWithPanel:panel session:&session];
    [window makeKeyAndOrderFront:nil];
    [NSApp run];
    [window release];
    [panel release];
    return 0;
}

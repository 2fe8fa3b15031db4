#include "FuzzSupport.h"
#include "shell/SettingsFile.h"

// The settings file as the program starts with it: read (or set aside and replaced),
// then the values the start-up reads, then one save.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    const auto folder = getScratchFolder().getChildFile ("settings");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto file = folder.getChildFile ("UsersMaster.xml");
    writeInput (file, data, size);

    {
        SettingsHolder holder (file);

        if (gSettingsXml == nullptr)
            __builtin_trap();   // the program must never run without a document

        getLastUser();
        getLastSavedDirectory();
        getLastLoadDirectory();
        readAnalyticsPermission();
        getCrashReportsElement();
        IgnoredProblems problems;
        SettingsFile settings { problems };
        settings.addSent ({ "/tmp/report.dmp" });
    }

    return 0;
}

/*
 * Benchmarks downloading and installing packs, and the start-up pack-list check, against one web
 * service process shared by all of them. ServiceProcess is created on the first getService() call
 * and lives until the program exits. It exports the service's ports as environment variables, and
 * every benchmark calls it before constructing its LocalWebService. downloadOnce runs a Downloader
 * for a single item until its thread stops, polling every 5 ms.
 */
#include "online/packs/Downloader.h"
#include "online/OnlineConnector.h"
#include "online/PackListRequest.h"
#include "shared/ServiceAddresses.h"
#include "support/LocalWebService.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

/*  Lesson-pack downloads against the local web service, which this program
    starts itself (with a self-signed certificate made by openssl) and stops at
    the end: peak memory while a 200 MB archive downloads and installs, the
    install time of a 2,000-file pack, and the blocking pack-list check that a
    returning user's start waits for, with the service up, refusing and never
    answering.
*/
namespace
{
class ServiceProcess
{
public:
    // Makes a throwaway key and certificate with openssl and waits up to 30 s for it. It then
    // starts the Python service, which writes its ports to a file, and polls up to 100 × 100 ms =
    // 10 s for that file to become non-empty.
    ServiceProcess()
    {
        folder.createDirectory();
        const auto key = folder.getChildFile ("key.pem").getFullPathName();
        const auto certificate = folder.getChildFile ("cert.pem").getFullPathName();
        juce::ChildProcess openssl;
        openssl.start (juce::StringArray { "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                           "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", certificate });
        openssl.waitForProcessToFinish (30000);

        const auto ports = folder.getChildFile ("ports");
        service.start (juce::StringArray { "python3", VORNIX_SOURCE_FOLDER "/tests/support/local_web_service.py",
                                           "--port-file", ports.getFullPathName(), "--certificate", certificate,
                                           "--key", key });
        for (int i = 0; i < 100 && ports.getSize() == 0; ++i)
            juce::Thread::sleep (100);

        // The ports file is read as space-separated name=value tokens, the first for HTTP and the
        // second for HTTPS, and only the text after the first '=' is exported.
        const auto entries = juce::StringArray::fromTokens (ports.loadFileAsString().trim(), " ", {});
        setenv ("VORNIX_TEST_SERVICE_HTTP_PORT", entries[0].fromFirstOccurrenceOf ("=", false, false).toRawUTF8(), 1);
        setenv ("VORNIX_TEST_SERVICE_HTTPS_PORT", entries[1].fromFirstOccurrenceOf ("=", false, false).toRawUTF8(), 1);
    }

    // The service is killed before the folder, with its key and certificate, is deleted.
    ~ServiceProcess()
    {
        service.kill();
        folder.deleteRecursively();
    }

private:
    // The Uuid gives each run its own folder.
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vornix-bench-" + juce::Uuid().toString()) };
    juce::ChildProcess service;
};

// As a function-local static, the service is constructed once, on first call, and destroyed at
// program exit.
ServiceProcess& getService()
{
    static ServiceProcess service;
    return service;
}

// Accepts every install record and forgets nothing, so installs leave no bookkeeping behind.
struct NoRecord : DownloaderOwner
{
    bool recordInstalledItem (const InstallItem&, const SecondCopy&) override { return true; }
    void forgetInstalledItem (const InstallItem&) override {}
};

// Returns the number after the colon on the first status line that starts with field, for example
// VmRSS, or 0 if no line matches. The trailing unit is not part of the parsed digits.
juce::int64 readStatusKilobytes (const char* field)
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    for (const auto& line : juce::StringArray::fromLines (status))
        if (line.startsWith (field))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return 0;
}

void resetPeakMemory()
{
    // On Linux, writing 5 here resets the peak resident size (VmHWM) to the current resident size.
    juce::File ("/proc/self/clear_refs").replaceWithText ("5");
}

/** Downloads and installs one item, returning the seconds it took. */
double downloadOnce (LocalWebService& web, const juce::String& path, float sizeMB, const juce::File& base)
{
    InstallItem item;
    item.name = "Pack";
    item.url = web.getRoot() + path;
    item.dir = "library";
    item.path = "Challenges/Bench";
    item.size = sizeMB * kSizeAllowance;

    Downloader::Settings settings;
    settings.folders.library = base;
    settings.webSiteRoot = web.getRoot();
    NoRecord owner;
    Downloader downloader (owner, settings);
    downloader.setWorkList ({ item });

    // The measured time includes starting the thread, and the 5 ms polling can add up to about 5
    // ms to it.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    downloader.startDownload();
    while (downloader.isThreadRunning())
        juce::Thread::sleep (5);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    // Aborts instead of reporting a time for a download that did not finish.
    if (downloader.getStatus() != Downloader::Status::finished)
        std::abort();
    return seconds;
}

juce::File makeBase()
{
    auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vornix-bench-install-" + juce::Uuid().toString());
    base.createDirectory();
    return base;
}
} // namespace

static void BM_DownloadAndInstall200MBArchive (benchmark::State& state)
{
    // Makes sure the service is started and its port variables are set before the LocalWebService
    // below is constructed.
    getService();
    LocalWebService web;
    WebServiceZipEntry entry;
    entry.name = "Pack/Demo.wav";
    // 200,000,000 bytes, so the archive size passed on as bytes / 1e6 is about 200.
    entry.size = 200 * 1000 * 1000;
    entry.randomContent = true;
    const auto archiveBytes = web.replyZip ("big.zip", { entry });
    const auto base = makeBase();

    for (auto _ : state)
    {
        resetPeakMemory();
        const auto before = readStatusKilobytes ("VmRSS");
        state.SetIterationTime (downloadOnce (web, "big.zip", (float) archiveBytes / 1.0e6f, base));
        // The peak growth is VmHWM after the download minus VmRSS before it, converted from kB;
        // for example, 204800 kB of growth reports 200.
        state.counters["peakGrowthMB"] = (double) (readStatusKilobytes ("VmHWM") - before) / 1024.0;
    }
    base.deleteRecursively();
}
// A single iteration with manual timing, so the reported time is the one returned by downloadOnce.
BENCHMARK (BM_DownloadAndInstall200MBArchive)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

static void BM_Install2000FilePack (benchmark::State& state)
{
    getService();
    LocalWebService web;
    juce::Array<WebServiceZipEntry> entries;
    for (int i = 0; i < 2000; ++i)
    {
        WebServiceZipEntry entry;
        // i / 20 puts twenty files in each of 100 lesson folders; for example, i = 45 becomes
        // "Pack/Lesson 2/Presets/Patch 45.vxp". Each file holds 40 × 9 = 360 characters.
        entry.name = "Pack/Lesson " + juce::String (i / 20) + "/Presets/Patch " + juce::String (i) + ".vxp";
        entry.text = juce::String::repeatedString ("<preset/>", 40);
        entries.add (entry);
    }
    const auto archiveBytes = web.replyZip ("many.zip", entries);
    const auto base = makeBase();

    // All five iterations install into the same base folder.
    for (auto _ : state)
        state.SetIterationTime (downloadOnce (web, "many.zip", (float) archiveBytes / 1.0e6f, base));
    base.deleteRecursively();
}
BENCHMARK (BM_Install2000FilePack)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);

/** The pack-list check a returning user's start blocks on: 0 service up, 1 refusing, 2 never answering. */
static void BM_StartUpPackListCheck (benchmark::State& state)
{
    getService();
    LocalWebService web;
    WebServiceFault silent;
    silent.stallAfter = 0;
    web.reply ("up/scripts/app/infoRetriever.php", "<download/>");
    web.reply ("silent/scripts/app/infoRetriever.php", "<download/>", 200, silent);

    // The array is indexed by the benchmark argument: 0 selects the answering route, 1 the closed
    // port and 2 the silent route.
    const juce::String roots[] = { web.getRoot() + "up/", LocalWebService::getClosedPortRoot(), web.getRoot() + "silent/" };
    ServiceAddresses addresses;
    addresses.webSiteRoot = roots[state.range (0)];
    useServiceAddresses (addresses);

    for (auto _ : state)
        benchmark::DoNotOptimize (fetchLessonPackInfo());
    // Passes an empty address set after the loop so that later benchmarks do not keep this root.
    useServiceAddresses ({});
}
BENCHMARK (BM_StartUpPackListCheck)->Arg (0)->Arg (1)->Arg (2)->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // Keeps JUCE's message system initialised for as long as the benchmarks run.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "media/VLCComponent.h"
#include "media/VlcLibrary.h"
#include "platform/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <sys/resource.h>

/*  The video surface as the players use it, on the display named by DISPLAY
    (under Xvfb: xvfb-run -a -s "-noreset -screen 0 1600x1000x24" sh -c
    "scripts/prepare-display && build/benchmarks/VornixMediaBenchmarks"). Sound goes
    to libvlc's dummy output, so no sound server is needed. Times are of the
    message thread, the one the user waits on:
    - open to first frame: loadMedia + play until the player reports a position (a frame is out);
    - open: loadMedia (the previous player stopped and released);
    - seek past the end: setPosition on an ended video (a fresh player, played, positioned);
    - close: destroying a surface whose video plays;
    - paused: the process's CPU use while a video is paused (counter cpu_percent).
*/

namespace
{
using Clock = std::chrono::steady_clock;

juce::File fixture (const char* name)
{
    return juce::File (VORNIX_MEDIA_FIXTURES_FOLDER).getChildFile (name);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + (double) usage.ru_stime.tv_sec
         + usage.ru_stime.tv_usec * 1e-6;
}

/** A window holding one surface, as the help-video window does. */
struct SurfaceWindow
{
    SurfaceWindow()
    {
        library->setExtraArguments ({ "--aout=adummy" });
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&holder, false);
        holder.setSize (912, 570);
        window.centreWithSize (912, 570);
        window.setVisible (true);
    }

    void makeSurface()
    {
        surface = std::make_unique<VLCComponent>();
        holder.addAndMakeVisible (*surface);
        surface->setBounds (0, 0, 912, 570);
    }

    juce::SharedResourcePointer<VlcLibrary> library;
    juce::Component holder;
    juce::DocumentWindow window { "Media benchmark", juce::Colours::black,
                                  juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true };
    std::unique_ptr<VLCComponent> surface;
};

template <typename Function>
double secondsOf (Function&& function)
{
    const auto start = Clock::now();
    function();
    return std::chrono::duration<double> (Clock::now() - start).count();
}

void BM_OpenToFirstFrame (benchmark::State& state)
{
    SurfaceWindow host;
    host.makeSurface();
    for (auto _ : state)
    {
        const auto start = Clock::now();
        host.surface->loadMedia (fixture ("countdown-5s.mp4").getFullPathName());
        host.surface->play();
        if (! pumpUntil ([&] { return host.surface->isPlaying() && host.surface->getPosition() > 0.0f; }, 5000))
            state.SkipWithError ("no picture");
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
    }
}
BENCHMARK (BM_OpenToFirstFrame)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

void BM_Open (benchmark::State& state)
{
    SurfaceWindow host;
    host.makeSurface();
    const auto playUntilPictureShows = [&] {
        host.surface->play();
        pumpUntil ([&] { return host.surface->getPosition() > 0.05f; }, 5000);
    };
    host.surface->loadMedia (fixture ("countdown-5s.mp4").getFullPathName());
    playUntilPictureShows();
    for (auto _ : state)
    {
        state.SetIterationTime (secondsOf ([&] { host.surface->loadMedia (fixture ("countdown-5s.mp4").getFullPathName()); }));
        state.PauseTiming();
        playUntilPictureShows();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_Open)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

void BM_SeekPastTheEnd (benchmark::State& state)
{
    SurfaceWindow host;
    host.makeSurface();
    host.surface->loadMedia (fixture ("silent-2s.mp4").getFullPathName());
    for (auto _ : state)
    {
        state.PauseTiming();
        host.surface->play();
        host.surface->setRate (4.0f);
        if (! pumpUntil ([&] { return host.surface->hasStoppedForGood(); }, 5000))
            state.SkipWithError ("did not end");
        state.ResumeTiming();
        state.SetIterationTime (secondsOf ([&] { host.surface->setPosition (0.5f); }));
    }
}
BENCHMARK (BM_SeekPastTheEnd)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);

void BM_Close (benchmark::State& state)
{
    SurfaceWindow host;
    for (auto _ : state)
    {
        state.PauseTiming();
        host.makeSurface();
        host.surface->loadMedia (fixture ("countdown-5s.mp4").getFullPathName());
        host.surface->play();
        pumpUntil ([&] { return ! host.surface->getVideoSize().isEmpty(); }, 5000);
        state.ResumeTiming();
        state.SetIterationTime (secondsOf ([&] { host.surface.reset(); }));
    }
}
BENCHMARK (BM_Close)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);

void BM_PausedVideoCpu (benchmark::State& state)
{
    SurfaceWindow host;
    host.makeSurface();

    if (state.range (0) != 0)
    {
        host.surface->loadMedia (fixture ("countdown-5s.mp4").getFullPathName());
        host.surface->play();
        pumpUntil ([&] { return host.surface->getPosition() > 0.1f; }, 5000);
        host.surface->pause();
        pumpUntil ([&] { return host.surface->getState() == VLCComponent::statePaused; }, 2000);
    }

    double cpu = 0.0, wall = 0.0;
    for (auto _ : state)
    {
        const auto cpuBefore = cpuSeconds();
        wall += secondsOf ([] { juce::MessageManager::getInstance()->runDispatchLoopUntil (3000); });
        cpu += cpuSeconds() - cpuBefore;
    }
    state.counters["cpu_percent"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
}
// Argument 0: the same window without a video, for comparison.
BENCHMARK (BM_PausedVideoCpu)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    keepLargeBlocksInOwnMappings(); // as the program sets the allocator up at start-up
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

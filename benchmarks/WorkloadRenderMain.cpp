#include "ComparisonWorkloads.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
/** This thread's CPU time (user + system). */
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}
} // namespace

/*  Renders one comparison workload and nothing else, for counting instructions under
    callgrind (see count-instructions) and timing the render alone (see compare-cpu-time):
    VornixWorkloadRender heavy|typical [seconds]. Prints the render's CPU seconds, which leave
    out the start-up (building the wavetables). */
int main (int argc, char** argv)
{
    if (argc < 2 || (std::strcmp (argv[1], "heavy") != 0 && std::strcmp (argv[1], "typical") != 0))
    {
        std::fprintf (stderr, "usage: %s heavy|typical [seconds]\n", argv[0]);
        return 2;
    }

    const auto workload = std::strcmp (argv[1], "heavy") == 0 ? ComparisonWorkload::heavy() : ComparisonWorkload::typical();
    const double seconds = argc > 2 ? std::atof (argv[2]) : 2.0;
    constexpr int kBlock = 64;

    WorkloadPlayer player (workload, kBlock);
    const auto total = (long long) (seconds * ComparisonWorkload::kSampleRate);
    double sum = 0.0;

    const double start = threadCpuSeconds();

    while (player.getPosition() < total)
    {
        player.render (kBlock);
        sum += (double) player.getOutput().getSample (0, 0);
    }

    const double renderSeconds = threadCpuSeconds() - start;
    std::printf ("%s: %lld samples rendered (checksum %g) in %.4f s of CPU time\n", workload.name, player.getPosition(),
                 sum, renderSeconds);
    return 0;
}

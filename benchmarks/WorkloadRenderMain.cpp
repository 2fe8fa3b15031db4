#include "ComparisonWorkloads.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

/*  Renders one comparison workload and nothing else, for counting instructions under
    callgrind (see count-instructions): VornixWorkloadRender heavy|typical [seconds]. */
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

    while (player.getPosition() < total)
    {
        player.render (kBlock);
        sum += (double) player.getOutput().getSample (0, 0);
    }

    std::printf ("%s: %lld samples rendered (checksum %g)\n", workload.name, player.getPosition(), sum);
    return 0;
}

// A program that starts as the benchmark programs do (the wait policy's
// pre-initialiser, launcher/worker_wait_start.cpp) and runs one parallel
// region: the OpenMP run time shows what it took with OMP_DISPLAY_ENV.
#include <omp.h>

#include <cstdio>

int main()
{
    int threads = 0;
#pragma omp parallel
    {
#pragma omp atomic
        ++threads;
    }
    std::printf("%d\n", threads);
    return threads > 0 ? 0 : 1;
}

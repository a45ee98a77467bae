// timed_exec PROGRAM [ARGS...]: prints "exec <seconds>" on the monotonic clock to standard
// error, then becomes PROGRAM. Qt's "%{time boot}" message field reads the same clock, so a
// log line's stamp minus this one is the time since the program started.
#include <cstdio>
#include <ctime>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: timed_exec PROGRAM [ARGS...]\n");
        return 2;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "exec %ld.%09ld\n", static_cast<long>(now.tv_sec), now.tv_nsec);
    std::fflush(stderr);
    execvp(argv[1], argv + 1);
    std::perror("timed_exec");
    return 127;
}

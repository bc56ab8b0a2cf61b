// Starts a command RUNS times, one after another, each with its standard
// output into FILE (made empty first) and its standard input empty, and
// prints the nanoseconds all of them took together, from the first start to
// the last exit. Starting it from here rather than from a shell keeps the
// shell's own start of a process out of what is measured.
//
// spawn_runs RUNS FILE COMMAND [ARG ...]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: spawn_runs RUNS FILE COMMAND [ARG ...]\n");
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < runs; ++i) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        const int failed = posix_spawn(&child, argv[3], &actions, nullptr, argv + 3, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (failed != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "spawn_runs: %s did not run to a normal end\n", argv[3]);
            return 1;
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
}

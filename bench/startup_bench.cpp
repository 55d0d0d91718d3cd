// Start-up: `taviform services` and `taviform host` on empty input, and the host up to its first
// control (the module loaded and a `create` answered), beside /bin/true.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench/host_process.h"
#include "bench/pairs.h"

// Declared outside the namespaces because it has to name the C library's own variable. The spawned
// programs inherit this environment.
extern char** environ;

namespace taviform {
namespace {

// Runs the program to its end with standard input and output on /dev/null; false on a failure.
bool run_to_end(std::vector<std::string> argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child finds its input at the end at once. Standard error is not redirected, so messages
    // from a failing program stay visible.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    // The pointers refer to the strings of the by-value argv, which must stay unchanged until the
    // spawn.
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument must be a path to the program.
    const int spawned = posix_spawn(&pid, args.front(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: pid is valid only after a successful spawn. waitpid also reaps the child,
    // so none pile up over the iterations.
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void run_benchmark(benchmark::State& state, const std::vector<std::string>& argv)
{
    for (auto _ : state)
        if (!run_to_end(argv)) {
            // SkipWithError does not leave the loop by itself, hence the break. The reporter notes
            // the error and main then returns 1.
            state.SkipWithError("the program failed");
            break;
        }
}

void BM_StartServices(benchmark::State& state) { run_benchmark(state, {TAVIFORM_COMMAND, "services"}); }
BENCHMARK(BM_StartServices)->Unit(benchmark::kMillisecond);

void BM_StartHost(benchmark::State& state) { run_benchmark(state, {TAVIFORM_COMMAND, "host"}); }
BENCHMARK(BM_StartHost)->Unit(benchmark::kMillisecond);

// What a user of the host waits for before the first control is there: the start, loading the
// module and making one control, in a registry where the module is registered (as the first run
// leaves it).
bool start_to_first_control(const std::filesystem::path& registry)
{
    HostProcess host(registry);
    return host.run(R"({"cmd":"form","name":"Form1"})") &&
           host.run(R"({"cmd":"create","progid":"Taviform.TaviText","name":"TaviText1"})") && host.end();
}

void BM_StartHostToFirstControl(benchmark::State& state)
{
    const auto registry = work_file("start-registry.reg");
    bool is_made = start_to_first_control(registry);
    for (auto _ : state)
        if (!is_made || !(is_made = start_to_first_control(registry))) {
            state.SkipWithError("the host did not make the control");
            break;
        }
    remove_registry(registry);
}
BENCHMARK(BM_StartHostToFirstControl)->Unit(benchmark::kMillisecond);

void BM_Anchor_True(benchmark::State& state) { run_benchmark(state, {"/bin/true"}); }
BENCHMARK(BM_Anchor_True)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    bench::add_pair({"taviform services start vs /bin/true", "BM_StartServices", "BM_Anchor_True", "5 ms"});
    bench::add_pair({"taviform host start vs /bin/true", "BM_StartHost", "BM_Anchor_True", "5 ms"});
    bench::add_pair({"taviform host start to its first control vs /bin/true", "BM_StartHostToFirstControl",
                     "BM_Anchor_True", "5 ms"});
    return true;
}();

}  // namespace
}  // namespace taviform

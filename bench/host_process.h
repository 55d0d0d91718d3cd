// HostProcess: `taviform host` run as its own process over pipes, driven as a program drives it:
// a command line written, then its lines read up to the answer. The registry is the caller's: the
// first host to make a control registers the module in it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/host_bench.h"

extern char** environ;

namespace taviform {

class HostProcess {
public:
    explicit HostProcess(const std::filesystem::path& registry)
    {
        int to_host[2];
        int from_host[2];
        if (pipe(to_host) != 0 || pipe(from_host) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_host[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from_host[1], 1);
        for (const int fd : {to_host[0], to_host[1], from_host[0], from_host[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> argv = {TAVIFORM_COMMAND, "host",     "--locale", "en-US", "--registry",
                                         registry.string(), "--module", TAVIFORM_MODULE_PATH};
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        const int spawned = posix_spawn(&m_pid, args.front(), &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(to_host[0]);
        close(from_host[1]);
        m_in = to_host[1];
        m_out = fdopen(from_host[0], "r");
        if (spawned != 0 || m_out == nullptr)
            throw std::runtime_error("taviform host did not start");
    }
    ~HostProcess() { end(); }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Writes the command and reads its lines up to the answer; false when the answer is an error
    // or the host ended.
    bool run(const std::string& line)
    {
        const std::string sent = line + "\n";
        if (write(m_in, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size()))
            return false;
        char* got = nullptr;
        size_t capacity = 0;
        bool is_ok = false;
        while (getline(&got, &capacity, m_out) > 0) {
            const std::string_view answer(got);
            if (answer.starts_with("{\"ok\"") || answer.starts_with("{\"error\"")) {
                is_ok = answer.starts_with("{\"ok\"");
                break;
            }
        }
        std::free(got);
        return is_ok;
    }

    // Ends the input and waits for the host to end; true when it ended well.
    bool end()
    {
        if (m_pid == 0)
            return true;
        close(m_in);
        std::fclose(m_out);
        int status = 0;
        const bool is_ended = waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        m_pid = 0;
        return is_ended;
    }

private:
    pid_t m_pid = 0;
    int m_in = -1;
    FILE* m_out = nullptr;
};

}  // namespace taviform

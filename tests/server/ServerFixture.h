// Real parts for the server tests: a redis-server on a free loopback port (no persistence unless
// asked), pelto-server on another, and a content folder with master data of known rankings.
// Every process started here is ended by its owner's destructor, also when a test fails.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace servertest {

/// A child process; SIGTERM (then SIGKILL) and reaped when destroyed.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& logPath,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    /// Sends the signal and reaps the process.
    void kill(int signal);
    /// Waits for the exit; the exit code, or −1 after `seconds`.
    int wait(double seconds);

private:
    pid_t m_pid = -1;
};

/// A port nobody listens on right now.
int freePort();
/// A fresh folder under the temporary directory.
std::string temporaryFolder(const std::string& prefix);
std::string readFile(const std::string& path);

class RedisProcess {
public:
    /// `appendOnlyDir` empty: no persistence at all.
    explicit RedisProcess(const std::string& folder, const std::string& appendOnlyDir = "", int port = 0);
    void stop() { m_process.reset(); }
    void start();
    int port() const { return m_port; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(m_port); }

private:
    std::string m_folder, m_appendOnlyDir;
    int m_port;
    std::unique_ptr<ChildProcess> m_process;
};

/// The master data of the tests: "ev_open" (stages 1–2: 2 + 3 girls, running until 2099) and
/// "ev_closed" (stage 3, ended in 2001), scrambled with the game's key 0x5A.
std::string writeContentFolder(const std::string& folder);

class ServerProcess {
public:
    ServerProcess(const std::string& folder, const std::string& store, const std::string& content,
                  const std::vector<std::string>& extra = {});
    void stop() { m_process.reset(); }
    void kill() { m_process->kill(SIGKILL); m_process.reset(); }
    void start();
    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    httplib::Client client() const;

private:
    std::string m_folder, m_store, m_content;
    std::vector<std::string> m_extra;
    int m_port;
    std::unique_ptr<ChildProcess> m_process;
};

/// Loop allowance the tests give the server: the open ranking's cap is (2 + 3) × 2 = 10.
constexpr int kLoopAllowance = 2;
constexpr int kOpenCap = 10;

}  // namespace servertest

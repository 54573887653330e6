/*
 * Starts real servers as child processes and writes the data folder for them. ChildProcess forks
 * and runs a program; the redis and pelto-server owners each hold one, settle on a loopback port
 * once, and probe it until the expected reply comes, so a constructed object already answers.
 * Stopping and starting again brings a server back on the same port with the same arguments. A
 * start that fails ends in an exception.
 */
#include "ServerFixture.h"

#include <netinet/in.h>
#include <picojson.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace servertest {
namespace {
using Clock = std::chrono::steady_clock;

// One probe: connects, sends the raw bytes and searches what a single recv brings. A refused
// connection is just false, which waitUntil takes as "not yet".
bool answers(int port, const std::string& probe, const std::string& expect) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
              ::send(s, probe.data(), probe.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(probe.size());
    // Recv fills at most 255 bytes, so the last one stays zero and ends the string. The expected
    // text must come that early in the reply.
    char buffer[256] = {0};
    ok = ok && ::recv(s, buffer, sizeof buffer - 1, 0) > 0 && std::string(buffer).find(expect) != std::string::npos;
    ::close(s);
    return ok;
}

void waitUntil(const std::function<bool()>& ready, const char* what) {
    for (auto until = Clock::now() + std::chrono::seconds(15); Clock::now() < until;) {
        if (ready()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // When this leaves a constructor through start(), m_process is already built, so its
    // destructor still ends the child.
    throw std::runtime_error(std::string(what) + " did not start");
}

// tmxWithGirls(2) gives Girl objects with ids 1 and 2, and one Player besides.
std::string tmxWithGirls(int girls) {
    std::string objects;
    for (int i = 0; i < girls; ++i) objects += "<object id=\"" + std::to_string(i + 1) + "\" type=\"Girl\" x=\"1\" y=\"1\"/>";
    return "<?xml version=\"1.0\"?><map><objectgroup name=\"aObjectLayer\">" + objects +
           "<object type=\"Player\" x=\"0\" y=\"0\"/></objectgroup></map>";
}

// Builds an array of two header objects, column names then column types, followed by one object
// per row. Cells pair with columns by position alone: key_0 of a row belongs to key_0 of both
// headers. Only the headers carry "num", the column count.
picojson::value table(const std::vector<std::string>& names, const std::vector<std::string>& types,
                      const std::vector<std::vector<picojson::value>>& rows) {
    auto header = [](const std::vector<std::string>& texts) {
        picojson::object o{{"num", picojson::value(static_cast<double>(texts.size()))}};
        for (size_t i = 0; i < texts.size(); ++i) o["key_" + std::to_string(i)] = picojson::value(texts[i]);
        return picojson::value(o);
    };
    picojson::array array{header(names), header(types)};
    for (const auto& row : rows) {
        picojson::object o;
        for (size_t i = 0; i < row.size(); ++i) o["key_" + std::to_string(i)] = row[i];
        array.push_back(picojson::value(o));
    }
    return picojson::value(array);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logPath,
                           const std::vector<std::string>& environment) {
    // The parent leaves the constructor right after the fork; the rest runs in the child alone and
    // ends in execvp or _exit.
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid > 0) return;
    // A test program that is killed takes its servers with it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Appending keeps the lines of earlier runs when a server is restarted on the same log.
    int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) {
        ::dup2(log, 1);
        ::dup2(log, 2);
    }
    // putenv keeps the pointer instead of copying, which works because the strings outlive the
    // execvp. The test program's own environment is untouched.
    for (const auto& e : environment) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp needs the closing null. It returns only on failure, and then _exit gives 127 without
    // running the exit handlers copied from the test program.
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

ChildProcess::~ChildProcess() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    // A child that exits within five seconds was reaped by wait.
    if (wait(5) == -1) kill(SIGKILL);
}

// Blocks until the child is gone, so the signal has to be one that ends it.
void ChildProcess::kill(int signal) {
    if (m_pid <= 0) return;
    ::kill(m_pid, signal);
    ::waitpid(m_pid, nullptr, 0);
    // Marks the child as reaped: later calls do nothing, and a pid the system has reused is not
    // signalled.
    m_pid = -1;
}

// Polls every 10 ms. Also gives -1 at once when the child was reaped earlier.
int ChildProcess::wait(double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (m_pid > 0 && Clock::now() < until) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            // A death by signal is told as 128 plus its number: SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// The port left at zero makes the kernel choose one at bind; getsockname reads back which.
int freePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        ::close(s);
        throw std::runtime_error("no free port");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

std::string temporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place. The slash added after it matters,
    // since callers append file names directly.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern + "/";
}

// A file that can't be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

RedisProcess::RedisProcess(const std::string& folder, const std::string& appendOnlyDir, int port)
    : m_folder(folder), m_appendOnlyDir(appendOnlyDir), m_port(port ? port : freePort()) {
    start();
}

void RedisProcess::start() {
    std::vector<std::string> argv{"redis-server", "--port", std::to_string(m_port), "--bind", "127.0.0.1", "--save", ""};
    // With a folder for it, each write is synced to the append-only file before redis replies, so
    // a restart on that folder finds the acknowledged writes.
    if (m_appendOnlyDir.empty()) argv.insert(argv.end(), {"--appendonly", "no", "--dir", m_folder});
    else argv.insert(argv.end(), {"--appendonly", "yes", "--appendfsync", "always", "--dir", m_appendOnlyDir});
    // Call stop() before starting again: the new child is forked before the assignment destroys
    // the old one, and both would want the same port.
    m_process = std::make_unique<ChildProcess>(argv, m_folder + "redis.log");
    int port = m_port;
    waitUntil([port] { return answers(port, "PING\r\n", "+PONG"); }, "redis-server");
}

std::string writeContentFolder(const std::string& folder) {
    using picojson::value;
    auto text = [](const char* t) { return value(t); };
    auto n = [](double d) { return value(d); };
    const std::vector<std::string> rankingColumns{"id", "lobiId", "rankingName", "start", "end", "stageTop", "stageEnd"};
    const std::vector<std::string> rankingTypes{"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL", "TEXT NOT NULL", "TEXT NOT NULL",
                                                "TEXT NOT NULL", "INTEGER NOT NULL", "INTEGER NOT NULL"};
    // The rankings' stageTop and stageEnd span ids of tiled_event. Stages 1 and 2 hold 2 and 3
    // girls, which kOpenCap counts on, so change them together.
    picojson::object master{
        {"ranking", table(rankingColumns, rankingTypes,
                          {{n(1), text("ev_open"), text("open"), text("2000-01-01 00:00:00"), text("2099-12-31 23:59:59"), n(1), n(2)},
                           {n(2), text("ev_closed"), text("closed"), text("2001-01-01 00:00:00"), text("2001-01-02 00:00:00"), n(3), n(3)}})},
        {"tiled_event", table({"id", "tmx"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"},
                              {{n(1), value(tmxWithGirls(2))}, {n(2), value(tmxWithGirls(3))}, {n(3), value(tmxWithGirls(4))}})},
    };
    std::string document = value(picojson::object{{"gameMaster", value(master)}}).serialize();
    // XOR undoes itself, so the same pass restores the text: '{' (0x7B) becomes 0x21 and back.
    for (char& c : document) c = static_cast<char>(static_cast<uint8_t>(c) ^ 0x5A);
    std::filesystem::create_directories(folder + "prd/resource");
    // The temporary streams close at the end of their statements, so both files are complete on
    // return.
    std::ofstream(folder + "prd/resource/game-master.json.encrypted", std::ios::binary) << document;
    std::ofstream(folder + "prd/resource/version-master.json") << "{\"gameMaster\":{}}";
    return folder;
}

ServerProcess::ServerProcess(const std::string& folder, const std::string& store, const std::string& content,
                             const std::vector<std::string>& extra)
    : m_folder(folder), m_store(store), m_content(content), m_extra(extra), m_port(freePort()) {
    start();
}

void ServerProcess::start() {
    std::vector<std::string> argv{PELTO_SERVER_BIN, "--listen", "127.0.0.1:" + std::to_string(m_port), "--content", m_content,
                                  "--store", m_store, "--loop-allowance", std::to_string(kLoopAllowance)};
    argv.insert(argv.end(), m_extra.begin(), m_extra.end());
    // As with redis, the previous process has to be stopped or killed first, because the port
    // stays the same.
    m_process = std::make_unique<ChildProcess>(argv, m_folder + "server.log");
    int port = m_port;
    waitUntil([port] { return answers(port, "GET /time.json HTTP/1.0\r\n\r\n", "serverTime"); }, "pelto-server");
}

httplib::Client ServerProcess::client() const {
    httplib::Client c("127.0.0.1", m_port);
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    return c;
}

}  // namespace servertest

/*
 * Builds a private directory with certificates, database and log, forks the service into it and
 * learns from the service's standard output where it listens. The constructor and restart both go
 * through start, which returns only after readUntilListening has seen the address line, so host
 * and port are valid from then on. Standard error goes to the log file, whose text is put into the
 * start-up errors. The process id and the pipe's read end are the state that start, isRunning and
 * stop share, with -1 for none.
 */
#include "ServiceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Gives 32 digits, 128 bits. The device's range is a multiple of 16, so the remainder favours no
// digit.
std::string randomHexKey() {
    std::random_device device;
    std::string key;
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        key += digits[device() % 16];
    }
    return key;
}

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavuna-service-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards the string holds the name of the new
    // directory.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    return pattern;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged while
// it is used. The closing null is how exec finds the end of the list.
std::vector<char *> pointersTo(std::vector<std::string> &strings) {
    std::vector<char *> pointers;
    for (auto &string : strings)
        pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs a command to its end; true when it exits with 0.
bool runCommand(std::vector<std::string> argv) {
    // Built before fork: the child of a threaded process may only call async-signal-safe functions.
    const std::vector<char *> args = pointersTo(argv);
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        execv(args[0], args.data());
        // Reached only if execv failed. _exit skips the exit handlers and stream buffers that the
        // child has copied from the test process.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the status would be read before the
    // command has ended.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The test's environment for the service, with one change under the address sanitizer: the service
// keeps the fast unwinder. Seeding allocates a great deal, and a full stack taken for each
// allocation (which the sanitizer run asks of the client's processes, for stacks through Qt) keeps
// the service from starting within the tests' wait.
std::vector<std::string> serviceEnvironment() {
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry) {
        environment.emplace_back(*entry);
        // The sanitizer reads its options from left to right and the last one wins, so the
        // addition overrides an earlier value. If the variable is not set, nothing is added.
        if (environment.back().rfind("ASAN_OPTIONS=", 0) == 0)
            environment.back() += ":fast_unwind_on_malloc=1";
    }
    return environment;
}

} // namespace

ServiceProcess::ServiceProcess(std::vector<std::string> extraArgs, std::chrono::milliseconds startTimeout)
    : directory_(makeTemporaryDirectory())
    , extraArgs_(extraArgs)
    , apiKey_(randomHexKey()) {
    // The destructor does not run for an object whose constructor throws, so the process and the
    // directory are cleaned up here before the error goes on.
    try {
        start(extraArgs, startTimeout);
    } catch (...) {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
        throw;
    }
}

ServiceProcess::~ServiceProcess() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void ServiceProcess::restart(std::chrono::milliseconds startTimeout) {
    stop();
    // The new process's output is read from the beginning, and logins it prints again would
    // otherwise be listed twice.
    demoLogins_.clear();
    start(extraArgs_, startTimeout);
}

void ServiceProcess::start(const std::vector<std::string> &extraArgs, std::chrono::milliseconds timeout) {
    const std::string certs = (directory_ / "certs").string();
    // The certificates are made only at the first start. A restart finds them in place, so a
    // client that trusts the CA file can go on using it.
    if (!std::filesystem::exists(certs + "/server.pem") &&
        !runCommand({TAVUNA_SOURCE_DIR "/scripts/make-certs", certs})) {
        throw std::runtime_error("scripts/make-certs failed");
    }
    std::vector<std::string> argv = {TAVUNA_BIN_DIR "/tavuna-service",
                                     "--db",
                                     (directory_ / "service.db").string(),
                                     "--cert",
                                     certs + "/server.pem",
                                     "--key",
                                     certs + "/server.key",
                                     "--api-key",
                                     apiKey_,
                                     "--port",
                                     "0"};
    // The port argument 0 leaves the choice to the system; the real number comes back in the line
    // that readUntilListening looks for.
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());

    int pipeFds[2];
    // Both ends close at exec, so no other program started by the test inherits them. The copy
    // that dup2 puts on standard output does not carry the flag and stays open in the service.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create a pipe");
    }
    const std::string logFile = (directory_ / "service.log").string();
    std::vector<std::string> environment = serviceEnvironment();
    const std::vector<char *> args = pointersTo(argv);
    const std::vector<char *> environmentPointers = pointersTo(environment);
    // Taken before the fork for the child to compare with. If the test process dies before prctl
    // takes effect, no death signal will come, but getppid then gives another id and the child
    // ends itself.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot start the service");
    }
    if (pid_ == 0) {
        // The service must not outlive a test process that crashed or was killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(1);
        }
        dup2(pipeFds[1], STDOUT_FILENO);
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            dup2(log, STDERR_FILENO);
        }
        execve(args[0], args.data(), environmentPointers.data());
        _exit(127);
    }
    // While the parent holds a write end, read cannot report the end of the output, and a service
    // that died early would look like a slow one.
    close(pipeFds[1]);
    stdoutFd_ = pipeFds[0];
    readUntilListening(timeout);
}

void ServiceProcess::readUntilListening(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string buffer;
    while (true) {
        size_t newline;
        // Only whole lines are handled. A chunk may end in the middle of the port number, and that
        // part waits in the buffer for its newline.
        while ((newline = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            std::istringstream words(line);
            std::string first, second;
            words >> first >> second;
            if (first == "demo" && second == "login:") {
                DemoLogin login;
                words >> login.username >> login.password;
                demoLogins_.push_back(login);
            } else if (line.rfind("listening on https://", 0) == 0) {
                const std::string address = line.substr(std::string("listening on https://").size());
                const size_t colon = address.rfind(':');
                host_ = address.substr(0, colon);
                port_ = std::stoi(address.substr(colon + 1));
                return;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            throw std::runtime_error("the service did not start in time; its log:\n" + log());
        }
        pollfd descriptor{stdoutFd_, POLLIN, 0};
        if (poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) {
            // Time-outs and interrupted polls both go round again, and the deadline check above
            // decides whether to give up.
            continue;
        }
        char chunk[4096];
        const ssize_t count = read(stdoutFd_, chunk, sizeof chunk);
        // 0 means that the write end is closed, which happens when the service exits.
        if (count <= 0) {
            throw std::runtime_error("the service ended before it listened; its log:\n" + log());
        }
        buffer.append(chunk, static_cast<size_t>(count));
    }
}

std::string ServiceProcess::log() const {
    std::ifstream in(directory_ / "service.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Asking also collects an ended child, which is why pid_ is mutable. After that, stop has no
// process left to signal and only closes the pipe.
bool ServiceProcess::isRunning() const {
    if (pid_ <= 0) {
        return false;
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1; // reaped: never signal this id again
        return false;
    }
    return true;
}

void ServiceProcess::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // waitpid gives 0 as long as the child runs, so the loop looks every 10 ms for up to 5
        // seconds. After SIGKILL the wait may block, since that signal cannot be ignored.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
    }
    if (stdoutFd_ >= 0) {
        close(stdoutFd_);
        stdoutFd_ = -1;
    }
}

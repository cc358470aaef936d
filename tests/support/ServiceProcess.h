#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs tavuna-service for one test: its own certificates, database and API key in a temporary
// directory, on a free loopback port. The process is stopped (and the directory removed) when the
// object goes away, and it dies with the test process if that crashes first.
class ServiceProcess {
public:
    struct DemoLogin {
        std::string username;
        std::string password;
    };

    // `extraArgs` are added to the command line, for example {"--seed", "demo"} or {"--poll-hold", "2"}.
    // Throws std::runtime_error (with the service's log) when the service does not come up.
    explicit ServiceProcess(std::vector<std::string> extraArgs = {},
                            std::chrono::milliseconds startTimeout = std::chrono::seconds(30));
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;
    ~ServiceProcess();

    const std::string &host() const { return host_; }
    int port() const { return port_; }
    // "HOST:PORT", the form the client takes as its service host.
    std::string address() const { return host_ + ":" + std::to_string(port_); }
    std::string caFile() const { return (directory_ / "certs" / "ca.pem").string(); }
    const std::string &apiKey() const { return apiKey_; }
    const std::vector<DemoLogin> &demoLogins() const { return demoLogins_; }
    std::filesystem::path directory() const { return directory_; }
    // What the service wrote to its standard error so far.
    std::string log() const;

    bool isRunning() const;
    // The service's process id while it runs (for reading its memory and processor time).
    pid_t pid() const { return pid_; }
    // Stops the service (SIGTERM, then SIGKILL after a grace period); safe to call twice.
    void stop();
    // Stops the service and starts it again on the same database and certificates, with the same
    // arguments. It listens on a new port: clients made for the old one must be made again.
    void restart(std::chrono::milliseconds startTimeout = std::chrono::seconds(30));

private:
    void start(const std::vector<std::string> &extraArgs, std::chrono::milliseconds timeout);
    void readUntilListening(std::chrono::milliseconds timeout);

    std::filesystem::path directory_;
    std::vector<std::string> extraArgs_;
    std::string apiKey_;
    std::string host_;
    int port_ = 0;
    std::vector<DemoLogin> demoLogins_;
    mutable pid_t pid_ = -1;
    int stdoutFd_ = -1;
};

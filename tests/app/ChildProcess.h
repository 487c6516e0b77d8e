#pragma once
// Programs started by the whole-program tests: a child with its own working
// folder, environment and output files, waited for with a deadline.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class CChildProcess
{
public:
    CChildProcess() = default;
    // A child still running at the end is killed.
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Empty cwd: the test's own folder. Empty output names: /dev/null. An
    // extra descriptor, when not -1, stays open in the child.
    bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& cwd, const std::string& stdoutFile, const std::string& stderrFile,
               int nInheritedFd = -1);
    // The exit status (0-255); -1 when it did not exit in time or died of a
    // signal.
    int Wait(std::chrono::milliseconds timeout);
    bool IsRunning();
    void Kill();
    pid_t Pid() const { return m_Pid; }

private:
    pid_t m_Pid = -1;
    int m_nStatus = -1;
};

// This process's environment with the variable set to the value.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value);

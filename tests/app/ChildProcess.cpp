/*
 * Runs a child program through fork and execve with a given environment, working folder and output
 * files, and polls it with waitpid until it exits or a deadline passes. Start stores the pid;
 * IsRunning reaps the child once, keeping its exit status in m_nStatus and setting m_Pid to -1,
 * and Wait, Kill and the destructor all go through it. EnvironmentWith builds a child's
 * environment from this process's own.
 */
#include "app/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace
{
// The pointers refer into the strings' buffers, so those strings must outlive the result; the
// final null ends the list for execve.
std::vector<char*> PointerArray(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
    {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Between fork and exec only calls that are safe there.
[[noreturn]] void ExecChild(char** ppArguments, char** ppEnvironment, const char* cwd, const char* stdoutFile,
                            const char* stderrFile, int nInheritedFd)
{
    // A test process that is killed (a run's time limit, a developer's
    // Ctrl+C) takes its children with it: a game left on a stepped clock
    // whose test has gone runs freely and would hold a core for ever.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int nStdout = open(stdoutFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nStderr = open(stderrFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (nStdout < 0 || nStderr < 0 || dup2(nStdout, 1) < 0 || dup2(nStderr, 2) < 0)
    {
        // 126 reports that the output files or working folder could not be set up before the
        // program ran; 127 below means execve itself failed.
        _exit(126);
    }
    if (nInheritedFd >= 0)
    {
        // Clearing the flags removes close-on-exec, so this descriptor survives execve.
        fcntl(nInheritedFd, F_SETFD, 0);
    }
    if (*cwd && chdir(cwd) != 0)
    {
        _exit(126);
    }
    execve(ppArguments[0], ppArguments, ppEnvironment);
    _exit(127);
}
} // namespace

CChildProcess::~CChildProcess()
{
    Kill();
}

bool CChildProcess::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                          const std::string& cwd, const std::string& stdoutFile, const std::string& stderrFile,
                          int nInheritedFd)
{
    // PointerArray needs non-const strings, and these copies stay alive through fork, so the
    // child's argv and envp point at valid memory.
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environmentCopy = environment;
    std::vector<char*> argv = PointerArray(argumentCopy);
    std::vector<char*> envp = PointerArray(environmentCopy);
    const std::string out = stdoutFile.empty() ? "/dev/null" : stdoutFile;
    const std::string err = stderrFile.empty() ? "/dev/null" : stderrFile;
    m_nStatus = -1;
    m_Pid = fork();
    if (m_Pid == 0)
    {
        ExecChild(argv.data(), envp.data(), cwd.c_str(), out.c_str(), err.c_str(), nInheritedFd);
    }
    return m_Pid > 0;
}

int CChildProcess::Wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (IsRunning())
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_nStatus;
}

bool CChildProcess::IsRunning()
{
    if (m_Pid <= 0)
    {
        return false;
    }
    int nStatus = 0;
    // Any result other than the pid, such as 0 while the child still runs, counts as running.
    if (waitpid(m_Pid, &nStatus, WNOHANG) != m_Pid)
    {
        return true;
    }
    m_Pid = -1;
    m_nStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return false;
}

void CChildProcess::Kill()
{
    if (IsRunning())
    {
        kill(m_Pid, SIGKILL);
        // Reaping after SIGKILL leaves no zombie behind.
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
}

std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value)
{
    std::vector<std::string> environment;
    const std::string prefix = name + "=";
    for (char** ppVariable = environ; *ppVariable; ++ppVariable)
    {
        // Every existing definition of the name is dropped, so the appended one is the only one.
        if (std::strncmp(*ppVariable, prefix.c_str(), prefix.size()) != 0)
        {
            environment.emplace_back(*ppVariable);
        }
    }
    environment.push_back(prefix + value);
    return environment;
}

// Runs a built program (a data tool) to its end and keeps what it wrote on standard output and
// standard error apart, for tests of a program's command line and messages.
#pragma once

#include "Tests/Support/TemporaryFolder.h"

#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace TestSupport
{
struct SProgramRun
{
    int m_iExitCode = -1; // -1: it could not be started or did not exit
    std::string m_sOutput;
    std::string m_sErrors;
};

// Starts sProgram (an absolute path) with the arguments in sWorkingFolder (empty: this
// process's) and waits for it. Its environment is this process's, with the "NAME=value"
// entries of vEnvironment added or in place of the same names.
inline SProgramRun RunProgram(const std::string& sProgram, const std::vector<std::string>& vArguments,
                              const std::string& sWorkingFolder = "", const std::vector<std::string>& vEnvironment = {})
{
    SProgramRun run;
    const CTemporaryFolder streams("program-run");
    const std::string sOutput = (streams.Path() / "output").string();
    const std::string sErrors = (streams.Path() / "errors").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, sOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, sErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!sWorkingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, sWorkingFolder.c_str());
    std::vector<char*> vArgv = {const_cast<char*>(sProgram.c_str())};
    for (const std::string& sArgument : vArguments)
        vArgv.push_back(const_cast<char*>(sArgument.c_str()));
    vArgv.push_back(nullptr);
    pid_t pid = -1;
    std::vector<std::string> vVariables(vEnvironment);
    for (char** ppVariable = environ; *ppVariable; ++ppVariable)
    {
        const std::string sVariable(*ppVariable);
        const std::string sName = sVariable.substr(0, sVariable.find('=') + 1);
        bool bReplaced = false;
        for (const std::string& sGiven : vEnvironment)
            bReplaced = bReplaced || sGiven.compare(0, sName.size(), sName) == 0;
        if (!bReplaced)
            vVariables.push_back(sVariable);
    }
    std::vector<char*> vEnv;
    for (std::string& sVariable : vVariables)
        vEnv.push_back(sVariable.data());
    vEnv.push_back(nullptr);
    const int iError = posix_spawn(&pid, sProgram.c_str(), &actions, nullptr, vArgv.data(), vEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (iError != 0)
        return run;
    int iStatus = 0;
    if (waitpid(pid, &iStatus, 0) == pid && WIFEXITED(iStatus))
        run.m_iExitCode = WEXITSTATUS(iStatus);
    const std::vector<uint8_t> vOutput = ReadBytes(sOutput);
    const std::vector<uint8_t> vErrors = ReadBytes(sErrors);
    run.m_sOutput.assign(vOutput.begin(), vOutput.end());
    run.m_sErrors.assign(vErrors.begin(), vErrors.end());
    return run;
}

// The text's lines, without their ends.
inline std::vector<std::string> LinesOf(const std::string& sText)
{
    std::vector<std::string> vLines;
    size_t uStart = 0;
    while (uStart < sText.size())
    {
        const size_t uEnd = sText.find('\n', uStart);
        vLines.push_back(sText.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart));
        uStart = uEnd == std::string::npos ? sText.size() : uEnd + 1;
    }
    return vLines;
}
} // namespace TestSupport

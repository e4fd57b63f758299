// The program's command line: the input cut at its zero bytes into the arguments after the
// program's path (at most 16), handed to CVNApplication::ParseCommandLine as the main routine
// hands them. The network role is the one the table of the command line gives ("client" alone or
// with one more argument: networked, not the host; "server" alone: networked, the host;
// anything else: neither networked nor a client), compared exactly; a client's host is the
// argument after "client" when it is at most MAX_SERVER_HOST characters, else none; nothing
// else is kept. Inputs up to 64 KiB.
#include "Game/Application/VNApplication.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr size_t COMMAND_LINE_FUZZ_MAX_ARGUMENTS = 16;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    std::vector<std::string> vArguments = {"Skarrow"};
    if (uSize > 0)
    {
        const std::string sInput(reinterpret_cast<const char*>(pData), uSize);
        for (size_t uStart = 0; uStart <= sInput.size() && vArguments.size() <= COMMAND_LINE_FUZZ_MAX_ARGUMENTS;)
        {
            const size_t uEnd = std::min(sInput.find('\0', uStart), sInput.size());
            vArguments.push_back(sInput.substr(uStart, uEnd - uStart));
            uStart = uEnd + 1;
        }
    }
    std::vector<char*> vArgv;
    for (std::string& sArgument : vArguments)
        vArgv.push_back(&sArgument[0]);
    vArgv.push_back(nullptr);
    const int iArgc = static_cast<int>(vArguments.size());

    CVNApplication* pApplication = CVNApplication::GetInstance();
    SKARROW_FUZZ_CHECK(pApplication != nullptr);
    pApplication->ParseCommandLine(iArgc, vArgv.data());

    const bool bClient = (iArgc == 2 || iArgc == 3) && vArguments[1] == "client";
    const bool bServer = iArgc == 2 && vArguments[1] == "server";
    SKARROW_FUZZ_CHECK(IsNetworkedFromCommandLine() == (bClient || bServer));
    SKARROW_FUZZ_CHECK(IsHostFromCommandLine() == !bClient);
    // The host is cut at the argument's end (a zero byte), as the process's argument is.
    const std::string sHost = bClient && iArgc == 3 ? std::string(vArguments[2].c_str()) : std::string();
    const std::string sExpected = sHost.size() <= CVNApplication::MAX_SERVER_HOST ? sHost : std::string();
    SKARROW_FUZZ_CHECK(GetServerHostFromCommandLine() == sExpected);
    return 0;
}

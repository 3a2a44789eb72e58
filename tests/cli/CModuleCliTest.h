#pragma once

#include "modulemap/CPageMapStore.h"
#include "sim/CVirtualModule.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

const std::string kCli = GLYPHORA_CLI;
const std::string kDataDir = GLYPHORA_TEST_DATA_DIR;

// A module in this process and glyphora-cli talking to it.
class DeviceCommandTest : public ::testing::Test
{
protected:
    CProgramRun RunCli(const CModuleFaults& faults, std::vector<std::string> args,
                       bool bErrorOnTerminal = false)
    {
        args.push_back("--port");
        args.push_back(StartModule(faults));
        return RunProgram(kCli, args, bErrorOnTerminal);
    }

    // The command with --port and the module's device, run by the shell
    // with its output redirected.
    CProgramRun RunCliRedirected(const std::string& command, const std::string& redirection)
    {
        const std::string script = "exec \"$0\" " + command + " --port \"$1\" " + redirection;
        return RunProgram("/bin/sh", {"-c", script, kCli, StartModule({})});
    }

    // Starts a new module; gives its device.
    std::string StartModule(const CModuleFaults& faults)
    {
        m_module.emplace();
        m_module->SetFaults(faults);
        EXPECT_TRUE(m_module->Start());
        return m_module->DevicePath();
    }

    // The module map of the module called name, as glyphora-cli keeps it
    // in the test's own data folder.
    CPageMapStore MapStore(const std::string& name = "default") const
    {
        return CPageMapStore(m_data.Path() / "glyphora" / "modules" / (name + ".pages"));
    }
    CPageMap Map(const std::string& name = "default") const
    {
        return MapStore(name).Load().value_or(CPageMap());
    }

    std::optional<CVirtualModule> m_module;
    CTempFolder m_data;
    CScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.Path().c_str()};
};

#include "link/CModuleLink.h"

// Placeholder until the link lands.
bool CModuleLink::Probe() { return false; }
bool CModuleLink::ErasePage(std::int32_t) { return false; }
bool CModuleLink::WritePage(std::int32_t, const OledPageImage&, const ProgressHandler&) { return false; }
bool CModuleLink::DisplayPage(std::int32_t) { return false; }
bool CModuleLink::ClearScreen() { return false; }
bool CModuleLink::WaitForReply(std::uint32_t, std::uint8_t) { return false; }
ConnectOutcome CModuleLink::ConnectModule() { return ConnectOutcome::PortOpenFailed; }

#include "sim/CVirtualModule.h"

// Placeholder until the virtual module lands.
struct CVirtualModule::CState {};
CVirtualModule::CVirtualModule() = default;
CVirtualModule::~CVirtualModule() = default;
bool CVirtualModule::Start() { return false; }
void CVirtualModule::Stop() {}
std::string CVirtualModule::DevicePath() const { return {}; }
void CVirtualModule::SetFaults(const CModuleFaults&) {}
void CVirtualModule::SetStoreFile(std::filesystem::path) {}
void CVirtualModule::SetScreenFile(std::filesystem::path) {}
void CVirtualModule::SetScreenChangedHandler(std::function<void()>) {}
OledPageImage CVirtualModule::Page(int) const { return {}; }
std::optional<int> CVirtualModule::ShownPage() const { return std::nullopt; }
OledPageImage CVirtualModule::Screen() const { return {}; }
std::vector<std::uint8_t> CVirtualModule::Received() const { return {}; }
void CVirtualModule::ClearReceived() {}
std::uint32_t CVirtualModule::CommandCount() const { return 0; }

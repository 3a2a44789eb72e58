#include "link/CComPort.h"

// Placeholder until the link lands.
std::string CComPort::DeviceForComNumber(int comNumber) { return "/dev/ttyS" + std::to_string(comNumber - 1); }
CComPort::CComPort(std::string device, CCloseEvent* pCloseEvent) : m_device(std::move(device)), m_pCloseEvent(pCloseEvent) {}
CComPort::~CComPort() = default;
bool CComPort::Open() { return false; }
void CComPort::Close() {}
std::uint32_t CComPort::Write(const std::uint8_t*, std::uint32_t) { return 0; }
void CComPort::ReadByte(std::uint8_t&) {}
void CComPort::DiscardInput() {}

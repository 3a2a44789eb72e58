#include "link/CCloseEvent.h"

// Placeholder until the link lands.
CCloseEvent::CCloseEvent(std::string name) : m_name(std::move(name)), m_hEvent(SEM_FAILED) {}
CCloseEvent::~CCloseEvent() = default;
void CCloseEvent::Post() {}

#include "readers/CCutMappingGuard.h"

// A file mapped on Windows cannot be cut or shortened while the mapping lasts.
CCutMappingGuard::~CCutMappingGuard() = default;

bool CCutMappingGuard::Watch(const void*, std::size_t)
{
    return true;
}

void CCutMappingGuard::Stop() {}

bool CCutMappingGuard::WasCut() const
{
    return false;
}

#pragma once

#include <cstdlib>
#include <string>

// Sets (or, with nullptr, removes) an environment variable until the object
// ends; then the variable is as it was. Programs a test starts inherit it.
class CScopedEnvironment
{
public:
    CScopedEnvironment(const char* pName, const char* pValue) : m_name(pName)
    {
        const char* pOld = std::getenv(pName);
        m_bHadValue = pOld != nullptr;
        m_old = m_bHadValue ? pOld : "";
        pValue != nullptr ? ::setenv(pName, pValue, 1) : ::unsetenv(pName);
    }
    ~CScopedEnvironment()
    {
        m_bHadValue ? ::setenv(m_name.c_str(), m_old.c_str(), 1) : ::unsetenv(m_name.c_str());
    }
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_bHadValue = false;
};

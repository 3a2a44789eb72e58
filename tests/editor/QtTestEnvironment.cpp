#include <QApplication>
#include <gtest/gtest.h>

namespace
{
// One application object for the test program, on Qt's offscreen platform
// unless another was asked for.
class CQtEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        m_pApp = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_pApp.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "editor_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_pApp;
};

const ::testing::Environment* const g_pQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new CQtEnvironment);
} // namespace

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// One application object for the test program, on Qt's offscreen platform
// unless another was asked for. Its settings (QSettings: the import dialog's
// options, the folders last used) lie in a folder of its own, since the test
// cases run as programs of their own at the same time and would otherwise
// read what another case has just stored.
class CQtEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        ASSERT_TRUE(m_settingsFolder.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settingsFolder.path()));
        m_pApp = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_pApp.reset(); }

private:
    QTemporaryDir m_settingsFolder;
    int m_argc = 1;
    char m_name[16] = "editor_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_pApp;
};

const ::testing::Environment* const g_pQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new CQtEnvironment);
} // namespace

// One application object for every test of the program.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class DialogTestApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_application = new QApplication(m_argc, m_argv);
    }

    void TearDown() override { delete m_application; }

private:
    // QApplication keeps references to these, so they must outlive it.
    int m_argc = 1;
    char m_name[24] = "test_common_dialog";
    char* m_argv[2] = {m_name, nullptr};
    QApplication* m_application = nullptr;
};

// Registered during static initialisation, before the tests run; GoogleTest takes ownership and
// deletes the environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DialogTestApplication);

}  // namespace

// One application object for every test of the program, with the dialogs' Japanese font.
#include <QApplication>

#include <gtest/gtest.h>

#include "QuillmoorConfig.h"

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_application = new QApplication(m_argc, m_argv);
        ASSERT_TRUE(UseDialogFont(QUILL_GAME_DIR "/Data/ume-tgc5.ttf"));
    }

    void TearDown() override { delete m_application; }

private:
    int m_argc = 1;
    char m_name[16] = "test_settings";
    char* m_argv[2] = {m_name, nullptr};
    QApplication* m_application = nullptr;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

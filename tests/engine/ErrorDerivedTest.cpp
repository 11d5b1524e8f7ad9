#include "ErrorDerived.h"

#include "LibraryState.h"
#include "Vemo.h"
#include "platform/text.h"
#include "support/TempFolder.h"

namespace {

class ErrorDerivedTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        if (m_error != nullptr) {
            m_error->Release();
        }
        g_library = LibraryState{};
        TempFolderTest::TearDown();
    }

    Vemo::CError* Create()
    {
        m_error = CreateError();
        m_error->Initialize(&m_hasError, &m_showWarnings);
        return m_error;
    }

    Vemo::CError* m_error = nullptr;
    bool m_hasError = false;
    bool m_showWarnings = true;
};

TEST_F(ErrorDerivedTest, CreatingTheObjectRemovesTheLogOfAnEarlierRun)
{
    WriteFile("ErrorLog.txt", "old");
    Create();
    EXPECT_FALSE(std::filesystem::exists("ErrorLog.txt"));
}

TEST_F(ErrorDerivedTest, OnlyTheFirstReportOfARunIsLoggedAndRaisesTheFlag)
{
    Vemo::CError* error = Create();
    EXPECT_FALSE(error->HasError());
    error->Report("GameMain", 42, Vemo::ErrorWaveLoad);
    EXPECT_TRUE(m_hasError);
    EXPECT_TRUE(error->HasError());
    const std::string first = "File : GameMain\r\nLine : 42\r\nWaveのロードに失敗しました\r\n";
    EXPECT_EQ(ReadFile("ErrorLog.txt"), first);
    error->Report("WinMain", 9, Vemo::ErrorWindowModeSwitch);
    EXPECT_EQ(ReadFile("ErrorLog.txt"), first);
}

TEST_F(ErrorDerivedTest, AFormattedReportKeepsExactlyItsText)
{
    Create()->Report("Initialize", 77, Vemo::ErrorGeneral, Utf8ToSjis("データの読み込みに失敗しました").c_str());
    EXPECT_EQ(ReadFile("ErrorLog.txt"), "File : Initialize\r\nLine : 77\r\nデータの読み込みに失敗しました\r\n");
    EXPECT_TRUE(m_hasError);
}

// A message that cannot be formatted still stops the game: the flag is raised and the log keeps
// the two lines it has.
TEST_F(ErrorDerivedTest, AReportWhoseTextDoesNotFitStillRaisesTheFlag)
{
    const std::string tooLong(300, 'x');
    Create()->Report("Item", 5, Vemo::ErrorGeneral, "%s", tooLong.c_str());
    EXPECT_TRUE(m_hasError);
    EXPECT_EQ(ReadFile("ErrorLog.txt"), "File : Item\r\nLine : 5\r\n");
}

TEST_F(ErrorDerivedTest, AnUnwritableLogStillRaisesTheFlag)
{
    std::filesystem::create_directory("ErrorLog.txt");  // a folder in the way of the file
    Create()->Report("Map", 3, Vemo::ErrorFileRead);
    EXPECT_TRUE(m_hasError);
}

TEST_F(ErrorDerivedTest, WarningsWithoutAHostWindowOrPermissionLeaveNoTrace)
{
    Vemo::CError* error = Create();
    error->Warn(Vemo::WarningFontAdd);
    m_showWarnings = false;
    g_library.window = reinterpret_cast<HWND>(&m_hasError);
    error->Warn(Vemo::WarningTimerCreate);
    EXPECT_FALSE(m_hasError);
    EXPECT_FALSE(std::filesystem::exists("ErrorLog.txt"));
}

TEST(ErrorTextTest, CodesMapToTheirTextsAndUnknownCodesToTheGenericOne)
{
    EXPECT_EQ(SjisToUtf8(CErrorDerived::ErrorText(22)), "乱数の初期化に失敗しました");
    EXPECT_EQ(SjisToUtf8(CErrorDerived::ErrorText(23)), "エラー");
    EXPECT_EQ(SjisToUtf8(CErrorDerived::WarningText(5)), "フォントの追加に失敗しました");
    EXPECT_EQ(SjisToUtf8(CErrorDerived::WarningText(-1)), "警告");
}

}  // namespace

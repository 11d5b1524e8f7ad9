/*
 * Tests the error object through what it leaves behind: the caller's flag, ErrorLog.txt and the
 * text on stderr. Create hands the object pointers to two members of the fixture, so a test can
 * read the error flag and switch warnings off while the object lives. The first report that counts
 * decides the log and the flag for the rest of the run, and creating a new object starts a new
 * run.
 */
#include "ErrorDerived.h"

#include "LibraryState.h"
#include "Vemo.h"
#include "platform/text.h"
#include "support/TempFolder.h"

namespace {

class ErrorDerivedTest : public TempFolderTest {
protected:
    // The object goes first, while the flags it points to still exist. Resetting g_library then
    // drops the window value a test may have set, so that later tests don't see it.
    void TearDown() override
    {
        if (m_error != nullptr) {
            m_error->Release();
        }
        g_library = LibraryState{};
        TempFolderTest::TearDown();
    }

    // Overwrites m_error without releasing it, so a test that calls this twice must release the
    // earlier object itself.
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
    // Neither the place nor the text of a later report reaches the log, which stays byte for byte
    // the same.
    error->Report("WinMain", 9, Vemo::ErrorWindowModeSwitch);
    EXPECT_EQ(ReadFile("ErrorLog.txt"), first);
}

TEST_F(ErrorDerivedTest, AFormattedReportKeepsExactlyItsText)
{
    Create()->Report("Initialize", 77, Vemo::ErrorGeneral, Utf8ToSjis("データの読み込みに失敗しました").c_str());
    EXPECT_EQ(ReadFile("ErrorLog.txt"), "File : Initialize\r\nLine : 77\r\nデータの読み込みに失敗しました\r\n");
    EXPECT_TRUE(m_hasError);
}

// A formatted report is followed by a plain one. A text that fits (255 characters and the
// terminator) is the run's error; one that does not fit counts as no report, so the plain one is.
TEST_F(ErrorDerivedTest, AFormattedTextThatDoesNotFitLeavesTheNextReportToCount)
{
    struct Case {
        std::size_t textLength;
        bool firstRaisesTheFlag;
        bool secondIsTheError;
    };
    const Case cases[] = {
        {255, true, false},
        {256, false, true},
        {300, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textLength);
        m_hasError = false;
        if (m_error != nullptr) {
            m_error->Release();
        }
        Vemo::CError* error = Create();
        const std::string text(c.textLength, 'x');

        error->Report("Fmt.cpp", 5, Vemo::ErrorLoad, "%s", text.c_str());
        EXPECT_EQ(m_hasError, c.firstRaisesTheFlag);
        // A text of 256 characters or more still leaves its File and Line lines in the log, only
        // without the text. The next report then replaces them, since no error has counted yet.
        const std::string formattedLog = "File : Fmt.cpp\r\nLine : 5\r\n" + (c.firstRaisesTheFlag ? text + "\r\n" : "");
        EXPECT_EQ(ReadFile("ErrorLog.txt"), formattedLog);

        error->Report("Map.cpp", 12, Vemo::ErrorFileRead);
        EXPECT_TRUE(m_hasError);
        EXPECT_EQ(ReadFile("ErrorLog.txt"),
                  c.secondIsTheError ? "File : Map.cpp\r\nLine : 12\r\nファイル読み込み時のエラー\r\n" : formattedLog);

        testing::internal::CaptureStderr();
        error->ShowError();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[エラー] " + (c.secondIsTheError ? std::string("ファイル読み込み時のエラー") : text) + "\n");
    }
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
    // The address serves only as a handle that is not null, so that the permission flag alone
    // holds back the second warning. The first one was held back by the missing window.
    g_library.window = reinterpret_cast<HWND>(&m_hasError);
    error->Warn(Vemo::WarningTimerCreate);
    EXPECT_FALSE(m_hasError);
    EXPECT_FALSE(std::filesystem::exists("ErrorLog.txt"));
}

TEST(ErrorTextTest, CodesMapToTheirTextsAndUnknownCodesToTheGenericOne)
{
    // 22 still has a text of its own, while 23 falls back to the generic one.
    EXPECT_EQ(SjisToUtf8(CErrorDerived::ErrorText(22)), "乱数の初期化に失敗しました");
    EXPECT_EQ(SjisToUtf8(CErrorDerived::ErrorText(23)), "エラー");
    EXPECT_EQ(SjisToUtf8(CErrorDerived::WarningText(5)), "フォントの追加に失敗しました");
    EXPECT_EQ(SjisToUtf8(CErrorDerived::WarningText(-1)), "警告");
}

}  // namespace

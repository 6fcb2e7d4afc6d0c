// The framework's error vocabulary over errno: raising, texts, traces, time conversions, HRESULT errors and
// the code-page helper.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ValueTestText.h"
#include "zimra/CError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/posix/CHResultException.h"
#include "zimra/posix/Win32Errors.h"

using namespace zimra;
using namespace zimra::posix;
using valuetest::str;
using valuetest::utf8;

TEST(Win32Errors, RaisingFillsTheTemplateAndNamesMissingFilesByTheirURI) {
    const std::string denied = utf8(getErrorText(win32error::kAccessDenied));
    EXPECT_EQ(denied, std::strerror(EACCES));
    try {
        throwWin32Error(win32error::kAccessDenied, str("Error opening x (%ERRORDESC%)"));
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Error opening x (" + denied + ")");
        EXPECT_EQ(utf8(error.getDescription()), "");
    }
    try {
        throwWin32Error(win32error::kAccessDenied, str("no placeholder"));
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "no placeholder");
    }
    const P<CURI> uri = createURI(str("file:///missing.txt"));
    for (uint32_t code : {win32error::kFileNotFound, win32error::kPathNotFound}) {
        try {
            throwWin32Error(code, String(), uri.get());
            ADD_FAILURE() << "no error";
        } catch (const CFileNotFoundError& error) {
            EXPECT_EQ(utf8(error.getMessage()), "The file 'file:///missing.txt' was not found.");
            ASSERT_TRUE(error.getURI());
        }
        try {
            throwWin32Error(code, str("Error executing file '/x': '%ERRORDESC%'."));
            ADD_FAILURE() << "no error";
        } catch (const CFileNotFoundError& error) {
            EXPECT_EQ(utf8(error.getMessage()), "Error executing file '/x': '%ERRORDESC%'.");
        }
    }
    // Every errno keeps its text through the vocabulary, also those without a Windows code.
    EXPECT_EQ(win32ErrorOf(ENOENT), win32error::kFileNotFound);
    EXPECT_EQ(win32ErrorOf(EPERM), win32error::kAccessDenied);
    EXPECT_EQ(win32ErrorOf(ENOSPC), win32error::kDiskFull);
    EXPECT_EQ(utf8(getErrorText(win32ErrorOf(EDOM))), std::strerror(EDOM));
    EXPECT_EQ(utf8(getErrorText(win32error::kServiceDoesNotExist)),
              "The specified service does not exist as an installed service.");
    EXPECT_EQ(utf8(getErrorText(4242)), "");
}

TEST(Win32Errors, TimesConvertBetweenFileTimesAndTheFrameworksCounts) {
    EXPECT_EQ(fileTimeToMicros(kFileTimeOf1900), 0);
    EXPECT_EQ(microsToFileTime(0), kFileTimeOf1900);
    EXPECT_EQ(fileTimeToMicros(kFileTimeOf1900 + 864000000000LL), 86400000000LL);
    EXPECT_EQ(fileTimeToMillis(kFileTimeOf1900 + 864000000000LL), 86400000LL);
    EXPECT_EQ(millisToFileTime(86400000LL), kFileTimeOf1900 + 864000000000LL);
    EXPECT_LT(fileTimeToMicros(kFileTimeOf1900 - 10), 0);
    // 1601-01-01, the file times' own origin, lies 9,435,484,800 seconds before 1900.
    EXPECT_EQ(fileTimeToMicros(0), -9435484800000000LL);
    EXPECT_EQ(systemTimeToMicros(SystemTime{1900, 1, 0, 2, 0, 0, 0, 0}), 86400000000LL);
    EXPECT_EQ(systemTimeToMicros(SystemTime{1970, 1, 4, 1, 0, 0, 1, 500}), 2208988801500000LL);
    EXPECT_EQ(systemTimeToMicros(SystemTime{2000, 3, 3, 1, 12, 30, 0, 0}), (3160857600LL + 45000) * 1000000);
}

TEST(Win32Errors, TracesOfAnyLengthNeverFail) {
    const std::u16string longComment(5000, u'x');
    crv_trace(12, u"start.cpp", longComment.c_str());
    crv_trace(13, u"start.cpp", u"");
    crv_trace(14, nullptr, nullptr);
    debugOutput(str("nobody listens"));
}

TEST(CHResultException, NamesTheCodeAndTheSystemsTextOfFailedWin32Codes) {
    const CHResultException denied(0x80070005u);
    EXPECT_EQ(utf8(denied.getMessage()), "HRESULT(0x80070005) - " + std::string(std::strerror(EACCES)));
    EXPECT_EQ(utf8(denied.getDescription()), "HRESULT Exception");
    EXPECT_EQ(utf8(CHResultException(0x80004005u).getMessage()), "HRESULT(0x80004005)");
    EXPECT_EQ(utf8(CHResultException(0).getMessage()), "HRESULT(0x0) - The operation completed successfully.");
    const CHResultException copy(denied);
    EXPECT_EQ(utf8(copy.getMessage()), utf8(denied.getMessage()));
    EXPECT_EQ(codePageCharToWide(0x41), 0x0041);
    EXPECT_EQ(codePageCharToWide(0x80), 0x20AC);
    EXPECT_EQ(codePageCharToWide(0xE9), 0x00E9);
}

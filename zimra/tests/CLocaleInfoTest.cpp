// Locale records: parsing by every mode, tags, comparisons, the user's locale and the framework's records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ValueTestText.h"
#include "zimra/CLocaleInfo.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

namespace {

std::string text(const char* value) { return value ? value : "<null>"; }

}  // namespace

TEST(CLocaleInfo, TagsNameALanguageAndACountry) {
    const CLocaleInfo gb = CLocaleInfo::parse(str("en-GB"), CLocaleInfo::kTag);
    EXPECT_TRUE(gb.isValid());
    EXPECT_EQ(text(gb.getLanguageCode2()), "en");
    EXPECT_EQ(text(gb.getLanguageCode3()), "eng");
    EXPECT_EQ(text(gb.getLanguageName()), "English");
    EXPECT_EQ(text(gb.getCountryCode()), "GB");
    EXPECT_EQ(text(gb.getCountryName()), "United Kingdom");
    EXPECT_EQ(utf8(gb.getTag()), "en-GB");

    for (const char* good : {"de-DE", "DE-de", "deu-DE", "-de--DE-"})
        EXPECT_TRUE(CLocaleInfo::parse(str(good), CLocaleInfo::kTag).equals(CLocaleInfo::deDE())) << good;
    for (const char* bad : {"ger-DE", "de", "sr-Latn-RS", "de-DE-x", "", "xx-DE"})
        EXPECT_FALSE(CLocaleInfo::parse(str(bad), CLocaleInfo::kTag).isValid()) << bad;
    const CLocaleInfo one = CLocaleInfo::parse(str("de"), CLocaleInfo::kTag);
    EXPECT_EQ(one.getLanguageName(), nullptr);

    // An unknown country keeps the language but not the record's validity.
    const CLocaleInfo unknownCountry = CLocaleInfo::parse(str("de-XX"), CLocaleInfo::kTag);
    EXPECT_FALSE(unknownCountry.isValid());
    EXPECT_EQ(text(unknownCountry.getLanguageName()), "German");
    EXPECT_EQ(unknownCountry.getCountryCode(), nullptr);
    EXPECT_EQ(utf8(unknownCountry.getTag()), "de");

    EXPECT_FALSE(CLocaleInfo::parse(str("chi-CN"), CLocaleInfo::kTag).isValid());
    const CLocaleInfo chinese = CLocaleInfo::parse(str("zho-CN"), CLocaleInfo::kTag);
    EXPECT_TRUE(chinese.isValid());
    EXPECT_EQ(utf8(chinese.getTag()), "zh-CN");
    EXPECT_EQ(text(chinese.getStoredLanguageCode3()), "chi/zho");
}

TEST(CLocaleInfo, TheOtherModesFindOneTableEach) {
    EXPECT_FALSE(CLocaleInfo::parse(str("de"), CLocaleInfo::kCountryCode).isValid());
    EXPECT_EQ(text(CLocaleInfo::parse(str("DE"), CLocaleInfo::kCountryCode).getCountryName()), "Germany");
    const CLocaleInfo german = CLocaleInfo::parse(str("German"), CLocaleInfo::kLanguageName);
    EXPECT_TRUE(german.isValid());
    EXPECT_EQ(german.getCountryName(), nullptr);
    EXPECT_EQ(utf8(german.getTag()), "de");
    EXPECT_EQ(text(CLocaleInfo::parse(str("NL"), CLocaleInfo::kLanguageCode2).getLanguageName()), "Dutch; Flemish");
    EXPECT_EQ(text(CLocaleInfo::parse(str("GRE/ELL"), CLocaleInfo::kLanguageCode3).getLanguageName()),
              "Greek, Modern (1453-)");
    EXPECT_EQ(text(CLocaleInfo::parse(str("isle of man"), CLocaleInfo::kCountryName).getCountryCode()), "IM");
    EXPECT_EQ(text(CLocaleInfo::parse(str("Congo, The Democratic Republic Of The"), CLocaleInfo::kCountryName)
                       .getCountryCode()),
              "CD");
    // The list of its time: Yugoslavia and the Netherlands Antilles, no South Sudan.
    EXPECT_TRUE(CLocaleInfo::parse(str("YU"), CLocaleInfo::kCountryCode).isValid());
    EXPECT_TRUE(CLocaleInfo::parse(str("AN"), CLocaleInfo::kCountryCode).isValid());
    EXPECT_FALSE(CLocaleInfo::parse(str("SS"), CLocaleInfo::kCountryCode).isValid());
    const CLocaleInfo reserved = CLocaleInfo::parse(str("qaa-qtz"), CLocaleInfo::kLanguageCode3);
    EXPECT_EQ(text(reserved.getLanguageCode3()), "qtz");
    EXPECT_EQ(utf8(reserved.getTag()), "qtz");
}

TEST(CLocaleInfo, EmptyRecordsComparisonsAndTheUsersLocale) {
    const CLocaleInfo empty;
    EXPECT_TRUE(empty.isValid());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(utf8(empty.getTag()), "");
    EXPECT_TRUE(empty.equals(CLocaleInfo()));
    EXPECT_TRUE(CLocaleInfo::parse(str("en-GB"), 5).equals(CLocaleInfo::parse(str("EN-gb"), 5)));
    EXPECT_TRUE(CLocaleInfo::enGB().notEquals(CLocaleInfo::enUS()));
    EXPECT_TRUE(CLocaleInfo::enGB().languageEquals(CLocaleInfo::enUS()));
    EXPECT_FALSE(empty.languageEquals(CLocaleInfo::enGB()));
    EXPECT_FALSE(CLocaleInfo::enGB().languageEquals(empty));
    for (const CLocaleInfo* record : {&CLocaleInfo::deDE(), &CLocaleInfo::enGB(), &CLocaleInfo::enUS(),
                                      &CLocaleInfo::esES(), &CLocaleInfo::ukUA()})
        EXPECT_TRUE(record->isValid()) << utf8(record->getTag());
    EXPECT_EQ(utf8(CLocaleInfo::ukUA().getTag()), "uk-UA");

    const char* saved = std::getenv("LC_ALL");
    const std::string before = saved ? saved : "";
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    EXPECT_EQ(utf8(CLocaleInfo::fromUserDefaultLocale().getTag()), "de-AT");
    setenv("LC_ALL", "sr_RS@latin", 1);
    EXPECT_EQ(utf8(CLocaleInfo::fromUserDefaultLocale().getTag()), "sr-RS");
    setenv("LC_ALL", "C", 1);
    EXPECT_FALSE(CLocaleInfo::fromUserDefaultLocale().isValid());
    if (saved)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// The lookup against a local HTTPS server with scripted answers: results, retries, errors, time-outs.
#include <gtest/gtest.h>

#include "../../online/tests/ScriptedServer.h"
#include "CdinfoTestSupport.h"
#include "cdinfo/CDiscInfoRetriever.h"
#include "cdinfo/CFilteredAudioCDInfo.h"

using namespace cdinfotest;
using onlinetest::Answer;
using onlinetest::ScriptedServer;
using onlinetest::TestCertificate;

namespace {

const char* kAnswer =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><result>"
    "<disc album=\"First\" artist=\"One\" relevance=\"60\"><track name=\"a\"/></disc>"
    "<disc artist=\"No album\"><track name=\"b\"/></disc>"
    "<disc album=\"Second\" artist=\"Two\" relevance=\"90\"><track name=\"c\"/></disc>"
    "<metadata album=\"Ignored\" artist=\"Meta\"><track name=\"d\"/></metadata></result>";

cdinfo::CDiscInfo threeTracks() {
    cdinfo::CDiscInfo toc;
    toc.addTrack(0, 150, 15000);
    toc.addTrack(15000, 0, 15000);
    toc.addTrack(30000, 0, 20000);
    return toc;
}

class Lookup : public ::testing::Test {
protected:
    void SetUp() override {
        KILN_REQUIRE_TOOL("openssl");
        certificate = TestCertificate::make(kiln::test::makeTempDir("cert"));
    }
    cdinfo::SDiscInfoServiceSettings settingsFor(const ScriptedServer& server, int timeout = 10) const {
        cdinfo::SDiscInfoServiceSettings settings;
        settings.serviceURI = str(server.url("https", "/ex/"));
        settings.timeoutSeconds = timeout;
        settings.certificateAuthorities = certificate.cert.string();
        return settings;
    }
    std::string titles(const cdinfo::CDiscInfoRetriever& retriever) const {
        std::string out;
        for (const auto& answer : retriever.getResults())
            out += utf8(answer->album) + ";";
        return out;
    }
    TestCertificate certificate;
};

}  // namespace

TEST_F(Lookup, ReadsTheUsableAnswers) {
    ScriptedServer server({{200, kAnswer}}, &certificate);
    auto retriever = zimra::create<cdinfo::CDiscInfoRetriever>(threeTracks(), str("Kiln & Works"), str("27.0"),
                                                               settingsFor(server));
    auto handler = zimra::create<RecordingHandler>();
    ASSERT_TRUE(retriever->retrieve(handler.get()));
    EXPECT_EQ(titles(*retriever), "First;Second;");
    EXPECT_TRUE(handler->errors.empty());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              "{\"path\": \"/ex/?ttoc=0:15000:30000:50000\", \"body\": "
              "\"app_name=Kiln+%26+Works&app_version=27.0&format=xml\", \"type\": \"application/x-www-form-urlencoded\"}");
    ASSERT_EQ(handler->values.size(), 2u);
    EXPECT_EQ(handler->values[1], "CDInfoUriParams=ttoc=0:15000:30000:50000");

    auto filter = zimra::create<cdinfo::CDefaultAudioCDFilter>(0);
    ASSERT_TRUE(filter->filter(retriever->getResults(), handler.get()));
    std::string ordered;
    for (const auto& answer : filter->getFilteredResults())
        ordered += utf8(answer->album) + ";";
    EXPECT_EQ(ordered, "Second;First;");
}

TEST_F(Lookup, AsksAgainOverHttpsAfterAnErrorStatus) {
    ScriptedServer server({{503, "busy"}, {200, kAnswer}}, &certificate);
    auto retriever =
        zimra::create<cdinfo::CDiscInfoRetriever>(threeTracks(), str("app"), str("1"), settingsFor(server));
    auto handler = zimra::create<RecordingHandler>();
    ASSERT_TRUE(retriever->retrieve(handler.get()));
    EXPECT_EQ(titles(*retriever), "First;Second;");
    EXPECT_EQ(handler->messages,
              (std::vector<std::string>{"The cdinfo server has answered with an HTTP error response (503). Retry..."}));
    EXPECT_EQ(handler->values.size(), 4u);  // each attempt reports its values
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(Lookup, FailsCleanly) {
    {
        ScriptedServer server({{404, "missing"}}, &certificate);
        auto retriever =
            zimra::create<cdinfo::CDiscInfoRetriever>(threeTracks(), str("app"), str("1"), settingsFor(server));
        auto handler = zimra::create<RecordingHandler>();
        EXPECT_FALSE(retriever->retrieve(handler.get()));
        EXPECT_EQ(handler->messages.size(), 1u);
        EXPECT_EQ(handler->errors, (std::vector<std::string>{"The server has answered with an HTTP error response (404)."}));
        EXPECT_TRUE(retriever->getResults().empty());
    }
    {
        // A server whose certificate is not trusted is not talked to, and nothing else is tried.
        ScriptedServer server({{200, kAnswer}}, &certificate);
        cdinfo::SDiscInfoServiceSettings untrusted = settingsFor(server);
        untrusted.certificateAuthorities.clear();
        auto retriever = zimra::create<cdinfo::CDiscInfoRetriever>(threeTracks(), str("app"), str("1"), untrusted);
        auto handler = zimra::create<RecordingHandler>();
        EXPECT_FALSE(retriever->retrieve(handler.get()));
        EXPECT_TRUE(handler->messages.empty());
        EXPECT_EQ(handler->errors.size(), 1u);
        EXPECT_TRUE(server.requests().empty());
    }
    {
        ScriptedServer server({{200, "<result><disc album='A'"}}, &certificate);
        auto retriever =
            zimra::create<cdinfo::CDiscInfoRetriever>(threeTracks(), str("app"), str("1"), settingsFor(server));
        auto handler = zimra::create<RecordingHandler>();
        EXPECT_FALSE(retriever->retrieve(handler.get()));
        ASSERT_EQ(handler->errors.size(), 1u);
        EXPECT_EQ(handler->errors[0].substr(0, 37), "The cdinfo answer is no well-formed X");
    }
    {
        // Plain HTTP is refused before anything is sent.
        ScriptedServer server({{200, kAnswer}}, nullptr);
        cdinfo::SDiscInfoServiceSettings plain = settingsFor(server);
        plain.serviceURI = str(server.url("http", "/ex/"));
        auto retriever = zimra::create<cdinfo::CDiscInfoRetriever>(threeTracks(), str("app"), str("1"), plain);
        EXPECT_FALSE(retriever->retrieve(nullptr));
        EXPECT_TRUE(server.requests().empty());
    }
}

TEST_F(Lookup, TimesOut) {
    ScriptedServer server({{200, kAnswer, 4}}, &certificate);
    auto retriever =
        zimra::create<cdinfo::CDiscInfoRetriever>(threeTracks(), str("app"), str("1"), settingsFor(server, 1));
    auto handler = zimra::create<RecordingHandler>();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(retriever->retrieve(handler.get()));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_EQ(handler->errors.size(), 1u);
}

// The HTTP client against a local server: form bodies, certificate checks, status codes and time-outs.
#include <gtest/gtest.h>

#include "ScriptedServer.h"
#include "curlpp/http/CHTTPClient.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace onlinetest;

namespace {

zimra::P<curlpp::http::CHTTPPostRequest> requestTo(const std::string& url) {
    auto request = zimra::create<curlpp::http::CHTTPPostRequest>(zimra::CURI(zimra::fromUTF8(url)));
    request->addPostData(zimra::String("app_name"), zimra::fromUTF8("Kiln & Co=1"));
    request->addPostData(zimra::String("format"), zimra::String("xml"));
    return request;
}

}  // namespace

TEST(CHTTPClient, PostsEscapedFieldsOverTrustedHttps) {
    KILN_REQUIRE_TOOL("openssl");
    const TestCertificate certificate = TestCertificate::make(kiln::test::makeTempDir("cert"));
    ScriptedServer server({{200, "<answer/>"}}, &certificate);
    curlpp::http::CHTTPClient client;
    client.setCertificateAuthorities(certificate.cert.string());
    curlpp::http::CHTTPResponse response;
    EXPECT_EQ(client.execute(*requestTo(server.url("https", "/ex/?ttoc=0:150")), response), 200);
    EXPECT_EQ(response.getBody(), "<answer/>");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              "{\"path\": \"/ex/?ttoc=0:150\", \"body\": \"app_name=Kiln+%26+Co%3D1&format=xml\", "
              "\"type\": \"application/x-www-form-urlencoded\"}");
}

TEST(CHTTPClient, RefusesAnUntrustedCertificateAndTimesOut) {
    KILN_REQUIRE_TOOL("openssl");
    const TestCertificate certificate = TestCertificate::make(kiln::test::makeTempDir("cert"));
    {
        ScriptedServer server({{200, "<answer/>"}}, &certificate);
        curlpp::http::CHTTPClient client;  // the system's authorities only
        curlpp::http::CHTTPResponse response;
        EXPECT_THROW(client.execute(*requestTo(server.url("https", "/ex/")), response), curlpp::CURLException);
        EXPECT_TRUE(server.requests().empty());
    }
    ScriptedServer slow({{200, "<late/>", 5}}, nullptr);
    curlpp::http::CHTTPClient client;
    client.setTimeoutSeconds(1);
    curlpp::http::CHTTPResponse response;
    EXPECT_THROW(client.execute(*requestTo(slow.url("http", "/ex/")), response), curlpp::CURLException);
}

TEST(CHTTPClient, AnswersTheStatusOfErrorResponses) {
    ScriptedServer server({{404, "missing"}, {503, "busy"}}, nullptr);
    curlpp::http::CHTTPClient client;
    for (int expected : {404, 503}) {
        curlpp::http::CHTTPResponse response;
        EXPECT_EQ(client.execute(*requestTo(server.url("http", "/ex/")), response), expected);
    }
}

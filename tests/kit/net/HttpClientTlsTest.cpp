/*
 * Checks that kit::HttpClient refuses a self-signed HTTPS server until its certificate is trusted
 * through the process-wide CA file setting, and that it still refuses when the URL names the
 * server as localhost instead of 127.0.0.1. Members are built in declaration order: certificate,
 * then server, then run loop, then client.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <thread>

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "standin/SelfSignedCertificate.h"

namespace {

using kit::HttpError;

// An HTTPS server on loopback with a throw-away certificate.
class TlsServer {
public:
    explicit TlsServer(const standin::SelfSignedCertificate& cert)
        : server_(cert.certPath().c_str(), cert.keyPath().c_str()) {
        // Closes each connection after one request, so every fetch does its own TLS handshake.
        server_.set_keep_alive_max_count(1);
        server_.Get("/secure", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"secure":true})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor spins until the listener runs, so the first fetch cannot reach a port
        // that is not yet accepting.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TlsServer() {
        // stop() must come first, or listen_after_bind never returns and join blocks.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& host) const {
        return "https://" + host + ":" + std::to_string(port_) + "/secure";
    }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

class HttpClientTlsTest : public ::testing::Test {
protected:
    // The CA file is a static setting, so it is reset to keep one test's trust out of the next.
    void TearDown() override { kit::HttpClient::setCaFile(""); }

    kit::HttpResponse fetch(const std::string& url) {
        std::optional<kit::HttpResponse> out;
        client.send({"GET", url}, [&](const kit::HttpResponse& r) { out = r; });
        // send only queues the request; draining the loop runs it and the callback. If the
        // callback never fires, a default response is returned.
        EXPECT_TRUE(loop.runUntilIdle());
        return out.value_or(kit::HttpResponse{});
    }

    standin::SelfSignedCertificate cert;
    TlsServer server{cert};
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};
};

TEST_F(HttpClientTlsTest, UntrustedCertificateIsRefused) {
    EXPECT_EQ(fetch(server.url("127.0.0.1")).error, HttpError::tlsFailure);
}

TEST_F(HttpClientTlsTest, TrustedThroughTheCaFileSetting) {
    kit::HttpClient::setCaFile(cert.certPath());
    const kit::HttpResponse r = fetch(server.url("127.0.0.1"));
    ASSERT_TRUE(r.ok()) << kit::httpErrorName(r.error);
    EXPECT_EQ(r.json["secure"], true);
}

TEST_F(HttpClientTlsTest, HostNameIsVerifiedEvenWithATrustedCertificate) {
    kit::HttpClient::setCaFile(cert.certPath());
    EXPECT_EQ(fetch(server.url("localhost")).error, HttpError::tlsFailure);
}

}  // namespace

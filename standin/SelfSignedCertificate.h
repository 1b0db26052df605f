#pragma once
#include <string>
#include <vector>

namespace standin {

// A throw-away key and self-signed certificate in PEM files of a temporary
// folder, for TLS on loopback in tests. The certificate is its own CA: hand
// certPath() to the client as the CA file. Files go when the object does.
class SelfSignedCertificate {
public:
    // Names the certificate is valid for: "IP:127.0.0.1", "DNS:localhost".
    explicit SelfSignedCertificate(std::vector<std::string> subjectAltNames = {"IP:127.0.0.1"});
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    const std::string& certPath() const { return certPath_; }
    const std::string& keyPath() const { return keyPath_; }

private:
    std::string dir_, certPath_, keyPath_;
};

}  // namespace standin
